#include "server/db/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "server/db/DatabaseError.h"
#include "server/db/StatementCache.h"

namespace orvo::server::db {

namespace {

// Whether the calling thread is inside a transaction of some database.
thread_local bool insideTransaction = false;

// Marks the thread as inside a transaction while it lives; refuses to nest.
class InsideTransaction {
 public:
  InsideTransaction() {
    if (insideTransaction) throw std::logic_error("a transaction inside a transaction");
    insideTransaction = true;
  }
  ~InsideTransaction() { insideTransaction = false; }
  InsideTransaction(const InsideTransaction&) = delete;
  InsideTransaction& operator=(const InsideTransaction&) = delete;
};

void executeOn(sqlite3* db, const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    std::string reason = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw DatabaseError("SQL failed: " + reason);
  }
}

// Opens a connection to the file with the settings every connection has; throws
// DatabaseError when it is no database.
sqlite3* openConnection(const std::filesystem::path& file) {
  // Before SQLite's first use in the process: without its memory statistics, which nothing
  // reads, an allocation takes no lock that every connection shares. Refused (and harmless)
  // once SQLite runs.
  static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)configured;
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw DatabaseError("cannot open the database " + file.string() + ": " + reason);
  }
  try {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    executeOn(db, "PRAGMA foreign_keys = ON");
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  return db;
}

}  // namespace

struct Database::Link {
  explicit Link(const std::filesystem::path& file) : db(openConnection(file)), statements(db) {}
  // Closed once its statements are finalized, which the cache does after this body.
  ~Link() { sqlite3_close_v2(db); }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  sqlite3* db;
  StatementCache statements;
};

Connection::Connection(StatementCache& statements, bool writable)
    : statements_(statements), db_(statements.db()), writable_(writable) {}

Statement Connection::prepare(std::string_view sql) {
  Statement statement = statements_.take(sql);
  if (!writable_ && !statement.readOnly()) needWrite();
  return statement;
}

void Connection::execute(std::string_view sql) {
  needWrite();
  executeOn(db_, std::string(sql).c_str());
}

void Connection::needWrite() {
  if (writable_) return;
  writeWanted_ = true;
  throw WriteNeeded{};
}

int64_t Connection::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int Connection::changes() const { return sqlite3_changes(db_); }

Database::Database(const std::filesystem::path& file) : file_(file) {
  // Created by hand first so that the file (and SQLite's journal files, which copy its
  // mode) is private to the server's user.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw DatabaseError("cannot open the database file " + file.string());
  ::close(fd);

  writer_ = std::make_unique<Link>(file);
  executeOn(writer_->db, "PRAGMA journal_mode = WAL");
  executeOn(writer_->db, "PRAGMA synchronous = NORMAL");
  // A file that is not a database fails here rather than at the first call.
  executeOn(writer_->db, "SELECT count(*) FROM sqlite_master");
}

// The readers (declared last) close before the writer.
Database::~Database() = default;

void Database::transaction(const std::function<void(Connection&)>& work) {
  transactionIf([&work](Connection& c) {
    work(c);
    return true;
  });
}

bool Database::transactionIf(const std::function<bool(Connection&)>& work) {
  InsideTransaction inside;
  std::lock_guard lock(mutex_);
  StatementCache& statements = writer_->statements;
  Connection connection(statements);
  statements.run("BEGIN IMMEDIATE");
  bool commit = false;
  try {
    commit = work(connection);
  } catch (...) {
    statements.tryRun("ROLLBACK");
    throw;
  }
  if (!commit) {
    statements.run("ROLLBACK");
    return false;
  }
  try {
    statements.run("COMMIT");
  } catch (...) {
    statements.tryRun("ROLLBACK");
    throw;
  }
  return true;
}

bool Database::readOrWrite(const std::function<bool(Connection&)>& work) {
  bool answer = false;
  if (tryRead(work, answer)) return answer;
  return transactionIf(work);
}

bool Database::tryRead(const std::function<bool(Connection&)>& work, bool& answer) {
  InsideTransaction inside;
  // Handed back on every way out, its transaction ended first.
  struct GiveBack {
    Database& db;
    std::unique_ptr<Link> reader;
    ~GiveBack() {
      if (!sqlite3_get_autocommit(reader->db)) reader->statements.tryRun("ROLLBACK");
      db.giveBack(std::move(reader));
    }
  } giveBack{*this, takeReader()};
  StatementCache& statements = giveBack.reader->statements;
  Connection connection(statements, false);
  // One read transaction, so that every statement of the work reads the same state.
  statements.run("BEGIN");
  try {
    answer = work(connection);
  } catch (const WriteNeeded&) {
    return false;
  } catch (...) {
    if (connection.writeWanted()) return false;
    throw;
  }
  if (connection.writeWanted()) return false;
  statements.run("COMMIT");
  return true;
}

std::unique_ptr<Database::Link> Database::takeReader() {
  {
    std::lock_guard lock(readersMutex_);
    if (!idleReaders_.empty()) {
      std::unique_ptr<Link> reader = std::move(idleReaders_.back());
      idleReaders_.pop_back();
      return reader;
    }
  }
  auto reader = std::make_unique<Link>(file_);
  // Beside the check of every statement a read attempt prepares: nothing here writes.
  executeOn(reader->db, "PRAGMA query_only = ON");
  return reader;
}

void Database::giveBack(std::unique_ptr<Link> reader) {
  std::lock_guard lock(readersMutex_);
  idleReaders_.push_back(std::move(reader));
}

}  // namespace orvo::server::db
