#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Value.h"

namespace orvo::framework::component {

// The picture cache: two folders of the app's data folder, "java" (back-end files, named by
// their file id in decimal) and "qiniu" (cloud pictures, named by the qiniu URL without its
// "qiniu:" prefix, its first "?" turned into "_" and every run of "/" or "\" into one "_").
// Each file holds a picture's bytes as downloaded; it is written once, to a temporary name
// that is then renamed, and never replaced.
//
// Cache paths are "java/NAME" or "qiniu/NAME" relative to the data folder. Every name passes
// one check (safeName): a name that could leave its folder is refused, and such a picture is
// simply not cached.
class PictureCache {
 public:
  PictureCache() = delete;

  static constexpr std::u16string_view kJava = u"java";
  static constexpr std::u16string_view kQiniu = u"qiniu";
  // The scheme of device addresses of cached pictures: "app-storage:/java/12".
  static constexpr std::u16string_view kScheme = u"app-storage:/";
  // Largest cache file read back, in bytes.
  static constexpr size_t kMaxFileBytes = size_t(64) << 20;

  // The name a qiniu URL is cached under (the folder rule above), not yet checked.
  static std::u16string qiniuName(std::u16string_view qiniuUrl);
  // Whether `name` is a plain file name of one folder: not empty, at most 255 bytes, no "/",
  // "\" or NUL, and neither "." nor "..", nor holding "..".
  static bool safeName(std::u16string_view name);
  // "folder/name" when `folder` is one of the two cache folders and `name` is safe, else
  // nullopt.
  static std::optional<std::u16string> cachePath(std::u16string_view folder,
                                                 std::u16string_view name);

  // The file of a cache path under the data folder; nullopt for a path that is not a cache
  // path (see cachePath) or when no data folder is known.
  static std::optional<std::filesystem::path> fileOf(std::u16string_view cachePath);
  // Whether the cache holds a regular file at the cache path.
  static bool exists(std::u16string_view cachePath);
  // The bytes of a cached picture; nullopt when missing or unreadable.
  static std::optional<std::vector<uint8_t>> read(std::u16string_view cachePath);
  // Writes the bytes under the cache path unless it is null, refused, or the file exists;
  // the folder is made (owner only) when missing. Answers whether a file was written.
  static bool write(std::u16string_view cachePath, std::span<const uint8_t> bytes);
  // Removes the file at the cache path (a file found not to be a picture).
  static void discard(std::u16string_view cachePath);
};

}  // namespace orvo::framework::component
