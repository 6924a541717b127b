/*
 * Brings the schema forward by comparing the versions recorded in the database with the step list.
 * One transaction creates the record table if needed and reads the versions out; the list and the
 * record are then compared position by position, and the steps past the recorded ones run in
 * order. Nothing but the record table is touched until the comparison has passed. Because each
 * step commits on its own, a call that fails halfway keeps the earlier steps, and the next call
 * resumes at the one that failed.
 */
#include "server/db/Migrator.h"

#include <stdexcept>
#include <string>

#include "server/db/Database.h"
#include "server/db/DatabaseError.h"

namespace orvo::server::db {

std::vector<int> Migrator::migrate(Database& db, std::span<const Migration> steps) {
  // Runs before the database is touched. Starting at 1 lets an empty or one-step list pass, and
  // the comparison is strict, so a repeated version (1, 2, 2) is refused like a falling one. The
  // position checks below rely on this order.
  for (size_t i = 1; i < steps.size(); ++i)
    if (steps[i].version <= steps[i - 1].version)
      throw std::logic_error("schema steps are not in ascending order");

  // Filled inside the transaction but kept outside it, since the statement that reads the rows
  // must be gone when the work returns.
  std::vector<int> recorded;
  db.transaction([&recorded](Connection& c) {
    // Has to come before the SELECT, which would not compile on a new file without the table. On
    // later starts it changes nothing.
    c.execute(
        "CREATE TABLE IF NOT EXISTS schema_migrations ("
        " version INTEGER PRIMARY KEY,"
        " name TEXT NOT NULL,"
        " applied_at INTEGER NOT NULL)");
    // Without ORDER BY the rows would have no promised order, and the comparison by index below
    // needs them ascending like the steps.
    auto query = c.prepare("SELECT version FROM schema_migrations ORDER BY version");
    while (query.step()) recorded.push_back(static_cast<int>(query.int64(0)));
  });
  // Also keeps steps[i] in the next loop within bounds.
  if (recorded.size() > steps.size())
    throw DatabaseError("the database has a newer schema than this server knows");
  // Compares by position, so a gap is found as well as an unknown version: with 1, 2, 4 recorded
  // and steps 1, 2, 3, 4, index 2 holds 4 against 3 and throws. An empty record passes and every
  // step is then due.
  for (size_t i = 0; i < recorded.size(); ++i) {
    if (recorded[i] != steps[i].version)
      throw DatabaseError("the database's schema version " + std::to_string(recorded[i]) +
                          " does not match this server's steps");
  }

  std::vector<int> applied;
  // The recorded versions are a prefix of the steps, so their count is the index of the first
  // missing step: with 7 recorded of 9 steps, i starts at 7 and steps[7] and steps[8] run.
  for (size_t i = recorded.size(); i < steps.size(); ++i) {
    const Migration& step = steps[i];
    try {
      // The step's SQL and its record commit or roll back together. Apart, a crash between them
      // could leave a changed schema without a record, and the next start would run the step again
      // on tables that already exist.
      db.transaction([&step](Connection& c) {
        c.execute(step.sql);
        // The statement is a temporary that lives to the end of this chained expression, so it is
        // gone before the transaction commits. strftime answers a text, which the INTEGER affinity
        // of applied_at stores as a number.
        c.prepare(
             "INSERT INTO schema_migrations (version, name, applied_at)"
             " VALUES (?, ?, strftime('%s', 'now'))")
            .bind(1, step.version)
            .bind(2, step.name)
            .run();
      });
    } catch (const DatabaseError& e) {
      // Adds which step failed to SQLite's reason. The throw leaves the loop, so no later step
      // runs on a schema that lacks this one; exceptions of other types pass through as they are.
      throw DatabaseError("schema step " + std::to_string(step.version) + " (" +
                          std::string(step.name) + ") failed: " + e.what());
    }
    // Reached only after the step's transaction has returned, so a version listed here is
    // committed.
    applied.push_back(step.version);
  }
  return applied;
}

}  // namespace orvo::server::db
