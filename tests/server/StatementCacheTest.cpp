#include "server/db/StatementCache.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/db/Database.h"
#include "server/db/DatabaseError.h"
#include "server/db/Migrator.h"

using namespace orvo::server::db;

namespace {

// A bare connection to a database of two notes, and a cache of its statements.
class StatementCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL);"
                           "INSERT INTO notes (text) VALUES ('first'), ('second')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  void TearDown() override {
    cache.reset();
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);  // busy if a statement was left unfinalized
  }
  StatementCache& statements(size_t capacity = StatementCache::kCapacity) {
    if (!cache) cache.emplace(db, capacity);
    return *cache;
  }
  // Every statement the connection holds, kept or not.
  int prepared() const {
    int n = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s)) ++n;
    return n;
  }
  std::vector<std::string> texts(Statement& q) {
    std::vector<std::string> out;
    while (q.step()) out.push_back(q.text(0));
    return out;
  }

  sqlite3* db = nullptr;
  std::optional<StatementCache> cache;
};

const std::vector<std::string> kBoth = {"first", "second"};

// A text is compiled once and each later use starts afresh: no value bound before, no row
// stepped to before and no reset left undone reaches the next use.
TEST_F(StatementCacheTest, EachUseStartsAfresh) {
  auto& cache = statements();
  {
    auto q = cache.take("SELECT ?1 IS NULL, ?2");
    q.bind(1, 7).bind(2, "kept?");
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.int64(0), 0);
  }
  {
    auto q = cache.take("SELECT ?1 IS NULL, ?2");
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.int64(0), 1);
    EXPECT_TRUE(q.isNull(1));
  }
  {
    auto q = cache.take("SELECT text FROM notes ORDER BY id");
    ASSERT_TRUE(q.step());  // left on its first row
  }
  auto q = cache.take("SELECT text FROM notes ORDER BY id");
  EXPECT_EQ(texts(q), kBoth);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(prepared(), 2);
}

// A statement in use is not handed out again: the same text used inside its run gets one
// of its own, which is finalized after it, while the outer run goes on where it was.
TEST_F(StatementCacheTest, NestedUseOfOneTextRunsApart) {
  auto& cache = statements();
  const char* sql = "SELECT text FROM notes WHERE id >= ? ORDER BY id";
  {
    auto outer = cache.take(sql);
    outer.bind(1, 1);
    ASSERT_TRUE(outer.step());
    EXPECT_EQ(outer.text(0), "first");
    {
      auto inner = cache.take(sql);
      inner.bind(1, 2);
      EXPECT_EQ(texts(inner), std::vector<std::string>{"second"});
      {
        auto innermost = cache.take(sql);
        innermost.bind(1, 1);
        EXPECT_EQ(texts(innermost), kBoth);
      }
      EXPECT_EQ(prepared(), 2);
    }
    ASSERT_TRUE(outer.step());
    EXPECT_EQ(outer.text(0), "second");
    EXPECT_FALSE(outer.step());
  }
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(prepared(), 1);

  // A statement moved on is given back once, by its last holder.
  std::optional<Statement> moved;
  {
    auto q = cache.take(sql);
    moved.emplace(std::move(q));
  }
  auto other = cache.take(sql);  // the kept one is still lent to `moved`
  EXPECT_EQ(prepared(), 2);
  moved.reset();
  auto again = cache.take(sql);  // the kept one, given back
  EXPECT_EQ(prepared(), 2);
}

// A use that fails (at compile, bind or run) leaves the cache as it was: the next use of
// the text runs as if the failure never happened.
TEST_F(StatementCacheTest, AFailedUseLeavesTheCacheUsable) {
  struct Case {
    const char* name;
    std::function<void(StatementCache&)> fail;
  };
  const char* insert = "INSERT INTO notes (id, text) VALUES (?, ?)";
  const std::vector<Case> cases = {
      {"a constraint broken at run",
       [&](StatementCache& c) { c.take(insert).bind(1, 1).bind(2, "again").run(); }},
      {"a value bound out of range",
       [&](StatementCache& c) { c.take(insert).bind(1, 3).bind(2, "third").bind(3, 0); }},
      {"a text that does not compile", [](StatementCache& c) { c.take("SELEKT nothing"); }},
      {"a table that does not exist", [](StatementCache& c) { c.take("SELECT * FROM gone"); }},
  };
  auto& cache = statements();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_THROW(test.fail(cache), DatabaseError);
    cache.take(insert).bind(1, 3).bind(2, "third").run();
    auto q = cache.take("SELECT text FROM notes ORDER BY id");
    EXPECT_EQ(texts(q), (std::vector<std::string>{"first", "second", "third"}));
    cache.take("DELETE FROM notes WHERE id = 3").run();
  }
  EXPECT_EQ(cache.size(), 3u);  // texts that do not compile are not kept
  EXPECT_EQ(prepared(), 3);
}

