/*
 * Checks that the busy layer blocks touches while it is shown, and how its line of text is filled,
 * styled and animated. The layer lies over a clickable page, so the page's tap count tells whether
 * a touch got through. Taps and time are fed in through the headless stage.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LayerScene.h"
#include "framework/component/Text.h"
#include "framework/system/Busy.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::system::test {
namespace {

using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

class BusyLayerTest : public ::testing::Test {
 protected:
  BusyLayerTest() {
    page = scene.addPage(0, 0, 720, 1280, 0xFFFFFF);
    page->setClick(makeFunction([this] { ++pageTaps; }));
    busy = scene.addLayer(std::make_shared<Busy>());
  }

  LayerScene scene;
  std::shared_ptr<component::UIComponent> page;
  std::shared_ptr<Busy> busy;
  int pageTaps = 0;
};

TEST_F(BusyLayerTest, WhileShownTheVeilTakesEveryTouch) {
  scene.stage.tap(100, 100);
  EXPECT_EQ(pageTaps, 1);
  busy->show();
  scene.stage.tap(100, 100);
  scene.stage.tap(360, 640);
  EXPECT_EQ(pageTaps, 1);
  busy->close();
  scene.stage.tap(100, 100);
  EXPECT_EQ(pageTaps, 2);
}

TEST_F(BusyLayerTest, TheTextLineTakesItsContentAndSettingsFromStoreData) {
  const auto& line = *busy->textLine();
  EXPECT_FALSE(line.background());
  EXPECT_EQ(line.horizontalAlign(), u"center");
  EXPECT_DOUBLE_EQ(line.width(), 720);
  // Half of the 1280 high layer is 640, and the line sits 55 below that, at 695.
  EXPECT_DOUBLE_EQ(line.y(), 640 + 55);

  busy->setTextStoreData(
      Value(Record::make({{u"args", Value(Record::make({{u"fontSize", 40}, {u"bold", true}}))},
                          {u"value", u"正在上传…"}})));
  EXPECT_EQ(line.getText(), u"正在上传…");
  EXPECT_EQ(line.fontSize(), 40);
  EXPECT_TRUE(line.bold());
  // Data that is no record is ignored, so the earlier text stays.
  busy->setTextStoreData(Value(u"not a record"));
  EXPECT_EQ(line.getText(), u"正在上传…");

  busy->show(Busy::kDefaultColor, true);
  EXPECT_TRUE(line.visible());
  scene.stage.advance(300);
  EXPECT_EQ(line.fontColor(), 30u);  // 10 more at each tick
  busy->close();
  // The second show leaves out the text flag, so the line must not stay visible from the show
  // before.
  busy->show();
  EXPECT_FALSE(line.visible());
}

}  // namespace
}  // namespace orvo::framework::system::test
