#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/component/PictureLook.h"
#include "platform/file/FileStamp.h"

namespace orvo::platform::display {
class BitmapData;
}

namespace orvo::framework::component {

// A picture as DecodedPictures hands it out.
struct DecodedPicture {
  // The file's bytes; null when it could not be read (missing, not a regular file, larger than
  // asked, unreadable).
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  // The picture with the look asked for; null when the file could not be read or the bytes are
  // not a picture.
  std::shared_ptr<const platform::display::BitmapData> bitmap;
  // Why there is no bitmap: a short English diagnostic.
  std::string error;
};

// The decoded pictures of files on the device (the app's own pictures and the picture cache's
// files), kept in memory so that a picture shown again and again is read and decoded once.
// Every picture component shares one (shared()).
//
// A picture is kept under its file's absolute path with the file's stamp: a file replaced or
// written since is read and decoded again. Beside the decoded bitmap it keeps the looks asked
// of it (at most kMaxLooks, the oldest going first), each made once. What it hands out is
// immutable and shared; whoever shows it and may change it works on a copy
// (BitmapData::clone). Like the display, it is used on the main loop only.
//
// It holds at most `budget` bytes, counting the file's bytes and four per pixel of every
// bitmap; the least recently loaded pictures go first, and a picture larger than the whole
// budget is handed out without being kept. A file that cannot be read or does not decode is
// not kept: the next load tries it afresh.
class DecodedPictures {
 public:
  static constexpr size_t kDefaultBudget = size_t(32) << 20;
  static constexpr size_t kMaxLooks = 4;

  explicit DecodedPictures(size_t budget = kDefaultBudget) : budget_(budget) {}
  DecodedPictures(const DecodedPictures&) = delete;
  DecodedPictures& operator=(const DecodedPictures&) = delete;

  // The one the picture components share.
  static DecodedPictures& shared();

  // The picture in the file at `file`, of at most `maxBytes` bytes, with `look` applied.
  DecodedPicture load(const std::filesystem::path& file, const PictureLook& look, size_t maxBytes);

  size_t budget() const { return budget_; }
  // The bytes held now (see the class comment).
  size_t used() const { return used_; }
  // How many files' pictures are held.
  size_t size() const { return entries_.size(); }
  void clear();

 private:
  struct Entry {
    std::string path;
    // Empty when the file could be read but not stamped: never taken for the file again.
    std::optional<platform::file::FileStamp> stamp;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    std::shared_ptr<const platform::display::BitmapData> decoded;
    std::vector<std::pair<PictureLook, std::shared_ptr<const platform::display::BitmapData>>> looks;
    size_t cost = 0;
  };
  using Entries = std::list<Entry>;

  // The entry of a file as it is now, made the most recent; end() when the file cannot be
  // read or decoded, with `failed` telling why.
  Entries::iterator fresh(const std::filesystem::path& file, size_t maxBytes,
                          DecodedPicture& failed);
  std::shared_ptr<const platform::display::BitmapData> withLook(Entry& entry,
                                                                const PictureLook& look);
  void drop(Entries::iterator entry);
  void evict();

  size_t budget_;
  size_t used_ = 0;
  Entries entries_;  // the most recently loaded first
  std::unordered_map<std::string, Entries::iterator> byPath_;
};

}  // namespace orvo::framework::component
