/*
 * Builds a file's stamp from one lstat call, without opening the file.
 */
#include "platform/file/FileStamp.h"

#include <sys/stat.h>

namespace orvo::platform::file {

namespace {

// Seconds and remainder become one count: 2 s and 5 ns give 2,000,000,005.
int64_t nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

}  // namespace

std::optional<FileStamp> FileStamp::of(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileStamp{uint64_t(info.st_dev), uint64_t(info.st_ino), int64_t(info.st_size),
                   nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

}  // namespace orvo::platform::file
