#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace orvo::server::db {

class StatementCache;

// One prepared SQL statement. Values only ever reach SQL through the bind calls (1-based
// parameter indexes); the SQL text itself is always a constant of the program.
class Statement {
 public:
  // A statement of its own, finalized with it; throws DatabaseError when the SQL does not
  // compile.
  Statement(sqlite3* db, std::string_view sql);
  // One handed out by a StatementCache goes back to it, reset and its bindings cleared.
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, int64_t value);
  Statement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  Statement& bindBlob(int index, std::span<const uint8_t> bytes);
  Statement& bindNull(int index);

  // Runs to the next row: true when a row is ready, false when the statement is done.
  bool step();
  // Runs a statement that answers no rows to its end.
  void run();
  // Makes the statement ready to run again (bindings are kept).
  void reset();
  // Whether running it leaves the database as it is.
  bool readOnly() const;

  // The number of columns a row has.
  int columns() const;
  // Columns of the current row (0-based).
  bool isNull(int column) const;
  int64_t int64(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  std::vector<uint8_t> blob(int column) const;

 private:
  friend class StatementCache;
  // A kept statement lent out; `lease` is cleared when it is given back.
  Statement(sqlite3* db, sqlite3_stmt* stmt, bool* lease) : db_(db), stmt_(stmt), lease_(lease) {}

  void check(int rc, const char* what) const;

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  bool* lease_ = nullptr;
};

}  // namespace orvo::server::db