// The cache keeps at most its capacity, making room from the statement used longest ago;
// one in use is never dropped, and when all are in use a new text still runs, unkept.
TEST_F(StatementCacheTest, KeepsAtMostItsCapacity) {
  auto& cache = statements(2);
  auto count = [&](const char* sql) {
    auto q = cache.take(sql);
    EXPECT_TRUE(q.step());
    return q.int64(0);
  };
  EXPECT_EQ(count("SELECT 1"), 1);
  EXPECT_EQ(count("SELECT 2"), 2);
  EXPECT_EQ(count("SELECT 1"), 1);  // now used last
  EXPECT_EQ(count("SELECT 3"), 3);  // takes the place of SELECT 2
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(prepared(), 2);

  auto held = cache.take("SELECT text FROM notes ORDER BY id");  // SELECT 1 makes room
  ASSERT_TRUE(held.step());
  auto alsoHeld = cache.take("SELECT count(*) FROM notes");  // SELECT 3 makes room
  EXPECT_EQ(count("SELECT 4"), 4);                           // none can: kept by nobody
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(prepared(), 2);
  ASSERT_TRUE(held.step());
  EXPECT_EQ(held.text(0), "second");
  ASSERT_TRUE(alsoHeld.step());
  EXPECT_EQ(alsoHeld.int64(0), 2);
}

// Kept statements follow the schema: after a migration on the writer, the same texts on the
// writer and on a read connection compile again against the new tables.
TEST(StatementCacheSchemaTest, KeptStatementsFollowMigrations) {
  char pattern[] = "/tmp/tavelo-statement-test-XXXXXX";
  const std::filesystem::path folder = mkdtemp(pattern);
  {
    Database db(folder / "test.db");
    const std::vector<Migration> steps = {
        {1, "notes",
         "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL);"
         "INSERT INTO notes (text) VALUES ('first')"},
        {2, "note colours", "ALTER TABLE notes ADD COLUMN colour TEXT NOT NULL DEFAULT 'red'"},
        {3, "notes again",
         "DROP TABLE notes;"
         "CREATE TABLE notes (id INTEGER PRIMARY KEY, colour TEXT, text TEXT, size INTEGER);"
         "INSERT INTO notes (colour, text, size) VALUES ('blue', 'renewed', 3)"},
    };
    // Every column of the one note, as text.
    auto row = [](Connection& c) {
      std::vector<std::string> out;
      auto q = c.prepare("SELECT * FROM notes");
      if (!q.step()) return out;
      for (int i = 0; i < q.columns(); ++i) out.push_back(q.text(i));
      return out;
    };
    const std::vector<std::vector<std::string>> expected = {
        {"1", "first"}, {"1", "first", "red"}, {"1", "blue", "renewed", "3"}};
    for (size_t version = 1; version <= steps.size(); ++version) {
      SCOPED_TRACE(version);
      Migrator::migrate(db, std::span(steps).first(version));
      std::vector<std::string> read, written;
      db.readOrWrite([&](Connection& c) {
        read = row(c);
        return true;
      });
      db.transaction([&](Connection& c) { written = row(c); });
      EXPECT_EQ(read, expected[version - 1]);
      EXPECT_EQ(written, expected[version - 1]);
    }
    // A write text kept on a read connection still sends the work on to the writer.
    for (int i = 0; i < 2; ++i) {
      std::vector<bool> attempts;
      db.readOrWrite([&](Connection& c) {
        attempts.push_back(c.writable());
        c.prepare("UPDATE notes SET size = size + 1").run();
        return true;
      });
      EXPECT_EQ(attempts, (std::vector<bool>{false, true}));
    }
    std::vector<std::string> last;
    db.readOrWrite([&](Connection& c) {
      last = row(c);
      return true;
    });
    EXPECT_EQ(last, (std::vector<std::string>{"1", "blue", "renewed", "5"}));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
