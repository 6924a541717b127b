/*
 * Checks two static builders of Tool, one for pictures and one for separator bands, both directly
 * and through the class registry. Direct calls pass C++ arguments and read the result's geometry,
 * while registry calls pass one array of values and so also show which defaults apply to arguments
 * left out. Two tests use a headless stage: one to deliver a tap, the other to read the colours
 * actually drawn.
 */
#include "teacher/Tool.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/component/Image.h"
#include "framework/component/UIComponent.h"
#include "framework/system/Theme.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::teacher {
namespace {

using framework::component::Image;
using framework::component::UIComponent;
using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::value::Array;
using platform::value::ClassRegistry;
using platform::value::makeFunction;
using platform::value::Value;

// A picture of w by h pixels in one colour, as a display object.
Value picture(int w, int h, uint32_t argb = 0xFF2080C0) {
  // The bitmap data is filled with the one colour in memory, so no file is loaded.
  return Value(std::make_shared<Bitmap>(std::make_shared<BitmapData>(w, h, true, argb)));
}

// Runs a static of the class through the registry, as the framework does.
Value callStatic(std::u16string_view name, std::initializer_list<Value> args) {
  // The arguments are packed into a single Array, the one value handed to the function. A name
  // that is not registered gives undefined, so a test fails on its own check and does not call
  // through a null pointer.
  const auto f = ClassRegistry::global().findStatic(Tool::kClassPath, name).asFunction();
  if (!f) return Value::undefined();
  return f->call({Value(Array::of(args))});
}

TEST(ToolCreateImage, StretchesThePictureToTheBoxAtItsPlaceInTheParent) {
  auto parent = std::make_shared<UIComponent>();
  auto image = Tool::createImage(picture(100, 50), 60, 60, 7, 9, parent);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->fillMode(), u"scale");
  EXPECT_DOUBLE_EQ(image->width(), 60);
  EXPECT_DOUBLE_EQ(image->height(), 60);
  EXPECT_DOUBLE_EQ(image->x(), 7);
  EXPECT_DOUBLE_EQ(image->y(), 9);
  EXPECT_EQ(image->parent(), parent.get());
  ASSERT_TRUE(image->content());
  // The bounds are measured in the image's own coordinates, so its place at 7, 9 does not enter
  // into them. Fitting 100 by 50 in proportion would give 60 by 30, so a height of 60 proves the
  // stretch.
  const auto shown = image->content()->getBounds(image.get());
  EXPECT_DOUBLE_EQ(shown.width, 60);  // proportions not kept
  EXPECT_DOUBLE_EQ(shown.height, 60);
  EXPECT_TRUE(image->click().isNull());
}

TEST(ToolCreateImage, TakesATapHandlerOnlyWhenOneIsGivenAndNeedsNoParent) {
  platform::headless::HeadlessStage stage(200, 200);
  int taps = 0;
  // A null parent leaves the image unattached, and the test adds it to the stage itself because a
  // tap has to land on something displayed. The point 25, 25 is the middle of the 50 by 50 box.
  auto image = Tool::createImage(picture(10, 10), 50, 50, 0, 0, nullptr,
                                 Value(makeFunction([&] { ++taps; })));
  EXPECT_EQ(image->parent(), nullptr);
  stage.stage().addChild(image);
  stage.tap(25, 25);
  EXPECT_EQ(taps, 1);
  stage.stage().removeChild(image.get());
  image->destory();
}

TEST(ToolCreateImage, IsReachedThroughTheRegistryWithItsDefaults) {
  auto parent = std::make_shared<UIComponent>();
  // The values follow the order picture, width, height, x, y, parent. The tap handler is left out,
  // so click() has to be null.
  const Value made = callStatic(
      u"createImage", {picture(4, 4), Value(244), Value(96), Value(156), Value(0), Value(parent)});
  auto image = made.as<Image>();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->parent(), parent.get());
  EXPECT_DOUBLE_EQ(image->x(), 156);
  EXPECT_DOUBLE_EQ(image->width(), 244);
  EXPECT_TRUE(image->click().isNull());
  // No arguments at all still builds an empty, unattached picture.
  EXPECT_TRUE(callStatic(u"createImage", {}).as<Image>());
}

TEST(ToolCreateGapUI, FillsTheWholeBoxOrOnlyTheInsetBand) {
  struct Case {
    double left, right;
    double fillX, fillWidth;
  } cases[] = {
      {0, 0, 0, 720},  {20, 20, 20, 680},  {30, 0, 30, 690},
      {0, 15, 0, 705}, {500, 500, 500, 0},  // insets wider than the box fill nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << ", " << c.right);
    // The band's width is the box less both insets, and not below zero: 720 - 20 - 20 is 680,
    // while 720 - 500 - 500 would be -280 and so draws nothing. The component itself stays 720
    // wide in every case.
    auto gap = Tool::createGapUI(0xF5F5F5, 720, 2, 1, 0, 40, c.left, c.right);
    EXPECT_DOUBLE_EQ(gap->width(), 720);
    EXPECT_DOUBLE_EQ(gap->height(), 2);
    EXPECT_DOUBLE_EQ(gap->y(), 40);
    EXPECT_EQ(gap->parent(), nullptr);
    EXPECT_TRUE(gap->background());
    EXPECT_EQ(gap->backgroundColor(), 0xF5F5F5u);
    const auto bounds = gap->graphics().bounds();
    // The plain skin's outline, drawn in the fill colour, reaches half a pixel further out.
    if (c.fillWidth > 0) {
      EXPECT_NEAR(bounds.x, c.fillX, 0.5);
      EXPECT_NEAR(bounds.width, c.fillWidth, 1);
      EXPECT_NEAR(bounds.height, 2, 1);
    } else {
      EXPECT_DOUBLE_EQ(bounds.width, 0);
    }
  }
}

TEST(ToolCreateGapUI, DrawsOnlyTheBandInItsColourAndAlpha) {
  platform::headless::HeadlessStage stage(720, 20);
  // The band runs from x 20 to 700 and from y 5 to 15. The pixels at x 10 and 710 lie in the
  // insets, the one at 360, 10 lies inside the band, and y 2 is above it.
  auto gap = Tool::createGapUI(0x000000, 720, 10, 0.5, 0, 5, 20, 20);
  stage.stage().addChild(gap);
  auto grey = [](uint32_t argb) { return argb & 0xFFFFFF; };
  EXPECT_EQ(grey(stage.getPixel(10, 10)), 0xFFFFFFu);  // left of the band
  EXPECT_EQ(grey(stage.getPixel(710, 10)), 0xFFFFFFu);
  const uint32_t band = grey(stage.getPixel(360, 10));
  // Half of 255 is 127.5, and the tolerance of 2 allows for rounding when the colours are blended.
  EXPECT_NEAR(static_cast<int>(band & 0xFF), 128, 2);  // black at half alpha over white
  EXPECT_EQ(grey(stage.getPixel(360, 2)), 0xFFFFFFu);  // above the gap

  // Through the registry: the alpha and the offsets default to 1 and 0.
  auto plain =
      callStatic(u"createGapUI", {Value(0xF5F5F5), Value(720), Value(5)}).as<UIComponent>();
  ASSERT_TRUE(plain);
  EXPECT_DOUBLE_EQ(plain->backgroundAlpha(), 1);
  EXPECT_DOUBLE_EQ(plain->x(), 0);
  EXPECT_NEAR(plain->graphics().bounds().width, 720, 1);
  stage.stage().removeChild(gap.get());
}

}  // namespace
}  // namespace orvo::teacher
