#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

// A real HTTP server on 127.0.0.1 at a free port, for the client's tests. Its routes:
//   POST /echo            the body back as it came; X-Request-Type: the request's
//                         Content-Type or "(none)"
//   POST /form            JSON {"raw": body, "fields": [[name, value], ...]} as parsed here
//   POST /multipart       JSON {"parts": [{name, filename, type, hex}, ...]}
//   GET  /query           JSON {"fields": [[name, value], ...]} of the query
//   GET  /text            "服务器消息" (UTF-8)
//   GET  /login           sets the cookie sid=S3SSION; /whoami answers the Cookie header
//   GET  /slow?ms=N       answers "late" after N ms (sooner when the server stops)
//   GET  /bytes?n=N       N bytes with a Content-Length; /chunked?n=N the same, chunked
//   GET  /drip?n=N&pieces=K&ms=M  N announced bytes in K pieces, M ms apart
//   GET  /short           announces 1000 bytes, sends 500 and drops the connection
//   GET  /status?code=N   answers status N with the body "status N"
//   GET  /redirect?to=A   302 to A
//   GET, POST /request    JSON {"method", "headers": {name: value}, "body"} of the request
//                         as it arrived (without httplib's own REMOTE_ and LOCAL_ entries)
class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string url(std::string_view path) const;
  // Requests the server has begun to handle.
  int requestCount() const { return requests_; }

  // A loopback port on which nothing listens.
  static int closedPort();

 private:
  void routes();
  // Waits `ms` on the handler's thread, or less when the server stops.
  void pause(int ms);

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::atomic<int> requests_{0};
};
