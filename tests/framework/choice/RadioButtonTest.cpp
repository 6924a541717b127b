/*
 * Tests a radio button alone and then the group that makes one button per item of its data. The
 * single button tests check which values turn it on, when it reports a change and where its parts
 * sit. The group tests check how a value is matched to the items, what the group answers as its
 * value and that a report comes once per real change. Taps go through the stage, so they take the
 * same path as a user's touch.
 */
#include "framework/component/RadioButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChoiceScene.h"
#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/RadioButtonGroup.h"
#include "platform/display/Shape.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

// The button is added to the root directly and refreshed last, after its label and size are set,
// so that its parts are placed for the final state. An empty label gives the bare button.
std::shared_ptr<RadioButton> makeButton(ChoiceScene& scene, std::u16string label = u"男") {
  auto b = std::make_shared<RadioButton>();
  b->setLabel(Value(label));
  b->moveTo(20, 20);
  b->sizeChange(180, 60);
  scene.root->addChild(b);
  b->refresh();
  return b;
}

// Items {label, value}.
std::shared_ptr<ArrayList> records(std::initializer_list<std::pair<const char16_t*, Value>> items) {
  auto list = ArrayList::make();
  for (const auto& [label, value] : items)
    list->addItem(Value(Record::make({{u"label", Value(label)}, {u"value", value}})));
  return list;
}

// A null list is allowed and leaves the group without buttons.
std::shared_ptr<RadioButtonGroup> makeGroup(ChoiceScene& scene, std::shared_ptr<ArrayList> items) {
  auto g = scene.add<RadioButtonGroup>(0, 0, 400, 200);
  g->setDataProvider(std::move(items));
  g->refresh();
  return g;
}

// One flag per button in the order of the items, so an expected selection can be written as a
// list.
std::vector<bool> selection(const RadioButtonGroup& g) {
  std::vector<bool> out;
  for (const auto& b : g.buttons()) out.push_back(b->getValue().asBool());
  return out;
}

TEST(RadioButton, SetValueShowsTheStateWithoutAReport) {
  ChoiceScene scene;
  auto b = makeButton(scene);
  int changes = 0;
  b->setChange(makeFunction([&changes] { ++changes; }));
  // The texts "是" and "true" and the flag true turn the button on. The number 1 and the text "1"
  // do not, although they are loosely equal to true.
  struct Case {
    Value given;
    bool on;
  } cases[] = {{Value(u"是"), true}, {Value(1), false},   {Value(u"true"), true},
               {Value(u"1"), false}, {Value(true), true}, {Value::null(), false}};
  for (const Case& c : cases) {
    b->setValue(c.given);
    // The button answers a real boolean whatever form it was given, hence the strict comparison.
    EXPECT_TRUE(b->getValue().strictEquals(Value(c.on))) << c.given.toUtf8();
    EXPECT_EQ(b->checkPicture()->visible(), c.on);
    // Ring and check picture take turns: exactly one of them is visible in either state.
    EXPECT_EQ(b->ring()->visible(), !c.on);
  }
  EXPECT_EQ(changes, 0);
}

TEST(RadioButton, ATapChoosesOnceAndTheChosenButtonStaysChosen) {
  ChoiceScene scene;
  auto b = makeButton(scene);
  int changes = 0;
  b->setChange(makeFunction([&changes] { ++changes; }));
  scene.tapAt(*b, 10, 30);
  EXPECT_TRUE(b->getValue().asBool());
  EXPECT_EQ(changes, 1);
  // A second tap on the chosen button neither clears it nor reports again.
  scene.tapAt(*b, 10, 30);
  EXPECT_TRUE(b->getValue().asBool());
  EXPECT_EQ(changes, 1);

  // In design mode 3 the same tap does clear the button, and the count of changes stays at 1.
  b->setDesignMode(3);
  scene.tapAt(*b, 10, 30);
  EXPECT_FALSE(b->getValue().asBool()) << "a designer may clear it, silently";
  EXPECT_EQ(changes, 1);
}

TEST(RadioButton, TheRingSitsBesideTheLabelOrCentredWithoutOne) {
  ChoiceScene scene;
  auto right = makeButton(scene);
  EXPECT_EQ(right->ring()->x(), 2);
  EXPECT_EQ(right->textField()->x(), right->boxSize() + 2);

  auto left = makeButton(scene);
  left->setLabelDirection(u"left");
  left->refresh();
  EXPECT_EQ(left->textField()->x(), 0);
  // With the label on the left the ring follows the text after a gap of 1, and the whole box must
  // still fit within the button's width.
  EXPECT_EQ(left->ring()->x(), left->textField()->width() + 1);
  EXPECT_LE(left->ring()->x() + left->boxSize(), left->width());

  auto bare = makeButton(scene, u"");
  // Without a label the box of 30 is centred in the width of 180: (180 - 30) / 2 + 1 = 76. The
  // check picture shares that place, so choosing does not shift the mark.
  EXPECT_EQ(bare->ring()->x(), (180 - 30) / 2 + 1);
  EXPECT_EQ(bare->checkPicture()->x(), bare->ring()->x());
}

