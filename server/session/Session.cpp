/*
 * Memberships are searched in order by institution id, and an inactive one yields the same empty
 * role as none at all.
 */
#include "server/session/Session.h"

namespace orvo::server::session {

const Membership* Session::membershipIn(int64_t institutionId) const {
  for (const Membership& m : memberships)
    if (m.institutionId == institutionId) return &m;
  return nullptr;
}

std::string_view Session::activeRoleIn(int64_t institutionId) const {
  const Membership* m = membershipIn(institutionId);
  // The view points into the session's own membership, so it must not outlive it.
  return m && m->active() ? std::string_view(m->role) : std::string_view();
}

}  // namespace orvo::server::session
