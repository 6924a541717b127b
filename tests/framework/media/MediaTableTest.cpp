/*
 * Checks the picture grid from the bytes of a picture to the pixels of its tiles. The first tests
 * call the static prepare and scaleAndTurn, which need no stage, and look at the size and colours
 * that come out. The others share a fixture with one grid on a headless screen. Pictures enter
 * that grid as uploaded bytes or as a set string of keys, and getValue gives the keys joined by
 * commas. The picture tiles stand before the add tile, so a grid with n picture tiles has n + 1
 * children.
 */
#include "framework/component/MediaTable.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/MediaButton.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUpWindow.h"
#include "framework/system/Theme.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"

using orvo::framework::ArrayList;
using orvo::framework::component::Image;
using orvo::framework::component::MediaTable;
using orvo::platform::image::Bitmap;
using orvo::platform::image::ImageCodec;
using orvo::platform::value::ByteArray;
using orvo::platform::value::makeFunction;
using orvo::platform::value::Value;

namespace {

std::vector<uint8_t> pictureOf(int w, int h, bool png = false) {
  // The left column red, the rest blue: shows where the left edge went.
  Bitmap b(w, h, 0xFF0000FF);
  // The red band is a tenth of the width and at least one pixel: 20 columns at a width of 200, 4
  // at 40, and 1 for anything below 20.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < std::max(1, w / 10); ++x) b.setPixel(x, y, 0xFFFF0000);
  return (png ? ImageCodec::encodePng(b) : ImageCodec::encodeJpeg(b, 95)).bytes;
}

TEST(MediaTablePrepare, ScalesToTheLimitAndTurnsLandscapePictures) {
  const struct {
    int w, h;
    bool transparent;
    int ew, eh;
  } cases[] = {
      {4000, 3000, false, 1440, 1920},  // scale 0.48, then turned
      {3000, 4000, false, 1440, 1920},  // not turned
      {1000, 800, false, 800, 1000},    // not scaled, turned
      {900, 900, false, 900, 900},      // a square is never turned
      {600, 400, true, 333, 500},       // PNG at most 500
      {300, 200, true, 200, 300},
  };
  for (const auto& c : cases) {
    // The limit applies to the longer side and the turn follows the scaling. 600 x 400 with a
    // limit of 500 becomes 500 x 333, then 333 x 500. The bytes are decoded again below because
    // the sizes must hold in the encoded picture.
    const auto p = MediaTable::prepare(pictureOf(c.w, c.h), c.transparent);
    ASSERT_TRUE(p.ok) << c.w << "x" << c.h;
    EXPECT_EQ(p.kind, c.transparent ? u".png" : u".jpeg");
    const auto back = ImageCodec::decode(p.bytes);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.bitmap.width(), c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(back.bitmap.height(), c.eh) << c.w << "x" << c.h;
  }
}

TEST(MediaTablePrepare, AQuarterTurnClockwisePutsTheLeftEdgeOnTop) {
  // PNG keeps the exact colours that the pixel checks below compare; JPEG could shift them.
  const Bitmap source = ImageCodec::decode(pictureOf(200, 100, true)).bitmap;
  const Bitmap turned = MediaTable::scaleAndTurn(source, 1920);
  ASSERT_EQ(turned.width(), 100);
  ASSERT_EQ(turned.height(), 200);
  // The 20 red columns of the 200-wide source become the top 20 rows, so y 5 is red and y 150 is
  // blue. A turn the other way would put red at the bottom.
  EXPECT_EQ(turned.pixel(50, 5), 0xFFFF0000u);  // the red left column is the top band
  EXPECT_EQ(turned.pixel(50, 150), 0xFF0000FFu);
  // Translucent pixels are drawn onto opaque white.
  const Bitmap clear(10, 20, 0x00000000);
  EXPECT_EQ(MediaTable::scaleAndTurn(clear, 500).pixel(3, 3), 0xFFFFFFFFu);
}

TEST(MediaTablePrepare, BytesThatAreNoPictureAreRefused) {
  EXPECT_FALSE(MediaTable::prepare({}, false).ok);
  const std::vector<uint8_t> text{'n', 'o', 'p', 'e'};
  EXPECT_FALSE(MediaTable::prepare(text, true).ok);
  // Half a JPEG still begins like a proper one, so refusing it takes more than a look at the first
  // bytes.
  auto cut = pictureOf(100, 100);
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(MediaTable::prepare(cut, false).ok);
}

// Holds one MediaTable in a 720 x 1280 system. The system gets its size and its refresh before the
// grid is added, and the grid is refreshed only once it has a parent. Teardown runs from the
// inside out: grid, system, then the stage's child list.
class MediaTableGrid : public ::testing::Test {
 protected:
  MediaTableGrid() {
    orvo::framework::system::Theme::reset();
    root = std::make_shared<orvo::framework::system::OrvoSystem>();
    root->sizeChange(720, 1280);
    root->refresh();
    stage.stage().addChild(root);
    grid = std::make_shared<MediaTable>();
    root->addChild(grid);
    grid->refresh();
  }
  ~MediaTableGrid() override {
    grid->destory();
    root->destory();
    stage.stage().removeChild(root.get());
  }
  void add(const std::u16string& key) {
    // The key and the bytes go in as if an upload had just ended, so these tests need no server.
    grid->addUploaded(Value(key), Value(ByteArray::make(pictureOf(40, 30, true))));
  }

