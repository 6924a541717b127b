/*
 * Checks how a database file is brought up to date by numbered steps, and how transactions behave
 * around it. Migrator::migrate compares the versions recorded in schema_migrations with the list
 * it is given, runs the steps still missing and returns their numbers. Most tests use short
 * made-up steps on a file of their own, and reopen that file to stand for a later start. One test
 * starts the real server twice to check its own schema.
 */
#include "server/db/Migrator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ServerHarness.h"
#include "server/db/Database.h"
#include "server/db/DatabaseError.h"
#include "server/db/Schema.h"

using namespace orvo::server::db;

namespace {

class MigratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so it needs a writable string and not a literal. Each
    // test gets a folder of its own, and TearDown removes it with everything in it.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavelo-migration-test-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    file = folder / "test.db";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Collects the first column of each row as text, which is why version numbers are compared with
  // "1" and "2". It opens a transaction, so it must not be called inside another one.
  std::vector<std::string> column(Database& db, const char* sql) {
    std::vector<std::string> values;
    db.transaction([&](Connection& c) {
      auto q = c.prepare(sql);
      while (q.step()) values.push_back(q.text(0));
    });
    return values;
  }

  std::filesystem::path folder;
  std::filesystem::path file;
};

// Each step records itself in `log`, and the second needs the first's table.
constexpr Migration kSteps[] = {
    {1, "log", "CREATE TABLE log (step TEXT); INSERT INTO log VALUES ('one');"},
    {2, "items", "CREATE TABLE items (id INTEGER PRIMARY KEY); INSERT INTO log VALUES ('two');"},
    {5, "items name", "ALTER TABLE items ADD COLUMN name TEXT; INSERT INTO log VALUES ('five');"},
};

// The inner blocks close the database between the two starts. The result lists just the steps run
// by that call: 1 and 2 first, then 5 alone, then nothing. Gaps between versions are allowed.
TEST_F(MigratorTest, StepsRunInOrderOnceAcrossStarts) {
  {
    Database db(file);
    EXPECT_EQ(Migrator::migrate(db, std::span(kSteps).first(2)), (std::vector<int>{1, 2}));
  }
  {
    Database db(file);  // a later start with one more step
    EXPECT_EQ(Migrator::migrate(db, kSteps), (std::vector<int>{5}));
    EXPECT_TRUE(Migrator::migrate(db, kSteps).empty());
    EXPECT_EQ(column(db, "SELECT step FROM log"), (std::vector<std::string>{"one", "two", "five"}));
    EXPECT_EQ(column(db, "SELECT version FROM schema_migrations ORDER BY version"),
              (std::vector<std::string>{"1", "2", "5"}));
  }
}

TEST_F(MigratorTest, AFailingStepLeavesTheVersionBeforeIt) {
  // The second step fails at its last statement, after two that worked. The table and the log row
  // they made must vanish with it, while step 1 stays recorded.
  const Migration steps[] = {
      kSteps[0],
      {2, "broken",
       "CREATE TABLE half (x); INSERT INTO log VALUES ('two'); INSERT INTO nowhere VALUES (1);"},
  };
  Database db(file);
  EXPECT_THROW(Migrator::migrate(db, steps), DatabaseError);
  EXPECT_EQ(column(db, "SELECT step FROM log"), (std::vector<std::string>{"one"}));
  EXPECT_TRUE(column(db, "SELECT name FROM sqlite_master WHERE name = 'half'").empty());
  EXPECT_EQ(column(db, "SELECT version FROM schema_migrations"), (std::vector<std::string>{"1"}));
  // Mended, the step runs.
  EXPECT_EQ(Migrator::migrate(db, std::span(kSteps).first(2)), (std::vector<int>{2}));
}

TEST_F(MigratorTest, AFileFromAnotherVersionOfTheServerIsRefused) {
  {
    Database db(file);
    Migrator::migrate(db, kSteps);
  }
  Database db(file);
  EXPECT_THROW(Migrator::migrate(db, std::span(kSteps).first(2)), DatabaseError);  // newer
  // The file has 1, 2 and 5, and this list has 1, 3 and 5. Length and last version agree, so
  // comparing those alone would miss the difference.
  const Migration other[] = {kSteps[0], {3, "elsewhere", "SELECT 1"}, kSteps[2]};
  EXPECT_THROW(Migrator::migrate(db, other), DatabaseError);  // a different history
  // Here the list itself is wrong, with 2 before 1, and that is expected as a std::logic_error.
  const Migration unordered[] = {kSteps[1], kSteps[0]};
  EXPECT_THROW(Migrator::migrate(db, unordered), std::logic_error);
}

TEST_F(MigratorTest, AFileThatIsNoDatabaseIsRefused) {
  { std::ofstream(file) << "this is not a database, just a text file that is long enough"; }
  EXPECT_THROW(Database db(file), DatabaseError);
}

TEST_F(MigratorTest, TheServerCreatesItsSchemaOnFirstStartOnly) {
  ServerHarness harness;
  harness.start();
  harness.restart();
  int brought = 0;
  for (const auto& line : harness.logLines())
    if (line.find("schema brought to version") != std::string::npos) ++brought;
  // The restart finds all steps recorded, so it adds no second line.
  EXPECT_EQ(brought, 1);
  const auto steps = Schema::steps();
  std::vector<std::string> expected;
  for (const auto& s : steps) expected.push_back(std::to_string(s.version));
  EXPECT_EQ(
      column(harness.server().database(), "SELECT version FROM schema_migrations ORDER BY version"),
      expected);
  // The mask leaves the nine permission bits, which must be read and write for the owner and
  // nothing for others.
  EXPECT_EQ(std::filesystem::status(harness.dataFolder() / "tavelo.db").permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(MigratorTest, ValuesNeverBecomeSql) {
  Database db(file);
  Migrator::migrate(db, std::span(kSteps).first(2));
  const std::string hostile = "x'); DROP TABLE log; --";
  // The text is bound as a parameter, so its quote and DROP TABLE are stored as plain characters.
  db.transaction(
      [&](Connection& c) { c.prepare("INSERT INTO log VALUES (?)").bind(1, hostile).run(); });
  EXPECT_EQ(column(db, "SELECT step FROM log").back(), hostile);
}

TEST_F(MigratorTest, ATransactionInsideATransactionIsRefusedNotDeadlocked) {
  Database db(file);
  // The inner call throws, and the exception passes through the outer transaction as well.
  EXPECT_THROW(db.transaction([&](Connection&) { db.transaction([](Connection&) {}); }),
               std::logic_error);
  bool ran = false;
  db.transaction([&](Connection&) { ran = true; });  // the lock was given back
  EXPECT_TRUE(ran);
}

}  // namespace
