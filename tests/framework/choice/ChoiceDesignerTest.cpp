/*
 * Checks what the choice controls offer to a designer and which defaults they answer when nothing
 * is set. Small helpers turn a control's property rows into a list of names, which is compared by
 * its ending and by names that must or must not occur. Further tests set and reset properties by
 * name, change the global theme ratio, and give a circle box its value before its first refresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/CheckBox.h"
#include "framework/component/CheckBoxGroup.h"
#include "framework/component/Image.h"
#include "framework/component/LinkButton.h"
#include "framework/component/RadioButton.h"
#include "framework/component/RadioButtonGroup.h"
#include "framework/system/Theme.h"
#include "platform/display/Shape.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::Value;

// The properties the designer rows edit, in row order.
std::vector<std::u16string> edited(const UIComponent& c) {
  // The name sits in each row's args under valueField. Row order is kept, because the tests
  // compare the end of the list.
  auto rows = c.propertyList();
  std::vector<std::u16string> out;
  for (int32_t i = 0; i < rows->length(); ++i)
    out.push_back(rows->getItemAt(i).get(u"args").get(u"valueField").toString());
  return out;
}

bool endsWith(const std::vector<std::u16string>& names, std::vector<std::u16string> tail) {
  // Both lists are compared from the back. The size check comes first, since a list shorter than
  // the tail would otherwise be read past its beginning.
  return names.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), names.rbegin());
}

bool has(const std::vector<std::u16string>& names, std::u16string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(ChoiceDesigner, EachControlDescribesItsOwnRows) {
  // The tail must match the last rows in exact order, while the present and absent names are
  // looked up anywhere in the list. A row added at the end of a control therefore breaks its tail
  // here.
  struct Case {
    const char* name;
    std::shared_ptr<UIComponent> component;
    std::vector<std::u16string> tail;
    std::vector<std::u16string> present;
    std::vector<std::u16string> absent;
  } cases[] = {
      {"check-box group",
       std::make_shared<CheckBoxGroup>(),
       {u"gridWidth", u"gridHeight", u"dataProvider", u"itemValueField", u"itemLabelField",
        u"minSelected", u"maxSelected"},
       {u"required", u"title", u"validateTip", u"orientation", u"fontColor"},
       {u"value", u"complex", u"click", u"bold", u"loadFunction"}},
      {"radio-button group",
       std::make_shared<RadioButtonGroup>(),
       {u"gridHeight", u"dataProvider", u"itemValueField", u"itemLabelField"},
       {u"required", u"change", u"gridVGap"},
       {u"value", u"complex", u"minSelected"}},
      {"radio button",
       std::make_shared<RadioButton>(),
       {u"decimalDigits", u"labelDirection", u"label"},
       {u"value", u"editable", u"isHtmlText"},
       {u"chineseMode"}},
      {"link button",
       std::make_shared<LinkButton>(),
       {u"isHtmlText", u"mouseOverFontColor", u"mouseOverFontAlpha", u"decimalDigits"},
       {u"value", u"click", u"beginPrintEvent", u"endPrintEvent", u"border"},
       {u"change", u"required", u"editable", u"horizontalAlign"}},
  };
  for (const Case& c : cases) {
    const auto names = edited(*c.component);
    EXPECT_TRUE(endsWith(names, c.tail)) << c.name;
    for (const auto& p : c.present)
      EXPECT_TRUE(has(names, p)) << c.name << " " << Value(p).toUtf8();
    for (const auto& p : c.absent)
      EXPECT_FALSE(has(names, p)) << c.name << " " << Value(p).toUtf8();
  }
}

TEST(ChoiceDesigner, PropertiesByNameFollowTheUnsetRule) {
  auto g = std::make_shared<RadioButtonGroup>();
  for (const char16_t* name : {u"gridWidth", u"gridHGap", u"orientation", u"boxSize", u"fontSize"})
    EXPECT_TRUE(g->isDefault(name)) << Value(name).toUtf8();
  // The unknown name is passed over without stopping the others: orientation and boxSize still
  // take their values.
  g->setArgs(Value(platform::value::Record::make(
      {{u"orientation", Value(u"vertical")}, {u"boxSize", Value(40)}, {u"noSuchProperty", 1}})));
  EXPECT_EQ(g->orientation(), u"vertical");
  EXPECT_EQ(g->boxSize(), 40);
  g->setDefault(u"orientation");
  EXPECT_EQ(g->orientation(), u"horizontal");
  // After the reset the underscored name reads null again, so the horizontal answer above comes
  // from the default and not from a stored value.
  EXPECT_TRUE(g->getProperty(u"_orientation").isNull());
}

}  // namespace
}  // namespace orvo::framework::component::test

namespace orvo::framework::component::test {
namespace {

TEST(ChoiceDefaults, DesignPixelSizesFollowTheThemeRatioAsTheyAreRead) {
  // The theme ratio is global, so the test starts from a known state and resets it at the end. The
  // checks use EXPECT, which carries on after a failure, so that last reset is still reached.
  system::Theme::reset();
  auto box = std::make_shared<CheckBox>();
  auto radio = std::make_shared<RadioButton>();
  auto radios = std::make_shared<RadioButtonGroup>();
  auto boxes = std::make_shared<CheckBoxGroup>();
  // The controls already exist when the ratio changes, so the new sizes show that defaults are
  // computed at each reading. The radio button answers 41.1 while the check box cuts its size to
  // 41; the check-box group's cell width and gap ignore the ratio.
  system::Theme::ratio = 1.37;
  EXPECT_EQ(box->boxSize(), 41) << "cut to whole pixels";
  EXPECT_DOUBLE_EQ(radio->boxSize(), 30 * 1.37) << "not cut";
  EXPECT_DOUBLE_EQ(radios->width(), 400 * 1.37);
  EXPECT_DOUBLE_EQ(radios->gridWidth(), 180 * 1.37);
  EXPECT_EQ(radios->gridHGap(), 27);
  EXPECT_EQ(boxes->gridWidth(), 70) << "plain pixels";
  EXPECT_EQ(boxes->gridHGap(), 10);
  system::Theme::reset();
}

TEST(ChoiceDefaults, ACircleBoxGivenAValueBeforeItsFirstRefreshShowsItThen) {
  auto box = std::make_shared<CheckBox>();
  box->setShapeType(u"circle");
  box->setValue(Value(true));
  // The picture is created by the refresh. Until then the box holds its value without any picture
  // to show it, and the refresh has to apply the stored state.
  EXPECT_EQ(box->checkPicture(), nullptr);
  EXPECT_TRUE(box->getValue().asBool());
  box->refresh();
  ASSERT_NE(box->checkPicture(), nullptr);
  EXPECT_TRUE(box->checkPicture()->visible());
  EXPECT_FALSE(box->mark()->visible());
}

}  // namespace
}  // namespace orvo::framework::component::test
