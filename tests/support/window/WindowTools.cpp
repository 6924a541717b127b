/*
 * Runs outside tools against a real SDL window and reads back what they print. runTool blocks
 * until its command ends, while runToolPumping starts a shell and keeps the window's events moving
 * through pumpUntil, which pumpFor also rests on. useDisplay changes the process environment,
 * which SDL and the spawned tools read, so it has to come before SDL starts its video.
 */
#include "support/window/WindowTools.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace orvo::tests::window {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
constexpr bool kLeakChecked = __has_feature(address_sanitizer);
#else
constexpr bool kLeakChecked = false;
#endif

}  // namespace

// out receives what was read even when the exit status is not zero, and is left alone when popen
// fails.
bool runTool(const std::string& command, std::string* out) {
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return false;
  std::string text;
  char buf[256];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) text.append(buf, n);
  int rc = ::pclose(pipe);
  if (out) *out = text;
  return rc == 0;
}

int shellValue(const std::string& text, const std::string& name) {
  // In "X=12 Y=34" the name Y is found at 5 and the number is read from 7, giving 34.
  size_t at = text.find(name + "=");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + name.size() + 1);
}

std::filesystem::path shotFolder() {
  if (const char* dir = std::getenv("TAVELO_SHOT_DIR"); dir != nullptr && *dir != '\0') return dir;
  return std::filesystem::temp_directory_path();
}

bool pumpUntil(SdlWindow& window, double ms, const std::function<bool()>& done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
  // done is asked before the deadline, so a condition met during the last pump still counts. It is
  // not asked again once it has held.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    window.pump(10);
  }
  return true;
}

// Runs a shell command line while the window goes on taking its events (a tool that changes
// the keyboard mapping per key needs its keys read while each mapping holds); false when it
// failed or took longer than `ms`.
bool runToolPumping(SdlWindow& window, const std::string& command, double ms) {
  std::string line = command + " >/dev/null 2>&1";
  const char* argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return false;
  int status = 0;
  // waitpid reports the child's end just once, which is enough because pumpUntil stops at the
  // first true.
  bool ended = pumpUntil(window, ms, [&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return false;
  }
  // A shell ended by a signal has no exit code and counts as failed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void pumpFor(SdlWindow& window, double ms) {
  pumpUntil(window, ms, [] { return false; });
}

void useDisplay(const std::string& display) {
  ::setenv("DISPLAY", display.c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  if (kLeakChecked) {
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  }
}

std::string missingWindowTool() {
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    if (XvfbServer::findProgram(tool).empty()) return tool;
  return {};
}

}  // namespace orvo::tests::window
