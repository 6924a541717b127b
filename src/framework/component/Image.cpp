/*
 * Shows one picture, clipped and scaled inside a holder sprite, and finds it by the kind of value
 * given: a display object, raw bytes, a file id or an address. show() picks the source, loading
 * and decoding end in showPicture(), and failures meet in loadFailed(), which retries, shows the
 * default picture or draws a built-in one. Answers arrive later through the main loop, so each new
 * picture raises generation_, and an answer that carries an older number is dropped. The natural
 * size is kept apart from the displayed one, so layout() can run again at any time.
 */
#include "framework/component/Image.h"

#include "framework/ArrayList.h"
#include "framework/component/UIProperties.h"

#include <algorithm>
#include <cmath>

#include "framework/component/ComponentMethods.h"
#include "framework/component/ComponentProperties.h"
#include "framework/component/DecodedPictures.h"
#include "framework/component/DesignFileChooser.h"
#include "framework/component/PictureCache.h"
#include "framework/component/PictureLook.h"
#include "framework/tools/Qiniu.h"
#include "framework/tools/UrlRequestUtil.h"
#include "platform/debug/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/file/Resources.h"
#include "platform/image/ImageCodec.h"
#include "platform/loop/MainLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::DisplayObject;
using platform::net::HttpRequest;
using platform::value::ByteArray;
using platform::value::Record;
using platform::value::Value;

namespace {

constexpr std::u16string_view kQiniuPrefix = u"qiniu:";
// Largest local picture file read, in bytes.
constexpr size_t kMaxLocalBytes = size_t(64) << 20;

std::u16string countText(int64_t loaded, int64_t total) {
  return Value(static_cast<double>(loaded)).toString() + u"/" +
         Value(static_cast<double>(total)).toString();
}

// The file of a relative path of the app's own pictures ("images/..."), refusing any that
// climbs.
std::optional<std::filesystem::path> localFile(const std::u16string& address) {
  // Refuses absolute paths, a colon (a scheme or a drive letter) and a zero character, which would
  // end the path early for C file functions. The test for two dots is on the plain text, so a name
  // such as "a..b.png" is refused as well.
  if (address.empty() || address[0] == u'/' || address.find(u"..") != std::u16string::npos ||
      address.find(u'\0') != std::u16string::npos || address.find(u':') != std::u16string::npos) {
    return std::nullopt;
  }
  return platform::file::Resources::locate(platform::value::toUtf8(address));
}

}  // namespace

// The picture goes into the holder and not straight into the component, so that layout() can clip
// and inset it without clipping the component's own border.
Image::Image() : holder_(std::make_shared<platform::display::Sprite>()) {
  setBackground(false);
  addChild(holder_);
}

// The HTTP callbacks hold only a weak pointer, so an open transfer does not keep the component
// alive and has to be cancelled here.
Image::~Image() { stopLoading(); }

std::u16string Image::classPath() const { return std::u16string(kClassPath); }

Value Image::getValue(const Value& /*obj*/, bool /*oneLevel*/) const { return value_; }

void Image::setValue(const Value& value, bool /*oneLevel*/) {
  // Reset here and not in show(), because loadFailed() calls show() for its retries and for the
  // default picture and relies on both surviving that call.
  retries_ = 0;
  showingFallback_ = false;
  show(value);
}

// Chooses the source by the kind of value. An empty value shows the default picture if there is
// one; that inner call cannot come back to the same branch, since it is taken only when the
// default is not empty.
void Image::show(const Value& value) {
  stopLoading();
  // Cancelling alone is not relied on: the new number also shuts out an answer to the former
  // request that still arrives.
  ++generation_;
  // Without this, a picture shown next could be stored under the cache path of the one before it.
  pendingCachePath_ = Value::null();
  value_ = value;
  if (auto object = value.as<DisplayObject>()) {
    showContent(object, Value::null());
  } else if (auto bytes = value.asBytes()) {
    clearContent();
    // The size is passed as the announced total too, so the completeness check in decodeAndShow()
    // always holds for bytes given directly.
    if (bytes->size() > 0) decodeAndShow(bytes->bytes, static_cast<int64_t>(bytes->size()));
  } else if (tools::UrlRequestUtil::isFileId(value) ||
             (value.isString() && !value.asString().empty())) {
    // Only file ids and texts with the qiniu prefix yield a request here; other addresses, web
    // ones included, are sorted out by loadLocal().
    if (auto request = getUrl(value)) {
      load(std::move(*request));
    } else {
      loadLocal(value.asString());
    }
  } else if ((value.isNullish() || (value.isString() && value.asString().empty())) &&
             !defaultImage_.isNullish() &&
             !(defaultImage_.isString() && defaultImage_.asString().empty())) {
    show(defaultImage_);
    // The inner call stored the default as the value; reading the component back must still give
    // the empty value it was set to.
    value_ = value;
  } else {
    clearContent();
  }
}

