#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace orvo::server::http {

struct Request;
struct Response;

// Answers with a file's content, streamed in pieces as the client takes them (a video need
// not fit in memory). A single byte range ("Range: bytes=A-B", "A-" or "-N") is answered 206
// with Content-Range; a range that starts past the end 416; a malformed or multiple range is
// ignored and the whole file answered.
class FileResponse {
 public:
  // False (and nothing set) when the file cannot be opened as a regular file.
  static bool send(const Request& req, Response& res, const std::filesystem::path& file,
                   std::string_view contentType);

  struct Range {
    uint64_t first = 0;
    uint64_t length = 0;
  };
  enum class RangeKind { Whole, Part, Unsatisfiable };
  // How a Range header value applies to a file of `size` bytes; `part` is set for Part.
  static RangeKind parseRange(std::string_view header, uint64_t size, Range& part);
};

}  // namespace orvo::server::http
