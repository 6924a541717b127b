/*
 * Checks the circular menu button: its defaults, the caption settings it refuses to change, and
 * the circle it draws for each direction. Tiles come from the shared scene, whose white root lets
 * the pixel checks tell circle, outline and empty surroundings apart. Settings made after a tile
 * is added reach the pixels through a further refresh.
 */
#include "framework/icon/MenuIcon.h"

#include <gtest/gtest.h>

#include <memory>

#include "IconScene.h"
#include "platform/text/TextField.h"
#include "platform/value/Value.h"

namespace orvo::framework::icon::test {
namespace {

using platform::value::Value;

class MenuIconTest : public ::testing::Test {
 protected:
  IconScene scene;
};

TEST_F(MenuIconTest, UnsetItIsAWhiteCircleButtonOf80WithAWhiteFrame) {
  auto m = scene.add<MenuIcon>(0, 0);
  EXPECT_EQ(m->width(), 80);
  EXPECT_EQ(m->height(), 80);
  EXPECT_EQ(m->circleRadius(), 19);
  EXPECT_EQ(m->backgroundColor(), 0xFFFFFFu);
  EXPECT_EQ(m->backgroundAlpha(), 0);
  EXPECT_EQ(m->mouseOverColor(), 0xFFFFFFu);
  EXPECT_EQ(m->mouseOverAlpha(), 0.3);
  EXPECT_TRUE(m->border());
  EXPECT_EQ(m->borderColor(), 0xFFFFFFu);
  EXPECT_EQ(m->borderAlpha(), 1);
  EXPECT_EQ(m->borderSize(), 2);
  EXPECT_FALSE(m->useImageBackGround());
  // The selected frame and the mouse-over colour are never set here, so they have to follow the
  // frame and background values given now.
  m->setBorderColor(0x00FF00);
  m->setBorderAlpha(0.5);
  m->setBackgroundColor(0x0000FF);
  EXPECT_EQ(m->selectedBorderColor(), 0x00FF00u);
  EXPECT_EQ(m->selectedBorderAlpha(), 0.5);
  EXPECT_EQ(m->mouseOverColor(), 0x0000FFu);
}

TEST_F(MenuIconTest, IgnoresItsFixedCaptionSettingsHoweverTheyAreGiven) {
  auto m = scene.add<MenuIcon>(0, 0);
  m->setValue(Value(u"播放"));
  // The same three settings are tried through the setters and then by property name, since both
  // routes must be ignored.
  m->setFontSize(30);
  m->setHorizontalAlign(u"left");
  m->setVerticalAlign(u"bottom");
  m->setProperty(u"fontSize", Value(30));
  m->setProperty(u"horizontalAlign", Value(u"left"));
  m->setProperty(u"verticalAlign", Value(u"bottom"));
  // Through the base class the field changes, and the next refresh puts it back.
  component::Text& text = *m;
  // Called on the Text reference, this reaches the base setter and so gets past the button's own
  // one.
  text.setHorizontalAlign(u"right");
  m->refresh();
  EXPECT_EQ(m->fontSize(), 12);
  EXPECT_EQ(m->getProperty(u"fontSize").toNumber(), 12);
  EXPECT_EQ(m->horizontalAlign(), u"center");
  EXPECT_EQ(m->verticalAlign(), u"top");
  EXPECT_EQ(m->textField()->defaultTextFormat().size, 12);
  // The "bottom" band is 1.5 × 12 high and the caption sits at its top.
  EXPECT_EQ(m->textField()->y(), 80 - 18);
}

TEST_F(MenuIconTest, DrawsOneCircleWhereThePictureGoes) {
  // The centre depends on the direction. "bottom" centres the circle of diameter 38 in the width
  // and puts it at (80 − 38) / 2 = 21 from the tile's top. "right" uses half the height for both
  // coordinates, and "none" takes the middle of the tile, 200 / 2 and 80 / 2.
  struct Case {
    const char16_t* direction;
    double w, h;
    int cx, cy;
  } cases[] = {
      {u"bottom", 80, 80, 40, 21},  // (height − 38) / 2
      {u"right", 200, 80, 40, 40},
      {u"none", 200, 80, 100, 40},
  };
  for (const Case& c : cases) {
    // The tile starts at y = 10 so that the probe 23 above the centre stays on the stage: for
    // "bottom" it is 21 + 10 − 23 = 8, not −2.
    auto m = scene.add<MenuIcon>(0, 10, c.w, c.h);
    m->setDirection(c.direction);
    m->setBackgroundColor(0x0000FF);
    m->setBackgroundAlpha(1);
    m->setBorderColor(0xFF0000);
    m->refresh();
    const int cy = c.cy + 10;
    EXPECT_EQ(scene.pixel(c.cx, cy), 0xFF0000FFu) << utf8(c.direction);
    // 19 is the circle's radius, so this point lies on the outline; 23 is beyond it.
    EXPECT_EQ(scene.pixel(c.cx, cy - 19), 0xFFFF0000u) << utf8(c.direction);
    EXPECT_EQ(scene.pixel(c.cx, cy - 23), 0xFFFFFFFFu) << utf8(c.direction);
    EXPECT_EQ(scene.pixel(1, 88), 0xFFFFFFFFu) << utf8(c.direction);  // no rectangle
    // The tiles share one position, so each must go before the next is drawn or its pixels would
    // show through.
    scene.root->removeChild(m.get());
  }
}

TEST_F(MenuIconTest, WithoutBorderTheCircleHasNoOutline) {
  auto m = scene.add<MenuIcon>(0, 0);
  m->setDirection(u"none");
  m->setBackgroundColor(0x0000FF);
  m->setBackgroundAlpha(1);
  m->setBorderColor(0xFF0000);
  m->setBorder(false);
  m->refresh();
  EXPECT_EQ(scene.pixel(40, 40), 0xFF0000FFu);
  // One pixel outside the radius, where the frame would be drawn. The check rules out the border
  // colour without fixing what is there instead.
  EXPECT_NE(scene.pixel(40, 40 - 19 - 1), 0xFFFF0000u);
}

}  // namespace
}  // namespace orvo::framework::icon::test