  orvo::platform::headless::HeadlessStage stage{720, 1280};
  std::shared_ptr<orvo::framework::system::OrvoSystem> root;
  std::shared_ptr<MediaTable> grid;
};

TEST_F(MediaTableGrid, StartsAsOneRowWithTheAddTile) {
  EXPECT_DOUBLE_EQ(grid->width(), 720);
  EXPECT_DOUBLE_EQ(grid->height(), 156.25);
  EXPECT_EQ(grid->getLineNum(), 4);
  ASSERT_TRUE(grid->addButton());
  EXPECT_EQ(grid->numChildren(), 1);
  // The tile is 144.25 wide in a row of 156.25, which leaves 6 on either side.
  EXPECT_DOUBLE_EQ(grid->addButton()->width(), 156.25 - 12);
  // A second refresh must not add a second add tile.
  grid->refresh();
  EXPECT_EQ(grid->numChildren(), 1);
  EXPECT_EQ(grid->getValue().toUtf8(), "");
}

TEST_F(MediaTableGrid, UploadedPicturesJoinTheirKeysAndGrowTheGridUpToItsLimit) {
  int completes = 0;
  grid->addComplete = Value(makeFunction([&completes] { ++completes; }));
  add(u"a");
  EXPECT_EQ(grid->getValue().toUtf8(), "a");
  add(u"b");
  EXPECT_EQ(grid->getValue().toUtf8(), "a,b");
  auto first = std::dynamic_pointer_cast<Image>(grid->getChildAt(0));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->data().toUtf8(), "a");
  EXPECT_EQ(first->fillMode(), u"clip");
  // An uploaded picture is shown from the bytes at hand; a tile made by setValue gets a reference
  // to load instead.
  EXPECT_TRUE(first->getValue().isBytes());
  EXPECT_EQ(grid->getChildAt(grid->numChildren() - 1), grid->addButton());

  // Nine more keys, k2 to k10, bring the grid to 11 pictures. With the add tile that is 12
  // children, which fill three rows of four.
  for (int i = 2; i < 11; ++i) add(u"k" + Value(i).toString());
  EXPECT_EQ(completes, 11);
  EXPECT_EQ(grid->numChildren(), 12);
  // Three rows: the add tile's bottom plus 6.
  EXPECT_DOUBLE_EQ(grid->height(), grid->addButton()->y() + grid->addButton()->height() + 6);
  // Two rows end at 312.5, so a tile below that is in the third.
  EXPECT_GT(grid->addButton()->y(), 2 * 156.25);
  EXPECT_FALSE(grid->verticalScrollEnabled());
  const double grown = grid->height();

  // The twelfth picture makes 13 children, one more than three rows hold. The grid then scrolls at
  // its old height, and the key still joins the value although addComplete does not run again.
  add(u"last");
  EXPECT_EQ(completes, 11);
  EXPECT_TRUE(grid->verticalScrollEnabled());
  EXPECT_DOUBLE_EQ(grid->height(), grown);
  EXPECT_EQ(grid->getValue().toUtf8(), "a,b,k2,k3,k4,k5,k6,k7,k8,k9,k10,last");
}

TEST_F(MediaTableGrid, ThreePicturesStandBeforeTheAddTile) {
  for (auto k : {u"a", u"b", u"c"}) add(k);
  stage.advance(1);
  // The add tile's plus in its grey, the pictures' blue in the first three cells.
  const double side = grid->addButton()->width();
  // The tile's centre is in its own coordinates, while getPixel wants those of the stage.
  const auto centre = grid->addButton()->localToGlobal({side / 2, side / 2});
  const int cx = static_cast<int>(centre.x);
  const int cy = static_cast<int>(centre.y);
  EXPECT_EQ(stage.getPixel(cx, cy) & 0xFFFFFF, 0xCCCCCCu);
  // The point lies well inside the first picture, to the right of the red band in its left tenth.
  EXPECT_EQ(stage.getPixel(40 + 78, 78) & 0xFFFFFF, 0x0000FFu);
  // A screenshot is written only when the variable names a folder; no check depends on it.
  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS"))
    stage.writePng(std::string(keep) + "/media-grid.png");
}

