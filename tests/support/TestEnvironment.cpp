/*
 * Gives a test program a folder tree of its own and points its environment there, so that settings
 * read later lead to it and not to the user's folders or servers. setUp() makes the folder,
 * reserves a port, drops inherited settings and only then writes the new ones, because the
 * dropping would take those away too. tearDown() deletes the tree again. Both work on one
 * process-wide State, and setUp() belongs before any thread starts, since setenv() is not safe
 * beside other threads reading the environment.
 */
#include "support/TestEnvironment.h"

#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

extern char** environ;

namespace orvo::tests {

namespace {

// An empty root means not set up or already removed. owner is the process that made the folder.
struct State {
  std::filesystem::path root;
  std::string unusedAddress;
  pid_t owner = 0;
};

// Created on first use inside setUp(). An exit handler registered after that call runs before this
// object is destroyed, so tearDown() can still read it.
State& state() {
  static State s;
  return s;
}

// Knobs of the tests themselves, kept from the caller's environment.
bool isTestKnob(std::string_view name) {
  for (std::string_view prefix : {"TAVELO_TEST", "TAVELO_KEEP_", "TAVELO_REQUIRE_"})
    if (name.substr(0, prefix.size()) == prefix) return true;
  return name == "TAVELO_SHOT_DIR" || name == "TAVELO_SNAPSHOT_DIR";
}

void dropInheritedSettings() {
  // The names are copied first and unset afterwards, because unsetenv() changes the very array
  // being walked.
  std::vector<std::string> names;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    if (name.substr(0, 7) == "TAVELO_" && !isTestKnob(name)) names.emplace_back(name);
  }
  // Folders of the user that XDG names beside the base directories (the album's default).
  for (const char* name : {"XDG_PICTURES_DIR", "XDG_DOWNLOAD_DIR", "XDG_DOCUMENTS_DIR"})
    names.emplace_back(name);
  for (const std::string& name : names) unsetenv(name.c_str());
}

// A loopback port bound for the life of the program and never listened on. The socket is not
// handed to child programs.
std::string holdUnusedPort() {
  // The descriptor is never closed on success, since closing it would give the port back.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::system_error(errno, std::generic_category(), "bind");
  return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

void put(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

}  // namespace

void TestEnvironment::setUp(const std::string& program) {
  State& s = state();
  if (!s.root.empty()) return;
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) temp = "/tmp";
  // mkdtemp() replaces the six X in place, so the string must be writable and afterwards holds the
  // real folder name.
  std::string pattern = (temp / ("tavelo-" + program + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  s.root = pattern;
  s.owner = getpid();
  s.unusedAddress = holdUnusedPort();

  const std::filesystem::path home = TestEnvironment::home();
  for (const auto& folder : {home, home / ".local" / "share", home / ".config", home / ".cache",
                             home / ".local" / "state", s.root / "tmp"})
    std::filesystem::create_directories(folder);

  dropInheritedSettings();
  put("HOME", home.string());
  put("XDG_DATA_HOME", (home / ".local" / "share").string());
  put("XDG_CONFIG_HOME", (home / ".config").string());
  put("XDG_CACHE_HOME", (home / ".cache").string());
  put("XDG_STATE_HOME", (home / ".local" / "state").string());
  put("TMPDIR", (s.root / "tmp").string());
  put("TAVELO_DATA_DIR", dataFolder().string());
  put("TAVELO_SERVER", s.unusedAddress);
  put("TAVELO_UPLOAD_HOST", s.unusedAddress);
  put("TAVELO_DOWNLOAD_ROOT", "http://" + s.unusedAddress + "/");
  put("TAVELO_SERVER_PORT", "0");
  put("TAVELO_CLOUD_PORT", "0");
  put("TAVELO_SERVER_DATA", (s.root / "server").string());
}

void TestEnvironment::tearDown() {
  State& s = state();
  // A forked child inherits the state and the exit handler, so the process id keeps it from
  // deleting its parent's folder.
  if (s.root.empty() || s.owner != getpid()) return;
  std::error_code ignored;
  // The error_code form does not throw; an exception leaving an exit handler would end the program
  // abnormally.
  std::filesystem::remove_all(s.root, ignored);
  s.root.clear();
}

const std::filesystem::path& TestEnvironment::root() { return state().root; }

const std::string& TestEnvironment::unusedAddress() { return state().unusedAddress; }

}  // namespace orvo::tests
