#pragma once

#include <filesystem>
#include <string_view>

namespace httplib {
struct Response;
}

namespace orvo::server::http {

// Answers with a file's content, read in pieces as the client takes them (a video need not
// fit in memory); byte ranges are served as asked.
class FileResponse {
 public:
  // False (and nothing set) when the file cannot be opened.
  static bool send(httplib::Response& res, const std::filesystem::path& file,
                   std::string_view contentType);
};

}  // namespace orvo::server::http
