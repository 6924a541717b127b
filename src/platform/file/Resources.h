#pragma once

#include <filesystem>
#include <string_view>

namespace orvo::platform::file {

// Where the app's own files (its pictures under "images/") are found: beside the running
// program, as the build and an installation put them, else under the working folder.
class Resources {
 public:
  Resources() = delete;
  // The file for a relative resource path; the path itself (relative to the working
  // folder) when the program's folder does not hold it. The caller has already refused
  // absolute and climbing paths.
  static std::filesystem::path locate(std::string_view relative);
};

}  // namespace orvo::platform::file