// Takes the same first steps as show() but leaves value_ as it was, so getValue() does not reflect
// a bitmap set this way.
void Image::setBitmapData(std::shared_ptr<BitmapData> data) {
  stopLoading();
  ++generation_;
  pendingCachePath_ = Value::null();
  if (!data) {
    clearContent();
    return;
  }
  showContent(std::make_shared<Bitmap>(std::move(data), true), Value::null());
}

// Answers a request under the cache scheme when the picture is already on disk; load() recognises
// it and reads the file instead of using the network. Otherwise it notes in pendingCachePath_
// where the download is to be stored. Nothing is answered for a value that is neither a file id
// nor a qiniu text.
std::optional<HttpRequest> Image::getUrl(const Value& value) {
  auto device = [](const std::u16string& path) {
    return HttpRequest::get(platform::value::toUtf8(std::u16string(PictureCache::kScheme) + path));
  };
  if (tools::UrlRequestUtil::isFileId(value)) {
    const auto path = PictureCache::cachePath(PictureCache::kJava, value.toString());
    if (path && PictureCache::exists(*path)) return device(*path);
    pendingCachePath_ = path ? Value(*path) : Value::null();
    return tools::UrlRequestUtil::getFileDownLoad(value);
  }
  if (!value.isString()) return std::nullopt;
  const std::u16string& text = value.asString();
  if (text.substr(0, kQiniuPrefix.size()) != kQiniuPrefix) return std::nullopt;
  // The picture stored under the bare key is preferred only if it is already cached. It is not
  // downloaded for this purpose: without it the lookup goes on with the text as given, its part
  // after the question mark included.
  if (showOriginal_ && text.find(u'?') != std::u16string::npos) {
    const auto original = PictureCache::cachePath(PictureCache::kQiniu, tools::Qiniu::getKey(text));
    if (original && PictureCache::exists(*original)) return device(*original);
  }
  const auto path = PictureCache::cachePath(PictureCache::kQiniu, PictureCache::qiniuName(text));
  if (path && PictureCache::exists(*path)) return device(*path);
  pendingCachePath_ = path ? Value(*path) : Value::null();
  return tools::Qiniu::getUrlRequest(text);
}

