#include "framework/component/DecodedPictures.h"

#include <system_error>

#include "platform/display/BitmapData.h"
#include "platform/file/AtomicFile.h"
#include "platform/image/ImageCodec.h"

namespace orvo::framework::component {

using platform::display::BitmapData;

namespace {

size_t costOf(const BitmapData& bitmap) {
  return size_t(bitmap.width()) * size_t(bitmap.height()) * sizeof(uint32_t);
}

}  // namespace

DecodedPictures& DecodedPictures::shared() {
  static DecodedPictures pictures;
  return pictures;
}

DecodedPicture DecodedPictures::load(const std::filesystem::path& file, const PictureLook& look,
                                     size_t maxBytes) {
  DecodedPicture picture;
  const auto entry = fresh(file, maxBytes, picture);
  if (entry == entries_.end()) return picture;
  if (entry->bytes->size() > maxBytes) {
    picture.error = "file too large";
    return picture;
  }
  picture.bytes = entry->bytes;
  picture.bitmap = withLook(*entry, look);
  // A picture larger than the whole budget is not kept, and drives nothing else out.
  if (entry->cost > budget_) {
    drop(entry);
  } else {
    evict();
  }
  return picture;
}

void DecodedPictures::clear() {
  entries_.clear();
  byPath_.clear();
  used_ = 0;
}

DecodedPictures::Entries::iterator DecodedPictures::fresh(const std::filesystem::path& file,
                                                          size_t maxBytes, DecodedPicture& failed) {
  // The stamp is taken before the read: a file written meanwhile gets a newer stamp and is
  // read again next time, never kept stale.
  const auto stamp = platform::file::FileStamp::of(file);
  // A relative path names another file once the working folder changes.
  std::error_code error;
  std::string path = std::filesystem::absolute(file, error).native();
  if (error) path = file.native();
  if (const auto found = byPath_.find(path); found != byPath_.end()) {
    if (stamp && found->second->stamp == stamp) {
      entries_.splice(entries_.begin(), entries_, found->second);
      return found->second;
    }
    drop(found->second);
  }
  auto read = platform::file::AtomicFile::read(file, maxBytes);
  if (read.status != platform::file::AtomicFile::Status::Ok) {
    failed.error =
        read.status == platform::file::AtomicFile::Status::Missing ? "no such file" : read.error;
    return entries_.end();
  }
  auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(read.bytes));
  failed.bytes = bytes;
  const auto decoded = platform::image::ImageCodec::decode(*bytes);
  if (!decoded.ok || decoded.bitmap.empty()) {
    failed.error = decoded.ok ? "empty picture" : decoded.error;
    return entries_.end();
  }
  auto bitmap =
      std::make_shared<BitmapData>(decoded.bitmap.width(), decoded.bitmap.height(), true, 0);
  bitmap->setPixels(decoded.bitmap.pixels());
  Entry entry{std::move(path), stamp, std::move(bytes), nullptr, {}, 0};
  entry.cost = entry.bytes->size() + costOf(*bitmap);
  entry.decoded = std::move(bitmap);
  used_ += entry.cost;
  entries_.push_front(std::move(entry));
  byPath_[entries_.front().path] = entries_.begin();
  return entries_.begin();
}

std::shared_ptr<const BitmapData> DecodedPictures::withLook(Entry& entry, const PictureLook& look) {
  if (look.plain()) return entry.decoded;
  for (const auto& [made, bitmap] : entry.looks) {
    if (made == look) return bitmap;
  }
  if (entry.looks.size() >= kMaxLooks) {
    const size_t cost = costOf(*entry.looks.front().second);
    entry.cost -= cost;
    used_ -= cost;
    entry.looks.erase(entry.looks.begin());
  }
  // The shown pixels read back unpremultiplied and premultiplied again are the same pixels, so
  // a look made from the decoded bitmap equals one made from the file's own pixels.
  auto pixels = entry.decoded->getPixels();
  look.apply(pixels, entry.decoded->width(), entry.decoded->height());
  auto bitmap =
      std::make_shared<BitmapData>(entry.decoded->width(), entry.decoded->height(), true, 0);
  bitmap->setPixels(pixels);
  const size_t cost = costOf(*bitmap);
  entry.cost += cost;
  used_ += cost;
  entry.looks.emplace_back(look, bitmap);
  return bitmap;
}

void DecodedPictures::drop(Entries::iterator entry) {
  used_ -= entry->cost;
  byPath_.erase(entry->path);
  entries_.erase(entry);
}

void DecodedPictures::evict() {
  while (used_ > budget_ && !entries_.empty()) drop(std::prev(entries_.end()));
}

}  // namespace orvo::framework::component
