#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/component/UIComponent.h"
#include "platform/display/Rectangle.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpTransfer.h"

namespace orvo::platform::display {
class BitmapData;
class DisplayObject;
}  // namespace orvo::platform::display

namespace orvo::framework::component {

struct DecodedPicture;
struct PictureLook;

// The picture component: shows one picture given as a display object, encoded bytes, a file
// id of the back end (a whole number), a qiniu URL or another address, fitted into its box by
// `fillMode` and the two alignments, optionally recoloured and cut to a circle.
//
// Pictures read from the device (the app's own, and the picture cache's files) are decoded
// once and shared through DecodedPictures; each component shows its own copy. Network
// pictures go through the picture cache (PictureCache): a cached picture is read from the
// device; otherwise it is downloaded and, once every announced byte has arrived and
// the bytes decoded, written to the cache. Loads are asynchronous; a new value replaces the
// load in progress, whose result is dropped. A failed load goes to the debug trace, shows
// `defaultImage` (or the built-in picture) and runs `IOError`; a partial download is asked for
// again at most kMaxRetries times before it counts as failed.
//
// Handlers: `complete` runs as (picture, event) after each shown picture (event null for a
// display object), `IOError` as (picture, failure event) after a failed load. Events are
// records {type, bytesLoaded, bytesTotal} and, for failures, {text}.
class Image : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.Image";
  static constexpr int kMaxRetries = 2;

  Image();
  ~Image() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;
  // The designer's rows: the basic, skin and layout rows a picture uses; its value is a
  // path typed in or browsed for with the designer's file chooser.
  std::shared_ptr<ArrayList> propertyList() const override;

  // Shows `value` (see the class comment); the second parameter is ignored.
  void setValue(const Value& value, bool oneLevel = true) override;
  // The value last given to setValue, whatever was shown; the arguments are ignored.
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // Shows bitmap data at once (its pixels are recoloured and cut in place).
  void setBitmapData(std::shared_ptr<platform::display::BitmapData> data);

  void refresh() override;
  bool sizeChange(double w, double h) override;
  void destory() override;

  void clearContent();
  void setTargetColor();
  void toCircle();
  // Hands the shown picture PNG-encoded to `complete` (null when no bitmap is shown).
  void loadPng(const std::function<void(const Value& bytes)>& complete);
  // Writes the last loaded bytes under the pending cache path.
  void addCache();
  // Writes a picture-cache file unless the path is null or refused or the file exists; the
  // write happens after the current callback.
  static void _addCache(const Value& cachePath, std::vector<uint8_t> bytes);
  // The colour of the top-left pixel when the four corners are equal, else 0.
  static uint32_t getBitmapDataBackGround(const platform::display::BitmapData& bitmap);
  // The request for a file id or qiniu URL through the picture cache: an "app-storage:/"
  // address when cached, else the download (and the pending cache path is set). nullopt for
  // any other value.
  std::optional<platform::net::HttpRequest> getUrl(const Value& value);

  // Null when no bitmap is shown; else a new transparent bitmap of the rectangle's size onto
  // which the shown bitmap is drawn at its own origin, clipped to the rectangle (the region is
  // not moved to the new bitmap's origin).
  std::shared_ptr<platform::display::BitmapData> cutImage(const platform::display::Rectangle& rect);

  // --- Properties ---
  const Value& defaultImage() const { return defaultImage_; }
  void setDefaultImage(Value v) { defaultImage_ = std::move(v); }
  const Value& complete() const { return complete_; }
  void setComplete(Value h) { complete_ = std::move(h); }
  const Value& IOError() const { return ioError_; }
  void setIOError(Value h) { ioError_ = std::move(h); }
  bool showOriginal() const { return showOriginal_; }
  void setShowOriginal(bool on) { showOriginal_ = on; }
  double circularCuttingRadius() const { return circularCuttingRadius_; }
  void setCircularCuttingRadius(double r) { circularCuttingRadius_ = r; }
  const Value& targetColor() const { return targetColor_; }
  void setTargetColorValue(Value c) { targetColor_ = std::move(c); }
  std::u16string fillMode() const { return fillMode_.value_or(u"adapt"); }
  void setFillMode(std::optional<std::u16string> m) { fillMode_ = std::move(m); }
  std::u16string horizontalAlign() const { return horizontalAlign_.value_or(u"center"); }
  void setHorizontalAlign(std::optional<std::u16string> a) { horizontalAlign_ = std::move(a); }
  std::u16string verticalAlign() const { return verticalAlign_.value_or(u"center"); }
  void setVerticalAlign(std::optional<std::u16string> a) { verticalAlign_ = std::move(a); }

  const std::shared_ptr<platform::display::DisplayObject>& content() const { return content_; }
  double imageWidth() const { return naturalWidth_; }
  double imageHeight() const { return naturalHeight_; }
  // The bytes of the last load as received; null before the first.
  const std::shared_ptr<platform::value::ByteArray>& bytes() const { return bytes_; }
  const Value& pendingCachePath() const { return pendingCachePath_; }
  const std::shared_ptr<platform::display::Sprite>& holder() const { return holder_; }
  // The built-in picture shown when a load fails without a default.
  static std::shared_ptr<platform::display::BitmapData> builtInDefault();

 private:
  void show(const Value& value);
  void load(platform::net::HttpRequest request);
  void loadLocal(const std::u16string& address);
  void decodeAndShow(std::vector<uint8_t> bytes, int64_t total);
  // Shows a picture of the decoded-picture cache, or fails as a load of bytes that do not
  // decode.
  void showDecoded(const DecodedPicture& picture);
  // Shows a finished bitmap as the load's result and runs `complete`.
  void showPicture(std::shared_ptr<platform::display::BitmapData> data, int64_t received,
                   int64_t total);
  // The look the properties ask for now.
  PictureLook look() const;
  // Applies a look to the shown bitmap in place.
  void applyLook(const PictureLook& look);
  void showContent(std::shared_ptr<platform::display::DisplayObject> content, const Value& event);
  void loadFailed(const std::u16string& text, int64_t loaded, int64_t total);
  void layout();
  void stopLoading();
  Value event(std::u16string_view type, int64_t loaded, int64_t total) const;

  std::shared_ptr<platform::display::Sprite> holder_;
  std::shared_ptr<platform::display::DisplayObject> content_;
  double naturalWidth_ = 0;
  double naturalHeight_ = 0;
  Value value_ = Value::null();
  Value pendingCachePath_ = Value::null();
  std::shared_ptr<platform::value::ByteArray> bytes_;
  platform::net::HttpTransfer transfer_;
  // Grows with every request; a result of an older one is dropped.
  uint64_t generation_ = 0;
  int retries_ = 0;
  bool showingFallback_ = false;

  Value defaultImage_ = Value::null();
  Value complete_ = Value::null();
  Value ioError_ = Value::null();
  bool showOriginal_ = false;
  double circularCuttingRadius_ = -1;
  Value targetColor_ = Value::null();
  std::optional<std::u16string> fillMode_;
  std::optional<std::u16string> horizontalAlign_;
  std::optional<std::u16string> verticalAlign_;
};

}  // namespace orvo::framework::component
