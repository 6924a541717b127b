// The tavelo-server program itself, run as a child process.

#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "server/db/Database.h"
#include "server/db/Migrator.h"
#include "server/db/Schema.h"

// POSIX leaves this declaration to the program; it is handed to posix_spawn so that the child
// inherits the environment of the tests.
extern char** environ;

namespace {

// Starts from the running test binary, not the working directory, so the tests can be launched
// from anywhere.
std::filesystem::path program() {
  // build/tests/server_tests -> build/server/tavelo-server
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "server" /
         "tavelo-server";
}

// A running child whose stdout and stderr come through one pipe.
class Child {
 public:
  // Spawns the program with the given arguments. If the pipe or the spawn fails, pid_ is -1 and
  // started() answers false; nothing is thrown.
  explicit Child(std::vector<std::string> args) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    // The child has no use for the read end; holding it would keep the pipe readable after the
    // parent closes its side.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    args.insert(args.begin(), program().string());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must stay unchanged until the spawn is
    // done.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    // The parent then gives up its write end too; while that stayed open, reading would never
    // reach end of file and exitCode() would hang.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }
  // A test that stops early on a failed assertion still leaves no server running and no zombie.
  ~Child() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }

  bool started() const { return pid_ > 0; }
  // Call it only once started() holds: pid_ is -1 otherwise, and kill(-1) addresses every process
  // the user may signal.
  void signal(int sig) { ::kill(pid_, sig); }

  // Reads output until `pattern` matches (answering the match) or `seconds` pass.
  std::smatch waitFor(const std::regex& pattern, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::smatch m;
    // The search runs over all output so far, so a line split between two reads still matches.
    while (!std::regex_search(text_, m, pattern) && std::chrono::steady_clock::now() < end) {
      pollfd p{out_, POLLIN, 0};
      // Waiting in slices of 100 ms lets the loop look at the deadline even when the child stays
      // silent.
      if (::poll(&p, 1, 100) <= 0) continue;
      char buffer[1024];
      const ssize_t n = ::read(out_, buffer, sizeof buffer);
      if (n <= 0) break;
      text_.append(buffer, static_cast<size_t>(n));
    }
    std::regex_search(text_, m, pattern);
    // The match points into text_, so its groups must be read before more output is appended.
    return m;
  }
  // Waits for the exit and answers its status (-1 when it did not exit normally).
  int exitCode() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Keeps the destructor from signalling a process id that the system may have given to another
    // process.
    reaped_ = true;
    char buffer[1024];
    ssize_t n;
    while ((n = ::read(out_, buffer, sizeof buffer)) > 0)
      text_.append(buffer, static_cast<size_t>(n));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& output() const { return text_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  std::string text_;
};

class TaveloServerProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here also skips the test body but not TearDown, which is why that one checks for an
    // empty folder.
    if (!std::filesystem::exists(program())) GTEST_SKIP() << "no tavelo-server next to the tests";
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavelo-program-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer.
    folder = mkdtemp(pattern.data());
  }
  void TearDown() override {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

TEST_F(TaveloServerProgram, ServesUntilAStopSignalThenExitsCleanly) {
  // Both rounds use one data folder, so the second start opens what the first one left.
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
    // Port 0 lets the system pick a free port, which is then read from the program's own output.
    Child child({"--data", folder.string(), "--port", "0", "--cloud-port=0"});
    ASSERT_TRUE(child.started());
    const auto listening =
        child.waitFor(std::regex(R"(listening on http://127\.0\.0\.1:(\d+)/)"), 20);
    ASSERT_FALSE(listening.empty()) << child.output();
    httplib::Client client("127.0.0.1", std::stoi(listening[1].str()));
    auto res = client.Get("/download?auid=1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    child.signal(sig);
    // Death by the signal itself would give -1, so 0 shows that the signal was handled.
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_NE(child.output().find(sig == SIGTERM ? "stopping on SIGTERM" : "stopping on SIGINT"),
              std::string::npos);
  }
}

TEST_F(TaveloServerProgram, HelpAndBadFlagsExitAtOnce) {
  Child help({"--help"});
  EXPECT_EQ(help.exitCode(), 0);
  EXPECT_NE(help.output().find("--upload-token"), std::string::npos);
  Child bad({"--port", "none"});
  EXPECT_EQ(bad.exitCode(), 2);
  EXPECT_NE(bad.output().find("invalid value"), std::string::npos);
  // Folders cannot be created under /proc, so this start fails at run time with 1, unlike the bad
  // flag above with 2.
  Child badData({"--data", "/proc/no-such-place/x", "--port", "0", "--cloud-port", "0"});
  EXPECT_EQ(badData.exitCode(), 1);
}

TEST_F(TaveloServerProgram, ApprovingAManagerActivatesThePendingApplicationAndExits) {
  {
    // The block closes this database before the program opens the same file.
    orvo::server::db::Database db(folder / "tavelo.db");
    orvo::server::db::Migrator::migrate(db, orvo::server::db::Schema::steps());
    db.transaction([](orvo::server::db::Connection& c) {
      c.execute(
          "INSERT INTO users (id, mobile, name, created_at) VALUES (5, '13900000005', 'm', 0);"
          "INSERT INTO institutions (id, name, created_at) VALUES (9, '新店', 0);"
          "INSERT INTO memberships (user_id, institution_id, role, state)"
          " VALUES (5, 9, 'manager', '未审核');");
    });
  }
  Child approve({"--data", folder.string(), "--approve-manager", "13900000005"});
  EXPECT_EQ(approve.exitCode(), 0) << approve.output();
  EXPECT_NE(approve.output().find("13900000005 now manages 新店"), std::string::npos);
  {
    orvo::server::db::Database db(folder / "tavelo.db");
    db.transaction([](orvo::server::db::Connection& c) {
      auto q = c.prepare("SELECT state FROM memberships WHERE user_id = 5");
      ASSERT_TRUE(q.step());
      EXPECT_EQ(q.text(0), "正常");
    });
  }
  // The first run left the membership at 正常, so there is no application left to approve.
  Child again({"--data", folder.string(), "--approve-manager", "13900000005"});
  EXPECT_EQ(again.exitCode(), 1);
  EXPECT_NE(again.output().find("no pending manager application"), std::string::npos);
  Child nowhere({"--data", (folder / "none").string(), "--approve-manager", "13900000005"});
  EXPECT_EQ(nowhere.exitCode(), 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "none" / "tavelo.db")) << "no database is made";
}

}  // namespace
