/*
 * Shows pictures as square tiles with an optional add tile at the end, and keeps their keys in
 * files, a comma-separated text. Setting a value makes tiles from the keys. The add tile opens a
 * sheet for camera or album; the chosen bytes pass through prepare, go to Qiniu or the back end,
 * and the returned key reaches addUploaded. A tapped tile opens the app's viewer, whose marked
 * keys come back to removeMarked. Removal works by position, so tiles must stay in the order of
 * files. The upload steps are static and carry their settings in closures.
 */
#include "framework/component/MediaTable.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/MediaButton.h"
#include "framework/component/MediaUI.h"
#include "framework/component/PictureCache.h"
#include "framework/component/VGroup.h"
#include "framework/esb/ESB.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Busy.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUpWindow.h"
#include "framework/system/Theme.h"
#include "framework/tools/MediaLib.h"
#include "framework/tools/Qiniu.h"
#include "framework/tools/UrlRequestUtil.h"
#include "platform/debug/Trace.h"
#include "platform/image/ImageCodec.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::image::Bitmap;
using platform::value::Array;
using platform::value::ByteArray;
using platform::value::makeFunction;
using platform::value::Value;
using system::Alert;
using system::Busy;
using system::Theme;
using tools::Qiniu;

namespace {

// Resolved by name at run time, so nothing here depends on the app's class at compile time.
constexpr std::u16string_view kTool = u"orvo.teacher.Tool";

void busyShow() {
  if (Busy* b = Busy::global()) b->show();
}
void busyClose() {
  if (Busy* b = Busy::global()) b->close();
}

// Runs an upload's completion with (key) or (key, bytes) as it declares.
void runComplete(const Value& complete, const Value& key, const Value& bytes) {
  const auto f = complete.asFunction();
  if (!f) return;
  // Only an arity of exactly 1 gets the key alone; a function declaring any other number is given
  // both.
  if (f->arity() == 1)
    f->call({key});
  else
    f->call({key, bytes});
}

// Runs a static of the app's widget factory by name with its arguments as one array; null
// (and a trace line) when the app layer is not linked in.
Value runTool(std::u16string_view name, std::vector<Value> args) {
  const Value fn = platform::value::ClassRegistry::global().findStatic(kTool, name);
  const auto f = fn.asFunction();
  if (!f) {
    platform::debug::Trace::write(u"MediaTable: " + std::u16string(kTool) + u"." +
                                  std::u16string(name) + u" is missing");
    return Value::null();
  }
  return f->call({Value(Array::make(std::move(args)))});
}

// Always returns at least one part: an empty text gives one empty part, and "a,,b" gives "a", ""
// and "b". Callers that want no empty entries must skip them.
std::vector<std::u16string> split(const std::u16string& text) {
  std::vector<std::u16string> out;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(u',', start);
    // For the last part comma is npos, and the huge length that results is cut by substr at the
    // end of the text.
    out.push_back(text.substr(start, comma - start));
    if (comma == std::u16string::npos) break;
    start = comma + 1;
  }
  return out;
}

// The inverse of split. No parts give the empty text, so removing the last key leaves files empty
// and not null.
std::u16string join(const std::vector<std::u16string>& parts) {
  std::u16string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? u"," : u"") + parts[i];
  return out;
}

// A filled strip of the sheet.
std::shared_ptr<UIComponent> strip(double w, double h) {
  auto s = std::make_shared<UIComponent>();
  s->setBackground(true);
  s->setBackgroundColor(0xF3F3F3);
  s->setBackgroundAlpha(1);
  s->sizeChange(w, h);
  s->refresh();
  return s;
}

std::shared_ptr<Label> sheetRow(const std::u16string& text, double w, double h, Value click) {
  auto l = std::make_shared<Label>();
  l->sizeChange(w, h);
  l->setHorizontalAlign(u"center");
  l->setBackground(true);
  l->setBackgroundAlpha(0);
  l->setValue(Value(text));
  l->setClick(std::move(click));
  l->refresh();
  return l;
}

}  // namespace

