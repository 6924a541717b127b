/*
 * Finds Xvfb, starts it on a display number that looks unused and ends it again. The constructor
 * walks through candidate numbers and lets start try them until a server opens its socket; pid_ is
 * set at that moment and not before, so ok() means the display came up. A failed try leaves its
 * reason in error_, which a later success clears.
 */
#include "support/window/XvfbServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace orvo::tests {

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Waits up to `ms` for the child to end; true when it has (and is reaped).
bool reaped(pid_t pid, int ms) {
  for (int waited = 0;; waited += 10) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    // ECHILD means there is no such child left to wait for, which is as good as ended.
    if (r == pid || (r < 0 && errno == ECHILD)) return true;
    if (waited >= ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

std::string XvfbServer::findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

bool XvfbServer::underCi() {
  const char* ci = std::getenv("CI");
  return ci && (std::string(ci) == "true" || std::string(ci) == "1");
}

XvfbServer::XvfbServer(const std::string& screen) {
  std::string program = findProgram("Xvfb");
  if (program.empty()) {
    error_ = "Xvfb is not on PATH";
    return;
  }
  // Spread parallel runs (other build folders on the same machine) over the numbers.
  int first = 90 + int(::getpid() % 50);
  for (int i = 0; i < 60 && !ok(); ++i) {
    // With pid 1234 first is 124, so the tries run from 124 to 183; the remainder keeps n within
    // 90 to 199.
    int n = 90 + (first - 90 + i) % 110;
    if (exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
        exists("/tmp/.X" + std::to_string(n) + "-lock"))
      continue;
    start(program, screen, n);
  }
  if (!ok() && error_.empty()) error_ = "no free X display number";
}

XvfbServer::~XvfbServer() { stop(); }

bool XvfbServer::start(const std::string& program, const std::string& screen, int number) {
  std::string display = ":" + std::to_string(number);
  std::vector<std::string> args = {program, display, "-screen", "0", screen, "-nolisten", "tcp"};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must be complete by now and outlive the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    error_ = "Xvfb cannot be started";
    return false;
  }
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
  for (int waited = 0; waited < 5000; waited += 20) {
    int status = 0;
    // The child's end is checked before the socket, because a socket at this number may belong to
    // another server that was quicker.
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      // It ended at once: most likely another server took the number meanwhile.
      error_ = "Xvfb " + display + " ended at start";
      return false;
    }
    if (exists(socket)) {
      pid_ = pid;
      number_ = number;
      error_.clear();
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  reaped(pid, 1000);
  error_ = "Xvfb " + display + " did not open its socket in time";
  return false;
}

void XvfbServer::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // SIGTERM gives Xvfb the chance to remove its socket and lock file, whose presence makes the
  // constructor pass a number over; SIGKILL is for one still running after two seconds.
  if (!reaped(pid_, 2000)) {
    ::kill(pid_, SIGKILL);
    reaped(pid_, 2000);
  }
  // This makes a second stop do nothing, so a pid the system has since reused is not signalled.
  pid_ = -1;
}

}  // namespace orvo::tests
