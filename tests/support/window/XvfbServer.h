#pragma once

#include <sys/types.h>

#include <string>

namespace orvo::tests {

// A virtual X display for a test: starts `Xvfb :N -screen 0 <screen> -nolisten tcp` on the
// first free display number from 90 on, waits for its socket, and ends exactly that process
// (by its pid) when it goes.
class XvfbServer {
 public:
  // The path of an executable named `name` on PATH; empty when there is none.
  static std::string findProgram(const std::string& name);
  // Whether the environment says this runs under continuous integration (CI=true), where a
  // missing tool is a failure rather than a reason to skip.
  static bool underCi();

  // Starts the server; ok() tells whether it came up (error() says why not).
  explicit XvfbServer(const std::string& screen = "800x1400x24");
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool ok() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  // ":N"
  std::string display() const { return ":" + std::to_string(number_); }

 private:
  bool start(const std::string& program, const std::string& screen, int number);
  void stop();

  pid_t pid_ = -1;
  int number_ = -1;
  std::string error_;
};

}  // namespace orvo::tests
