#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace orvo::platform::net {

class HttpEngine;

// The caller's handle on one transfer started by HttpClient::send. It does not keep the
// transfer or the client alive: once either is gone, cancel does nothing and isActive is
// false. Copies name the same transfer.
class HttpTransfer {
 public:
  HttpTransfer() = default;

  // Stops the transfer: none of its callbacks runs afterwards. Nothing when it has already
  // delivered its result. Safe from inside any callback.
  void cancel();
  // True from send until the transfer is cancelled or its complete or failed callback is
  // about to run.
  bool isActive() const;
  // 0 for a handle that names no transfer.
  uint64_t id() const { return id_; }

 private:
  friend class HttpClient;
  HttpTransfer(std::weak_ptr<HttpEngine> engine, uint64_t id)
      : engine_(std::move(engine)), id_(id) {}

  std::weak_ptr<HttpEngine> engine_;
  uint64_t id_ = 0;
};

}  // namespace orvo::platform::net
