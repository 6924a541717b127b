#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace orvo::platform::display {
class BitmapData;
}

namespace orvo::platform::value {
class ByteArray;
}

namespace orvo::framework::icon {

// The class-wide store of the app's packaged pictures that icon tiles have loaded, keyed by
// the path form of their address (StringUtil::formatAsPath). An entry holds either decoded
// bitmap data or the raw bytes of a picture that is not a bitmap. It starts empty and lives as
// long as the program unless cleared; it is shared by every tile of every icon class.
//
// Bitmap data in the store is never handed out: callers get a copy (copyOf), because the
// picture component recolours and crops its bitmap in place.
class IconCache {
 public:
  IconCache() = delete;

  struct Entry {
    std::shared_ptr<platform::display::BitmapData> bitmap;
    std::shared_ptr<platform::value::ByteArray> bytes;
    // Whether the entry holds anything to show.
    bool hasContent() const;
  };

  // The entry under `key`, or null; the pointer is valid until the store changes.
  static const Entry* find(std::u16string_view key);
  // Stores a copy of `bitmap` under `key`, replacing what was there.
  static void putBitmap(std::u16string key, const platform::display::BitmapData& bitmap);
  static void putBytes(std::u16string key, std::shared_ptr<platform::value::ByteArray> bytes);
  static void remove(std::u16string_view key);
  static void clear();
  static size_t size();

  // A new bitmap of the same size, transparency and pixels.
  static std::shared_ptr<platform::display::BitmapData> copyOf(
      const platform::display::BitmapData& bitmap);
};

}  // namespace orvo::framework::icon
