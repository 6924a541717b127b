#include "server/db/Database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace orvo::server::db;

namespace {

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavelo-database-test-XXXXXX";
    folder = mkdtemp(pattern);
    db.emplace(folder / "test.db");
    db->transaction([](Connection& c) {
      c.execute("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL)");
      c.prepare("INSERT INTO notes (text) VALUES ('first')").run();
    });
  }
  void TearDown() override {
    db.reset();
    std::filesystem::remove_all(folder);
  }

  std::vector<std::string> notes(Connection& c) {
    std::vector<std::string> out;
    auto q = c.prepare("SELECT text FROM notes ORDER BY id");
    while (q.step()) out.push_back(q.text(0));
    return out;
  }
  std::vector<std::string> notes() {
    std::vector<std::string> out;
    db->transaction([&](Connection& c) { out = notes(c); });
    return out;
  }

  std::filesystem::path folder;
  std::optional<Database> db;
};

// A read runs while a write transaction is open on another thread, and sees what was committed
// before it, not the write in progress; once that commits, the next read sees it.
TEST_F(DatabaseTest, ReadsRunBesideAnOpenWriteAndSeeTheLastCommit) {
  std::mutex mutex;
  std::condition_variable changed;
  bool written = false, readDone = false;
  std::thread writer([&] {
    db->transaction([&](Connection& c) {
      c.prepare("INSERT INTO notes (text) VALUES ('second')").run();
      std::unique_lock lock(mutex);
      written = true;
      changed.notify_all();
      // Held open until the read is over; a read waiting for the writer would never end.
      changed.wait(lock, [&] { return readDone; });
    });
  });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return written; });
  }
  std::vector<std::string> seen;
  bool wasWritable = true;
  auto read = std::async(std::launch::async, [&] {
    return db->readOrWrite([&](Connection& c) {
      wasWritable = c.writable();
      seen = notes(c);
      return true;
    });
  });
  ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_TRUE(read.get());
  EXPECT_FALSE(wasWritable);
  EXPECT_EQ(seen, std::vector<std::string>{"first"});
  {
    std::lock_guard lock(mutex);
    readDone = true;
  }
  changed.notify_all();
  writer.join();
  db->readOrWrite([&](Connection& c) {
    seen = notes(c);
    return true;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

// Work that writes is tried on a read connection up to its first write, then runs again from
// the start on the writer, where its write commits once; however the work deals with the
// end of the attempt (letting it pass, catching everything, or saying so before a change
// outside the database), it runs twice at most and what it answers on the writer counts.
TEST_F(DatabaseTest, WorkThatWritesRunsAgainOnTheWriter) {
  struct Case {
    const char* name;
    std::function<bool(Connection&)> write;
  };
  const std::vector<Case> cases = {
      {"a statement that writes",
       [](Connection& c) {
         c.prepare("INSERT INTO notes (text) VALUES ('added')").run();
         return true;
       }},
      {"a write whose refusal is caught",
       [](Connection& c) {
         try {
           c.prepare("INSERT INTO notes (text) VALUES ('added')").run();
         } catch (...) {
           return false;  // a read attempt answers no; the writer commits
         }
         return true;
       }},
      {"a change outside the database said first",
       [](Connection& c) {
         c.needWrite();
         c.prepare("INSERT INTO notes (text) VALUES ('added')").run();
         return true;
       }},
      {"schema text",
       [](Connection& c) {
         c.execute("INSERT INTO notes (text) VALUES ('added')");
         return true;
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<bool> attempts;
    const bool committed = db->readOrWrite([&](Connection& c) {
      attempts.push_back(c.writable());
      return test.write(c);
    });
    EXPECT_TRUE(committed);
    EXPECT_EQ(attempts, (std::vector<bool>{false, true}));
    EXPECT_EQ(notes(), (std::vector<std::string>{"first", "added"}));
    db->transaction([](Connection& c) { c.prepare("DELETE FROM notes WHERE id > 1").run(); });
  }
}

// A read attempt that fails for another reason ends there: the error goes on and nothing runs
// again; a rolled-back write on the writer leaves nothing.
TEST_F(DatabaseTest, FailuresEndTheWorkWhereTheyHappen) {
  int runs = 0;
  EXPECT_THROW(db->readOrWrite([&](Connection&) -> bool {
    ++runs;
    throw std::runtime_error("broken");
  }),
               std::runtime_error);
  EXPECT_EQ(runs, 1);

  runs = 0;
  EXPECT_FALSE(db->readOrWrite([&](Connection& c) {
    ++runs;
    c.prepare("INSERT INTO notes (text) VALUES ('refused')").run();
    return false;
  }));
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(notes(), std::vector<std::string>{"first"});

  EXPECT_THROW(db->readOrWrite([&](Connection&) {
    db->readOrWrite([](Connection&) { return true; });
    return true;
  }),
               std::logic_error);
}

// Many reads at once, from more threads than a pool would keep, all answer.
TEST_F(DatabaseTest, ManyReadsAtOnceAllAnswer) {
  std::vector<std::thread> threads;
  std::atomic<int> answered{0};
  for (int t = 0; t < 16; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i)
        db->readOrWrite([&](Connection& c) {
          if (notes(c) == std::vector<std::string>{"first"}) ++answered;
          return true;
        });
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(answered, 16 * 50);
}

}  // namespace
