#include "server/cloud/CloudStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/file/AtomicFile.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/ImageFormat.h"
#include "platform/image/Resample.h"
#include "server/security/Random.h"
#include "server/security/Secrets.h"

namespace orvo::server::cloud {

namespace image = platform::image;

namespace {

// Makes a folder (mode 0700) unless it exists.
void makePrivateFolder(const std::filesystem::path& folder) {
  if (std::filesystem::create_directories(folder))
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

// Replaces `target` whole and atomically: a reader meets the previous file or the new one.
void writeWhole(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
  std::string why;
  if (!platform::file::AtomicFile::write(target, bytes, &why))
    throw std::runtime_error("cannot write a file of the cloud store: " + why);
}

std::vector<uint8_t> readWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

image::ImageFormat formatOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  uint8_t head[8] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  return image::sniffFormat(std::span<const uint8_t>(head, static_cast<size_t>(in.gcount())));
}

}  // namespace

CloudStore::CloudStore(std::filesystem::path root, std::string token)
    : objects_(root / "objects"), thumbs_(root / "thumbs"), token_(std::move(token)) {
  makePrivateFolder(root);
  makePrivateFolder(objects_);
  makePrivateFolder(thumbs_);
}

bool CloudStore::tokenMatches(std::string_view given) const {
  return !token_.empty() && security::Secrets::equal(given, token_);
}

std::string CloudStore::put(std::string_view bytes) {
  std::string key = security::Random::urlSafeToken(18);
  writeWhole(objects_ / key,
             std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  return key;
}

bool CloudStore::validKey(std::string_view key) {
  return !key.empty() && key.size() <= 128 && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

std::optional<CloudStore::Found> CloudStore::object(std::string_view key) const {
  if (!validKey(key)) return std::nullopt;
  const auto path = objects_ / std::string(key);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return Found{path, std::string(image::contentType(formatOf(path)))};
}

CloudStore::Thumb CloudStore::thumbnail(std::string_view key, int width, int height) {
  Thumb thumb;
  if (width < kMinThumbSide || width > kMaxThumbSide || height < kMinThumbSide ||
      height > kMaxThumbSide) {
    thumb.status = ThumbStatus::BadSize;
    return thumb;
  }
  const auto source = object(key);
  if (!source) return thumb;
  const image::ImageFormat format = formatOf(source->path);
  if (format == image::ImageFormat::Unknown) {
    thumb.status = ThumbStatus::NotAPicture;
    return thumb;
  }
  const std::string contentType(image::contentType(format));
  const auto folder = thumbs_ / std::string(key);
  const auto cached = folder / (std::to_string(width) + "x" + std::to_string(height));
  std::error_code error;
  thumb.contentType = contentType;
  if (std::filesystem::is_regular_file(cached, error)) {
    thumb.status = ThumbStatus::Ok;
    thumb.file = cached;
    return thumb;
  }

  image::Encoded encoded;
  {
    renders_.acquire();
    struct Release {
      std::counting_semaphore<2>& s;
      ~Release() { s.release(); }
    } release{renders_};
    const image::Decoded decoded = image::ImageCodec::decode(readWhole(source->path));
    if (decoded.ok) {
      encoded = image::ImageCodec::encode(
          image::Resample::centreCrop(decoded.bitmap, width, height), format, kJpegQuality);
    }
  }
  if (!encoded.ok) {
    thumb.status = ThumbStatus::NotAPicture;
    return thumb;
  }

  makePrivateFolder(folder);
  const auto sizes = std::distance(std::filesystem::directory_iterator(folder, error),
                                   std::filesystem::directory_iterator());
  if (!error && sizes < kMaxCachedSizes) writeWhole(cached, encoded.bytes);
  thumb.status = ThumbStatus::Ok;
  thumb.bytes = std::move(encoded.bytes);
  return thumb;
}

}  // namespace orvo::server::cloud
