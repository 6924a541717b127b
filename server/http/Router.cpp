#include "server/http/Router.h"

#include "server/http/Request.h"

namespace orvo::server::http {

void Router::add(std::string method, std::string path, Handler handler, WorkPool& pool,
                 Condition when) {
  routes_.push_back(
      {std::move(method), std::move(path), std::move(handler), &pool, std::move(when)});
}

// The match points into routes_, so it must not be used after a later add, which may move the
// routes.
std::optional<Router::Match> Router::find(const Request& request) const {
  const std::string_view path = request.path();
  for (const Route& route : routes_) {
    // The condition runs before the path is compared, so it must cope with other paths.
    if (route.method != request.method || (route.when && !route.when(request))) continue;
    const bool prefix = !route.path.empty() && route.path.back() == '*';
    const std::string_view wanted =
        prefix ? std::string_view(route.path).substr(0, route.path.size() - 1)
               : std::string_view(route.path);
    if (prefix ? path.substr(0, wanted.size()) == wanted : path == wanted)
      return Match{&route.handler, route.pool};
  }
  return std::nullopt;
}

}  // namespace orvo::server::http
