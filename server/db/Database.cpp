#include "server/db/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "server/db/DatabaseError.h"

namespace orvo::server::db {

namespace {

// Whether the calling thread is inside a transaction of some database.
thread_local bool insideTransaction = false;

void executeOn(sqlite3* db, std::string_view sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    std::string reason = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw DatabaseError("SQL failed: " + reason);
  }
}

}  // namespace

void Connection::execute(std::string_view sql) { executeOn(db_, sql); }

int64_t Connection::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int Connection::changes() const { return sqlite3_changes(db_); }

Database::Database(const std::filesystem::path& file) {
  // Created by hand first so that the file (and SQLite's journal files, which copy its
  // mode) is private to the server's user.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw DatabaseError("cannot open the database file " + file.string());
  ::close(fd);

  const int rc =
      sqlite3_open_v2(file.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw DatabaseError("cannot open the database " + file.string() + ": " + reason);
  }
  try {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    executeOn(db_, "PRAGMA foreign_keys = ON");
    executeOn(db_, "PRAGMA journal_mode = WAL");
    executeOn(db_, "PRAGMA synchronous = NORMAL");
    // A file that is not a database fails here rather than at the first call.
    executeOn(db_, "SELECT count(*) FROM sqlite_master");
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

Database::~Database() { sqlite3_close(db_); }

void Database::transaction(const std::function<void(Connection&)>& work) {
  transactionIf([&work](Connection& c) {
    work(c);
    return true;
  });
}

bool Database::transactionIf(const std::function<bool(Connection&)>& work) {
  if (insideTransaction) throw std::logic_error("a transaction inside a transaction");
  std::lock_guard lock(mutex_);
  insideTransaction = true;
  struct Leave {
    ~Leave() { insideTransaction = false; }
  } leave;
  Connection connection(db_);
  executeOn(db_, "BEGIN IMMEDIATE");
  bool commit = false;
  try {
    commit = work(connection);
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  if (!commit) {
    executeOn(db_, "ROLLBACK");
    return false;
  }
  try {
    executeOn(db_, "COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  return true;
}

}  // namespace orvo::server::db
