#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace orvo::platform::file {

// What tells one version of a file from another without reading it: the file (device and
// inode), its length and the times it was last written and changed. A file replaced, renamed
// over, written or truncated gets a new stamp; only a rewrite in place to the same length
// within one tick of the file system's clock keeps it, as build tools accept too.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;

  // The stamp of the regular file at `path` (a link as the last part is not followed, as
  // AtomicFile::read refuses it); nullopt for anything else or a missing file.
  static std::optional<FileStamp> of(const std::filesystem::path& path);

  bool operator==(const FileStamp&) const = default;
};

}  // namespace orvo::platform::file
