#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::server::http {

// One HTTP request as a handler sees it: read whole, its body within the port's limit.
struct Request {
  std::string method;  // "GET", "POST", ...
  std::string target;  // the request target as sent: path and raw query
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string remoteAddress;  // the client's IP address in text form

  // The value of the first header of that name (case-insensitive), or "" when there is none.
  std::string_view header(std::string_view name) const;
  bool hasHeader(std::string_view name) const;
  // The raw path (before any "?") and the raw query (after the first "?", or "").
  std::string_view path() const;
  std::string_view query() const;

  // Whether two header names are the same (they are case-insensitive).
  static bool sameName(std::string_view a, std::string_view b);
};

}  // namespace orvo::server::http
