/*
 * Checks the link button's own style defaults and what a touch does to it, reading colours back
 * from the rendered stage. The constants place the button, and the probes and touch points of the
 * stage tests are derived from them. A probe 3 pixels inside the top left corner reads the
 * background clear of the caption, while bandShows searches the middle for the caption's colour.
 */
#include "framework/component/LinkButton.h"

#include <gtest/gtest.h>

#include <memory>

#include "ChoiceScene.h"
#include "framework/system/Theme.h"
#include "platform/value/Function.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::makeFunction;
using platform::value::Value;
using system::Theme;

constexpr double kX = 20, kY = 20, kW = 120, kH = 60;

// Whether some pixel of the button's middle band is within tolerance of the colour.
bool bandShows(ChoiceScene& scene, uint32_t colour) {
  // With the constants above this scans x from 30 to 129 and y from 40 to 59. The wide tolerance
  // of 40 accepts the softened edge pixels of thin glyphs.
  for (double x = kX + 10; x < kX + kW - 10; ++x)
    for (double y = kY + 20; y < kY + kH - 20; ++y)
      if (near(scene.rgb(x, y), colour, 40)) return true;
  return false;
}

std::shared_ptr<LinkButton> makeButton(ChoiceScene& scene) {
  auto b = scene.add<LinkButton>(kX, kY, kW, kH);
  b->setValue(Value(u"确定"));
  return b;
}

TEST(LinkButton, UnsetStylesAreTheButtonsOwn) {
  auto b = std::make_shared<LinkButton>();
  EXPECT_EQ(b->width(), 80);
  EXPECT_EQ(b->height(), Theme::componentHeight);
  EXPECT_EQ(b->horizontalAlign(), u"center");
  EXPECT_EQ(b->fontColor(), 0xFFFFFFu);
  EXPECT_EQ(b->mouseOverFontColor(), 0x000000u);
  EXPECT_EQ(b->backgroundColor(), 0x094AB2u);
  EXPECT_EQ(b->mouseOverColor(), 0xDDDDDDu);
  EXPECT_FALSE(b->border());
  EXPECT_TRUE(b->mouseOverrideEffect());
  // Setting the normal caption colour must not carry over to the pressed one.
  b->setFontColor(0x123456);
  EXPECT_EQ(b->mouseOverFontColor(), 0x000000u) << "the pressed caption keeps its own default";
}

TEST(LinkButton, APressTurnsItGreyWithABlackCaptionAndAReleaseClicksAndRestores) {
  ChoiceScene scene;
  auto b = makeButton(scene);
  int clicks = 0;
  b->setClick(makeFunction([&clicks] { ++clicks; }));
  EXPECT_TRUE(near(scene.rgb(kX + 3, kY + 3), 0x094AB2));
  EXPECT_TRUE(bandShows(scene, 0xFFFFFF)) << "a white caption";

  // The press is held while the colours are read; the click is counted after the release.
  scene.stage.press(kX + kW / 2, kY + kH / 2);
  EXPECT_TRUE(near(scene.rgb(kX + 3, kY + 3), 0xDDDDDD));
  EXPECT_TRUE(bandShows(scene, 0x000000)) << "a black caption while pressed";
  scene.stage.release(kX + kW / 2, kY + kH / 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(near(scene.rgb(kX + 3, kY + 3), 0x094AB2));
  // No black pixel may be left in the band, which shows that the caption's colour went back along
  // with the background.
  EXPECT_FALSE(bandShows(scene, 0x000000));
  EXPECT_EQ(b->getValue().toString(), u"确定");
}

TEST(LinkButton, ATouchThatEndsOutsideRunsNoClick) {
  ChoiceScene scene;
  auto b = makeButton(scene);
  int clicks = 0;
  b->setClick(makeFunction([&clicks] { ++clicks; }));
  scene.stage.press(kX + kW / 2, kY + kH / 2);
  // The button spans 20 to 140 by 20 to 80, so (190, 130) is outside it on both axes when the
  // touch ends.
  scene.stage.move(kX + kW + 50, kY + kH + 50);
  scene.stage.release(kX + kW + 50, kY + kH + 50);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(near(scene.rgb(kX + 3, kY + 3), 0x094AB2));
}

TEST(LinkButton, ItsBorderTakesTheThemesBorderColour) {
  ChoiceScene scene;
  auto b = makeButton(scene);
  b->setBorder(true);
  b->setBorderSize(4);
  b->refresh();
  EXPECT_EQ(b->borderColor(), Theme::borderColor);
  EXPECT_EQ(b->borderAlpha(), Theme::borderAlpha);
  // The border is 4 wide and starts at x 20, so the probe at x 21 falls inside it.
  EXPECT_TRUE(near(scene.rgb(kX + 1, kY + kH / 2), Theme::borderColor))
      << std::hex << scene.rgb(kX + 1, kY + kH / 2);
}

}  // namespace
}  // namespace orvo::framework::component::test
