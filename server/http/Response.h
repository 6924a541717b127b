#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::server::http {

// An open file a response streams from; the descriptor closes with the last holder.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// A part of a file sent as a response body, read in pieces as the client takes them.
struct FileBody {
  std::shared_ptr<OpenFile> file;
  uint64_t offset = 0;
  uint64_t length = 0;
};

// What a handler answers. A body is either `body` or `file`; Content-Length is set by the
// server from it. `close` ends the connection once the answer is out.
struct Response {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::optional<FileBody> file;
  bool close = false;

  // Replaces a header of that name (case-insensitive) or adds it.
  void setHeader(std::string_view name, std::string value);
  // The value of a header, or "" when it is not set.
  std::string_view header(std::string_view name) const;
  void setContent(std::string content, std::string contentType);
};

}  // namespace orvo::server::http
