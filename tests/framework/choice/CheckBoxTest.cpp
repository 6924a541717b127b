/*
 * Tests a single check box: which values turn it on, how its three states are drawn, where the
 * mark and label are placed, and what a tap does. Most tests put a box of known size on a scene,
 * act on it through setValue or a tap at component coordinates, then compare states, positions,
 * pixels or counted reports. Square and circle shapes are tested apart because they show their
 * state by different children and report taps a different number of times. The last test reads the
 * rows offered to a designer.
 */
#include "framework/component/CheckBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ChoiceScene.h"
#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/system/Theme.h"
#include "platform/display/Shape.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::makeFunction;
using platform::value::Value;
using system::Theme;

// A box 200 by 60 at (20, 20); boxSize 48 puts the tick's corners on whole pixels.
std::shared_ptr<CheckBox> makeBox(ChoiceScene& scene, std::u16string label = u"选项",
                                  std::u16string shape = u"square") {
  // Shape, size and label are set before the box joins the scene, and refresh comes last so that
  // positions are computed from the final values.
  auto b = std::make_shared<CheckBox>();
  b->setShapeType(shape);
  b->setBoxSize(48);
  b->setLabel(Value(label));
  b->moveTo(20, 20);
  b->sizeChange(200, 60);
  scene.root->addChild(b);
  b->refresh();
  return b;
}

TEST(CheckBoxValue, OnlyTrueTheTextTrueAndShiTurnItOn) {
  ChoiceScene scene;
  struct Case {
    Value given;
    bool on;
  } cases[] = {{Value(true), true},   {Value(u"true"), true}, {Value(u"是"), true},
               {Value(false), false}, {Value(1), false},      {Value(u"1"), false},
               {Value(u"否"), false}, {Value(u"yes"), false}, {Value::null(), false}};
  for (const Case& c : cases) {
    auto b = makeBox(scene);
    // The box is turned on first, so a value that was merely ignored would leave it on and fail
    // the cases that expect off. The number 1 and the text "1" both count as off.
    b->setValue(Value(true));
    b->setValue(c.given);
    EXPECT_EQ(b->getValue().strictEquals(Value(c.on)), true) << c.given.toUtf8();
  }
}

TEST(CheckBoxValue, ChineseModeAnswersShiAndFouAndAllowNullKeepsANullState) {
  ChoiceScene scene;
  auto b = makeBox(scene);
  b->setChineseMode(true);
  EXPECT_EQ(b->getValue().toString(), u"否");
  b->setValue(Value(u"是"));
  EXPECT_EQ(b->getValue().toString(), u"是");

  b->setValue(Value::null());
  EXPECT_EQ(b->state(), CheckBox::kOff) << "without allowNull, null means off";
  b->setAllowNull(true);
  // The null given earlier was stored as off, so it has to be given again once null is allowed.
  b->setValue(Value::null());
  EXPECT_TRUE(b->getValue().isNull());
  EXPECT_EQ(b->state(), CheckBox::kNull);
}

TEST(CheckBoxValue, OnlyARealChangeReportsThroughTheChangeHandlerAndTheParent) {
  ChoiceScene scene;
  auto b = makeBox(scene);
  int own = 0, parent = 0;
  b->setChange(makeFunction([&own] { ++own; }));
  scene.root->setChange(makeFunction([&parent] { ++parent; }));
  // A new box is already off, so this changes nothing and reports nothing.
  b->setValue(Value(false));
  EXPECT_EQ(own, 0);
  b->setValue(Value(true));
  // This text means on, which the box already is, so both counters stay at 1.
  b->setValue(Value(u"是"));
  EXPECT_EQ(own, 1);
  EXPECT_EQ(parent, 1);
  // The counter is destroyed before the scene, because it was declared later, so the handler that
  // refers to it is taken off the root first.
  scene.root->setChange(Value::null());
}

