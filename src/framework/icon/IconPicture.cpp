/*
 * Turns an icon value into a picture component on the tile and finishes the tile once that picture
 * has shown. set drops the old picture, sorts the value by kind and consults the cache; load
 * builds the component and hooks up its completion, which leads through the tile to complete.
 * complete fills the cache that later calls of set read, so a packaged picture is loaded from its
 * source only until an entry exists.
 */
#include "framework/icon/IconPicture.h"

#include <cmath>
#include <string>
#include <utility>

#include "framework/component/Image.h"
#include "framework/icon/BaseIcon.h"
#include "framework/icon/Icon.h"
#include "framework/icon/IconCache.h"
#include "framework/reflect/Reflect.h"
#include "framework/tools/StringUtil.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/image/ImageCodec.h"
#include "platform/text/TextField.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"

namespace orvo::framework::icon {

using component::Image;
using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::value::IllegalOperationError;
using platform::value::Value;

namespace {

// Null, undefined and empty text all mean a tile without a picture.
bool isEmptyValue(const Value& v) {
  return v.isNullish() || (v.isString() && v.asString().empty());
}

// Infinity and NaN fail the finite test, and 2.5 fails the truncation test, while 3.0 passes.
bool isWholeNumber(const Value& v) {
  if (!v.isNumber()) return false;
  const double d = v.toNumber();
  return std::isfinite(d) && std::trunc(d) == d;
}

// A text without "/" and ":" names a class rather than a file.
bool isClassPath(const Value& v) {
  // Text such as "a.b.C" passes; "a/b.png" does not, because of the slash.
  if (!v.isString()) return false;
  const std::u16string& text = v.asString();
  return text.find(u'/') == std::u16string::npos && text.find(u':') == std::u16string::npos;
}

// The picture as loaded: the picture component tints and crops the bitmap it shows before
// it reports completion, so the loaded bytes are decoded afresh when they are at hand.
std::shared_ptr<BitmapData> original(const Image& picture,
                                     const std::shared_ptr<BitmapData>& shown) {
  const auto& bytes = picture.bytes();
  // Without bytes, or when decoding fails below, the shown bitmap is the best source left, so it
  // is returned as it is.
  if (!bytes || bytes->size() == 0) return shown;
  const auto decoded = platform::image::ImageCodec::decode(bytes->bytes);
  if (!decoded.ok || decoded.bitmap.empty()) return shown;
  auto data =
      std::make_shared<BitmapData>(decoded.bitmap.width(), decoded.bitmap.height(), true, 0);
  data->setPixels(decoded.bitmap.pixels());
  return data;
}

}  // namespace

// The value is stored before anything can fail, so the tile keeps it even when the cache step
// below throws.
void IconPicture::set(Icon& tile, const Value& v) {
  tile.icon_ = v;
  if (tile.image_) {
    // image_ is emptied first, so a late completion of the old picture fails the identity check
    // set up in load and is ignored.
    std::shared_ptr<Image> old = std::exchange(tile.image_, nullptr);
    if (old->parent() == &tile) tile.removeChild(old.get());
    old->destory();
  }
  if (isEmptyValue(v)) {
    tile.layout();
    return;
  }
  if (isClassPath(v)) {
    // A vector icon class; a class that cannot be made gives the picture nothing to show.
    Value made = Value::null();
    // The callback captures a local by reference, so it has to run before newInstance returns;
    // otherwise made is still null when load receives it.
    reflect::Reflect::newInstance(
        v, Value(platform::value::makeFunction([&made](Value obj) { made = obj; })));
    load(tile, made, nullptr);
    return;
  }
  // Bytes and whole numbers go straight to the picture and never touch the cache, since they have
  // no path to serve as a key.
  if (v.isBytes() || isWholeNumber(v)) {
    load(tile, v, nullptr);
    return;
  }
  const std::u16string key = tools::StringUtil::formatAsPath(v);
  if (const IconCache::Entry* entry = IconCache::find(key)) {
    if (entry->bitmap) {
      // The picture gets its own copy, because it changes its bitmap in place and would otherwise
      // alter the cached one.
      load(tile, Value::null(), IconCache::copyOf(*entry->bitmap));
    } else if (entry->bytes && entry->bytes->size() > 0) {
      load(tile, Value(entry->bytes), nullptr);
    } else {
      // An entry that exists but holds nothing is an error, not a miss: no load is tried, and the
      // tile is left without a picture.
      throw IllegalOperationError(u"缓存加载失败：" + key);
    }
    return;
  }
  load(tile, v, nullptr);
}

void IconPicture::load(Icon& tile, const Value& obj, std::shared_ptr<BitmapData> bitmap) {
  auto picture = std::make_shared<Image>();
  // Assigned before the value is given, so a completion that arrives during setValue or
  // setBitmapData already matches image_.
  tile.image_ = picture;
  const double b = tile.borderSize();
  const std::u16string dir = tile.direction();
  // With border 2 and a field 20 high, a "bottom" tile of 80 by 100 starts with a picture of 56 by
  // 76. A "right" tile 40 high starts with a square of 36. Other directions keep the component's
  // own size.
  if (dir == u"bottom") {
    const double fieldHeight = tile.textField()->height();
    picture->setWidth(tile.width() - fieldHeight - 2 * b);
    picture->setHeight(tile.height() - fieldHeight - 2 * b);
  } else if (dir == u"right") {
    picture->setWidth(tile.height() - 2 * b);
    picture->setHeight(tile.height() - 2 * b);
  }
  picture->setDefaultImage(tile.defaultIcon_);
  picture->bubble = false;
  picture->setTargetColorValue(tile.targetColor_);
  picture->setCircularCuttingRadius(tile.circularCuttingRadius());
  picture->setBackground(false);
  picture->setVerticalAlign(tile.iconVerticalAlign());
  picture->setHorizontalAlign(tile.iconHorizontalAlign());
  picture->setFillMode(tile.iconFillMode());
  // Weak: the picture is the tile's child and must not keep it alive.
  std::weak_ptr<platform::value::Instance> weak = tile.weak_from_this();
  picture->setComplete(Value(platform::value::makeFunction([weak](Value shown, Value) {
    auto self = std::dynamic_pointer_cast<Icon>(weak.lock());
    auto done = shown.as<Image>();
    // A picture that has been replaced meanwhile no longer concerns the tile.
    if (self && done && done == self->image_) self->loaderImageComplete(done);
  })));
  picture->refresh();
  tile.addChildAt(picture, 0);
  // A bitmap takes precedence, and obj is then not used at all.
  if (bitmap)
    picture->setBitmapData(std::move(bitmap));
  else
    picture->setValue(obj);
}

void IconPicture::complete(Icon& tile, const std::shared_ptr<Image>& picture) {
  tile.layout();
  const Value source = picture->getValue();
  const auto bitmap = std::dynamic_pointer_cast<Bitmap>(picture->content());
  if (source.isString() && source.asString().starts_with(Icon::kCachedFolder)) {
    const std::u16string key = tools::StringUtil::formatAsPath(source);
    const std::u16string folder = std::u16string(Icon::kCachedFolder) + u"/";
    // The folder is tested again with its slash, so a folder whose name merely begins the same way
    // is not cached. An existing entry is left as it is.
    if (key.starts_with(folder) && !IconCache::find(key)) {
      // Throwing here skips the background and release steps below, though the layout has already
      // run.
      if (!picture->content()) throw IllegalOperationError(u"缓存添加失败：" + key);
      // putBitmap copies the pixels, so the temporary bitmap returned by original only has to last
      // for this call.
      if (bitmap && bitmap->bitmapData())
        IconCache::putBitmap(key, *original(*picture, bitmap->bitmapData()));
      else if (picture->bytes() && picture->bytes()->size() > 0)
        IconCache::putBytes(key, picture->bytes());
    }
  }
  if (tile.useImageBackGround()) {
    if (bitmap && bitmap->bitmapData()) {
      // The top byte is the alpha: 0x80FF0000 gives colour 0xFF0000 at 128 / 255, about 0.5. A
      // fully transparent corner leaves the tile's background unchanged.
      const uint32_t corner = Image::getBitmapDataBackGround(*bitmap->bitmapData());
      const double alpha = (corner >> 24) / 255.0;
      if (alpha > 0) {
        tile.setBackgroundColor(corner & 0xFFFFFF);
        tile.setBackgroundAlpha(alpha);
      }
    } else if (auto vector = std::dynamic_pointer_cast<BaseIcon>(picture->content())) {
      if (vector->background()) {
        tile.setBackgroundColor(vector->backgroundColor());
        tile.setBackgroundAlpha(vector->backgroundAlpha());
      }
    }
  }
  // Runs last, after the picture's colour has been passed to the tile's background.
  tile.beginMouseOut(tile.selfValue());
}

}  // namespace orvo::framework::icon
