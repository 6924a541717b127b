#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/http/HttpLimits.h"

namespace orvo::server::http {

class RequestLog;
class Router;

// The server's HTTP engine: asynchronous connections on a few threads, so that thousands of
// open, idle or slow connections cost memory, never a thread. Each listening port has its own
// routes and limits; handlers run on the work pools their routes name.
class HttpServer {
 public:
  static constexpr int kBacklog = 1024;
  // Descriptors kept free for everything but connections (database, files, thumbnails).
  static constexpr size_t kReservedFiles = 64;

  // `threads` connection threads (see WorkPool::coresUpTo); at most `maxConnections` open
  // connections over all ports, beyond which a new one is closed at once. The process's
  // open-file limit is raised toward its hard limit and the cap kept below it. The work
  // pools that routes name must be joined before the server goes.
  HttpServer(int threads, size_t maxConnections, RequestLog& log);
  // Stops (see stop).
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds a port of its own on `host` (0: a free one; no SO_REUSEPORT, so a second server
  // cannot share it) and answers the bound port. `router` must outlive the server. Throws
  // std::runtime_error when the address cannot be bound. Only before start().
  int listen(const std::string& host, int port, const Router& router, HttpLimits limits);
  // Starts accepting on every bound port and runs the connection threads.
  void start();
  // Stops accepting, closes idle connections, lets the requests in hand be answered and
  // joins the threads. Idempotent.
  void stop();

  // Open connections now, and the cap in force.
  size_t openConnections() const;
  size_t connectionCap() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::vector<std::thread> threads_;
};

}  // namespace orvo::server::http