TEST_F(MediaTableGrid, TheAddTileOpensTheSheetAtTheBottomOverADimmedScreen) {
  auto windows = std::make_shared<orvo::framework::system::PopUpWindow>();
  windows->sizeChange(720, 1280);
  windows->refresh();
  root->addChild(windows);
  // The click handler is run directly, so no pointer event or hit test is involved.
  grid->addButton()->executeEvent(grid->addButton()->click());
  auto sheet = windows->currentPop();
  ASSERT_TRUE(sheet);
  // Rows of 100, a 1-pixel and a 10-pixel strip: 311 high, at the bottom.
  EXPECT_DOUBLE_EQ(sheet->height(), 311);
  EXPECT_DOUBLE_EQ(sheet->y(), 1280 - 311);
  // Counted from the bottom, the last row takes 100 pixels and the wide strip the next 10, so y
  // 1175 is in the strip and y 1130 in the row above it.
  EXPECT_EQ(stage.getPixel(360, 1280 - 105) & 0xFFFFFF, 0xF3F3F3u);
  EXPECT_EQ(stage.getPixel(5, 1280 - 150) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_NE(stage.getPixel(5, 500) & 0xFFFFFF, 0xFFFFFFu);  // the veil
  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS"))
    stage.writePng(std::string(keep) + "/media-sheet.png");
  // The sheet is closed through the static call while the window that shows it still exists.
  orvo::framework::system::PopUpWindow::close();
  windows->destory();
}

TEST_F(MediaTableGrid, MarkedKeysLoseTheirTilesAndLeaveTheRestJoined) {
  for (auto k : {u"a", u"b", u"c"}) add(k);
  const double height = grid->height();
  auto none = ArrayList::make();
  // The list of marked keys is the second argument; the first may be null. An empty list removes
  // nothing.
  grid->removeMarked(Value(), Value(none));
  EXPECT_EQ(grid->getValue().toUtf8(), "a,b,c");
  auto marked = ArrayList::make();
  marked->addItem(Value(u"b"));
  grid->removeMarked(Value(), Value(marked));
  EXPECT_EQ(grid->getValue().toUtf8(), "a,c");
  EXPECT_EQ(grid->numChildren(), 3);
  EXPECT_EQ(std::dynamic_pointer_cast<Image>(grid->getChildAt(1))->data().toUtf8(), "c");
  // Four children before and three after both fit in one row, so the height stays.
  EXPECT_DOUBLE_EQ(grid->height(), height);
  marked->removeAll();
  // The keys are listed in the opposite order to their tiles, so removal must go by key and not by
  // position.
  marked->addItem(Value(u"c"));
  marked->addItem(Value(u"a"));
  grid->removeMarked(Value(), Value(marked));
  EXPECT_EQ(grid->getValue().toUtf8(), "");
  EXPECT_EQ(grid->numChildren(), 1);
}

TEST_F(MediaTableGrid, ASetValueAddsTilesForItsKeysBeforeTheAddTile) {
  // The empty entry between the commas stays in the value but gets no tile: x, y and the add tile
  // make three children.
  grid->setValue(Value(u"x,,y"));
  EXPECT_EQ(grid->getValue().toUtf8(), "x,,y");
  ASSERT_EQ(grid->numChildren(), 3);
  auto x = std::dynamic_pointer_cast<Image>(grid->getChildAt(0));
  EXPECT_EQ(x->getValue().toUtf8(), "qiniu:x");
  EXPECT_EQ(x->fillMode(), u"adapt");
  // A number is not a list of keys, and the value becomes null rather than "5".
  grid->setValue(Value(5));
  EXPECT_TRUE(grid->getValue().isNull());

  auto backEnd = std::make_shared<MediaTable>();
  // The flag is cleared before the value is set, because it decides what the tiles are given: here
  // the bare numbers 12 and 13, without the "qiniu:" prefix seen above.
  backEnd->toQiniu = false;
  root->addChild(backEnd);
  backEnd->refresh();
  backEnd->setValue(Value(u"12,13"));
  // File ids come from the server, not from the cloud store.
  EXPECT_EQ(backEnd->getChildAt(0)->getProperty(u"value").toNumber(), 12);
  EXPECT_EQ(std::dynamic_pointer_cast<Image>(backEnd->getChildAt(1))->getValue().toNumber(), 13);
  backEnd->destory();
}

}  // namespace
