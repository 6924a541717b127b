#pragma once

#include <cstdint>
#include <string>

namespace orvo::platform::net {

// Why a transfer ended without an answer (the network-failure path). An HTTP error status
// is not a failure: it completes with its status.
struct HttpFailure {
  enum class Reason {
    InvalidRequest,  // refused before sending: not http(s), malformed address or header
    Resolve,         // the host name could not be resolved
    Connect,         // no connection (refused, unreachable)
    TimedOut,        // the transfer took longer than its time-out
    Incomplete,      // the connection ended before every announced byte arrived
    TooLarge,        // the answer is larger than the request's body cap
    Other,           // any other transport error (reset, garbled answer, ...)
  };

  Reason reason = Reason::Other;
  // The transport's description of the failure; never holds a body, token or query.
  std::u16string text;
  // Body bytes received before the failure, and the announced total (-1 when unknown).
  int64_t loaded = 0;
  int64_t total = -1;
};

}  // namespace orvo::platform::net
