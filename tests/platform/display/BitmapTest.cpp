/*
 * Checks the pixel storage of BitmapData and how Bitmap objects show it on a stage. The storage
 * tests write and read single pixels, whole images and clones, with and without an alpha channel.
 * The display tests render to a surface and probe pixels, once for scaling and once for redrawing
 * after the data shared by two bitmaps changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "PixelProbe.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/display/Surface.h"

using namespace orvo::platform::display;

namespace {

TEST(BitmapData, PixelsReadBackUnpremultiplied) {
  BitmapData data(4, 3, true, 0x00000000);
  EXPECT_EQ(data.getPixel32(0, 0), 0u);
  struct Case {
    uint32_t written, read;
  } cases[] = {
      {0xFF123456, 0xFF123456},  // opaque: exact
      {0x80FF0000, 0x80FF0000},  // half alpha: red survives premultiplication
      {0x00FFFFFF, 0x00000000},  // fully transparent: the colour is gone
      {0x40102030, 0x40102030},
  };
  for (const Case& k : cases) {
    data.setPixel32(1, 2, k.written);
    // Premultiplied storage loses precision as alpha falls. At alpha 0x40 one stored step is worth
    // about 255 / 64, or nearly 4, in the colour read back, which the tolerance allows for.
    EXPECT_TRUE(colorNear(data.getPixel32(1, 2), k.read, 4)) << argbText(k.written);
  }
  // Outside the image: reads 0, writes are ignored.
  data.setPixel32(4, 0, 0xFFFFFFFF);
  data.setPixel32(-1, 0, 0xFFFFFFFF);
  EXPECT_EQ(data.getPixel32(4, 0), 0u);
  EXPECT_EQ(data.getPixel32(0, -1), 0u);
}

TEST(BitmapData, OpaqueBitmapsKeepFullAlpha) {
  BitmapData data(2, 2, false, 0x00336699);
  EXPECT_EQ(data.getPixel32(0, 0), 0xFF336699u);
  // The alpha 0x10 is replaced by 0xFF and the colour is not scaled by it.
  data.setPixel32(1, 1, 0x10ABCDEF);
  EXPECT_EQ(data.getPixel32(1, 1), 0xFFABCDEFu);
}

TEST(BitmapData, BulkPixelsAndBadSizes) {
  BitmapData data(2, 1);
  data.setPixels(std::vector<uint32_t>{0xFF010203, 0xFF040506});
  EXPECT_EQ(data.getPixels(), (std::vector<uint32_t>{0xFF010203, 0xFF040506}));
  // The count must equal width times height, here 2, so three pixels are refused.
  EXPECT_THROW(data.setPixels(std::vector<uint32_t>{1, 2, 3}), std::invalid_argument);
  EXPECT_THROW(BitmapData(0, 5), std::invalid_argument);
  EXPECT_THROW(BitmapData(5, -1), std::invalid_argument);
  EXPECT_THROW(BitmapData(BitmapData::kMaxSide + 1, 1), std::invalid_argument);
  // 8000 by 8000 would be 64 million pixels, and such a size is refused as well.
  EXPECT_THROW(BitmapData(8000, 8000), std::invalid_argument);
}

TEST(BitmapData, ACloneHasTheSamePixelsAndGoesItsOwnWay) {
  for (const bool transparent : {true, false}) {
    // An odd width, so that rows do not fill the surface's stride.
    BitmapData data(7, 3, transparent, 0x80102030);
    // This is the last pixel of the last row, the one a copy with a wrong row length would miss.
    data.setPixel32(6, 2, 0x40FFFFFF);
    const auto copy = data.clone();
    EXPECT_EQ(copy->width(), 7);
    EXPECT_EQ(copy->height(), 3);
    EXPECT_EQ(copy->transparent(), transparent);
    EXPECT_EQ(copy->getPixels(), data.getPixels());
    copy->setPixel32(0, 0, 0xFF00FF00);
    // Writing to the clone must not reach the source, so the two may not share storage.
    EXPECT_NE(data.getPixel32(0, 0), 0xFF00FF00u);
    // An opaque clone stays opaque.
    copy->setPixel32(1, 0, 0x00ABCDEF);
    EXPECT_EQ(copy->getPixel32(1, 0) >> 24, transparent ? 0u : 0xFFu);
  }
}

TEST(Bitmap, DrawnScaledWithOrWithoutSmoothing) {
  auto stage = std::make_shared<Stage>(100, 20);
  auto data = std::make_shared<BitmapData>(2, 1);
  data->setPixel32(0, 0, 0xFFFF0000);
  data->setPixel32(1, 0, 0xFF0000FF);
  auto smooth = std::make_shared<Bitmap>(data);
  auto sharp = std::make_shared<Bitmap>(data, false);
  for (auto& b : {smooth, sharp}) {
    b->setScaleX(50);
    b->setScaleY(10);
    stage->addChild(b);
  }
  // Both bitmaps are 100 by 10 after scaling; this one moves to the lower half so that they can be
  // probed separately.
  sharp->setY(10);
  Surface surface(100, 20);
  Renderer::renderAll(*stage, surface);
  EXPECT_TRUE(colorNear(surface.getPixel(2, 5), 0xFFFF0000));
  EXPECT_TRUE(colorNear(surface.getPixel(97, 5), 0xFF0000FF));
  // The centres of the two source pixels land at x 25 and 75, so x 50 is halfway and gets about
  // half of each colour.
  EXPECT_TRUE(colorNear(surface.getPixel(50, 5), 0xFF800080, 20));  // blended in between
  // Without smoothing the edge between the source pixels falls exactly at x 50, so 49 is still
  // fully red and 50 already fully blue.
  EXPECT_TRUE(colorNear(surface.getPixel(49, 15), 0xFFFF0000, 0));  // nearest pixel
  EXPECT_TRUE(colorNear(surface.getPixel(50, 15), 0xFF0000FF, 0));
  EXPECT_EQ(smooth->getBounds(stage.get()), (Rectangle{0, 0, 100, 10}));
}

TEST(Bitmap, PixelChangesRedrawEveryBitmapShowingTheData) {
  auto stage = std::make_shared<Stage>(20, 10);
  auto data = std::make_shared<BitmapData>(10, 10, true, 0xFF00FF00);
  auto a = std::make_shared<Bitmap>(data), b = std::make_shared<Bitmap>(data);
  b->setX(10);
  stage->addChild(a);
  stage->addChild(b);
  Surface surface(20, 10);
  Renderer renderer;
  // The first frame draws everything, so the next one depends on the pixel change being noticed.
  renderer.render(*stage, surface);
  data->setPixel32(5, 5, 0xFFFF0000);
  const auto& dirty = renderer.render(*stage, surface);
  EXPECT_FALSE(dirty.empty());
  EXPECT_TRUE(colorNear(surface.getPixel(5, 5), 0xFFFF0000, 0));
  // The second bitmap starts at x 10, so the data's pixel 5 appears at 15.
  EXPECT_TRUE(colorNear(surface.getPixel(15, 5), 0xFFFF0000, 0));
  // A bitmap that no longer shows the data is not redrawn for it.
  b->setBitmapData(nullptr);
  renderer.render(*stage, surface);
  // With its data gone the bitmap shows nothing, and the white behind it has to be painted back.
  EXPECT_TRUE(colorNear(surface.getPixel(15, 5), 0xFFFFFFFF, 0));
}

}  // namespace
