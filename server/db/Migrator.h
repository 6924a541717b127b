#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace orvo::server::db {

class Database;

// One step of the schema: the SQL that takes the database from the previous version to
// `version`. Steps are never edited once released; a change is a new step.
struct Migration {
  int version;
  std::string_view name;
  std::string_view sql;
};

// Brings a database to the newest version of a list of steps (strictly ascending versions).
// The versions applied are recorded in the table schema_migrations; each missing step runs
// in its own transaction together with its record, so a failing step leaves the database at
// the version before it.
class Migrator {
 public:
  // Answers the versions applied by this call (none when the database is current). Throws
  // DatabaseError when a step fails, when the recorded versions are not a prefix of `steps`
  // (a file written by another version of the server), and std::logic_error for a list
  // that is not ascending.
  static std::vector<int> migrate(Database& db, std::span<const Migration> steps);
};

}  // namespace orvo::server::db
