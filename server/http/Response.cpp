/*
 * Edits a response's headers and body in place, and closes a streamed file's descriptor when its
 * holder goes.
 */
#include "server/http/Response.h"

#include <unistd.h>

#include "server/http/Request.h"

namespace orvo::server::http {

OpenFile::~OpenFile() { ::close(fd_); }

void Response::setHeader(std::string_view name, std::string value) {
  for (auto& header : headers) {
    if (Request::sameName(header.first, name)) {
      header.second = std::move(value);
      return;
    }
  }
  headers.emplace_back(std::string(name), std::move(value));
}

std::string_view Response::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (Request::sameName(key, name)) return value;
  return {};
}

void Response::setContent(std::string content, std::string contentType) {
  body = std::move(content);
  // A file set earlier would otherwise stay beside the new body, and a response has one or the
  // other.
  file.reset();
  setHeader("Content-Type", std::move(contentType));
}

}  // namespace orvo::server::http
