#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "server/db/Statement.h"

struct sqlite3;

namespace orvo::server::db {

// Thrown by a connection of a read attempt (see Database::readOrWrite) when the work would
// write: the attempt is abandoned and the work runs again on the writer. It is no
// std::exception on purpose, so that work catching those lets it pass.
struct WriteNeeded {};

class StatementCache;

// The open database as a transaction's work sees it.
class Connection {
 public:
  explicit Connection(StatementCache& statements, bool writable = true);
  // A statement of the connection's cache (see StatementCache): each SQL text is compiled
  // once per connection. It must be gone when the work returns. On a connection that may not
  // write, a statement that would change the database ends the attempt (see needWrite)
  // before it runs.
  Statement prepare(std::string_view sql);
  // Runs SQL text without values (schema steps); throws DatabaseError on failure. On a
  // connection that may not write it ends the attempt, whatever the text.
  void execute(std::string_view sql);
  int64_t lastInsertId() const;
  // Rows changed by the last statement.
  int changes() const;

  // Says that the work is about to change something, in the database or outside it (a file,
  // a message, a counter of the server). On a connection that may not write this throws
  // WriteNeeded and marks the attempt, so that it runs again on the writer even when the
  // work catches everything; on the writer it does nothing.
  void needWrite();
  bool writable() const { return writable_; }
  // Whether the work asked to write on a connection that may not.
  bool writeWanted() const { return writeWanted_; }

 private:
  StatementCache& statements_;
  sqlite3* db_;
  bool writable_;
  bool writeWanted_ = false;
};

// The server's one SQLite file (in WAL mode): one writer connection that write transactions
// take turns at, and a few read connections that read transactions share, each reading the
// last committed state while writes go on. The file is created (mode 0600) when missing.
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
  // Runs `work` first inside a read transaction on a read connection, concurrently with other
  // readers and the writer. If it wants to write (Connection::needWrite, or a statement that
  // would change the database), that attempt is rolled back whatever it answered or threw,
  // and `work` runs again from its start as transactionIf runs it. `work` must therefore
  // change nothing outside the database before it has said it writes. Answers whether
  // the work that counted committed (a read that answers true counts as committed).
  bool readOrWrite(const std::function<bool(Connection&)>& work);

 private:
  // One SQLite connection and its statements.
  struct Link;

  // A read connection of the pool, opened when none is free.
  std::unique_ptr<Link> takeReader();
  void giveBack(std::unique_ptr<Link> reader);
  // Whether the read attempt ran to its end without wanting to write; `answer` is then its
  // answer.
  bool tryRead(const std::function<bool(Connection&)>& work, bool& answer);

  std::filesystem::path file_;
  std::unique_ptr<Link> writer_;
  std::mutex mutex_;
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<Link>> idleReaders_;
};

}  // namespace orvo::server::db
