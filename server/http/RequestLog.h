#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace orvo::server::http {

// The server's log: one line per request (method, path, the remote call's class path and
// method name, status, time taken) and a few notices. Never arguments, bodies, queries,
// cookies, tokens or codes. Lines may come from any worker thread.
class RequestLog {
 public:
  using Sink = std::function<void(const std::string& line)>;

  // Lines go to `sink`, or to stderr when it is empty.
  explicit RequestLog(Sink sink = {});

  // Marks the start of the request the calling thread is handling.
  static void begin();
  // Names the remote call ("class.path.method") of the calling thread's request.
  static void nameCall(std::string_view name);
  // Writes the line of the request the calling thread has just answered and forgets its
  // start and call name.
  void requestDone(std::string_view method, std::string_view path, int status);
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