MediaTable::MediaTable() {
  const double r = Theme::ratio;
  // The side insets of 40 leave 640 of the 720 design pixels, which is exactly four cells of
  // 156.25 and three gaps of 5.
  sizeChange(720 * r, 156.25 * r);
  setLeft(40 * r);
  setRight(40 * r);
  setBottom(0);
  setGridWidth(156.25 * r);
  setGridHeight(156.25 * r);
  setGridHGap(5 * r);
  setGridVGap(5 * r);
  setOrientation(u"horizontal");
  setBorder(false);
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
}

MediaTable::~MediaTable() = default;

std::u16string MediaTable::classPath() const { return std::u16string(kClassPath); }

Value MediaTable::getProperty(std::u16string_view name) const {
  if (name == u"files") return files;
  if (name == u"toQiniu") return Value(toQiniu);
  if (name == u"filePath") return filePath;
  if (name == u"canDelete") return Value(canDelete);
  if (name == u"needAddButton") return Value(needAddButton);
  if (name == u"addComplete") return addComplete;
  return Table::getProperty(name);
}

bool MediaTable::setProperty(std::u16string_view name, Value v) {
  if (name == u"files") {
    // Only the text is stored and no tiles are made; a later setValue(null) builds them from it.
    // Anything but a text becomes null.
    files = v.isString() ? v : Value::null();
  } else if (name == u"toQiniu") {
    toQiniu = v.toBoolean();
  } else if (name == u"filePath") {
    filePath = std::move(v);
  } else if (name == u"canDelete") {
    canDelete = v.toBoolean();
  } else if (name == u"needAddButton") {
    needAddButton = v.toBoolean();
  } else if (name == u"addComplete") {
    addComplete = std::move(v);
  } else {
    return Table::setProperty(name, std::move(v));
  }
  return true;
}

Value MediaTable::getValue(const Value&, bool) const { return files; }

std::shared_ptr<Image> MediaTable::makeTile(const Value& value) {
  // Tiles are 12 design pixels smaller than their cell: 144.25 at a ratio of 1.
  const double side = gridWidth() - 12 * Theme::ratio;
  auto tile = std::make_shared<Image>();
  tile->sizeChange(side, side);
  // Weak because the grid owns the tile and the tile owns this function; a strong pointer would
  // keep both alive forever. shared_from_this also requires that the grid is already held by a
  // shared_ptr.
  const std::weak_ptr<MediaTable> self = std::dynamic_pointer_cast<MediaTable>(shared_from_this());
  tile->setClick(Value(makeFunction([self](const Value& ui) {
    if (auto grid = self.lock()) grid->viewImage(ui);
  })));
  tile->refresh();
  tile->setValue(value);
  return tile;
}

// Puts the tile in front of the add tile, which keeps that one last and the child positions equal
// to the positions in files. Before the add tile exists, tiles are simply appended and refresh()
// adds it behind them.
void MediaTable::insertTile(const std::shared_ptr<Image>& tile) {
  if (addButton_ && addButton_->parent())
    addChildAt(tile, getChildIndex(addButton_.get()));
  else
    addChild(tile);
}

// A null or empty value leaves files as it is, and tiles are then made from what is stored there.
// A value of another type clears files, so nothing is shown.
void MediaTable::setValue(const Value& value, bool) {
  if (!value.isNullish() && !(value.isString() && value.asString().empty()))
    files = value.isString() ? value : Value::null();
  if (!files.isString() || files.asString().empty()) return;
  for (const std::u16string& entry : split(files.asString())) {
    // A trailing comma, as in "5,", therefore makes no tile.
    if (entry.empty()) continue;
    // Back-end entries are file ids: shown from the server, never from the cloud store.
    Value shown = Qiniu::createOriginalUrl(Value(entry));
    if (!toQiniu) {
      const Value id(Value(entry).toNumber());
      // A rejected entry still gets a tile, with null as its picture, so the later tiles keep the
      // positions of their keys.
      shown = tools::UrlRequestUtil::isFileId(id) ? id : Value::null();
    }
    insertTile(makeTile(shown));
  }
}