// A cache request is finished before this returns; a network request only starts here and is
// finished by one of the callbacks.
void Image::load(HttpRequest request) {
  const std::u16string url = platform::value::fromUtf8(request.url);
  if (url.substr(0, PictureCache::kScheme.size()) == PictureCache::kScheme) {
    const std::u16string path = url.substr(PictureCache::kScheme.size());
    const auto file = PictureCache::fileOf(path);
    const auto picture =
        file ? DecodedPictures::shared().load(*file, look(), PictureCache::kMaxFileBytes)
             : DecodedPicture{};
    if (!picture.bytes) {
      // Loaded 0 and total -1 mark a failure without byte counts, which loadFailed() does not
      // retry.
      loadFailed(u"cache file unreadable", 0, -1);
      return;
    }
    // A cache file that does not decode is not a picture any more: it goes, so that the next
    // request downloads the picture again.
    if (!picture.bitmap) PictureCache::discard(path);
    showDecoded(picture);
    return;
  }
  if (!platform::loop::MainLoop::current()) {
    loadFailed(u"no main loop", 0, -1);
    return;
  }
  std::weak_ptr<platform::value::Instance> weak = weak_from_this();
  const uint64_t generation = generation_;
  // Gives the component back only while it is alive and still wants this answer. A component that
  // no shared pointer owns has an empty weak pointer, so its answers are dropped too.
  auto mine = [weak, generation]() -> std::shared_ptr<Image> {
    auto self = std::dynamic_pointer_cast<Image>(weak.lock());
    return self && self->generation_ == generation ? self : nullptr;
  };
  platform::net::HttpCallbacks callbacks;
  callbacks.complete = [mine](const platform::net::HttpResponse& response) {
    auto self = mine();
    if (!self) return;
    // Cleared before the answer is handled: the handlers run from there may start another load,
    // and clearing afterwards would lose the handle of that new transfer.
    self->transfer_ = {};
    if (response.status < 200 || response.status >= 300) {
      self->loadFailed(u"HTTP status " + Value(response.status).toString(), 0, -1);
      return;
    }
    self->decodeAndShow(response.body->bytes, response.announcedLength);
  };
  callbacks.failed = [mine](const platform::net::HttpFailure& failure) {
    auto self = mine();
    if (!self) return;
    self->transfer_ = {};
    // The counts are passed on because they decide whether loadFailed() sees a broken-off transfer
    // and tries again.
    self->loadFailed(failure.text, failure.loaded, failure.total);
  };
  transfer_ = platform::net::HttpClient::current().send(std::move(request), std::move(callbacks));
}

void Image::loadLocal(const std::u16string& address) {
  // Web addresses arrive here with no pending cache path, so their pictures are not written to the
  // picture cache.
  if (address.starts_with(u"http://") || address.starts_with(u"https://")) {
    load(HttpRequest::get(platform::value::toUtf8(address)));
    return;
  }
  const auto file = localFile(address);
  const auto picture =
      file ? DecodedPictures::shared().load(*file, look(), kMaxLocalBytes) : DecodedPicture{};
  if (!picture.bytes) {
    loadFailed(u"no picture at " + address, 0, -1);
    return;
  }
  showDecoded(picture);
}

void Image::showDecoded(const DecodedPicture& picture) {
  // Set before the check for a bitmap, so bytes_ holds the file's content even when it is not a
  // picture.
  bytes_ = ByteArray::make(*picture.bytes);
  if (!picture.bitmap) {
    loadFailed(u"not a picture: " + platform::value::fromUtf8(picture.error), 0, -1);
    return;
  }
  const auto size = static_cast<int64_t>(bytes_->size());
  // The cached bitmap is shared: the one shown is this component's own.
  showPicture(picture.bitmap->clone(), size, size);
}

void Image::decodeAndShow(std::vector<uint8_t> bytes, int64_t total) {
  bytes_ = ByteArray::make(std::move(bytes));
  auto decoded = platform::image::ImageCodec::decode(bytes_->bytes);
  if (!decoded.ok || decoded.bitmap.empty()) {
    loadFailed(u"not a picture: " +
                   platform::value::fromUtf8(decoded.ok ? "empty picture" : decoded.error),
               0, -1);
    return;
  }
  const auto received = static_cast<int64_t>(bytes_->size());
  // Only a load that delivered every announced byte is shown and cached (an answer without a
  // length ended normally, so it is whole too).
  if (total >= 0 && received != total) {
    loadFailed(u"incomplete", received, total);
    return;
  }
  platform::image::Bitmap& plain = decoded.bitmap;
  // The look changes only the decoded pixels. bytes_ keeps the file as received, and that is what
  // addCache() stores, so a cached file can serve components with other colours or radii.
  look().apply(plain.pixels(), plain.width(), plain.height());
  auto data = std::make_shared<BitmapData>(plain.width(), plain.height(), true, 0);
  data->setPixels(plain.pixels());
  showPicture(std::move(data), received, total);
}

