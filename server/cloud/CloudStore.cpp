/*
 * Keeps objects as files named by random keys and makes thumbnails of them on demand. An upload is
 * measured from its header and then written whole under a new key; a thumbnail request validates
 * the key, finds the object, looks for a cached file and only then decodes, crops and encodes.
 * Thumbnails lie in one folder per object key, in files named by size. A semaphore shared by all
 * thumbnail calls bounds how many pictures are decoded at once.
 */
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
#include "server/files/PrivateFiles.h"
#include "server/http/WorkPool.h"
#include "server/security/Random.h"
#include "server/security/Secrets.h"

namespace orvo::server::cloud {

namespace image = platform::image;

namespace {

// The caller must have checked that at + bytes lies within b. The cast to uint8_t keeps bytes
// above 0x7F from being sign-extended into the result; 07 80 gives 0x0780, that is 1920.
uint32_t bigEndian(std::string_view b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

// The width and height a PNG or JPEG header declares, or nullopt.
std::optional<std::pair<uint32_t, uint32_t>> declaredSize(std::string_view b) {
  const auto format = image::sniffFormat(
      std::span(reinterpret_cast<const uint8_t*>(b.data()), std::min<size_t>(b.size(), 16)));
  if (format == image::ImageFormat::Png) {
    // The signature, then the IHDR chunk: length, type, width, height.
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
    return std::make_pair(bigEndian(b, 16, 4), bigEndian(b, 20, 4));
  }
  if (format != image::ImageFormat::Jpeg) return std::nullopt;
  // Segments after SOI until a start-of-frame marker, whose body holds the size.
  size_t at = 2;
  // Four bytes are needed for a step: the marker's two and the segment length's two. Data that
  // ends earlier gives no size.
  while (at + 4 <= b.size()) {
    if (static_cast<uint8_t>(b[at]) != 0xFF) return std::nullopt;
    const auto marker = static_cast<uint8_t>(b[at + 1]);
    // Moving one byte on lets the second 0xFF serve as the start of the real marker.
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // These markers stand alone, without a length, so reading one after them would misplace every
    // later segment.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    const uint32_t length = bigEndian(b, at + 2, 2);
    // C4, C8 and CC lie among the frame markers but do not start a frame, so their bodies hold no
    // picture size.
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // After the marker come length (2 bytes), precision (1), height (2) and width (2). FF C0 00
      // 11 08 04 38 07 80 gives 1920 x 1080, with the height stored first.
      if (at + 9 > b.size()) return std::nullopt;
      return std::make_pair(bigEndian(b, at + 7, 2), bigEndian(b, at + 5, 2));
    }
    if (marker == 0xDA || length < 2) return std::nullopt;  // scan data before any frame
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
    // followed by one at 20. A length below 2 was refused above.
    at += 2 + length;
  }
  return std::nullopt;
}

// Replaces `target` whole and atomically: a reader meets the previous file or the new one.
void writeWhole(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
  std::string why;
  if (!platform::file::AtomicFile::write(target, bytes, &why))
    throw std::runtime_error("cannot write a file of the cloud store: " + why);
}

// A file that cannot be opened gives an empty vector, not an exception.
std::vector<uint8_t> readWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// gcount limits the span to what was really read, so a file shorter than eight bytes is not judged
// by the zero padding.
image::ImageFormat formatOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  uint8_t head[8] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  return image::sniffFormat(std::span<const uint8_t>(head, static_cast<size_t>(in.gcount())));
}

}  // namespace

// The permits are capped at 256 because that is the maximum the semaphore's type declares. The
// root is made before the two folders inside it.
CloudStore::CloudStore(std::filesystem::path root, std::string token)
    : objects_(root / "objects"),
      thumbs_(root / "thumbs"),
      token_(std::move(token)),
      renders_(std::min(http::WorkPool::cores(), 256)) {
  files::PrivateFiles::makeFolder(root);
  files::PrivateFiles::makeFolder(objects_);
  files::PrivateFiles::makeFolder(thumbs_);
}

// Bytes without a readable PNG or JPEG size count as not too large, so other files can be stored.
// Exactly kMaxPixels still passes.
bool CloudStore::tooManyPixels(std::string_view bytes) {
  const auto size = declaredSize(bytes);
  return size && static_cast<int64_t>(size->first) * size->second > kMaxPixels;
}

size_t CloudStore::removeLeftovers() const {
  size_t removed = files::PrivateFiles::removeTemporaries(objects_);
  std::error_code error;
  // The error overload makes a missing or unreadable folder an empty walk instead of an exception
  // at start.
  for (const auto& folder : std::filesystem::directory_iterator(thumbs_, error))
    if (folder.is_directory(error))
      removed += files::PrivateFiles::removeTemporaries(folder.path());
  return removed;
}

bool CloudStore::tokenMatches(std::string_view given) const {
  // A store with an empty token refuses every upload, even one that presents an empty token.
  return !token_.empty() && security::Secrets::equal(given, token_);
}

std::string CloudStore::put(std::string_view bytes) {
  // 18 random bytes make 24 Base64 characters. Equal contents stored twice get separate keys.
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
  // The key is checked before it is joined to the folder; without "." and "/" the path stays
  // inside objects_.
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
  // The key is fit for a folder name here because object() has already accepted it. A 200 by 150
  // thumbnail is cached as "200x150".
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
    // Gives the permit back on every way out of the block, exceptions included. The block ends
    // before the cache is written, so disk work holds no permit.
    struct Release {
      std::counting_semaphore<256>& s;
      ~Release() { s.release(); }
    } release{renders_};
    image::DecodeLimits limits;
    limits.maxPixels = std::min<int64_t>(limits.maxPixels, kMaxPixels);
    const image::Decoded decoded = image::ImageCodec::decode(readWhole(source->path), limits);
    if (decoded.ok) {
      encoded = image::ImageCodec::encode(
          image::Resample::centreCrop(decoded.bitmap, width, height), format, kJpegQuality);
    }
  }
  if (!encoded.ok) {
    thumb.status = ThumbStatus::NotAPicture;
    return thumb;
  }

  files::PrivateFiles::makeFolder(folder);
  const auto sizes = std::distance(std::filesystem::directory_iterator(folder, error),
                                   std::filesystem::directory_iterator());
  // With 31 sizes cached the new one is written; with 32 it is not, and the caller still gets the
  // bytes. If the folder cannot be read, nothing is cached.
  if (!error && sizes < kMaxCachedSizes) writeWhole(cached, encoded.bytes);
  thumb.status = ThumbStatus::Ok;
  thumb.bytes = std::move(encoded.bytes);
  return thumb;
}

}  // namespace orvo::server::cloud
