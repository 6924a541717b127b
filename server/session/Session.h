#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::server::session {

// A user's place in one institution.
struct Membership {
  // Roles as the memberships table holds them.
  static constexpr std::string_view kManager = "manager";
  static constexpr std::string_view kTeacher = "teacher";
  // The state of an active membership; the others are "未审核", "审核不通过" and "过期".
  static constexpr std::string_view kActive = "正常";

  int64_t institutionId = 0;
  std::string role;
  std::string state;

  bool active() const { return state == kActive; }
};

// Who is signed in on a request, as every method's access check sees it. It is read from
// the session cookie and the database, never from anything the call itself claims.
struct Session {
  int64_t userId = 0;
  std::vector<Membership> memberships;  // by institution id

  // The membership in an institution, or null.
  const Membership* membershipIn(int64_t institutionId) const;
  // The role held in an institution through an active membership; empty when there is none.
  std::string_view activeRoleIn(int64_t institutionId) const;
};

}  // namespace orvo::server::session
