#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/net/HttpCallbacks.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpTransfer.h"

namespace orvo::platform::loop {
class MainLoop;
}

namespace orvo::platform::net {

class HttpEngine;

// The HTTP client of one main loop. Transfers run side by side on the loop's thread: a helper
// thread only waits on their sockets and wakes the loop (through a wake source) when one is
// ready, and the loop then moves them on without ever waiting, so no frame is held up and an
// idle client costs nothing. Their callbacks run there, one after the other. The client keeps an
// in-memory cookie store shared by all its transfers (a cookie a server sets goes back on every
// later request it matches); nothing of it is ever written to disk. The debug trace gets the
// method, the address without its query and the status of each failed transfer or error status,
// never a body, header, token or query value.
//
// Made at the first use on a loop and destroyed with the loop; transfers still running then
// end without a callback.
class HttpClient {
 public:
  // Answers larger than this are refused (a failure), so that a runaway answer cannot
  // exhaust memory.
  static constexpr int64_t kMaxBodyBytes = int64_t(64) << 20;

  // The client of `loop`.
  static HttpClient& forLoop(loop::MainLoop& loop);
  // The client of MainLoop::current(); raises std::logic_error when there is no loop.
  static HttpClient& current();

  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues the transfer; it starts as soon as the current callback has returned (a deferred
  // call of the loop), before the loop waits again. No callback runs before send returns,
  // also when the request is refused (bad address, header with a line break, a GET with a
  // body): that ends in `failed` then.
  HttpTransfer send(HttpRequest request, HttpCallbacks callbacks);
  // Transfers started and not yet ended or cancelled.
  size_t activeCount() const;

 private:
  HttpClient();

  std::shared_ptr<HttpEngine> engine_;
};

}  // namespace orvo::platform::net
