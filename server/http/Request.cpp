/*
 * Looks up request headers by a linear scan that ignores case, and leaves cutting the target to
 * UrlCoding.
 */
#include "server/http/Request.h"

#include <strings.h>

#include "server/http/UrlCoding.h"

namespace orvo::server::http {

bool Request::sameName(std::string_view a, std::string_view b) {
  // The sizes must agree first: strncasecmp takes one length for both, and views need not end in a
  // NUL.
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view Request::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (sameName(key, name)) return value;
  return {};
}

// Tells an absent header from an empty one, which header() cannot.
bool Request::hasHeader(std::string_view name) const {
  for (const auto& header : headers)
    if (sameName(header.first, name)) return true;
  return false;
}

std::string_view Request::path() const { return UrlCoding::pathOf(target); }

std::string_view Request::query() const { return UrlCoding::queryOf(target); }

}  // namespace orvo::server::http
