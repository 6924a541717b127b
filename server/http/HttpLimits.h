#pragma once

#include <chrono>
#include <cstddef>

namespace orvo::server::http {

// What one port allows a request. Each refusal is answered at once with `Connection: close`.
struct HttpLimits {
  size_t headerBytes = 16 * 1024;      // request line and headers; beyond: 431
  size_t bodyBytes = 8 * 1024 * 1024;  // from Content-Length, before any body byte: 413
  // The whole request (headers and body) must arrive within this time from its first byte,
  // whatever its pace; else the connection is closed.
  std::chrono::milliseconds requestDeadline{10000};
  // A kept-alive connection with no request begun closes after this time.
  std::chrono::milliseconds idleTimeout{5000};
  // A client that takes no piece of the answer for this long is dropped.
  std::chrono::milliseconds writeTimeout{10000};
};

}  // namespace orvo::server::http
