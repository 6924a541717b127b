#include <gtest/gtest.h>

#include <memory>

#include "ChoiceScene.h"
#include "framework/ArrayList.h"
#include "framework/component/CheckBox.h"
#include "framework/component/CheckBoxGroup.h"
#include "framework/component/LinkButton.h"
#include "framework/component/RadioButtonGroup.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::Record;
using platform::value::Value;

std::shared_ptr<ArrayList> items(std::initializer_list<std::pair<const char16_t*, int>> list) {
  auto out = ArrayList::make();
  for (const auto& [label, value] : list)
    out->addItem(Value(Record::make({{u"label", Value(label)}, {u"value", Value(value)}})));
  return out;
}

// The choice controls in each of their looks, for the eye; probes pin what the picture shows.
TEST(ChoiceScreenshot, GroupsOfEveryLook) {
  ChoiceScene scene(720, 520);
  auto square = scene.add<CheckBoxGroup>(20, 20, 680, 60);
  square->setGridWidth(160);
  square->setBottomLine(true);
  square->setDataProvider(items({{u"语言", 1}, {u"逻辑", 2}, {u"空间", 3}, {u"音乐", 4}}));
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
  agree->setValue(Value::null());

  auto lone = scene.add<CheckBox>(440, 260, 60, 60);
  lone->setValue(Value(true));

  for (int i = 0; i < 3; ++i) {
    auto b = scene.add<LinkButton>(20 + i * 100, 360, 80, 60);
    b->setValue(Value(i == 0 ? u"浏览" : i == 1 ? u"清除" : u"确定"));
  }
  scene.stage.press(250, 390);

  EXPECT_TRUE(scene.shot("choices.png"));
  EXPECT_TRUE(near(scene.rgb(225, 365), 0xDDDDDD)) << "the pressed link button";
  EXPECT_TRUE(near(scene.rgb(25, 365), 0x094AB2));
  scene.stage.release(250, 390);
}

}  // namespace
}  // namespace orvo::framework::component::test