void MediaTable::refresh() {
  Table::refresh();
  // The add tile is made once, at the first refresh that wants it. The constructor could not do
  // it: needAddButton and the grid width may be set afterwards, and shared_from_this is not usable
  // there.
  if (!needAddButton || addButton_) return;
  const double side = gridWidth() - 12 * Theme::ratio;
  addButton_ = std::make_shared<MediaButton>();
  addButton_->sizeChange(side, side);
  addButton_->setBackgroundAlpha(backgroundAlpha());
  const std::weak_ptr<MediaTable> self = std::dynamic_pointer_cast<MediaTable>(shared_from_this());
  addButton_->setClick(Value(makeFunction([self] {
    // Locked at the tap, so toQiniu and filePath are read as they stand then, not as they were
    // when the button was made.
    auto grid = self.lock();
    if (!grid) return;
    // Holds the grid weakly as well: an upload that ends after the grid is gone is dropped here.
    const Value done(makeFunction([self](const Value& key, const Value& bytes) {
      if (auto g = self.lock()) g->addUploaded(key, bytes);
    }));
    uploadImage(done, false, grid->toQiniu, grid->filePath);
  })));
  addButton_->refresh();
  addChild(addButton_);
}

// Lays the table out without the add-tile step of refresh().
void MediaTable::superRefresh() { Table::refresh(); }

void MediaTable::addUploaded(const Value& key, const Value& bytes) {
  const std::u16string k = key.toString();
  // The first key replaces a null or empty text and later ones follow a comma: "12" and then 15
  // give "12,15".
  files = (!files.isString() || files.asString().empty()) ? Value(k)
                                                          : Value(files.asString() + u"," + k);
  const double side = addButton_ ? addButton_->width() : gridWidth() - 12 * Theme::ratio;
  auto tile = std::make_shared<Image>();
  tile->setData(key);
  tile->setFillMode(u"clip");
  tile->sizeChange(side, side);
  const std::weak_ptr<MediaTable> self = std::dynamic_pointer_cast<MediaTable>(shared_from_this());
  tile->setClick(Value(makeFunction([self](const Value& ui) {
    if (auto g = self.lock()) g->viewImage(ui);
  })));
  tile->refresh();
  // files was extended at its end and the tile goes in behind the other pictures, so both keep the
  // same order.
  insertTile(tile);
  // The uploaded bytes are shown directly, so the picture need not be fetched by its key.
  tile->setValue(bytes);
  // The count includes the add tile. Up to the limit the grid grows and addComplete runs; beyond
  // it the height stays, scrolling takes over and addComplete is not called.
  if (numChildren() <= kMaxGrowingChildren) {
    // The add tile is the last child, so its bottom edge marks the end of the content; the extra 6
    // design pixels are half the difference between cell and tile.
    if (addButton_) sizeChange(width(), addButton_->y() + addButton_->height() + 6 * Theme::ratio);
    refresh();
    executeEvent(addComplete);
  } else {
    setVerticalScrollEnabled(true);
    superRefresh();
  }
}

// Hands the viewer the whole set of pictures along with the tapped tile. With toQiniu the app's
// getFiles makes the list from files; otherwise the entries are turned into numeric ids here.
void MediaTable::viewImage(const Value& ui) {
  Value images = Value::null();
  if (toQiniu) {
    images = runTool(u"getFiles", {files});
  } else {
    // File ids, shown from the server.
    auto list = Array::make({});
    if (files.isString())
      for (const std::u16string& entry : split(files.asString()))
        list->items.push_back(Value(Value(entry).toNumber()));
    images = Value(list);
  }
  auto list = ArrayList::make(images);
  const std::weak_ptr<MediaTable> self = std::dynamic_pointer_cast<MediaTable>(shared_from_this());
  const Value handler(makeFunction([self](const Value& viewer, const Value& picture) {
    if (auto g = self.lock()) {
      // Read when the viewer calls back, since the marks are made while it is open.
      const Value marked = viewer.isInstance()
                               ? viewer.asInstance()->getProperty(u"unSelectedImages")
                               : Value::null();
      g->removeMarked(picture, marked);
    }
  }));
  // The order of these arguments is what the app's displayImages expects, and canDelete reaches
  // the viewer only through it.
  runTool(u"displayImages", {ui, Value(list), Value(canDelete), handler});
}