// Shows a bitmap whose pixels already carry the look, which is why it is not applied here as in
// showContent(). The natural size is read before layout() scales the bitmap. The complete handler
// comes last because it may set another value, which would clear the pending cache path and
// replace the content.
void Image::showPicture(std::shared_ptr<BitmapData> data, int64_t received, int64_t total) {
  clearContent();
  content_ = std::make_shared<Bitmap>(std::move(data), true);
  naturalWidth_ = content_->width();
  naturalHeight_ = content_->height();
  holder_->addChild(content_);
  addCache();
  layout();
  executeEvent(complete_, event(u"complete", received, total));
}

PictureLook Image::look() const { return PictureLook::of(targetColor_, circularCuttingRadius_); }

// Shows content that did not come through the decoder, so the look is applied here, after the
// handler. The parameter holds its own reference, so an object that is already on show survives
// clearContent(). Callers pass a null event, there being no byte counts to report.
void Image::showContent(std::shared_ptr<DisplayObject> content, const Value& event) {
  clearContent();
  content_ = std::move(content);
  naturalWidth_ = content_->width();
  naturalHeight_ = content_->height();
  holder_->addChild(content_);
  layout();
  executeEvent(complete_, event);
  setTargetColor();
  toCircle();
}

void Image::loadFailed(const std::u16string& text, int64_t loaded, int64_t total) {
  stopLoading();
  // 900 of 1000 bytes is partial. 0 of 1000 is not, nor is any count with an unknown total of -1.
  const bool partial = loaded > 0 && total > loaded;
  if (partial) {
    platform::debug::Trace::write(u"图片加载不完整：" + countText(loaded, total));
    if (retries_ < kMaxRetries) {
      // Counted before show(), which can fail at once and re-enter this method; counting
      // afterwards would let that repeat without end.
      ++retries_;
      show(value_);
      return;
    }
  } else {
    platform::debug::Trace::write(u"图片加载失败：" + text);
  }
  // Built before the fallback is shown, so the handler is told about the picture that failed and
  // its own counts.
  const Value failure = event(u"ioError", loaded, total);
  failure.asRecord()->set(u"text", Value(text));
  const bool hasDefault =
      !defaultImage_.isNullish() && !(defaultImage_.isString() && defaultImage_.asString().empty());
  // The fallback only changes what is shown: the value stays the one given, so a form or
  // a stored content that reads the picture back keeps its file id or address.
  const Value given = value_;
  if (hasDefault && !showingFallback_) {
    // A default that fails in turn ends with the built-in picture instead of a loop.
    showingFallback_ = true;
    retries_ = 0;
    show(defaultImage_);
    value_ = given;
  } else {
    // The built-in picture does not pass through show(), so the steps that end the former load are
    // repeated here.
    ++generation_;
    pendingCachePath_ = Value::null();
    showContent(std::make_shared<Bitmap>(builtInDefault(), true), Value::null());
  }
  // Runs after the fallback is in place, so a value set by the handler is not overwritten by the
  // default picture.
  executeEvent(ioError_, failure);
}

void Image::addCache() {
  // The path is set only when getUrl() missed the cache. Pictures read from disk or given as bytes
  // therefore stop here.
  if (pendingCachePath_.isNullish() || !bytes_) return;
  _addCache(pendingCachePath_, bytes_->bytes);
}

void Image::_addCache(const Value& cachePath, std::vector<uint8_t> bytes) {
  if (!cachePath.isString()) return;
  std::u16string path = cachePath.asString();
  if (PictureCache::exists(path)) return;
  // The closure owns copies of the path and the bytes and does not refer to the component, so the
  // write still works if the component is gone when the loop gets to it.
  auto write = [path, bytes = std::move(bytes)] { PictureCache::write(path, bytes); };
  if (auto* loop = platform::loop::MainLoop::current()) {
    loop->callLater(std::move(write));
  } else {
    write();
  }
}

// Takes the colour the four corners share as the background: all four 0xFFFFFFFF gives that value,
// and one differing corner gives 0. A result of 0 can also mean an empty bitmap or corners that
// are fully transparent black.
uint32_t Image::getBitmapDataBackGround(const BitmapData& b) {
  if (b.width() <= 0 || b.height() <= 0) return 0;
  const uint32_t c = b.getPixel32(0, 0);
  const int r = b.width() - 1, t = b.height() - 1;
  return b.getPixel32(r, 0) == c && b.getPixel32(0, t) == c && b.getPixel32(r, t) == c ? c : 0;
}

