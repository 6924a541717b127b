#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpHeader.h"
#include "platform/value/Array.h"

namespace orvo::platform::net {

// A completed answer, whatever its status: a 404 or a 500 is an answer too, and the caller
// decides what it means. After redirects, the status, headers and body are the last
// answer's.
struct HttpResponse {
  int status = 0;
  std::vector<HttpHeader> headers;
  // Every byte of the body as received (no content decoding); never null.
  std::shared_ptr<value::ByteArray> body = value::ByteArray::make();
  // The Content-Length the server announced, -1 when it announced none. A completed answer
  // always carries every announced byte.
  int64_t announcedLength = -1;

  // The body decoded as UTF-8 (invalid sequences become U+FFFD).
  std::u16string text() const;
  // The first header of that name (any case), nullopt when there is none.
  std::optional<std::string> header(std::string_view name) const;
};

}  // namespace orvo::platform::net
