#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/db/Statement.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orvo::server::db {

// The prepared statements of one SQLite connection, kept by SQL text so that each text is
// compiled once per connection rather than at every use. A statement handed out is reset
// and its bindings cleared when it is given back (when the Statement is destroyed), so no
// value or half-run state reaches the next use. While one is in use, the same text asked
// for again (nested use) gets a statement of its own that is not kept. When the schema
// changes, SQLite compiles a kept statement again at its next run.
//
// At most `capacity` statements are kept; the one used longest ago that is not in use makes
// room for a new text. Like its connection, a cache serves one thread at a time, and every
// Statement it hands out must be gone before the cache is.
class StatementCache {
 public:
  static constexpr size_t kCapacity = 128;

  explicit StatementCache(sqlite3* db, size_t capacity = kCapacity);
  // Finalizes the statements it keeps; the connection stays open.
  ~StatementCache();
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // A statement of `sql` ready to bind and run; throws DatabaseError when the SQL does not
  // compile.
  Statement take(std::string_view sql);
  // Runs a statement without values or rows (BEGIN, COMMIT) to its end; throws
  // DatabaseError on failure.
  void run(std::string_view sql);
  // The same, for ways out that must not throw; answers whether it succeeded.
  bool tryRun(std::string_view sql) noexcept;

  sqlite3* db() const { return db_; }
  // The number of statements kept.
  size_t size() const { return entries_.size(); }

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  struct Entry {
    sqlite3_stmt* stmt = nullptr;
    // Set while a Statement holds it; the Statement clears it when it gives it back.
    bool inUse = false;
    // Its place in recent_.
    std::list<const std::string*>::iterator recent;
  };
  using Entries = std::unordered_map<std::string, Entry, TextHash, std::equal_to<>>;

  // Makes room for one more entry; false when every kept statement is in use.
  bool makeRoom();

  sqlite3* db_;
  size_t capacity_;
  Entries entries_;
  // The keys of entries_, the one used last first.
  std::list<const std::string*> recent_;
};

}  // namespace orvo::server::db
