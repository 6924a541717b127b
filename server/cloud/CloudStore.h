#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <semaphore>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::server::cloud {

// The storage of the cloud-store stand-in: objects named by keys the store chooses, and
// their centre-cropped thumbnails, cached on disk.
class CloudStore {
 public:
  static constexpr int kMinThumbSide = 1;
  static constexpr int kMaxThumbSide = 2000;
  // Cached thumbnail sizes per object; sizes beyond are made on every request, so asking
  // for every size cannot fill the disk.
  static constexpr int kMaxCachedSizes = 32;
  static constexpr int kJpegQuality = 85;
  // Pictures with more pixels than this are refused at upload: a thumbnail of one would take
  // too much time and memory.
  static constexpr int64_t kMaxPixels = 40'000'000;

  // `root` is created (mode 0700) when missing. `token` is the upload token the uploads
  // must present.
  CloudStore(std::filesystem::path root, std::string token);

  // Whether an upload's token is the store's, compared in constant time.
  bool tokenMatches(std::string_view given) const;
  // Stores an object and answers its new key (24 URL-safe characters).
  std::string put(std::string_view bytes);

  // Whether `bytes` are a PNG or JPEG picture whose header declares more than kMaxPixels
  // pixels (read from the header alone; nothing is decoded).
  static bool tooManyPixels(std::string_view bytes);

  // Keys are 1 to 128 letters, digits, "-" and "_": nothing that names a path.
  static bool validKey(std::string_view key);

  struct Found {
    std::filesystem::path path;
    std::string contentType;
  };
  // The object under a key, or nullopt when there is none or the key is not valid.
  std::optional<Found> object(std::string_view key) const;

  enum class ThumbStatus { Ok, NoObject, NotAPicture, BadSize };
  struct Thumb {
    ThumbStatus status = ThumbStatus::NoObject;
    std::string contentType;
    // When Ok: the cached file, or (when it was made just now) the encoded picture itself.
    std::optional<std::filesystem::path> file;
    std::vector<uint8_t> bytes;
  };
  // The object scaled to cover width x height and cut to it around its centre, in the
  // object's own format (PNG stays PNG, JPEG stays JPEG).
  Thumb thumbnail(std::string_view key, int width, int height);

  // Removes the temporary files of writes a crash cut short; answers how many went. Run at
  // start.
  size_t removeLeftovers() const;

 private:
  std::filesystem::path objects_;
  std::filesystem::path thumbs_;
  std::string token_;
  // Decoding a large picture takes a lot of memory and time: at most one thumbnail per core
  // is made at once.
  std::counting_semaphore<256> renders_;
};

}  // namespace orvo::server::cloud