void MediaTable::removeMarked(const Value& picture, const Value& marked) {
  // Goes back from the viewer first, even when nothing was marked or files holds no text.
  if (auto slot = picture.as<UIComponent>()) {
    if (auto stack = std::dynamic_pointer_cast<system::Application>(slot->application()))
      stack->back();
  }
  auto keys = marked.as<ArrayList>();
  if (!keys || !files.isString()) return;
  for (int32_t i = 0; i < keys->length(); ++i) {
    const std::u16string key = keys->getItemAt(i).toString();
    // Split anew for each key because every removal shifts the positions. With "5,7,9" and the
    // marks 5 and 9, entry 0 goes first, and 9 is then found at 1 in "7,9".
    std::vector<std::u16string> parts = split(files.asString());
    const auto at = std::find(parts.begin(), parts.end(), key);
    // A marked key that is not in files is ignored; of equal keys, each mark removes the first one
    // left.
    if (at == parts.end()) continue;
    const int index = static_cast<int>(at - parts.begin());
    if (index < numChildren()) {
      auto child = std::dynamic_pointer_cast<UIComponent>(getChildAt(index));
      // The add tile is a child too and must not be taken for a picture when there are fewer tiles
      // than keys.
      if (child && child != addButton_) {
        removeChildAt(index);
        // The local pointer keeps the tile alive after its removal, so it can still be torn down
        // here.
        child->destory();
      }
    }
    // The key goes even when no tile stood at its position, so files always loses what was marked.
    parts.erase(at);
    files = Value(join(parts));
  }
}

// --- Upload ---

void MediaTable::uploadImage(const Value& complete, bool transparent, bool toQiniu,
                             const Value& filePath) {
  // Without a pop-up layer or a root there is nowhere to show the sheet; the call ends with a
  // trace line and complete is never run.
  system::OrvoSystem* root = system::OrvoSystem::current();
  if (!system::PopUpWindow::global() || !root) {
    platform::debug::Trace::write("MediaTable: no pop-up window layer for the picture sheet");
    return;
  }
  const double r = Theme::ratio;
  const double w = 720 * r;
  auto sheet = std::make_shared<VGroup>();
  sheet->sizeChange(w, 100 * r);
  sheet->setBackground(true);
  sheet->setBackgroundColor(0xFFFFFF);
  sheet->setBackgroundAlpha(1);
  sheet->setVerticalScrollEnabled(false);
  sheet->setHorizontalAlign(u"center");
  sheet->setGap(0);
  // The sheet owns its rows and they own the click functions, so a strong pointer in closeSheet
  // would form a cycle.
  const std::weak_ptr<UIComponent> weakSheet = sheet;
  auto closeSheet = [weakSheet] {
    if (auto s = weakSheet.lock()) system::PopUpWindow::close(s);
  };

  sheet->addChild(
      sheetRow(u"拍照", w, 100 * r, Value(makeFunction([=] {
                 // Checked before the sheet closes, so after the alert the album row can still be
                 // chosen.
                 if (!platform::media::CameraUI::isSupported()) {
                   Alert::show(Value(u"无法打开相机！"));
                   return;
                 }
                 closeSheet();
                 busyShow();
                 auto camera = std::make_shared<MediaUI>();
                 camera->launch(u"image");
                 // Everything is captured by value, because uploadImage has long returned when the
                 // picture arrives. An event that is no instance gives undefined data, which
                 // uploadMediaPromise reports as a failed upload.
                 camera->complete = Value(makeFunction([=](const Value&, const Value& event) {
                   const Value data =
                       event.isInstance() ? event.asInstance()->getProperty(u"data") : Value();
                   uploadMediaPromise(data, complete, transparent, toQiniu, filePath);
                 }));
                 // Cancelling takes the busy display down again and does not run complete.
                 camera->cancel = Value(makeFunction([](const Value&) { busyClose(); }));
               }))));
  sheet->addChild(strip(w, 1 * r));
  sheet->addChild(sheetRow(
      u"从手机相册选择", w, 100 * r, Value(makeFunction([=] {
        if (!tools::MediaLib::supportsBrowseForImage()) {
          Alert::show(Value(u"无法浏览相册！"));
          return;
        }
        closeSheet();
        busyShow();
        auto album = std::make_shared<tools::MediaLib>();
        album->select = Value(makeFunction([=](const Value&, const Value& event) {
          const Value data =
              event.isInstance() ? event.asInstance()->getProperty(u"data") : Value();
          uploadMediaPromise(data, complete, transparent, toQiniu, filePath);
        }));
        album->cancel = Value(makeFunction([](const Value&) { busyClose(); }));
        Value options = Value::null();
        // Asks the album for the same 500 pixels that prepare uses as its limit for this case;
        // otherwise no size is requested.
        if (transparent)
          options = Value(
              platform::value::Record::make({{u"width", Value(500)}, {u"height", Value(500)}}));
        album->browseForImage(options);
      }))));
  sheet->addChild(strip(w, 10 * r));
  sheet->addChild(sheetRow(u"取消", w, 100 * r, Value(makeFunction([=] { closeSheet(); }))));
  sheet->refresh();
  // The height has to be final before the sheet is placed, as moveTo sets it against the bottom
  // edge. Three rows of 100 and strips of 1 and 10 make 311 design pixels, so the 100 given at the
  // start is provisional.
  sheet->toRealHealHeight();
  sheet->moveTo(0, root->height() - sheet->height());
  // Not draggable: a drag strip over the first row would take its taps.
  system::PopUpWindow::show(sheet, false, u"normal", Value::null(), false);
}

