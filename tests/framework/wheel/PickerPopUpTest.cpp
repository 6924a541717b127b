#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WheelScene.h"
#include "framework/component/AddressChoser.h"
#include "framework/component/DateChoser.h"
#include "framework/system/PopUp.h"
#include "platform/value/Function.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::makeFunction;
using platform::value::Value;
using system::PopUp;

// A screen's row shows the picker's choice: the pop-up layer builds the picker when it shows
// it, every change copies the choice, and a tap outside closes the picker without a change,
// so the row keeps the last choice.
class PickerPopUpTest : public ::testing::Test {
 protected:
  PickerPopUpTest() {
    layer = std::make_shared<PopUp>();
    layer->sizeChange(720, 600);
    layer->refresh();
    scene.root->addChild(layer);
  }
  ~PickerPopUpTest() override {
    PopUp::close();
    scene.root->removeChild(layer.get());
  }
  // Shows the picker across the bottom of the screen (y 180 to 600).
  template <class T>
  void show(const std::shared_ptr<T>& picker) {
    picker->moveTo(0, 180);
    picker->setWidth(720);
    picker->setDisappear(Value(makeFunction([this] { ++closed; })));
    PopUp::show(picker);
  }

  WheelScene scene;
  std::shared_ptr<PopUp> layer;
  std::u16string row;
  int changes = 0;
  int closed = 0;
};

TEST_F(PickerPopUpTest, ATapOutsideTheAddressPickerKeepsItsLastChoice) {
  auto picker = std::make_shared<AddressChoser>();
  picker->defaultAddress = u"广东省/深圳市/罗湖区";
  picker->setChange(Value(makeFunction([this](const Value& p) {
    ++changes;
    row = p.as<AddressChoser>()->selectedAddress2();
  })));
  show(picker);
  EXPECT_EQ(changes, 0);           // the default was found whole
  scene.drag(600, 580, -180, 60);  // the district wheel, three rows on
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(row, u"深圳市南山区");
  scene.stage.tap(360, 60);
  scene.settle();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(PopUp::currentPop(), nullptr);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(row, u"深圳市南山区");
}

TEST_F(PickerPopUpTest, ATapOutsideTheDatePickerKeepsItsLastChoice) {
  auto picker = std::make_shared<DateChoser>();
  picker->setChange(Value(makeFunction([this](const Value& p) {
    ++changes;
    row = p.as<DateChoser>()->selectedDate();
  })));
  show(picker);
  EXPECT_EQ(utf8(picker->selectedDate()), "2026年12月26日");
  scene.drag(140, 400, 60, 20);  // the year wheel, one row back
  EXPECT_EQ(utf8(row), "2025年12月26日");
  scene.stage.tap(360, 60);
  scene.settle();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(utf8(row), "2025年12月26日");
}

}  // namespace
}  // namespace orvo::framework::component::test
