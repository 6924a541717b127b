#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/net/CurlHandles.h"
#include "platform/net/CurlTransfer.h"

namespace orvo::platform::net {

// The multi handle behind an HttpClient: queued transfers, the running ones, the shared
// cookie store, and the delivery of results. Everything happens inside poll(), which never
// waits; curl's own callbacks only record, so that user callbacks never run inside curl
// and may start or cancel transfers freely.
class HttpEngine {
 public:
  HttpEngine();
  ~HttpEngine();
  HttpEngine(const HttpEngine&) = delete;
  HttpEngine& operator=(const HttpEngine&) = delete;

  // Queues a transfer; answers its id.
  uint64_t start(HttpRequest request, HttpCallbacks callbacks);
  // False when the transfer had already ended or been cancelled.
  bool cancel(uint64_t id);
  bool isActive(uint64_t id) const { return transfers_.count(id) > 0; }
  size_t activeCount() const { return transfers_.size(); }

  // One turn: adds the queued transfers, moves every transfer on as far as it can without
  // waiting, then reports progress and results.
  void poll();

 private:
  // Delivers the end of a transfer: the answer when `code` is CURLE_OK, else the failure
  // (its refusal when `code` is empty).
  void finish(uint64_t id, std::optional<CURLcode> code);
  void reportProgress(CurlTransfer& transfer);

  // Declared before the transfers, whose easy handles must be cleaned up first.
  CurlShare cookies_;
  CurlMulti multi_;
  std::map<uint64_t, std::shared_ptr<CurlTransfer>> transfers_;
  std::vector<uint64_t> queued_;
  uint64_t nextId_ = 0;
  bool polling_ = false;
};

}  // namespace orvo::platform::net