void Image::clearContent() {
  // The natural size goes to 0 together with the content; callers that show something new set it
  // again right after.
  if (content_) holder_->removeChild(content_.get());
  content_.reset();
  naturalWidth_ = 0;
  naturalHeight_ = 0;
}

// This and toCircle() each apply one half of the look and leave the other unset, so that calling
// both does not apply either half twice.
void Image::setTargetColor() { applyLook(PictureLook{look().color, std::nullopt}); }

void Image::toCircle() { applyLook(PictureLook{std::nullopt, look().radius}); }

// Works on bitmaps only; other display objects stay as they are. The result overwrites the
// bitmap's pixels and the former ones are not kept. A plain look returns early and spares copying
// the pixels out and back.
void Image::applyLook(const PictureLook& look) {
  auto bitmap = std::dynamic_pointer_cast<Bitmap>(content_);
  if (!bitmap || !bitmap->bitmapData() || look.plain()) return;
  BitmapData& data = *bitmap->bitmapData();
  auto pixels = data.getPixels();
  look.apply(pixels, data.width(), data.height());
  data.setPixels(pixels);
}

// Encodes the bitmap at its own pixel size, with the look but without the scaling done by
// layout(). `complete` is called once, before this returns, with null when no bitmap is shown or
// the encoding fails.
void Image::loadPng(const std::function<void(const Value&)>& complete) {
  auto bitmap = std::dynamic_pointer_cast<Bitmap>(content_);
  if (!bitmap || !bitmap->bitmapData()) {
    complete(Value::null());
    return;
  }
  const BitmapData& data = *bitmap->bitmapData();
  platform::image::Bitmap plain(data.width(), data.height());
  const auto pixels = data.getPixels();
  std::copy(pixels.begin(), pixels.end(), plain.pixels().begin());
  auto encoded = platform::image::ImageCodec::encodePng(plain);
  complete(encoded.ok ? Value(ByteArray::make(std::move(encoded.bytes))) : Value::null());
}

std::shared_ptr<BitmapData> Image::cutImage(const platform::display::Rectangle& rect) {
  auto bitmap = std::dynamic_pointer_cast<Bitmap>(content_);
  if (!bitmap || !bitmap->bitmapData()) return nullptr;
  const BitmapData& source = *bitmap->bitmapData();
  const double w = std::floor(rect.width), h = std::floor(rect.height);
  // Written as a negated test so that a NaN side is refused too. Infinite and huge sides fail the
  // limits, so the casts to int below stay in range. A side of 0.9 is floored to 0 and gives null.
  if (!(w >= 1 && h >= 1) || w > BitmapData::kMaxSide || h > BitmapData::kMaxSide ||
      w * h > static_cast<double>(BitmapData::kMaxPixels)) {
    return nullptr;
  }
  auto out = std::make_shared<BitmapData>(static_cast<int>(w), static_cast<int>(h), true, 0);
  const int x0 = static_cast<int>(std::max(0.0, std::ceil(rect.x)));
  const int y0 = static_cast<int>(std::max(0.0, std::ceil(rect.y)));
  const int x1 = static_cast<int>(std::min({w, rect.x + rect.width, double(source.width())}));
  const int y1 = static_cast<int>(std::min({h, rect.y + rect.height, double(source.height())}));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) out->setPixel32(x, y, source.getPixel32(x, y));
  }
  return out;
}

void Image::refresh() {
  UIComponent::refresh();
  layout();
}

bool Image::sizeChange(double w, double h) {
  const bool changed = UIComponent::sizeChange(w, h);
  // The holder's clip and the picture's scale depend on the component's size, so they are worked
  // out again only when it really changed.
  if (changed) layout();
  return changed;
}

// Raises the generation so that an answer still under way finds nothing to do, and drops the
// complete handler before the base tears the component down.
void Image::destory() {
  stopLoading();
  ++generation_;
  complete_ = Value::null();
  UIComponent::destory();
}

