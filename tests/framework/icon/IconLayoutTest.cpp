#include <gtest/gtest.h>

#include <memory>

#include "IconScene.h"
#include "framework/component/Image.h"
#include "framework/icon/Icon.h"
#include "framework/system/Theme.h"
#include "platform/text/TextField.h"
#include "platform/value/Value.h"

namespace orvo::framework::icon::test {
namespace {

using platform::value::Value;

class IconLayout : public ::testing::Test {
 protected:
  // A tile of the given size and direction with a 2-pixel frame, a 20-pixel caption font and
  // a large picture, so that the picture takes the size the layout gives it.
  std::shared_ptr<Icon> tile(double w, double h, const char16_t* direction,
                             const char16_t* caption = u"播放") {
    auto t = scene.add(0, 0, w, h);
    t->setDirection(direction);
    t->setBorderSize(2);
    t->setFontSize(20);
    t->setValue(Value(caption));
    t->refresh();
    t->setIcon(bytesValue(pngBytes(200, 200, 0xFF3366CC)));
    return t;
  }

  IconScene scene;
};

TEST_F(IconLayout, ABottomTileKeepsABandOneAndAHalfFontSizesHighForItsCaption) {
  auto t = tile(120, 120, u"bottom");
  const auto& picture = *t->image();
  EXPECT_EQ(picture.width(), 86);   // 120 - 30 - 2 * 2
  EXPECT_EQ(picture.height(), 86);  // 120 - 30 - 2 - 2
  EXPECT_EQ(picture.x(), 17);
  EXPECT_EQ(picture.y(), 2);

  const auto& f = *t->textField();
  EXPECT_EQ(f.x(), 0);
  EXPECT_EQ(f.width(), 120);
  EXPECT_LE(f.height(), 30);
  struct Case {
    const char16_t* align;
    double top;  // where the field's top should be, given its height
  } cases[] = {
      {u"center", 88 + (32 - f.height()) / 2},  // centred in the band and the frame below it
      {u"bottom", 118 - f.height()},
      {u"top", 90},
  };
  for (const Case& c : cases) {
    t->setVerticalAlign(c.align);
    t->refresh();
    EXPECT_EQ(f.y(), c.top) << utf8(c.align);
  }
}

TEST_F(IconLayout, ARightTileCentresItsPictureInTheLeftSquareAndTheCaptionAfterIt) {
  auto t = tile(300, 100, u"right");
  t->setIconPadding(10);
  t->refresh();
  const auto& picture = *t->image();
  const auto& f = *t->textField();
  EXPECT_EQ(picture.width(), 80);
  EXPECT_EQ(picture.height(), 80);
  EXPECT_EQ(picture.x(), 10);
  EXPECT_EQ(picture.y(), 10);
  EXPECT_EQ(f.width(), 220);
  EXPECT_EQ(f.x(), 80 + 3 + 4);  // picture, left margin (3 design pixels), gap
  EXPECT_EQ(f.y() + f.height() / 2, 50);

  // Centred as a group: the picture moves in by the caption's measured width.
  t->setHorizontalAlign(u"center");
  t->refresh();
  EXPECT_EQ(picture.x(), (300 - 80 - f.textWidth() - 3 - 3) / 2);
  EXPECT_EQ(f.x(), (300 - 220) / 2 + 40);

  // Without a picture the caption starts at the left edge again.
  t->setHorizontalAlign(u"left");
  t->setIcon(Value::null());
  EXPECT_EQ(f.x(), 0);
  EXPECT_EQ(f.width(), 300);
}

TEST_F(IconLayout, ARightTileWithoutCaptionShowsItsPictureAtFullHeight) {
  auto t = tile(300, 100, u"right", u"");
  t->setIconPadding(10);
  t->refresh();
  EXPECT_EQ(t->image()->width(), 100);
  EXPECT_EQ(t->image()->height(), 100);
  EXPECT_EQ(t->image()->x(), 0);
  EXPECT_EQ(t->image()->y(), 0);
}

TEST_F(IconLayout, ATileWithoutCaptionFillsItselfWithThePictureInsideTheFrame) {
  struct Case {
    bool border;
    double side, offset;
  } cases[] = {{true, 116, 2}, {false, 120, 0}};
  for (const Case& c : cases) {
    auto t = tile(120, 120, u"none");
    t->setBorder(c.border);
    t->refresh();
    EXPECT_EQ(t->image()->width(), c.side);
    EXPECT_EQ(t->image()->height(), c.side);
    EXPECT_EQ(t->image()->x(), c.offset);
    EXPECT_EQ(t->image()->y(), c.offset);
    EXPECT_EQ(t->textField()->width(), 120);
    EXPECT_EQ(t->textField()->height(), 120);
  }
}

TEST_F(IconLayout, AnUnsetTileIs120SquareWithAnInvisibleFrameOneThickerThanTheTheme) {
  auto t = scene.add(0, 0);
  EXPECT_EQ(t->width(), 120);
  EXPECT_EQ(t->height(), 120);
  EXPECT_TRUE(t->border());
  EXPECT_EQ(t->borderSize(), system::Theme::borderSize + 1);
  t->setBackgroundColor(0x123456);
  t->setBackgroundAlpha(0.4);
  EXPECT_EQ(t->borderColor(), 0x123456u);
  EXPECT_EQ(t->borderAlpha(), 0.4);
  EXPECT_EQ(t->leftMargin(), 3);
  EXPECT_TRUE(t->multiline());
  EXPECT_TRUE(t->wordWrap());
  EXPECT_FALSE(t->selectable());
  EXPECT_TRUE(t->mouseOverrideEffect());
  // The caption field gets the tile's own defaults.
  EXPECT_TRUE(t->textField()->multiline());
  EXPECT_EQ(t->textField()->defaultTextFormat().leftMargin, 3);
}

}  // namespace
}  // namespace orvo::framework::icon::test
