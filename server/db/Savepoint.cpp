/*
 * Undoes part of a transaction through SQLite's savepoints: the constructor opens one, and keep,
 * undo or the destructor closes it. All instances use the same savepoint name, which SQLite
 * resolves to the innermost open one, so nested steps must be closed in the reverse order of their
 * opening.
 */
#include "server/db/Savepoint.h"

namespace orvo::server::db {

// When this throws, the object was never built and its destructor does not run, so nothing tries
// to close a savepoint that was not opened.
Savepoint::Savepoint(Connection& db) : db_(db) { db_.execute("SAVEPOINT step"); }

Savepoint::~Savepoint() {
  if (!open_) return;
  // A destructor that lets an exception out ends the program, above all while another exception is
  // already unwinding the stack.
  try {
    undo();
  } catch (...) {
  }
}

void Savepoint::keep() {
  // Cleared before the SQL runs, so that a failing RELEASE is not followed by a second attempt to
  // close the savepoint in the destructor.
  open_ = false;
  // Releasing only merges the writes into the surrounding step or transaction; they can still be
  // rolled back with it.
  db_.execute("RELEASE step");
}

void Savepoint::undo() {
  open_ = false;
  // ROLLBACK TO reverts the writes but leaves the savepoint itself open, hence the RELEASE after
  // it. Without that, the next keep or undo of a surrounding step would find this savepoint under
  // the shared name instead of its own.
  db_.execute("ROLLBACK TO step");
  db_.execute("RELEASE step");
}

}  // namespace orvo::server::db
