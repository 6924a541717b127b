#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace orvo::server::http {

// The server's log: one line per request (method, path, the remote call's class path and
// method name, status, time taken) and a few notices. Never arguments, bodies, queries,
// cookies, tokens or codes. Lines may come from any thread.
class RequestLog {
 public:
  using Sink = std::function<void(const std::string& line)>;

  // Lines go to `sink`, or to stderr when it is empty.
  explicit RequestLog(Sink sink = {});

  // Names the remote call ("class.path.method") of the request the calling thread handles.
  static void nameCall(std::string_view name);
  // The name given on the calling thread since the last take, or ""; forgets it.
  static std::string takeCallName();
  // Writes the line of an answered request; `call` may be empty.
  void requestDone(std::string_view method, std::string_view path, std::string_view call,
                   int status, std::chrono::steady_clock::duration took);
  // Writes a free line (start-up, notices).
  void note(std::string_view text);

  // Client-given text made fit for one log line: controls replaced, length capped.
  static std::string printable(std::string_view text);

 private:
  void emit(const std::string& line);

  Sink sink_;
  std::mutex mutex_;
};

}  // namespace orvo::server::http
