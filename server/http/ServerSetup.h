#pragma once

#include <cstddef>

namespace httplib {
class Server;
}

namespace orvo::server::http {

class RequestLog;

// The options every listening port of the server shares.
class ServerSetup {
 public:
  static constexpr int kWorkerThreads = 32;
  static constexpr int kReadTimeoutSeconds = 10;
  static constexpr int kWriteTimeoutSeconds = 10;
  static constexpr int kKeepAliveSeconds = 5;
  static constexpr size_t kKeepAliveRequests = 10000;

  // A port of its own (no SO_REUSEPORT), TCP_NODELAY, keep-alive, time-outs, a body cap of
  // `payloadLimit` bytes, the request log, and the refusals that keep a body bounded before
  // anything reads it: chunked or otherwise length-less bodies (411) and compressed bodies (415, a
  // small gzip body could expand to gigabytes). A handler that throws answers 500 and is logged.
  static void apply(httplib::Server& server, size_t payloadLimit, RequestLog& log);
};

}  // namespace orvo::server::http
