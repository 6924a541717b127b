/*
 * Maps picture names to files below the app's data folder and reads, writes and removes them. A
 * URL becomes a name, a folder and a name become a cache path, and that path is what the file
 * operations take. Each of them goes through fileOf(), which repeats the name check, so a path put
 * together by hand meets the same rules.
 */
#include "framework/component/PictureCache.h"

#include <sys/stat.h>

#include "platform/debug/Trace.h"
#include "platform/file/AtomicFile.h"
#include "platform/storage/AppStorage.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component {

namespace {
constexpr std::u16string_view kPrefix = u"qiniu:";
}

std::u16string PictureCache::qiniuName(std::u16string_view url) {
  if (url.substr(0, kPrefix.size()) == kPrefix) url.remove_prefix(kPrefix.size());
  std::u16string name;
  bool queried = false;
  bool inSlashes = false;
  // For example "qiniu:a//b?x?y" becomes "a_b_x?y": the double slash gives one underscore and only
  // the first question mark is replaced.
  for (char16_t c : url) {
    if (c == u'/' || c == u'\\') {
      if (!inSlashes) name.push_back(u'_');
      inSlashes = true;
      continue;
    }
    inSlashes = false;
    if (c == u'?' && !queried) {
      queried = true;
      name.push_back(u'_');
      continue;
    }
    name.push_back(c);
  }
  return name;
}

bool PictureCache::safeName(std::u16string_view name) {
  // The limit counts UTF-8 bytes, so a name of 100 characters of three bytes each is refused.
  if (name.empty() || platform::value::toUtf8(name).size() > 255) return false;
  // The explicit length 3 keeps the NUL in the search set; without it the view would end before
  // the NUL.
  if (name.find_first_of(std::u16string_view(u"/\\\0", 3)) != std::u16string_view::npos) {
    return false;
  }
  return name.find(u"..") == std::u16string_view::npos && name != u".";
}

std::optional<std::u16string> PictureCache::cachePath(std::u16string_view folder,
                                                      std::u16string_view name) {
  if ((folder != kJava && folder != kQiniu) || !safeName(name)) return std::nullopt;
  return std::u16string(folder) + u"/" + std::u16string(name);
}

std::optional<std::filesystem::path> PictureCache::fileOf(std::u16string_view path) {
  const size_t slash = path.find(u'/');
  if (slash == std::u16string_view::npos) return std::nullopt;
  // The split is at the first slash, so "java/a/b" yields the name "a/b", which the check refuses.
  if (!cachePath(path.substr(0, slash), path.substr(slash + 1))) return std::nullopt;
  const std::filesystem::path root = platform::storage::AppStorage::dataFolder();
  if (root.empty()) return std::nullopt;
  return root / platform::value::toUtf8(path.substr(0, slash)) /
         platform::value::toUtf8(path.substr(slash + 1));
}

bool PictureCache::exists(std::u16string_view path) {
  const auto file = fileOf(path);
  if (!file) return false;
  struct stat st {};
  // A link is not a cache file: the cache never makes one.
  return ::lstat(file->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::vector<uint8_t>> PictureCache::read(std::u16string_view path) {
  const auto file = fileOf(path);
  if (!file) return std::nullopt;
  auto result = platform::file::AtomicFile::read(*file, kMaxFileBytes);
  if (result.status != platform::file::AtomicFile::Status::Ok) return std::nullopt;
  return std::move(result.bytes);
}

bool PictureCache::write(std::u16string_view path, std::span<const uint8_t> bytes) {
  const auto file = fileOf(path);
  // False also covers a picture that is already cached, so it does not by itself signal a failure.
  if (!file || exists(path)) return false;
  if (!platform::storage::AppStorage::ensureFolder(file->parent_path(), true)) {
    platform::debug::Trace::write("picture cache: no folder " + file->parent_path().string());
    return false;
  }
  std::string error;
  if (!platform::file::AtomicFile::write(*file, bytes, &error)) {
    platform::debug::Trace::write("picture cache: not written: " + error);
    return false;
  }
  return true;
}

void PictureCache::discard(std::u16string_view path) {
  const auto file = fileOf(path);
  if (!file) return;
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing. Once the file is gone, write()
  // accepts the path again.
  std::filesystem::remove(*file, ignored);
}

}  // namespace orvo::framework::component
