/*
 * Checks how an icon value turns into the picture on a tile and what IconCache keeps of it. A
 * value may be image bytes, a path or the class path of a vector icon; the tests pass each kind to
 * setIcon() and then read the shown bitmap, the cache and the tile's background. The cache is
 * static and shared by the tiles, so the checks on its size count on an empty cache at the start
 * of a test. Tint and corner settings are made before setIcon(), because they take effect when a
 * picture loads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IconScene.h"
#include "framework/component/Image.h"
#include "framework/icon/BaseIcon.h"
#include "framework/icon/Icon.h"
#include "framework/icon/IconCache.h"
#include "platform/debug/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/IllegalOperationError.h"

namespace orvo::framework::icon::test {
namespace {

using component::Image;
using platform::debug::TraceCapture;
using platform::value::IllegalOperationError;
using platform::value::Value;

// An opaque ARGB colour that differs from the pure red and green tints, so one pixel tells whether
// a picture was changed.
constexpr uint32_t kPlay = 0xFF2060C0;

// A code-drawn icon with its own background, registered under a class path.
class SquareIcon : public BaseIcon {
 public:
  static constexpr char16_t kPath[] = u"orvo.test.icon.SquareIcon";
  SquareIcon() {
    backgroundColor_ = 0x11AA33;
    backgroundAlpha_ = 0.5;
    // Runs after the two assignments, so the drawing uses this class's colour and alpha.
    draw();
  }
  std::u16string classPath() const override { return kPath; }
};

// Registers during static initialisation, before the tests run, so that a tile can find the class
// by its path. The factory makes a new icon on each call.
const platform::value::ClassRegistration squareRegistration{[] {
  platform::value::ClassInfo c;
  c.path = SquareIcon::kPath;
  c.basePath = BaseIcon::kClassPath;
  c.factory = [] { return std::make_shared<SquareIcon>(); };
  return c;
}};

class IconPicture : public ::testing::Test {
 protected:
  IconScene scene;
};

TEST_F(IconPicture, APackagedPictureLoadsOnceAndLaterTilesGetTheirOwnCopyFromTheCache) {
  scene.packagedPicture("图标/菜单/播放", 24, 24, kPlay);
  auto first = scene.add(0, 0);
  first->setIcon(Value(u"图标/菜单/播放"));
  ASSERT_NE(shownBitmap(*first), nullptr);
  ASSERT_NE(IconCache::find(u"图标/菜单/播放"), nullptr);
  EXPECT_EQ(IconCache::size(), 1u);

  // Without the file a second load would fail: what shows comes from the cache.
  scene.removePicture("图标/菜单/播放");
  // Doubled slashes and backslashes are all brought to the same cache key. Each spelling still
  // contains a "/", without which the text would be taken for a class name.
  for (const char16_t* path : {u"图标//菜单/播放", u"图标/菜单\\播放", u"图标\\\\菜单//播放"}) {
    auto other = scene.add(130, 0);
    other->setTargetColor(Value(0x00FF00));
    other->setIcon(Value(path));
    auto shown = shownBitmap(*other);
    ASSERT_NE(shown, nullptr) << utf8(path);
    EXPECT_EQ(shown->width(), 24);
    // The tint works on the tile's own copy: neither the cache nor the first tile change.
    EXPECT_EQ(shown->getPixel32(5, 5), 0xFF00FF00u) << utf8(path);
    // Compares the pointers: equal pixels would not prove that the tile has a bitmap of its own.
    EXPECT_NE(shown, shownBitmap(*first));
    EXPECT_NE(shown, IconCache::find(u"图标/菜单/播放")->bitmap);
    EXPECT_EQ(IconCache::find(u"图标/菜单/播放")->bitmap->getPixel32(5, 5), kPlay);
    EXPECT_EQ(shownBitmap(*first)->getPixel32(5, 5), kPlay);
    // The other spellings must not add entries of their own.
    EXPECT_EQ(IconCache::size(), 1u);
  }
}

TEST_F(IconPicture, TheCacheKeepsThePictureAsLoadedWhateverTheFirstTileDidToIt) {
  scene.packagedPicture("图标/菜单/暂停", 30, 30, kPlay);
  auto tinted = scene.add(0, 0);
  tinted->setTargetColor(Value(0xFF0000));
  // Tint and rounded corners both alter the bitmap, so a cache that shared it with the tile would
  // hold the altered pixels.
  tinted->setCircularCuttingRadius(5);
  tinted->setIcon(Value(u"图标/菜单/暂停"));
  EXPECT_EQ(shownBitmap(*tinted)->getPixel32(15, 15), 0xFFFF0000u);
  ASSERT_NE(IconCache::find(u"图标/菜单/暂停"), nullptr);
  EXPECT_EQ(IconCache::find(u"图标/菜单/暂停")->bitmap->getPixel32(15, 15), kPlay);
  // Pixel (1, 1) is near a corner, where the cut would show; (15, 15) is the middle and shows the
  // tint alone.
  EXPECT_EQ(IconCache::find(u"图标/菜单/暂停")->bitmap->getPixel32(1, 1), kPlay);

  auto plain = scene.add(130, 0);
  plain->setIcon(Value(u"图标/菜单/暂停"));
  EXPECT_EQ(shownBitmap(*plain)->getPixel32(1, 1), kPlay);
}

TEST_F(IconPicture, PicturesOutsideThePackagedFolderAreLookedUpButNeverStored) {
  scene.packagedPicture("images/more.png", 10, 10, kPlay);
  auto tile = scene.add(0, 0);
  tile->setIcon(Value(u"images/more.png"));
  ASSERT_NE(shownBitmap(*tile), nullptr);
  tile->setIcon(bytesValue(pngBytes(8, 8, kPlay)));
  ASSERT_NE(shownBitmap(*tile), nullptr);
  // Neither the path outside the folder nor the raw bytes may leave an entry, though both pictures
  // were shown.
  EXPECT_EQ(IconCache::size(), 0u);

  // An entry under the path form of such a value is still served (":" is dropped).
  platform::display::BitmapData cached(6, 6, true, 0xFFFF0000);
  IconCache::putBitmap(u"qiniuabc/1.png", cached);
  // This path was loaded from its file in kPlay above. Red now shows that the cache is asked
  // before the file.
  IconCache::putBitmap(u"images/more.png", cached);
  for (const char16_t* value : {u"qiniu:abc/1.png", u"images/more.png"}) {
    tile->setIcon(Value(value));
    ASSERT_NE(shownBitmap(*tile), nullptr) << utf8(value);
    EXPECT_EQ(shownBitmap(*tile)->getPixel32(1, 1), 0xFFFF0000u) << utf8(value);
  }
}

TEST_F(IconPicture, ATextWithoutSlashOrColonNamesAVectorIconClass) {
  platform::display::BitmapData cached(6, 6, true, 0xFFFF0000);
  IconCache::putBitmap(u"no/such", cached);
  auto tile = scene.add(0, 0);
  {
    // Backslashes make no path: the cache entry under "no/such" is not consulted.
    TraceCapture trace;
    // The C++ literal holds a single backslash, so the text has neither slash nor colon and goes
    // to reflection, which fails.
    tile->setIcon(Value(u"no\\such"));
    EXPECT_TRUE(trace.contains(u"反射失败"));
    ASSERT_NE(tile->image(), nullptr);
    // A failed class lookup still leaves an Image on the tile, only without content.
    EXPECT_EQ(tile->image()->content(), nullptr);
  }
  tile->setIcon(Value(SquareIcon::kPath));
  ASSERT_NE(tile->image(), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<SquareIcon>(tile->image()->content()), nullptr);
  // A "bottom" tile takes the vector icon's background.
  EXPECT_EQ(tile->backgroundColor(), 0x11AA33u);
  EXPECT_EQ(tile->backgroundAlpha(), 0.5);
}

TEST_F(IconPicture, EachIconValueReplacesThePictureAndAnEmptyOneLeavesNone) {
  auto tile = scene.add(0, 0);
  const Value png = bytesValue(pngBytes(8, 8, kPlay));
  tile->setIcon(png);
  // Holding the first Image keeps it alive after its replacement, so its address cannot be reused
  // and its parent can still be read.
  std::shared_ptr<Image> first = tile->image();
  ASSERT_NE(first, nullptr);
  // Child 0 is drawn first, so the picture lies behind the caption.
  EXPECT_EQ(tile->getChildIndex(first.get()), 0);

  // Setting the same value again is not skipped: it builds a new Image and takes the old one off
  // the tile.
  tile->setIcon(png);
  ASSERT_NE(tile->image(), nullptr);
  EXPECT_NE(tile->image(), first);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(tile->getChildIndex(tile->image().get()), 0);

  for (const Value& empty : {Value::null(), Value(u"")}) {
    // A picture is put back before each empty value, so null and the empty text each have
    // something to remove.
    tile->setIcon(png);
    tile->setIcon(empty);
    EXPECT_EQ(tile->image(), nullptr);
  }
}

TEST_F(IconPicture, AFailedLoadShowsTheDefaultIconAndCachesOnlyWhatLoaded) {
  scene.packagedPicture("图标/默认", 12, 12, 0xFF808080);
  auto tile = scene.add(0, 0);
  tile->setDefaultIcon(Value(u"图标/默认"));
  TraceCapture trace;
  // No such picture was packaged, so the load fails and the default set above takes its place.
  tile->setIcon(Value(u"图标/缺少"));
  ASSERT_NE(shownBitmap(*tile), nullptr);
  EXPECT_EQ(shownBitmap(*tile)->getPixel32(6, 6), 0xFF808080u);
  // A failed path must not be stored, while the default icon, which did load, gets its entry.
  EXPECT_EQ(IconCache::find(u"图标/缺少"), nullptr);
  EXPECT_NE(IconCache::find(u"图标/默认"), nullptr);
}

TEST_F(IconPicture, ABottomTileTakesItsBackgroundFromFourEqualOpaqueCorners) {
  platform::image::Bitmap mixed(10, 10, 0xFFFFFFFF);
  // One corner differs from the other three, so there is no common colour and the tile keeps
  // 0x123456 at 0.5.
  mixed.setPixel(0, 0, 0xFFAA5500);
  const std::vector<uint8_t> unequal = platform::image::ImageCodec::encodePng(mixed).bytes;
  struct Case {
    const char16_t* direction;
    // Without a value the setter is not called and the direction decides: "bottom" takes the
    // corner colour and "right" does not. An explicit value wins, as false on "bottom" and true on
    // "none" show.
    std::optional<bool> useImageBackGround;
    std::vector<uint8_t> png;
    uint32_t color;
    double alpha;
  } cases[] = {
      {u"bottom", std::nullopt, pngBytes(10, 10, 0xFFFFFFFF, 0xFFAA5500), 0xAA5500, 1},
      {u"bottom", false, pngBytes(10, 10, 0xFFFFFFFF, 0xFFAA5500), 0x123456, 0.5},
      {u"right", std::nullopt, pngBytes(10, 10, 0xFFFFFFFF, 0xFFAA5500), 0x123456, 0.5},
      {u"none", true, pngBytes(10, 10, 0xFFFFFFFF, 0xFFAA5500), 0xAA5500, 1},
      {u"bottom", std::nullopt, pngBytes(10, 10, 0xFFFFFFFF, 0x00AA5500), 0x123456, 0.5},
      {u"bottom", std::nullopt, unequal, 0x123456, 0.5},
  };
  for (const Case& c : cases) {
    auto tile = scene.add(0, 0);
    tile->setDirection(c.direction);
    tile->setBackgroundColor(0x123456);
    tile->setBackgroundAlpha(0.5);
    if (c.useImageBackGround) tile->setUseImageBackGround(*c.useImageBackGround);
    tile->setIcon(bytesValue(c.png));
    // Corners of 0xFFAA5500 give the colour 0xAA5500 and alpha 1. With 0x00AA5500 the corners are
    // equal but transparent, so the tile's own values stay.
    EXPECT_EQ(tile->backgroundColor(), c.color) << utf8(c.direction);
    EXPECT_EQ(tile->backgroundAlpha(), c.alpha) << utf8(c.direction);
  }
}

TEST_F(IconPicture, ANewTintReachesTheCurrentPictureAtItsNextLoad) {
  auto tile = scene.add(0, 0);
  const Value png = bytesValue(pngBytes(8, 8, kPlay));
  tile->setIcon(png);
  tile->setTargetColor(Value(0xFF0000));
  // The tint alone does not repaint the bitmap that is already shown.
  EXPECT_EQ(shownBitmap(*tile)->getPixel32(3, 3), kPlay);
  // Giving the Image its value again makes it load once more, now with the tint.
  tile->image()->setValue(png);
  EXPECT_EQ(shownBitmap(*tile)->getPixel32(3, 3), 0xFFFF0000u);
}

TEST_F(IconPicture, ACacheEntryWithoutContentFailsTheSetter) {
  // The entry exists but holds no bytes, so the lookup succeeds and only the loading from the
  // cache can fail.
  IconCache::putBytes(u"图标/空", platform::value::ByteArray::make());
  auto tile = scene.add(0, 0);
  try {
    tile->setIcon(Value(u"图标//空"));
    FAIL() << "no error";
  } catch (const IllegalOperationError& e) {
    // The message names the cleaned path with one slash, not the text given to the setter.
    EXPECT_EQ(e.message(), u"缓存加载失败：图标/空");
  }
}

TEST_F(IconPicture, ClearingTheCacheEmptiesItAndSaysSo) {
  platform::display::BitmapData b(2, 2);
  IconCache::putBitmap(u"图标/a/b", b);
  IconCache::putBitmap(u"图标/c", b);
  // The path is cleaned as in setIcon(), to "图标/a/b". Only that entry goes, so the size drops from
  // 2 to 1.
  Icon::clearCacheByPath(Value(u"图标\\a//b"));
  EXPECT_EQ(IconCache::find(u"图标/a/b"), nullptr);
  EXPECT_EQ(IconCache::size(), 1u);

  // The trace starts after the removal of the single entry, so the message can only come from
  // clearCache().
  TraceCapture trace;
  Icon::clearCache();
  EXPECT_EQ(IconCache::size(), 0u);
  EXPECT_TRUE(trace.contains(u"图标缓存清理完毕!"));
}

}  // namespace
}  // namespace orvo::framework::icon::test
