#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvo::server::db {
class Connection;
}

namespace orvo::server::account {

// The operator's review of a manager application (tavelo-server --approve-manager MOBILE):
// the account's pending manager membership becomes active, unless its institution has an
// active manager by now.
class ManagerApproval {
 public:
  struct Outcome {
    bool approved = false;
    std::string message;  // for the operator: what was done, or why nothing was
  };

  ManagerApproval() = delete;

  static Outcome approve(db::Connection& db, std::string_view mobile);
  // approve() on the database file, brought to the current schema first; a file that does
  // not exist is not made. Throws DatabaseError when the file cannot be used.
  static Outcome run(const std::filesystem::path& database, std::string_view mobile);
};

}  // namespace orvo::server::account
