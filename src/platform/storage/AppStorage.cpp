#include "platform/storage/AppStorage.h"

#include <pwd.h>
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

std::filesystem::path homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    return found->pw_dir;
  }
  return {};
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
  configuredFolder() = (error ? folder : absolute).lexically_normal();
}

std::filesystem::path AppStorage::defaultDataFolder() {
  // The base-directory rules ignore a relative XDG_DATA_HOME.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "tavelo";
  std::filesystem::path home = homeFolder();
  if (home.empty()) return {};
  return home / ".local" / "share" / "tavelo";
}

bool AppStorage::ensureFolder(const std::filesystem::path& folder, bool ownerOnly) {
  if (folder.empty()) return false;
  // Each missing component is made in turn, so that every folder made here starts at 0700.
  std::filesystem::path partial;
  for (const auto& part : folder) {
    partial /= part;
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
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
