/*
 * Checks the panel that stands in for a page's content when there is nothing to show or no
 * network. One test goes through the Tool functions that put a ready panel into a parent, and the
 * others build a panel directly to follow its layout, its button and its taps. A panel is sized
 * and given its handler or caption before refresh creates its parts, and sizeChange later moves
 * those same parts.
 */
#include "teacher/Failure.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Function.h"
#include "teacher/Tool.h"

namespace orvo::teacher {
namespace {

using framework::component::UIComponent;
using framework::system::Theme;
using platform::value::Value;

// Uses EXPECT because ASSERT needs a function that returns void. The count is tested again before
// getChildAt so that an empty parent gives null, as does a child of another type, and the caller's
// ASSERT_TRUE stops there.
std::shared_ptr<Failure> onlyPanel(const UIComponent& parent) {
  EXPECT_EQ(parent.numChildren(), 1);
  return parent.numChildren() ? std::dynamic_pointer_cast<Failure>(parent.getChildAt(0)) : nullptr;
}

TEST(Failure, TheTwoStandardPanelsShowTheirPictureAndNoteWithoutAButton) {
  Theme::reset();
  // The line break in the second note is what makes its label two lines high.
  const struct {
    bool noContent;
    std::u16string picture, note;
    int lines;
  } cases[] = {
      {true, u"images/nocontent.png", u"sorry！无内容", 1},
      {false, u"images/failure.png", u"暂无网络\n请检查您的网络设置", 2},
  };
  for (const auto& c : cases) {
    auto list = std::make_shared<UIComponent>();
    if (c.noContent)
      Tool::createNoContent(720, 1000, list);
    else
      Tool::createNonetwork(720, 1000, list);
    auto panel = onlyPanel(*list);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->imgPath, c.picture);
    EXPECT_EQ(panel->label()->getText(), c.note);
    EXPECT_EQ(panel->label()->numLines(), c.lines);
    EXPECT_FALSE(panel->buttonLabel());
    EXPECT_DOUBLE_EQ(panel->width(), 720);
    EXPECT_DOUBLE_EQ(panel->height(), 1000);
  }
}

// Both sizes fit x = (width - 126) / 2 and y = height / 2 - 150 for the picture: 720 by 1000 gives
// 297 and 350, 400 by 600 gives 137 and 150. The note starts 120 below the picture's top.
TEST(Failure, PartsStackUnderTheMiddleAndFollowANewSize) {
  Theme::reset();
  platform::headless::HeadlessStage stage(720, 1280);
  int taps = 0;
  auto panel = std::make_shared<Failure>();
  // Setting a handler is enough for a button to appear, even though no caption is given. The
  // handler holds a reference to taps, which is declared before the panel and so outlives it.
  panel->buttonClick = Value(platform::value::makeFunction([&taps] { ++taps; }));
  panel->setWidth(720);
  panel->setHeight(1000);
  panel->refresh();
  stage.stage().addChild(panel);

  EXPECT_DOUBLE_EQ(panel->img()->x(), 297);
  EXPECT_DOUBLE_EQ(panel->img()->y(), 350);
  EXPECT_DOUBLE_EQ(panel->label()->y(), 470);
  EXPECT_DOUBLE_EQ(panel->label()->width(), 720);
  auto button = panel->buttonLabel();
  ASSERT_TRUE(button);
  EXPECT_DOUBLE_EQ(button->y(), panel->label()->y() + panel->label()->height());
  EXPECT_DOUBLE_EQ(button->width(), button->textWidth());
  EXPECT_DOUBLE_EQ(button->x(), (720 - button->width()) / 2);
  // The panel lies at the stage's origin, so the button's own position can serve as stage
  // coordinates.
  stage.tap(button->x() + button->width() / 2, button->y() + button->height() / 2);
  stage.advance(0);
  EXPECT_EQ(taps, 1);

  // The size it already has is answered with false and a new one with true. The checks after it
  // read the button fetched earlier, so the layout has to move the existing parts without a
  // further refresh.
  EXPECT_FALSE(panel->sizeChange(720, 1000));
  EXPECT_TRUE(panel->sizeChange(400, 600));
  EXPECT_DOUBLE_EQ(panel->img()->x(), 137);
  EXPECT_DOUBLE_EQ(panel->img()->y(), 150);
  EXPECT_DOUBLE_EQ(panel->label()->width(), 400);
  EXPECT_DOUBLE_EQ(button->x(), (400 - button->width()) / 2);
  stage.stage().removeChild(panel.get());
}

TEST(Failure, AButtonWithoutAHandlerShowsAndTapsDoNothing) {
  Theme::reset();
  platform::headless::HeadlessStage stage(720, 1280);
  auto panel = std::make_shared<Failure>();
  // The reverse of the test above: a caption without a handler also brings up the button.
  panel->buttonLab = u"重试";
  panel->setWidth(720);
  panel->setHeight(1000);
  panel->refresh();
  stage.stage().addChild(panel);
  auto button = panel->buttonLabel();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->getText(), u"重试");
  // Nothing is expected after the tap, so the test passes when the tap and the following step run
  // through without a handler to call.
  stage.tap(button->x() + 5, button->y() + 5);
  stage.advance(0);
  stage.stage().removeChild(panel.get());
}

}  // namespace
}  // namespace orvo::teacher