void Image::layout() {
  if (!content_) return;
  const double b = border() ? borderSize() : 0;
  // The border takes its width on both sides: 200 wide with a border of 5 leaves 190. The lower
  // limit of 0 covers a component smaller than its border.
  const double W = std::max(0.0, width() - 2 * b), H = std::max(0.0, height() - 2 * b);
  holder_->setX(b);
  holder_->setY(b);
  holder_->setScrollRect(platform::display::Rectangle{0, 0, W, H});
  // Scales are worked out from the natural size, not from the content's current width, so repeated
  // layouts do not multiply up.
  const double w = naturalWidth_, h = naturalHeight_;
  double sx = 1, sy = 1;
  const std::u16string mode = fillMode();
  // For a 200 x 100 picture in a 100 x 100 area, "scale" stretches to 100 x 100, "adapt" takes the
  // smaller ratio 0.5 and gives 100 x 50, and any unlisted mode takes the larger ratio 1 and fills
  // the area, the excess being clipped. "adapt_noZoom" is "adapt" capped at 1, so a small picture
  // is not enlarged.
  if (mode == u"scale") {
    sx = w > 0 ? W / w : 1;
    sy = h > 0 ? H / h : 1;
  } else if (mode != u"noScale" && W > 0 && H > 0 && w > 0 && h > 0) {
    if (mode == u"adapt") {
      sx = sy = std::min(W / w, H / h);
    } else if (mode == u"adapt_noZoom") {
      sx = sy = std::min({W / w, H / h, 1.0});
    } else {
      sx = sy = std::max(W / w, H / h);
    }
  }
  content_->setScaleX(sx);
  content_->setScaleY(sy);
  const double cw = w * sx, ch = h * sy;
  const std::u16string ha = horizontalAlign(), va = verticalAlign();
  // A picture wider than the area gets a negative offset: 200 in 100 centred is at -50, so the
  // clip cuts 50 from either side.
  content_->setX(ha == u"center" ? (W - cw) / 2 : ha == u"right" ? W - cw : 0);
  content_->setY(va == u"center" ? (H - ch) / 2 : va == u"bottom" ? H - ch : 0);
}

void Image::stopLoading() {
  transfer_.cancel();
  transfer_ = {};
}

// The total is -1 when the length was not announced, and handlers see it that way.
Value Image::event(std::u16string_view type, int64_t loaded, int64_t total) const {
  return Value(Record::make({{u"type", Value(type)},
                             {u"bytesLoaded", Value(static_cast<double>(loaded))},
                             {u"bytesTotal", Value(static_cast<double>(total))}}));
}

std::shared_ptr<BitmapData> Image::builtInDefault() {
  // A light grey tile with a darker frame and a diagonal: plainly "no picture".
  constexpr int kSide = 64;
  auto data = std::make_shared<BitmapData>(kSide, kSide, true, 0xFFEEEEEE);
  for (int i = 0; i < kSide; ++i) {
    // Draws the frame two pixels thick: for t = 1 these are row and column 1 and row and column
    // 62.
    for (int t = 0; t < 2; ++t) {
      data->setPixel32(i, t, 0xFFBBBBBB);
      data->setPixel32(i, kSide - 1 - t, 0xFFBBBBBB);
      data->setPixel32(t, i, 0xFFBBBBBB);
      data->setPixel32(kSide - 1 - t, i, 0xFFBBBBBB);
    }
    data->setPixel32(i, i, 0xFFBBBBBB);
  }
  return data;
}

