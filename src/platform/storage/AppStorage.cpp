/*
 * Decides which folder holds the app's data and makes folders with the access they need. A folder
 * set at run time is kept in one static path; while that is empty, each lookup asks the current
 * settings. Looking up a path creates nothing, so a caller that wants to write runs ensureFolder
 * first.
 */
#include "platform/storage/AppStorage.h"

#include "platform/system/Settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace orvo::platform::storage {

namespace {

std::filesystem::path& configuredFolder() {
  static std::filesystem::path folder;
  return folder;
}

}  // namespace

std::filesystem::path AppStorage::dataFolder() {
  const auto& set = configuredFolder();
  return set.empty() ? defaultDataFolder() : set;
}

void AppStorage::setDataFolder(const std::filesystem::path& folder) {
  if (folder.empty()) {
    configuredFolder().clear();
    return;
  }
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  // If the path cannot be made absolute, it is kept as given.
  configuredFolder() = (error ? folder : absolute).lexically_normal();
}

std::filesystem::path AppStorage::defaultDataFolder() {
  return std::filesystem::path(system::Settings::current().dataFolder());
}

bool AppStorage::ensureFolder(const std::filesystem::path& folder, bool ownerOnly) {
  if (folder.empty()) return false;
  // Each missing component is made in turn, so that every folder made here starts at 0700.
  std::filesystem::path partial;
  for (const auto& part : folder) {
    partial /= part;
    // EEXIST also comes back for a plain file, so the type of the final path is checked
    // afterwards.
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  // lstat does not follow links, so a link fails the S_ISDIR test; without ownerOnly, is_directory
  // then accepts a link to a folder.
  if (lstat(folder.c_str(), &info) != 0) return false;
  if (!ownerOnly) {
    std::error_code error;
    return S_ISDIR(info.st_mode) || std::filesystem::is_directory(folder, error);
  }
  if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return false;
  if ((info.st_mode & 0777) != 0700 && chmod(folder.c_str(), 0700) != 0) return false;
  return true;
}

}  // namespace orvo::platform::storage
