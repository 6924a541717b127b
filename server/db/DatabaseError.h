#pragma once

#include <stdexcept>
#include <string>

namespace orvo::server::db {

// A failure of the database: opening, preparing, stepping, or a schema it cannot bring to
// the current version. The message names the operation and SQLite's reason, never a value.
class DatabaseError : public std::runtime_error {
 public:
  explicit DatabaseError(const std::string& message);
};

}  // namespace orvo::server::db