// Returns an opaque copy no larger than limit on either side and never wider than high. Pictures
// are shrunk but not enlarged. A source of 4000 by 3000 with limit 1920 has a scale of 0.48,
// becomes 1920 by 1440 and is turned to 1440 by 1920. The source must not be empty, since its
// sides are divisors.
Bitmap MediaTable::scaleAndTurn(const Bitmap& source, int limit) {
  const int w = source.width();
  const int h = source.height();
  const double s = std::min({static_cast<double>(limit) / w, static_cast<double>(limit) / h, 1.0});
  const double uw = w * s;
  const double uh = h * s;
  const bool turn = w > h;
  const int cw = static_cast<int>(turn ? uh : uw);
  const int ch = static_cast<int>(turn ? uw : uh);
  // Very thin pictures can truncate to 0: 3000 by 1 with limit 500 gives a width of 0.17, raised
  // here to one pixel.
  Bitmap canvas(std::max(cw, 1), std::max(ch, 1), 0xFFFFFFFF);
  for (int y = 0; y < canvas.height(); ++y) {
    uint32_t* out = canvas.row(y);
    for (int x = 0; x < canvas.width(); ++x) {
      // The point of the scaled, unturned picture this pixel shows; a clockwise quarter turn
      // puts the picture's left edge at the top.
      const double ux = turn ? y + 0.5 : x + 0.5;
      // In the 4000 by 3000 example canvas pixel (0, 0) gives ux 0.5 and uy 1439.5, which is
      // source pixel (1, 2998): the lower left corner moves to the upper left.
      const double uy = turn ? uh - (x + 0.5) : y + 0.5;
      // Takes the single source pixel under the point, without averaging. The clamp catches
      // rounding at the edges and the negative uy that a width raised to one pixel can produce.
      const int sx = std::clamp(static_cast<int>(std::floor(ux / s)), 0, w - 1);
      const int sy = std::clamp(static_cast<int>(std::floor(uy / s)), 0, h - 1);
      const uint32_t p = source.pixel(sx, sy);
      const uint32_t a = platform::image::alphaOf(p);
      // Blends the channel onto white, with 127 added for rounding: full alpha returns c
      // unchanged, alpha 0 gives 255, and black at alpha 128 gives 127.
      auto over = [a](uint32_t c) { return (c * a + 255 * (255 - a) + 127) / 255; };
      out[x] = platform::image::argb(255, over(platform::image::redOf(p)),
                                     over(platform::image::greenOf(p)),
                                     over(platform::image::blueOf(p)));
    }
  }
  return canvas;
}

