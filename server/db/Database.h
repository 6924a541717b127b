#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string_view>

#include "server/db/Statement.h"

struct sqlite3;

namespace orvo::server::db {

// The open database as a transaction's work sees it.
class Connection {
 public:
  explicit Connection(sqlite3* db) : db_(db) {}
  Statement prepare(std::string_view sql) { return Statement(db_, sql); }
  // Runs SQL text without values (schema steps); throws DatabaseError on failure.
  void execute(std::string_view sql);
  int64_t lastInsertId() const;
  // Rows changed by the last statement.
  int changes() const;

 private:
  sqlite3* db_;
};

// The server's one SQLite file, with one connection that threads take turns at: every use
// is a transaction holding it. The file is created (mode 0600) when missing.
class Database {
 public:
  // Throws DatabaseError when the file cannot be opened as a database.
  explicit Database(const std::filesystem::path& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs `work` inside one write transaction: committed when it returns, rolled back when it
  // throws (the exception goes on). Calling it again from inside `work` throws
  // std::logic_error instead of deadlocking.
  void transaction(const std::function<void(Connection&)>& work);
  // The same, but `work` answers whether to commit; false rolls back. Answers that choice.
  bool transactionIf(const std::function<bool(Connection&)>& work);

 private:
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace orvo::server::db
