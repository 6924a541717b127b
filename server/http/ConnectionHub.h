#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace orvo::server::http {

class HttpConnection;
class RequestLog;

// What the connections of one server share: the log, the count of open connections against
// its cap, and the list that lets a stop reach each of them.
class ConnectionHub {
 public:
  ConnectionHub(RequestLog& log, size_t cap) : log_(log), cap_(cap) {}

  RequestLog& log() { return log_; }
  size_t cap() const { return cap_; }
  size_t open() const { return open_.load(); }
  bool stopping() const { return stopping_.load(); }

  // Counts a new connection in; false (nothing counted) when the cap is reached.
  bool admit();
  void add(const std::shared_ptr<HttpConnection>& connection);
  // Called by a connection as it goes. When it was the last, the memory the busy time
  // took goes back to the system.
  void remove(HttpConnection* connection);
  // Marks the stop and asks every connection not busy with a request to close.
  void stopAll();

 private:
  RequestLog& log_;
  const size_t cap_;
  std::atomic<size_t> open_{0};
  std::atomic<bool> stopping_{false};
  std::atomic<int64_t> lastTrimMs_{0};
  std::mutex mutex_;
  std::unordered_map<HttpConnection*, std::weak_ptr<HttpConnection>> connections_;
};

}  // namespace orvo::server::http
