/*
 * Puts the choice controls on a headless stage, saves each stage as a picture for the eye and
 * probes a few pixels of it, so that a wrong look also fails without anyone looking. Each test
 * makes its own scene, adds controls at fixed places, sets their values and only then takes the
 * shot. The probe points are worked out from those places, so moving a control means moving its
 * probes as well.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ChoiceScene.h"
#include "framework/ArrayList.h"
#include "framework/component/CheckBox.h"
#include "framework/component/CheckBoxGroup.h"
#include "framework/component/LinkButton.h"
#include "framework/component/RadioButton.h"
#include "framework/component/RadioButtonGroup.h"
#include "framework/system/Theme.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::Record;
using platform::value::Value;

// Turns label and number pairs into the records with "label" and "value" that the groups take as
// their data.
std::shared_ptr<ArrayList> items(std::initializer_list<std::pair<const char16_t*, int>> list) {
  auto out = ArrayList::make();
  for (const auto& [label, value] : list)
    out->addItem(Value(Record::make({{u"label", Value(label)}, {u"value", Value(value)}})));
  return out;
}

// The choice controls in each of their looks, for the eye; probes pin what the picture shows.
TEST(ChoiceScreenshot, GroupsOfEveryLook) {
  ChoiceScene scene(720, 340);
  auto square = scene.add<CheckBoxGroup>(20, 20, 680, 60);
  square->setGridWidth(160);
  square->setBottomLine(true);
  square->setDataProvider(items({{u"语言", 1}, {u"逻辑", 2}, {u"空间", 3}, {u"音乐", 4}}));
  // This group gets its value before the refresh, the two groups below after it, so the picture
  // covers both orders.
  square->setValue(Value(u"1,3"));
  square->refresh();

  auto circle = scene.add<CheckBoxGroup>(20, 100, 680, 60);
  circle->setGridWidth(160);
  circle->setShapeType(u"circle");
  circle->setDataProvider(items({{u"运动", 1}, {u"自然", 2}, {u"人际", 3}}));
  circle->refresh();
  circle->setValue(Value(u"2"));

  auto radios = scene.add<RadioButtonGroup>(20, 180, 680, 60);
  radios->setDataProvider(items({{u"男", 0}, {u"女", 1}}));
  radios->refresh();
  radios->setValue(Value(1));

  auto agree = scene.add<CheckBox>(20, 260, 400, 60);
  agree->setAllowNull(true);
  agree->setLabel(Value(u"我已阅读并同意服务协议"));
  agree->refresh();
  // Null is given after setAllowNull(true), so the picture holds the look of a box that is neither
  // on nor off.
  agree->setValue(Value::null());

  auto lone = scene.add<CheckBox>(440, 260, 60, 60);
  lone->setValue(Value(true));

  EXPECT_TRUE(scene.shot("choices.png"));
  // The chosen radio button shows the check picture: its disc is the system colour.
  const auto& chosen = *radios->buttons()[1];
  // The ring starts 2 pixels in from the button's left edge, so half the box plus 2 is its middle
  // column. The probe lies 8 pixels above the middle row.
  const auto centre = chosen.localToGlobal({chosen.boxSize() / 2 + 2, chosen.height() / 2 - 8});
  EXPECT_TRUE(near(scene.rgb(centre.x, centre.y), system::Theme::systemColor, 24))
      << std::hex << scene.rgb(centre.x, centre.y);
}

TEST(ChoiceScreenshot, LinkButtonsAtRestAndPressed) {
  ChoiceScene scene(360, 100);
  // The buttons start at x 20, 130 and 240 and are 100 wide, so the press at (290, 50) lands in
  // the middle of the third.
  for (int i = 0; i < 3; ++i) {
    auto b = scene.add<LinkButton>(20 + i * 110, 20, 100, 60);
    b->setValue(Value(i == 0 ? u"浏览" : i == 1 ? u"清除" : u"确定"));
  }
  scene.stage.press(290, 50);
  // The shot and the probes come before the release, since the grey look lasts only as long as the
  // press.
  EXPECT_TRUE(scene.shot("link-buttons.png"));
  EXPECT_TRUE(near(scene.rgb(245, 25), 0xDDDDDD)) << "the pressed button";
  EXPECT_TRUE(near(scene.rgb(25, 25), 0x094AB2));
  scene.stage.release(290, 50);
}

}  // namespace
}  // namespace orvo::framework::component::test
