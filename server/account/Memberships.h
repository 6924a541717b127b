#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/value/Value.h"

namespace orvo::server::db {
class Connection;
}

namespace orvo::server::account {

// The links of users to institutions (the memberships table) as the account calls read
// them, and the app's record of one link.
class Memberships {
 public:
  struct Link {
    int64_t id = 0;
    int64_t userId = 0;
    int64_t institutionId = 0;
    std::string role;      // session::Membership::kManager or kTeacher
    std::string state;     // the membership state text
    bool founded = false;  // the manager application that created its store
  };

  Memberships() = delete;

  static std::optional<Link> find(db::Connection& db, int64_t id);
  static std::optional<Link> find(db::Connection& db, int64_t userId, int64_t institutionId);

  // The app's OrgMembership of a link: id, org_id (text), org_name, org_logo, manager (the
  // active manager's name, or null), is_manager ("1" or "0") and state; null for no link.
  static platform::value::Value record(db::Connection& db, int64_t id);
  // The user's links as OrgMembership records, oldest first, in the app's list type.
  static platform::value::Value ofUser(db::Connection& db, int64_t userId);
};

}  // namespace orvo::server::account
