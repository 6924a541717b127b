/*
 * Answers a request with a file by opening it, choosing a status from the Range header and leaving
 * the open file in the response with an offset and a length. No content is read here; the
 * connection reads that span while it writes. parseRange() works on the header text and the size
 * alone.
 */
#include "server/http/FileResponse.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <memory>

#include "server/http/Request.h"
#include "server/http/Response.h"

namespace orvo::server::http {

namespace {

// Nineteen digits cannot overflow 64 bits. Empty text, a sign or trailing characters give nullopt.
std::optional<uint64_t> number(std::string_view digits) {
  if (digits.empty() || digits.size() > 19) return std::nullopt;
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

FileResponse::RangeKind FileResponse::parseRange(std::string_view header, uint64_t size,
                                                 Range& part) {
  constexpr std::string_view kUnit = "bytes=";
  if (header.substr(0, kUnit.size()) != kUnit) return RangeKind::Whole;
  header.remove_prefix(kUnit.size());
  const size_t dash = header.find('-');
  if (dash == std::string_view::npos || header.find(',') != std::string_view::npos)
    return RangeKind::Whole;
  const std::string_view from = header.substr(0, dash);
  const std::string_view to = header.substr(dash + 1);
  if (from.empty()) {  // the last N bytes
    const auto n = number(to);
    if (!n) return RangeKind::Whole;
    if (*n == 0 || size == 0) return RangeKind::Unsatisfiable;
    // With size 1000, "-200" gives first 800 and length 200, while "-5000" is cut to all 1000
    // bytes from 0 and is still a Part.
    part.length = std::min(*n, size);
    part.first = size - part.length;
    return RangeKind::Part;
  }
  const auto first = number(from);
  if (!first) return RangeKind::Whole;
  uint64_t last = size == 0 ? 0 : size - 1;
  if (!to.empty()) {
    const auto end = number(to);
    if (!end || *end < *first) return RangeKind::Whole;
    // An end past the file is cut to its last byte: with size 1000, "900-2000" becomes first 900
    // and length 100.
    last = std::min(last, *end);
  }
  // An empty file always ends here, since no first byte is below size 0.
  if (*first >= size) return RangeKind::Unsatisfiable;
  part.first = *first;
  part.length = last - *first + 1;
  return RangeKind::Part;
}

bool FileResponse::send(const Request& req, Response& res, const std::filesystem::path& file,
                        std::string_view contentType) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  auto open = std::make_shared<OpenFile>(fd);
  struct stat st {};
  // Type and size come from the open descriptor, not the path, so they describe the file that will
  // be sent even if its name is given to another meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const auto size = static_cast<uint64_t>(st.st_size);

  res.body.clear();
  res.setHeader("Content-Type", std::string(contentType));
  res.setHeader("Accept-Ranges", "bytes");
  Range part{0, size};
  const std::string_view range = req.header("Range");
  switch (range.empty() ? RangeKind::Whole : parseRange(range, size, part)) {
    case RangeKind::Whole:
      part = {0, size};
      res.status = 200;
      break;
    case RangeKind::Part:
      res.status = 206;
      res.setHeader("Content-Range", "bytes " + std::to_string(part.first) + "-" +
                                         std::to_string(part.first + part.length - 1) + "/" +
                                         std::to_string(size));
      break;
    case RangeKind::Unsatisfiable:
      res.status = 416;
      res.setHeader("Content-Range", "bytes */" + std::to_string(size));
      return true;
  }
  res.file = FileBody{std::move(open), part.first, part.length};
  return true;
}

}  // namespace orvo::server::http
