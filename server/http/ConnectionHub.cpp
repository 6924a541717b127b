#include "server/http/ConnectionHub.h"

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
  --open_;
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
