/*
 * Checks where the alert panel places its tip picture, with the alert lying over a realistic page.
 * The fixture builds a themed root on a headless stage, then the page, then the alert layer; the
 * test raises an alert through the static Alert::show() and inspects the panel of the fixture's
 * instance. Theme is global state, so it is reset both before and after.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Alert.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Array.h"

namespace orvo::framework::system {
namespace {

using component::Image;
using component::Label;
using component::UIComponent;
using platform::value::Array;
using platform::value::Value;

// A root of the stage's size with the theme applied, a stand-in page (a title bar over a
// grey body with a line of text) and the alert layer over it.
class AlertOverPage : public ::testing::Test {
 protected:
  AlertOverPage() : stage(720, 1280) {
    Theme::reset();
    root = std::make_shared<OrvoSystem>();
    root->sizeChange(720, 1280);
    // The style is applied before the widgets below are made, because they read their colours and
    // font sizes from Theme as they are set up.
    Theme::applyStyle(u"metro", 720, 160);
    root->refresh();
    stage.stage().addChild(root);

    auto page = std::make_shared<UIComponent>();
    page->sizeChange(720, 1280);
    page->setBackgroundColor(Theme::systemBackgroundColor);
    page->refresh();
    auto title = std::make_shared<Label>();
    title->sizeChange(720, 100);
    title->setBackground(true);
    title->setBackgroundColor(Theme::systemColor);
    title->setFontColor(0xFFFFFF);
    title->setFontSize(Theme::fontSize_big);
    title->setHorizontalAlign(u"center");
    title->refresh();
    title->setValue(Value(u"我的课程"));
    page->addChild(title);
    auto body = std::make_shared<Label>();
    body->moveTo(0, 130);
    body->sizeChange(720, 60);
    body->refresh();
    body->setValue(Value(u"周三 16:00 少儿美术 · 三年级"));
    page->addChild(body);
    root->addChild(page);

    alert = std::make_shared<Alert>();
    alert->sizeChange(720, 1280);
    alert->refresh();
    // Added after the page, so that it is drawn above it.
    root->addChild(alert);
  }
  ~AlertOverPage() override {
    // The root is torn down while still on the stage, then removed, and the theme is reset once
    // the widgets have been released.
    root->destory();
    stage.stage().removeChild(root.get());
    alert.reset();
    root.reset();
    Theme::reset();
  }

  // Declared first and so destroyed last, after the widgets that were placed on it.
  platform::headless::HeadlessStage stage;
  std::shared_ptr<OrvoSystem> root;
  std::shared_ptr<Alert> alert;
};

TEST_F(AlertOverPage, TheTipPictureSitsAtThePanelsTopRight) {
  Alert::show(u"确定要删除这节课吗？删除后学生将不再看到它。", Value::null(),
              Value(Array::of({Value(u"取消"), Value(u"删除")})));
  ASSERT_TRUE(alert->panel());
  std::shared_ptr<Image> tip;
  // Searches by type and stops at the first Image, so the test does not depend on the picture's
  // child index.
  for (int i = 0; i < alert->panel()->numChildren() && !tip; ++i)
    tip = std::dynamic_pointer_cast<Image>(alert->panel()->getChildAt(i));
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->fillMode(), u"scale");
  // The right edge is 156 + 244 = 400, flush with a panel 400 wide.
  EXPECT_DOUBLE_EQ(tip->x(), 400 - 244);
  EXPECT_DOUBLE_EQ(tip->y(), 0);
  EXPECT_DOUBLE_EQ(tip->width(), 244);
  EXPECT_DOUBLE_EQ(tip->height(), 96);
  // The message sits right under the picture; the page shows through the veil around it.
  const auto* panel = alert->panel().get();
  // A point just inside the panel's left edge and 4 below the picture's bottom at 96, where plain
  // white is expected. The mask drops the alpha byte.
  const int mx = static_cast<int>(panel->x()) + 5;
  const int my = static_cast<int>(panel->y()) + 100;
  EXPECT_EQ(stage.getPixel(mx, my) & 0xFFFFFF, 0xFFFFFFu);

  // The screenshot is written only when this variable names a folder; a normal run leaves no file.
  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS")) {
    EXPECT_TRUE(stage.writePng((std::filesystem::path(keep) / "alert-over-page.png").string()));
  }
}

}  // namespace
}  // namespace orvo::framework::system
