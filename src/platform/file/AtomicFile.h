#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace orvo::platform::file {

// Whole-file reads and crash-safe whole-file replacement.
class AtomicFile {
 public:
  enum class Status {
    Ok,
    // No file at the path.
    Missing,
    // A file is there but cannot be read as one (not a regular file, too large, I/O error).
    Failed,
  };
  struct ReadResult {
    Status status = Status::Missing;
    std::vector<uint8_t> bytes;
    // Why it failed (errno text); empty unless Failed.
    std::string error;
  };

  // Replaces the file at `path` by `bytes`: they go to a new temporary file beside it
  // (created readable and writable by the owner only, mode 0600), which is flushed to the
  // disk, renamed over `path`, and the folder flushed. A reader therefore sees the previous
  // file or the new one, never a part. On any failure the temporary file is removed, the
  // previous file stays as it was, the answer is false and `error`, when given, says why.
  // The folder must exist.
  static bool write(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                    std::string* error = nullptr);

  // Reads the whole file at `path` without following a symbolic link; a file larger than
  // `maxBytes` fails.
  static ReadResult read(const std::filesystem::path& path, size_t maxBytes);
};

}  // namespace orvo::platform::file