const PropertyAccessors& Image::accessors() const {
  // Built once, on the first call, as the base component's rows plus those added here. The casts
  // to Image hold because this table is handed out by Image's own accessors().
  static const PropertyAccessors table = [] {
    PropertyAccessors t = ComponentProperties::table();
    auto self = [](UIComponent& c) -> Image& { return static_cast<Image&>(c); };
    auto cself = [](const UIComponent& c) -> const Image& { return static_cast<const Image&>(c); };
    auto text = [](const std::optional<std::u16string>& o) {
      return o ? Value(*o) : Value::null();
    };
    auto addValue = [&](std::u16string name, Value (*get)(const Image&),
                        void (*set)(Image&, const Value&), void (*reset)(Image&)) {
      // A row has four functions: the value in effect, the setter, the stored value and the reset.
      // For these properties the first and third are the same.
      t.add(std::move(name), {[get, cself](const UIComponent& c) { return get(cself(c)); },
                              [set, self](UIComponent& c, const Value& v) { set(self(c), v); },
                              [get, cself](const UIComponent& c) { return get(cself(c)); },
                              [reset, self](UIComponent& c) { reset(self(c)); }});
    };
    addValue(
        u"defaultImage", [](const Image& i) { return i.defaultImage(); },
        [](Image& i, const Value& v) { i.setDefaultImage(v); },
        [](Image& i) { i.setDefaultImage(Value::null()); });
    addValue(
        u"complete", [](const Image& i) { return i.complete(); },
        [](Image& i, const Value& v) { i.setComplete(v); },
        [](Image& i) { i.setComplete(Value::null()); });
    addValue(
        u"IOError", [](const Image& i) { return i.IOError(); },
        [](Image& i, const Value& v) { i.setIOError(v); },
        [](Image& i) { i.setIOError(Value::null()); });
    addValue(
        u"showOriginal", [](const Image& i) { return Value(i.showOriginal()); },
        [](Image& i, const Value& v) { i.setShowOriginal(v.toBoolean()); },
        [](Image& i) { i.setShowOriginal(false); });
    addValue(
        u"circularCuttingRadius", [](const Image& i) { return Value(i.circularCuttingRadius()); },
        [](Image& i, const Value& v) { i.setCircularCuttingRadius(v.toNumber()); },
        [](Image& i) { i.setCircularCuttingRadius(-1); });
    addValue(
        u"targetColor", [](const Image& i) { return i.targetColor(); },
        [](Image& i, const Value& v) { i.setTargetColorValue(v); },
        [](Image& i) { i.setTargetColorValue(Value::null()); });
    struct Layout {
      const char16_t* name;
      std::optional<std::u16string> Image::*field;
      std::u16string (Image::*get)() const;
    };
    // Here the two reads differ: the first answers the getter's text, the third the stored field,
    // which is null while unset. That keeps an unset property apart from one set to the text its
    // getter gives anyway.
    for (const Layout& l :
         {Layout{u"fillMode", &Image::fillMode_, &Image::fillMode},
          Layout{u"horizontalAlign", &Image::horizontalAlign_, &Image::horizontalAlign},
          Layout{u"verticalAlign", &Image::verticalAlign_, &Image::verticalAlign}}) {
      t.add(l.name, {[l, cself](const UIComponent& c) { return Value((cself(c).*l.get)()); },
                     [l, self](UIComponent& c, const Value& v) {
                       // Setting null unsets the property; any other value is stored as its text.
                       self(c).*l.field =
                           v.isNullish() ? std::nullopt : std::optional(v.toString());
                     },
                     [l, cself, text](const UIComponent& c) { return text(cself(c).*l.field); },
                     [l, self](UIComponent& c) { self(c).*l.field = std::nullopt; }});
    }
    return t;
  }();
  return table;
}

std::shared_ptr<ArrayList> Image::propertyList() const {
  auto list = UIProperties::basic(true, true, true, true, false, true, true, true, true, false,
                                  true, false, false, true, true, false, false);
  list->addAll(Value(UIProperties::skin()));
  list->addAll(Value(UIProperties::layOut(false, false, false, false, true, true, false, false,
                                          false, false, false, false, false, false, true)));
  // The value is a picture path typed in or chosen with the designer's file chooser.
  DesignFileChooser::browseRow(list, u"value", u"Image", DesignFileChooser::pictureExtensions());
  return list;
}

platform::value::ClassInfo Image::classInfo() {
  // Starts from the shared component entry and replaces only path, base path and factory; whatever
  // else that entry holds stays in force for Image.
  platform::value::ClassInfo c = ComponentMethods::classInfo();
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Image>(); };
  return c;
}

namespace {
// Constructed with the program's static objects, so the class is registered without an explicit
// call.
const platform::value::ClassRegistration registration{[] { return Image::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
