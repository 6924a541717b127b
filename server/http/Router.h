#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::server::http {

struct Request;
struct Response;
class WorkPool;

// A handler answers one request; it runs on a work pool, never on a connection thread, so it
// may block (database, files, picture scaling). An exception it throws answers 500.
using Handler = std::function<void(const Request&, Response&)>;

// The routes of one port: method and path to handler and the pool it runs on.
class Router {
 public:
  // Requests that each route takes beyond its method and path; empty: all of them.
  using Condition = std::function<bool(const Request&)>;

  // `path` is matched exactly, or as a prefix when it ends in "*" ("/*": every path).
  void add(std::string method, std::string path, Handler handler, WorkPool& pool,
           Condition when = {});

  struct Match {
    const Handler* handler;
    WorkPool* pool;
  };
  // The first route that matches, or nullopt.
  std::optional<Match> find(const Request& request) const;

 private:
  struct Route {
    std::string method;
    std::string path;
    Handler handler;
    WorkPool* pool;
    Condition when;
  };
  std::vector<Route> routes_;
};

}  // namespace orvo::server::http
