/*
 * Looks for a resource beside the running executable first, then falls back to the path as given.
 */
#include "platform/file/Resources.h"

#include <system_error>

namespace orvo::platform::file {

namespace {

const std::filesystem::path& programFolder() {
  // Worked out once, on the first call; an unreadable link leaves it empty, and locate() then
  // skips the lookup there.
  static const std::filesystem::path folder = [] {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
  }();
  return folder;
}

}  // namespace

std::filesystem::path Resources::locate(std::string_view relative) {
  const std::filesystem::path path(relative);
  if (!programFolder().empty()) {
    std::error_code error;
    const auto beside = programFolder() / path;
    if (std::filesystem::is_regular_file(beside, error)) return beside;
  }
  return path;
}

}  // namespace orvo::platform::file
