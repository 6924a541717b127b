#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace orvo::server::files {

// The server's own folders and files are private to its user: every folder it makes is
// 0700, every file it writes 0600 (whole-file writes go through a temporary file beside the
// target, see platform::file::AtomicFile).
class PrivateFiles {
 public:
  // Makes the folder and any missing parents with mode 0700; a folder that exists keeps the
  // mode its owner chose. Throws std::filesystem::filesystem_error when it cannot.
  static void makeFolder(const std::filesystem::path& folder);
  // Whether a file name is one of the temporary names of an unfinished whole-file write.
  static bool isTemporaryName(std::string_view name);
  // Removes the temporary files directly inside `folder` (a crash cut their writes short)
  // and answers how many went.
  static size_t removeTemporaries(const std::filesystem::path& folder);
};

}  // namespace orvo::server::files
