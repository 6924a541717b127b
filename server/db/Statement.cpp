/*
 * Wraps one compiled SQLite statement through its whole use: bind values, step through the rows,
 * read the columns of the current row, then reset to run it again. SQLite's error codes from
 * compiling, binding and stepping become DatabaseError. A statement either owns its SQLite handle
 * and finalizes it, or borrows it under a lease from a cache and hands it back clean for the next
 * user; the lease pointer alone tells which. Column values are copied out, so they outlive the
 * row.
 */
#include "server/db/Statement.h"

#include <sqlite3.h>

#include "server/db/DatabaseError.h"

namespace orvo::server::db {

// The length is passed along because a string_view need not end in a zero byte. SQLite compiles
// only the first statement of a text, so one object stands for one statement; schema steps with
// several go through Connection::execute.
Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (rc != SQLITE_OK) {
    // The destructor does not run for an object whose constructor throws, so the handle is
    // released here. Finalizing a null handle does nothing.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    throw DatabaseError(std::string("cannot prepare SQL: ") + sqlite3_errmsg(db));
  }
}

Statement::~Statement() {
  // Without a lease the handle is this object's own. A moved-from object also comes this way, with
  // a null handle that makes finalize a no-op.
  if (!lease_) {
    sqlite3_finalize(stmt_);
    return;
  }
  // The error of a failed run, which sqlite3_reset answers again, was reported by step.
  sqlite3_reset(stmt_);
  // Reset alone keeps the bindings, so the next borrower could run with values left by this one;
  // once cleared, parameters read as NULL until bound. The lease is released last, when the handle
  // is ready for reuse.
  sqlite3_clear_bindings(stmt_);
  *lease_ = false;
}

// Takes over both the handle and the lease, and empties the source. If both objects kept them, the
// handle would be finalized twice, or its lease cleared while the new holder still uses it.
Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), lease_(other.lease_) {
  other.stmt_ = nullptr;
  other.lease_ = nullptr;
}

// SQLite answers this from the compiled statement, so it can be asked before the first step,
// without running anything.
bool Statement::readOnly() const { return sqlite3_stmt_readonly(stmt_) != 0; }

// sqlite3_errmsg describes the latest failed call on the whole connection, so the check must
// directly follow the call it judges. The text names the operation and leaves out the bound value.
void Statement::check(int rc, const char* what) const {
  if (rc != SQLITE_OK) throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(db_));
}

// Answers the statement itself, so that binds can be chained up to run(). SQLite refuses an index
// outside the statement's parameters, and any bind on a statement that has been stepped and not
// reset; both end in DatabaseError.
Statement& Statement::bind(int index, int64_t value) {
  check(sqlite3_bind_int64(stmt_, index, value), "cannot bind an integer");
  return *this;
}

Statement& Statement::bind(int index, double value) {
  check(sqlite3_bind_double(stmt_, index, value), "cannot bind a number");
  return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer may go away
// before the statement runs. The explicit size lets a view into a longer string bind just its own
// part. A view with a null data pointer binds NULL, not an empty text.
Statement& Statement::bind(int index, std::string_view text) {
  check(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
        "cannot bind a text");
  return *this;
}

// The bytes are copied during the call, as for texts, and a span with a null data pointer binds
// NULL.
Statement& Statement::bindBlob(int index, std::span<const uint8_t> bytes) {
  check(sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT),
        "cannot bind bytes");
  return *this;
}

Statement& Statement::bindNull(int index) {
  check(sqlite3_bind_null(stmt_, index), "cannot bind null");
  return *this;
}

// Only a row or a regular end is an answer; every other code, such as a broken constraint or a
// locked database, throws. Moving on invalidates SQLite's pointers into the previous row, which is
// why text and blob hand out copies.
bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw DatabaseError(std::string("statement failed: ") + sqlite3_errmsg(db_));
}

// Steps until SQLite reports the end; rows that do turn up are dropped.
void Statement::run() {
  while (step()) {
  }
}

// The code sqlite3_reset answers is ignored, since it repeats the failure of the last run, which
// step has already thrown. Needed before binding new values to a statement that has been stepped.
void Statement::reset() { sqlite3_reset(stmt_); }

int Statement::columns() const { return sqlite3_column_count(stmt_); }

// Ask this before reading the value: the typed readers turn NULL into 0 or an empty result, and
// SQLite leaves the type undefined once a read has converted the column.
bool Statement::isNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

// SQLite converts other types on the way, so NULL reads as 0 and cannot be told from a stored 0
// without isNull.
int64_t Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::text(int column) const {
  // The text is fetched before its size, because fetching may convert the value to UTF-8 and the
  // size must be that of the converted form. Using the byte count instead of the terminating zero
  // also keeps texts that contain zero bytes whole.
  const auto* p = sqlite3_column_text(stmt_, column);
  const int n = sqlite3_column_bytes(stmt_, column);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

std::vector<uint8_t> Statement::blob(int column) const {
  const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
  const int n = sqlite3_column_bytes(stmt_, column);
  // SQLite answers a null pointer for NULL and for a blob of no bytes alike, so both become an
  // empty vector; isNull tells them apart.
  return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
}

}  // namespace orvo::server::db