TEST(CheckBoxDrawing, TheMarksFollowTheState) {
  ChoiceScene scene;
  auto b = makeBox(scene);
  const auto& mark = *b->mark();
  // In box units of 1/48: a point inside the tick, and the middle of the box's upper half,
  // which only the null square covers.
  const double tickX = 20 + mark.x() + 22.5, tickY = 20 + mark.y() + 40;
  const double insetX = 20 + mark.x() + 30, insetY = 20 + mark.y() + 12;
  EXPECT_TRUE(near(scene.rgb(tickX, tickY), 0xFFFFFF));
  EXPECT_TRUE(near(scene.rgb(insetX, insetY), 0xFFFFFF));

  // Halving the channel 0xBB, which is 187, and cutting the fraction gives 93, or 0x5D.
  b->setValue(Value(true));
  // The default frame colour 0xBBBBBB darkened by half.
  EXPECT_TRUE(near(scene.rgb(tickX, tickY), 0x5D5D5D)) << std::hex << scene.rgb(tickX, tickY);

  b->setAllowNull(true);
  // Per channel, 0.7 * 187 + 0.3 * 255 = 207.4, which is 0xCF after rounding.
  b->setValue(Value::null());
  // 0xBBBBBB at alpha 0.7 over white.
  EXPECT_TRUE(near(scene.rgb(insetX, insetY), 0xCFCFCF)) << std::hex << scene.rgb(insetX, insetY);
  // This point near the lower right corner lies outside the null square, so it stays white.
  EXPECT_TRUE(near(scene.rgb(20 + mark.x() + 40, 20 + mark.y() + 44), 0xFFFFFF));
}

TEST(CheckBoxLayout, TheBoxSitsBesideTheLabelOrCentredWithoutOne) {
  ChoiceScene scene;
  const double bs = Theme::borderSize;
  auto right = makeBox(scene);
  EXPECT_EQ(right->mark()->x(), 2);
  EXPECT_EQ(right->textField()->x(), 48 + 2);
  // The label starts at 50 and takes the remaining 150 pixels, so it ends exactly at the
  // component's right edge.
  EXPECT_EQ(right->textField()->width(), 200 - 48 - 2);

  auto left = makeBox(scene);
  left->setLabelDirection(u"left");
  left->refresh();
  EXPECT_EQ(left->textField()->x(), 0);
  EXPECT_EQ(left->mark()->x(), left->textField()->width() + 1);
  EXPECT_LE(left->mark()->x() + 48, left->width()) << "the box stays inside the component";

  auto bare = makeBox(scene, u"");
  // Without a label, the square and its border on both sides are centred and rounded to a whole
  // pixel. With a border of 1, for example, (200 - 50) / 2 = 75, and the mark sits at 76.
  EXPECT_EQ(bare->mark()->x(), std::floor((200 - (48 + 2 * bs)) / 2 + 0.5) + 1);
  EXPECT_FALSE(bare->textField()->visible());
  EXPECT_EQ(bare->textField()->width(), 0);

  auto ring = makeBox(scene, u"", u"circle");
  // The circle is centred without the border: (200 - 48) / 2 + 1 = 77. The picture for the on
  // state shares that place, so switching between the two moves nothing.
  EXPECT_EQ(ring->mark()->x(), (200 - 48) / 2 + 1);
  EXPECT_EQ(ring->checkPicture()->x(), ring->mark()->x());
}

TEST(CheckBoxTap, ASquareTapTogglesAndReportsOnce) {
  ChoiceScene scene;
  auto b = makeBox(scene);
  int changes = 0;
  b->setChange(makeFunction([&changes] { ++changes; }));
  // The point (10, 30) lies on the mark, which starts at x = 2 and is 48 wide, at half the
  // component's height of 60.
  scene.tapAt(*b, 10, 30);
  EXPECT_EQ(b->state(), CheckBox::kOn);
  EXPECT_EQ(changes, 1);
  scene.tapAt(*b, 10, 30);
  EXPECT_EQ(b->state(), CheckBox::kOff);
  EXPECT_EQ(changes, 2);

  b->setAllowNull(true);
  b->setValue(Value::null());
  scene.tapAt(*b, 10, 30);
  EXPECT_EQ(b->state(), CheckBox::kOn) << "a tap leaves the null state for on";
}

