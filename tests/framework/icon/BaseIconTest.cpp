#include "framework/icon/BaseIcon.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/reflect/Reflect.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Value.h"

using orvo::framework::icon::BaseIcon;
using orvo::framework::reflect::Reflect;
using orvo::platform::headless::HeadlessStage;
using orvo::platform::value::Value;

namespace {

// A code-drawn icon as the app writes them: its own background and a figure in the box.
class DotIcon : public BaseIcon {
 public:
  explicit DotIcon(bool withBackground) {
    background_ = withBackground;
    backgroundColor_ = 0x3366CC;
    backgroundAlpha_ = 0.5;
    draw();
  }
  void draw() override {
    BaseIcon::draw();
    graphics().beginFill(0xFFFFFF);
    graphics().drawCircle(50, 50, 20);
    graphics().endFill();
  }
};

TEST(BaseIcon, HasAFixedBoxOf100AndIsSizedOnlyByScaling) {
  BaseIcon icon;
  EXPECT_TRUE(icon.background());
  EXPECT_EQ(icon.backgroundColor(), 0x000000u);
  EXPECT_EQ(icon.backgroundAlpha(), 1);
  EXPECT_EQ(icon.width(), 100);
  EXPECT_EQ(icon.height(), 100);

  icon.setScaleX(0.5);
  icon.setScaleY(2);
  EXPECT_EQ(icon.width(), 50);
  EXPECT_EQ(icon.height(), 200);
  icon.setWidth(30);
  icon.setHeight(30);
  EXPECT_EQ(icon.width(), 50);
  EXPECT_EQ(icon.height(), 200);
  EXPECT_EQ(icon.scaleX(), 0.5);
  EXPECT_EQ(icon.scaleY(), 2);

  // The box stays 100 wide whatever a subclass draws.
  DotIcon dot(false);
  dot.setScaleX(0.25);
  EXPECT_EQ(dot.width(), 25);
}

TEST(BaseIcon, DrawsItsBackgroundFilledAndOutlinedInTheBox) {
  HeadlessStage h(200, 200);
  auto icon = std::make_shared<BaseIcon>();
  icon->setX(20);
  icon->setY(20);
  icon->setScaleX(0.5);
  icon->setScaleY(0.5);
  h.stage().addChild(icon);
  EXPECT_EQ(h.getPixel(45, 45), 0xFF000000u);  // inside
  EXPECT_EQ(h.getPixel(20, 20), 0xFF000000u);  // the outlined corner
  EXPECT_EQ(h.getPixel(69, 69), 0xFF000000u);
  EXPECT_EQ(h.getPixel(72, 45), 0xFFFFFFFFu);  // beyond the half-pixel outline
  EXPECT_EQ(h.getPixel(45, 72), 0xFFFFFFFFu);
}

TEST(BaseIcon, SubclassesDrawTheirFigureOverTheirOwnBackground) {
  HeadlessStage h(200, 200);
  auto with = std::make_shared<DotIcon>(true);
  auto without = std::make_shared<DotIcon>(false);
  without->setX(100);
  h.stage().addChild(with);
  h.stage().addChild(without);
  // Half-transparent 0x3366CC over white, the white dot above it.
  uint32_t bg = h.getPixel(10, 10);
  EXPECT_NEAR(int((bg >> 16) & 0xFF), (0x33 + 0xFF) / 2, 2);
  EXPECT_NEAR(int(bg & 0xFF), (0xCC + 0xFF) / 2, 2);
  EXPECT_EQ(h.getPixel(50, 50), 0xFFFFFFFFu);
  // Without a background only the figure is there: the box's corner catches nothing.
  EXPECT_EQ(h.getPixel(110, 10), 0xFFFFFFFFu);
  EXPECT_FALSE(without->graphics().hitTest({10, 10}));
  EXPECT_TRUE(without->graphics().hitTest({50, 50}));
  EXPECT_TRUE(with->graphics().hitTest({10, 10}));
}

TEST(BaseIcon, IsMadeByItsClassPath) {
  Value made = Reflect::reflect(Value(std::u16string(BaseIcon::kClassPath)));
  auto icon = made.as<BaseIcon>();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), 100);
  EXPECT_FALSE(icon->graphics().empty());
}

}  // namespace