// Decodes, scales, turns and encodes again. Each early return hands back a result whose ok was not
// set, so callers must test ok before using the other fields.
MediaTable::Prepared MediaTable::prepare(std::span<const uint8_t> encoded, bool transparent) {
  Prepared out;
  const auto decoded = platform::image::ImageCodec::decode(encoded);
  if (!decoded.ok || decoded.bitmap.empty()) return out;
  const Bitmap canvas = scaleAndTurn(decoded.bitmap, transparent ? 500 : 1920);
  const auto bytes = transparent ? platform::image::ImageCodec::encodePng(canvas)
                                 : platform::image::ImageCodec::encodeJpeg(canvas, 80);
  if (!bytes.ok) return out;
  out.ok = true;
  out.kind = transparent ? u".png" : u".jpeg";
  out.bytes = bytes.bytes;
  // The size after scaling and turning, not that of the source.
  out.width = canvas.width();
  out.height = canvas.height();
  return out;
}

void MediaTable::uploadMediaPromise(const Value& m, const Value& complete, bool transparent,
                                    bool toQiniu, const Value& filePath) {
  busyShow();
  const auto source = m.asBytes();
  // Data that is not a byte array takes the same failure path as a picture that cannot be decoded:
  // busy display off, an alert, and no call of complete.
  Prepared p = source ? prepare(source->bytes, transparent) : Prepared{};
  if (!p.ok) {
    busyClose();
    Alert::show(Value(u"上传失败！"));
    return;
  }
  // Moves the bytes out of p, of which only kind is used below. The callbacks capture this value
  // and so keep the buffer for as long as they need it.
  const Value bytes(ByteArray::make(std::move(p.bytes)));
  if (toQiniu) {
    const auto encoded = bytes.asBytes();
    Qiniu::upload(encoded->bytes, u"", [complete, bytes](const std::u16string& key) {
      // Cached before complete runs, so a component that shows the new key right away can find the
      // picture locally. Without a cache path this step is skipped.
      if (auto path = PictureCache::cachePath(PictureCache::kQiniu,
                                              PictureCache::qiniuName(u"qiniu:" + key)))
        Image::_addCache(Value(*path), bytes.asBytes()->bytes);
      busyClose();
      runComplete(complete, Value(key), bytes);
    });
    return;
  }
  // The back end receives these by position: extension, bytes, target path.
  auto args = Array::make(std::vector<Value>{Value(p.kind), bytes, filePath});
  esb::ESB::send(Value(0), kBaseInfo, u"uploadLicense", args,
                 Value(makeFunction([complete, bytes](const Value& answer) {
                   const double id = answer.toNumber();
                   // Written as a negation so that NaN, from an answer that is no number, also
                   // counts as a failure.
                   if (!(id > 0)) {
                     Alert::show(Value(u"上传失败！"));
                     return;
                   }
                   Alert::show(Value(u"上传成功！"));
                   // Whole ids within the 32-bit range become integers, so 42.0 is passed on as
                   // 42; larger or fractional ones stay doubles.
                   const Value key = id <= INT32_MAX && id == std::floor(id)
                                         ? Value(static_cast<int32_t>(id))
                                         : Value(id);
                   runComplete(complete, key, bytes);
                 })));
}

platform::value::ClassInfo MediaTable::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Table::kClassPath);
  c.factory = [] { return std::make_shared<MediaTable>(); };
  return c;
}

namespace {
// Runs during static initialization, so the class can be created by its path once this object code
// is linked in.
const platform::value::ClassRegistration registration{[] { return MediaTable::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
