#include "server/http/ConnectionHub.h"

#include <malloc.h>

#include <chrono>
#include <vector>

#include "server/http/HttpConnection.h"

namespace orvo::server::http {

bool ConnectionHub::admit() {
  size_t now = open_.load();
  do {
    if (now >= cap_) return false;
  } while (!open_.compare_exchange_weak(now, now + 1));
  return true;
}

void ConnectionHub::add(const std::shared_ptr<HttpConnection>& connection) {
  std::lock_guard lock(mutex_);
  connections_.emplace(connection.get(), connection);
}

void ConnectionHub::remove(HttpConnection* connection) {
  {
    std::lock_guard lock(mutex_);
    connections_.erase(connection);
  }
  if (--open_ > 0) return;
  // The last client has gone: what the busy time took goes back to the system (the
  // allocator keeps freed memory for each thread otherwise), at most once a second.
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
  int64_t last = lastTrimMs_.load();
  if (now - last >= 1000 && lastTrimMs_.compare_exchange_strong(last, now)) ::malloc_trim(0);
}

void ConnectionHub::stopAll() {
  stopping_ = true;
  std::vector<std::shared_ptr<HttpConnection>> live;
  {
    std::lock_guard lock(mutex_);
    for (auto& [raw, weak] : connections_)
      if (auto connection = weak.lock()) live.push_back(std::move(connection));
  }
  for (auto& connection : live) connection->closeIfIdle();
}

}  // namespace orvo::server::http