TEST(RadioButtonGroup, WithoutItemsNothingIsSelected) {
  ChoiceScene scene;
  auto g = makeGroup(scene, nullptr);
  EXPECT_TRUE(g->buttons().empty());
  EXPECT_TRUE(g->getValue().isNull());
  // The selected item is an empty record here and not null, so a caller can read fields from it
  // without a check.
  ASSERT_TRUE(g->selectedItem().isRecord());
  EXPECT_TRUE(g->selectedItem().asRecord()->empty());

  auto items = records({{u"男", Value(0)}, {u"女", Value(1)}});
  g->setDataProvider(items);
  // A null list and an empty one act alike: both take the buttons away, and neither replaces the
  // stored list.
  for (auto none : {std::shared_ptr<ArrayList>(), ArrayList::make()}) {
    g->setDataProvider(none);
    EXPECT_TRUE(g->buttons().empty());
    EXPECT_EQ(g->dataProvider(), items) << "the previous list stays stored";
  }
}

// Loose equality matches "1" with 1 and the empty text with 0, but null matches nothing. An item
// whose value is false is selected by none of the values tried, not even false itself. Where
// several items hold the same value, all of them are selected.
TEST(RadioButtonGroup, SetValueSelectsByLooseEquality) {
  ChoiceScene scene;
  struct Case {
    const char* name;
    std::shared_ptr<ArrayList> items;
    Value given;
    std::vector<bool> selected;
  } cases[] = {
      {"a text selects its number",
       records({{u"男", Value(0)}, {u"女", Value(1)}}),
       Value(u"1"),
       {false, true}},
      {"the empty text equals 0",
       records({{u"男", Value(0)}, {u"女", Value(1)}}),
       Value(u""),
       {true, false}},
      {"null selects nothing",
       records({{u"男", Value(0)}, {u"女", Value(1)}}),
       Value::null(),
       {false, false}},
      {"null never selects the flag false",
       records({{u"是", Value(true)}, {u"否", Value(false)}}),
       Value::null(),
       {false, false}},
      {"nor does the empty text",
       records({{u"是", Value(true)}, {u"否", Value(false)}}),
       Value(u""),
       {false, false}},
      {"nor 0", records({{u"是", Value(true)}, {u"否", Value(false)}}), Value(0), {false, false}},
      {"nor false",
       records({{u"是", Value(true)}, {u"否", Value(false)}}),
       Value(false),
       {false, false}},
      {"equal values are all selected",
       records({{u"甲", Value(2)}, {u"乙", Value(2)}}),
       Value(2),
       {true, true}},
  };
  // Each case gets a group of its own, so no selection is carried over from the case before.
  for (Case& c : cases) {
    auto g = makeGroup(scene, c.items);
    g->setValue(c.given);
    EXPECT_EQ(selection(*g), c.selected) << c.name;
  }
}

TEST(RadioButtonGroup, TheValueIsTheFirstSelectedItemsValue) {
  ChoiceScene scene;
  auto g = makeGroup(scene, records({{u"甲", Value(2)}, {u"乙", Value(2)}}));
  g->setValue(Value(2));
  EXPECT_TRUE(g->getValue().strictEquals(Value(2)));
  // Both items hold 2 and both are selected; the first one in the list supplies the value and the
  // selected item.
  EXPECT_EQ(g->selectedItem().get(u"label").toString(), u"甲");

  // An item need not be a record: a plain text serves as its own value and is also what
  // selectedItem answers.
  auto list = ArrayList::make();
  list->addItem(Value(u"优"));
  list->addItem(Value(u"良"));
  auto plain = makeGroup(scene, list);
  plain->setValue(Value(u"良"));
  EXPECT_EQ(plain->getValue().toString(), u"良");
  EXPECT_EQ(plain->selectedItem().toString(), u"良");
}

TEST(RadioButtonGroup, OnlyAChangeOfTheValueReportsAndOnlyOnce) {
  ChoiceScene scene;
  auto g = makeGroup(scene, records({{u"男", Value(0)}, {u"女", Value(1)}}));
  int changes = 0;
  g->setChange(makeFunction([&changes] { ++changes; }));
  g->setValue(Value(1));
  EXPECT_EQ(changes, 1);
  // The text "1" selects the item that is already chosen, so the value stays the same and no
  // report follows.
  g->setValue(Value(u"1"));
  EXPECT_EQ(changes, 1) << "the same value in another form";

  const auto buttons = g->buttons();
  // The tap moves the choice from the second button to the first. That is one change of the
  // group's value although two buttons change state.
  scene.tapAt(*buttons[0], 10, buttons[0]->height() / 2);
  EXPECT_EQ(selection(*g), (std::vector<bool>{true, false}));
  EXPECT_EQ(changes, 2);
  scene.tapAt(*buttons[0], 10, buttons[0]->height() / 2);
  EXPECT_EQ(changes, 2) << "the choice cannot be cleared by a tap";
}

TEST(RadioButtonGroup, UnsetSizesAreDesignPixels) {
  ChoiceScene scene;
  auto g = std::make_shared<RadioButtonGroup>();
  EXPECT_EQ(g->width(), 400);
  EXPECT_EQ(g->gridWidth(), 180);
  EXPECT_EQ(g->gridHGap(), 20);
  EXPECT_FALSE(g->complex());
  // Asking for a number of items without giving data fills the list with numbered sample labels.
  g->setItemNumber(2);
  EXPECT_EQ(g->dataProvider()->join(u"|"), u"单选框1|单选框2");
  g->setGridWidth(120);
  // A new grid width reaches the buttons already made, without a refresh in between.
  EXPECT_EQ(g->buttons()[1]->width(), 120);
}

}  // namespace
}  // namespace orvo::framework::component::test
