/*
 * Decides access from the session's memberships alone; a null session may read and write nothing.
 */
#include "server/dao/Access.h"

#include <algorithm>

#include "server/session/Session.h"

namespace orvo::server::dao {

bool Access::canRead(const session::Session* session, int64_t institution) {
  return session && !session->activeRoleIn(institution).empty();
}

bool Access::canWrite(const session::Session* session, int64_t institution) {
  return session && session->activeRoleIn(institution) == session::Membership::kManager;
}

// Sorting does not remove duplicates: two active memberships in institution 5 put 5 in the list
// twice.
std::vector<int64_t> Access::readable(const session::Session* session) {
  std::vector<int64_t> out;
  if (!session) return out;
  for (const auto& m : session->memberships)
    if (m.active()) out.push_back(m.institutionId);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace orvo::server::dao
