#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace orvo::platform::media {

// The picture files the camera and album stand-ins work with: regular files named *.png,
// *.jpg or *.jpeg (any case), read whole within a size cap.
class PictureFiles {
 public:
  PictureFiles() = delete;

  // A larger file is not read: no phone picture comes near it.
  static constexpr size_t kMaxBytes = size_t(32) << 20;
  // At most this many pictures of a folder are listed.
  static constexpr size_t kMaxListed = 2000;

  // Whether the name has a picture extension.
  static bool isPictureName(const std::filesystem::path& name);
  // The picture files directly in `folder`, by name; empty when it is no readable folder.
  static std::vector<std::filesystem::path> list(const std::filesystem::path& folder);
  // The bytes of a picture file; nullopt when it is missing, not a regular file, empty,
  // larger than kMaxBytes or unreadable.
  static std::optional<std::vector<uint8_t>> read(const std::filesystem::path& file);
};

}  // namespace orvo::platform::media
