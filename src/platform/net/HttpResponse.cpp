/*
 * Reads a finished answer without changing it: the body is decoded afresh on each call, and
 * headers are searched in stored order.
 */
#include "platform/net/HttpResponse.h"

#include <algorithm>

#include "platform/value/Utf.h"

namespace orvo::platform::net {

std::u16string HttpResponse::text() const {
  const std::vector<uint8_t>& bytes = body->bytes;
  return value::fromUtf8(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  auto sameName = [name](const HttpHeader& h) {
    // The four-iterator form also compares lengths, so "Content" does not match "Content-Type".
    // Only A to Z are folded, independent of the locale.
    return std::equal(h.name.begin(), h.name.end(), name.begin(), name.end(), [](char a, char b) {
      auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
      return lower(a) == lower(b);
    });
  };
  auto found = std::find_if(headers.begin(), headers.end(), sameName);
  if (found == headers.end()) return std::nullopt;
  return found->value;
}

}  // namespace orvo::platform::net
