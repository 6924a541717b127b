#pragma once

#include <cstdint>
#include <functional>

#include "platform/net/HttpFailure.h"
#include "platform/net/HttpResponse.h"

namespace orvo::platform::net {

// What a transfer reports, always on the main loop, never from inside HttpClient::send.
// Exactly one of `complete` and `failed` runs, unless the transfer is cancelled first; none
// runs after a cancel. Any may be empty. A callback that raises an error ends that callback
// only (written to the debug trace). A callback may start new transfers and cancel any
// transfer, its own included. Callbacks that touch an object which may be gone by then
// capture it weakly.
struct HttpCallbacks {
  std::function<void(const HttpResponse& response)> complete;
  std::function<void(const HttpFailure& failure)> failed;
  // Body bytes received so far and the announced total (-1 when the server announced none);
  // runs at a turn of the loop when either changed (so (0, total) once the headers are in),
  // and with the final count just before `complete`; never after it.
  std::function<void(int64_t loaded, int64_t total)> progress;
};

}  // namespace orvo::platform::net
