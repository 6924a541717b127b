#include "platform/net/SystemBrowser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/debug/Trace.h"
#include "platform/loop/MainLoop.h"

extern char** environ;

namespace orvo::platform::net {

namespace {

struct State {
  bool recording = false;
  std::vector<std::string> recorded;
  std::vector<pid_t> children;  // started browsers not yet reaped
};

State& state() {
  static State s;
  return s;
}

// Collects the browsers that have exited, so that none stays a zombie.
void reapChildren() {
  std::erase_if(state().children, [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           return p == (t >= 'A' && t <= 'Z' ? char(t - 'A' + 'a') : t);
         });
}

bool isOpenable(std::string_view url) {
  std::string_view rest;
  if (startsWithIgnoringCase(url, "http://")) {
    rest = url.substr(7);
  } else if (startsWithIgnoringCase(url, "https://")) {
    rest = url.substr(8);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
    return false;  // no host
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  });
}

}  // namespace

bool SystemBrowser::open(std::string_view url) {
  if (!isOpenable(url)) {
    // The address itself is not traced: it may carry ids or tokens.
    debug::Trace::write("SystemBrowser: refused an address that is not a plain http(s) address");
    return false;
  }
  State& s = state();
  if (s.recording) {
    s.recorded.emplace_back(url);
    return true;
  }
  reapChildren();

  std::string address(url);
  char program[] = "xdg-open";
  char* argv[] = {program, address.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  int error = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    debug::Trace::write(std::string("SystemBrowser: xdg-open could not be started: ") +
                        std::strerror(error));
    return false;
  }
  s.children.push_back(pid);
  // xdg-open hands over to the browser and exits; it is reaped from the loop for a while,
  // and at the next open() in any case.
  if (loop::MainLoop* loop = loop::MainLoop::current()) loop->addTimer(1000, 60, reapChildren);
  return true;
}

void SystemBrowser::recordInsteadOfOpening(bool record) { state().recording = record; }

bool SystemBrowser::isRecording() { return state().recording; }

const std::vector<std::string>& SystemBrowser::recorded() { return state().recorded; }

void SystemBrowser::clearRecorded() { state().recorded.clear(); }

}  // namespace orvo::platform::net
