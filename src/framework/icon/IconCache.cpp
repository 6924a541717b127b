/*
 * Keeps loaded pictures in one map behind static functions, so every caller works on the same
 * entries. A bitmap is copied on its way in, while a byte array is kept by shared pointer and
 * stays the very object the caller passed.
 */
#include "framework/icon/IconCache.h"

#include <functional>
#include <map>
#include <utility>

#include "platform/display/BitmapData.h"
#include "platform/value/Array.h"

namespace orvo::framework::icon {

using platform::display::BitmapData;

namespace {

// Built on the first call, so code running during static initialisation can already use it.
// std::less<> lets find take a string view without building a string.
std::map<std::u16string, IconCache::Entry, std::less<>>& store() {
  static std::map<std::u16string, IconCache::Entry, std::less<>> entries;
  return entries;
}

}  // namespace

// Zero-length bytes count as empty; a bitmap counts by its pointer alone.
bool IconCache::Entry::hasContent() const { return bitmap || (bytes && bytes->size() > 0); }

const IconCache::Entry* IconCache::find(std::u16string_view key) {
  auto it = store().find(key);
  return it == store().end() ? nullptr : &it->second;
}

void IconCache::putBitmap(std::u16string key, const BitmapData& bitmap) {
  store()[std::move(key)] = Entry{copyOf(bitmap), nullptr};
}

void IconCache::putBytes(std::u16string key, std::shared_ptr<platform::value::ByteArray> bytes) {
  store()[std::move(key)] = Entry{nullptr, std::move(bytes)};
}

void IconCache::remove(std::u16string_view key) {
  auto it = store().find(key);
  if (it != store().end()) store().erase(it);
}

void IconCache::clear() { store().clear(); }

size_t IconCache::size() { return store().size(); }

std::shared_ptr<BitmapData> IconCache::copyOf(const BitmapData& bitmap) {
  auto copy =
      std::make_shared<BitmapData>(bitmap.width(), bitmap.height(), bitmap.transparent(), 0);
  copy->setPixels(bitmap.getPixels());
  return copy;
}

}  // namespace orvo::framework::icon
