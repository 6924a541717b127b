/*
 * Lends out compiled statements by SQL text and takes them back for the next use. entries_ owns
 * the sqlite3_stmt objects and recent_ holds pointers to that map's own keys, so an entry must
 * enter and leave both together. The inUse pointer passed to a Statement marks a loan.
 */
#include "server/db/StatementCache.h"

#include <sqlite3.h>

#include <string>

#include "server/db/DatabaseError.h"

namespace orvo::server::db {

StatementCache::StatementCache(sqlite3* db, size_t capacity) : db_(db), capacity_(capacity) {}

StatementCache::~StatementCache() {
  for (auto& [sql, entry] : entries_) sqlite3_finalize(entry.stmt);
}

Statement StatementCache::take(std::string_view sql) {
  if (auto found = entries_.find(sql); found != entries_.end()) {
    Entry& entry = found->second;
    // Nested use of the same text: the kept one is busy, so this use gets its own.
    if (entry.inUse) return Statement(db_, sql);
    // splice only relinks the list node, so entry.recent stays valid and nothing is allocated.
    recent_.splice(recent_.begin(), recent_, entry.recent);
    entry.inUse = true;
    return Statement(db_, entry.stmt, &entry.inUse);
  }
  if (!makeRoom()) return Statement(db_, sql);
  sqlite3_stmt* stmt = nullptr;
  // Persistent: it is kept for many uses, which tells SQLite to allocate it accordingly.
  const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    throw DatabaseError(std::string("cannot prepare SQL: ") + sqlite3_errmsg(db_));
  }
  try {
    auto [placed, inserted] = entries_.try_emplace(std::string(sql));
    Entry& entry = placed->second;
    entry.stmt = stmt;
    try {
      // The pointer to the key stays good when the map rehashes, since unordered_map does not move
      // its elements.
      recent_.push_front(&placed->first);
    } catch (...) {
      entries_.erase(placed);
      throw;
    }
    entry.recent = recent_.begin();
    entry.inUse = true;
    return Statement(db_, stmt, &entry.inUse);
  } catch (...) {
    sqlite3_finalize(stmt);
    throw;
  }
}

bool StatementCache::makeRoom() {
  // With a capacity of 0 this test fails, the loop finds nothing, and take() compiles a statement
  // that is not kept.
  if (entries_.size() < capacity_) return true;
  for (auto it = recent_.end(); it != recent_.begin();) {
    --it;
    auto found = entries_.find(**it);
    if (found->second.inUse) continue;
    sqlite3_finalize(found->second.stmt);
    recent_.erase(it);
    entries_.erase(found);
    return true;
  }
  return false;
}

void StatementCache::run(std::string_view sql) { take(sql).run(); }

bool StatementCache::tryRun(std::string_view sql) noexcept {
  try {
    run(sql);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace orvo::server::db