TEST(CheckBoxTap, ACircleTapThatChangesTheBoxReportsTwice) {
  ChoiceScene scene;
  auto b = makeBox(scene, u"选项", u"circle");
  int changes = 0;
  b->setChange(makeFunction([&changes] { ++changes; }));
  scene.tapAt(*b, 10, 30);
  EXPECT_EQ(b->state(), CheckBox::kOn);
  EXPECT_TRUE(b->checkPicture()->visible());
  EXPECT_FALSE(b->mark()->visible());
  // One tap on a circle gives two reports where a square gives one, so two taps make four. A
  // handler on a circle box has to cope with being run twice for the same change.
  EXPECT_EQ(changes, 2);
  scene.tapAt(*b, 10, 30);
  EXPECT_EQ(b->state(), CheckBox::kOff);
  EXPECT_FALSE(b->checkPicture()->visible());
  EXPECT_EQ(changes, 4);
}

TEST(CheckBoxTap, TheLabelTogglesOnlyWhileTextTapsCount) {
  ChoiceScene scene;
  auto b = makeBox(scene);
  const auto& f = *b->textField();
  // Ten pixels into the text field is past the mark, so this tap hits the label alone.
  const double lx = f.x() + 10, ly = f.y() + f.height() / 2;
  scene.tapAt(*b, lx, ly);
  EXPECT_EQ(b->state(), CheckBox::kOn);

  b->setIsValueChangeByText(false);
  int parentClicks = 0;
  scene.root->addEventListener(platform::input::MouseEvent::CLICK,
                               [&parentClicks](platform::input::Event&) { ++parentClicks; });
  scene.tapAt(*b, lx, ly);
  EXPECT_EQ(b->state(), CheckBox::kOn) << "a tap on the label is ignored";
  // The ignored label tap still travels up to the parent, whereas a tap that the box handles does
  // not.
  EXPECT_EQ(parentClicks, 1);
  scene.tapAt(*b, 10, 30);
  EXPECT_EQ(b->state(), CheckBox::kOff);
  EXPECT_EQ(parentClicks, 1) << "the box's tap stops at the box";
}

}  // namespace
}  // namespace orvo::framework::component::test

namespace orvo::framework::component::test {
namespace {

// The property a designer row edits.
std::u16string editedProperty(const Value& row) {
  return row.get(u"args").get(u"valueField").toString();
}

TEST(CheckBoxDesigner, TheValueRowIsASwitchAndTheBoxRowsComeLast) {
  CheckBox b;
  auto rows = b.propertyList();
  std::vector<std::u16string> names;
  // One name is stored per row, so an index in names is also the index of the row, which the
  // lookup of the value row relies on.
  for (int32_t i = 0; i < rows->length(); ++i) names.push_back(editedProperty(rows->getItemAt(i)));
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(std::vector<std::u16string>(names.end() - 3, names.end()),
            (std::vector<std::u16string>{u"labelDirection", u"label", u"chineseMode"}));
  const auto value = std::find(names.begin(), names.end(), u"value");
  ASSERT_NE(value, names.end());
  const Value row = rows->getItemAt(static_cast<int32_t>(value - names.begin()));
  EXPECT_EQ(row.get(u"classPath").toString(), u"Switch");
  EXPECT_EQ(row.get(u"args").get(u"width").toInt32(), 150);
  for (const char16_t* absent : {u"border", u"editable", u"required", u"reg", u"click"})
    EXPECT_EQ(std::find(names.begin(), names.end(), absent), names.end()) << Value(absent).toUtf8();
}

}  // namespace
}  // namespace orvo::framework::component::test
