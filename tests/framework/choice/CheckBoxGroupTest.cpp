/*
 * Exercises a group of check boxes from its item list to its reported value. A provider list is
 * turned into boxes, ticks arrive through setValue, through single boxes or through simulated
 * taps, and the group answers with text, an array or a list. The tests pin down how the minimum
 * and maximum limits restrict both ticking and reading, and how many change reports an action
 * causes. Helpers build the lists and a laid-out group on a scene, and read the boxes back as a
 * vector of states. Later tests cover designer properties, a handler that removes the boxes during
 * an update, and extreme sizes.
 */
#include "framework/component/CheckBoxGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ChoiceScene.h"
#include "framework/ArrayList.h"
#include "framework/component/CheckBox.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::Array;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

// Plain strings as items: as the tests below show, such a text serves as both the label and the
// value of its box.
std::shared_ptr<ArrayList> texts(std::initializer_list<const char16_t*> items) {
  auto list = ArrayList::make();
  for (const char16_t* t : items) list->addItem(Value(t));
  return list;
}

// Records {label, value} with numeric values.
std::shared_ptr<ArrayList> records(std::initializer_list<std::pair<const char16_t*, Value>> items) {
  auto list = ArrayList::make();
  for (const auto& [label, value] : items)
    list->addItem(Value(Record::make({{u"label", Value(label)}, {u"value", value}})));
  return list;
}

// A group 400 wide on the scene, its boxes 90 wide so that four fit a row.
std::shared_ptr<CheckBoxGroup> makeGroup(ChoiceScene& scene, std::shared_ptr<ArrayList> items) {
  auto g = scene.add<CheckBoxGroup>(0, 0, 400, 200);
  // With the default gap of 10, four boxes take 4 * 90 + 3 * 10 = 390 of the 400 pixels.
  g->setGridWidth(90);
  g->setDataProvider(std::move(items));
  g->refresh();
  return g;
}

// The states come in box order, which is the order of the provider's items, so they can be
// compared with a literal vector.
std::vector<int> states(const CheckBoxGroup& g) {
  std::vector<int> out;
  for (const auto& b : g.boxes()) out.push_back(b->state());
  return out;
}

void tapBox(ChoiceScene& scene, const CheckBoxGroup& g, int i) {
  // The point lies 5 pixels from the box's left edge at half its height. The group must already
  // have been laid out, since the tap depends on the box's position and size.
  scene.tapAt(*g.boxes()[i], 5, g.boxes()[i]->height() / 2);
}

constexpr int on = CheckBox::kOn, off = CheckBox::kOff;

TEST(CheckBoxGroupItems, WithoutItemsEveryReadingIsNull) {
  ChoiceScene scene;
  // A null provider and an empty one must read alike: null, rather than an empty text or an empty
  // array.
  for (auto provider : {std::shared_ptr<ArrayList>(), ArrayList::make()}) {
    auto g = makeGroup(scene, provider);
    EXPECT_TRUE(g->boxes().empty());
    EXPECT_TRUE(g->getValue().isNull());
    EXPECT_TRUE(g->getValueAsArray().isNull());
    EXPECT_TRUE(g->getLabelAsArray().isNull());
    EXPECT_TRUE(g->getLabelValue().isNull());
  }
}

TEST(CheckBoxGroupItems, ANullItemMakesABoxWithoutLabelOrValue) {
  ChoiceScene scene;
  auto list = ArrayList::make();
  list->addItem(Value::null());
  list->addItem(Value(u"a"));
  auto g = makeGroup(scene, list);
  ASSERT_EQ(g->boxes().size(), 2u);
  EXPECT_EQ(g->boxes()[0]->label(), u"");
  g->setValue(Value(u"a"));
  EXPECT_EQ(states(*g), (std::vector<int>{off, on}));
  g->boxes()[0]->setValue(Value(true));
  // The null value of the first box joins as empty text, so the two ticked boxes give "" + "," +
  // "a".
  EXPECT_EQ(g->getValue().toString(), u",a") << "a record without fields has a null value";
}

TEST(CheckBoxGroupItems, LoadFunctionRunsAtRefreshOnlyWhileThereIsNoProvider) {
  ChoiceScene scene;
  auto g = scene.add<CheckBoxGroup>(0, 0, 400, 200);
  int runs = 0;
  // The second argument is the function through which the loader hands over its list. The first
  // run delivers nothing, so the provider stays null and the next refresh runs the loader again;
  // the second run delivers two texts.
  g->setLoadFunction(makeFunction([&runs](Value, Value deliver) {
    ++runs;
    if (runs == 2) deliver.asFunction()->call({Value(texts({u"甲", u"乙"}))});
  }));
  g->refresh();
  EXPECT_EQ(runs, 1) << "a null provider runs it";
  g->refresh();
  ASSERT_EQ(g->boxes().size(), 2u) << "the delivered list builds the boxes";
  // The delivered list now counts as the provider, so this third refresh leaves the counter at 2.
  g->refresh();
  EXPECT_EQ(runs, 2);

  g->setDataProvider(ArrayList::make());
  g->refresh();
  EXPECT_EQ(runs, 2) << "an empty provider is stored and counts as one";
  EXPECT_TRUE(g->boxes().empty());
}

TEST(CheckBoxGroupItems, ALoaderHoldingTheGroupIsDroppedWithIt) {
  std::weak_ptr<CheckBoxGroup> gone;
  {
    auto g = std::make_shared<CheckBoxGroup>();
    // The function captures the group that stores it, which makes an ownership cycle. Destroying
    // the group has to let go of the loader, or the weak pointer would still find the group after
    // the scope ends.
    g->setLoadFunction(makeFunction([g](Value, Value) {}));
    gone = g;
    g->destory();
  }
  EXPECT_TRUE(gone.expired());
}

TEST(CheckBoxGroupItems, BoxesTakeTheGroupsStyleAndTheLastHasNoBottomLine) {
  ChoiceScene scene;
  auto g = scene.add<CheckBoxGroup>(0, 0, 400, 200);
  // The style is set before the provider, and the boxes are examined without a refresh, so setting
  // the provider is enough to build them with the group's style.
  g->setBottomLine(true);
  g->setShapeType(u"circle");
  g->setFontColor(0x336699);
  g->setDataProvider(records({{u"A", Value(1)}, {u"B", Value(2)}, {u"C", Value(3)}}));
  const auto boxes = g->boxes();
  ASSERT_EQ(boxes.size(), 3u);
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i]->bottomLine(), i + 1 < boxes.size()) << i;
    EXPECT_EQ(boxes[i]->shapeType(), u"circle");
    EXPECT_EQ(boxes[i]->fontColor(), 0x336699u);
    EXPECT_EQ(boxes[i]->width(), 70) << "the unset cell width";
    EXPECT_EQ(boxes[i]->checkBoxGroup(), g);
  }
  EXPECT_EQ(boxes[1]->label(), u"B");
  EXPECT_TRUE(boxes[1]->data().isRecord());
  // The line runs along each box's bottom edge, in the frame colour.
  const auto under = [&](const CheckBox& b) {
    // Samples the middle of the bottom line, one border size above the lower edge, and converts it
    // to stage coordinates for reading the pixel.
    const auto p = b.localToGlobal({b.width() / 2, b.height() - b.borderSize()});
    return scene.rgb(p.x, p.y);
  };
  EXPECT_TRUE(near(under(*boxes[0]), 0xBBBBBB)) << std::hex << under(*boxes[0]);
  // The last box draws no line, so the same spot shows the white background.
  EXPECT_TRUE(near(under(*boxes[2]), 0xFFFFFF)) << std::hex << under(*boxes[2]);
}

TEST(CheckBoxGroupValue, TheValueTakesTheFormOfValueTypeWithinTheLimits) {
  ChoiceScene scene;
  auto g = makeGroup(scene, records({{u"A", Value(1)}, {u"B", Value(2)}, {u"C", Value(3)}}));
  g->boxes()[0]->setValue(Value(true));
  g->boxes()[1]->setValue(Value(true));
  EXPECT_EQ(g->getValue().toString(), u"1,2");
  EXPECT_EQ(g->getLabelValue().toString(), u"A,B");
  // The value type changes just the form of the answer; the ticks stay as they are, and the array
  // keeps the items' numeric values instead of text.
  g->setValueType(u"Array");
  auto array = g->getValue().asArray();
  ASSERT_TRUE(array);
  EXPECT_EQ(array->size(), 2u);
  EXPECT_TRUE(array->at(1).strictEquals(Value(2)));
  g->setValueType(u"ArrayList");
  ASSERT_TRUE(g->getValue().as<ArrayList>());
  EXPECT_EQ(g->getValue().as<ArrayList>()->length(), 2);

  g->setValueType(u"String");
  // Two ticked boxes are fewer than three, so the reading is null although the ticks remain. The
  // third tick brings back the full text "1,2,3".
  g->setMinSelected(3);
  EXPECT_TRUE(g->getValue().isNull()) << "below minSelected";
  g->boxes()[2]->setValue(Value(true));
  EXPECT_EQ(g->getValue().toString(), u"1,2,3");
  EXPECT_EQ(g->selectedItems()->length(), 3);
}

TEST(CheckBoxGroupValue, SetValueMatchesExactlyAfterTurningItemValuesIntoText) {
  ChoiceScene scene;
  // Item values are compared as text. A single number given as the value still finds its item, but
  // the elements of an array keep their type: in the third case the number 3 misses the text "3",
  // while the text "4" matches.
  struct Case {
    const char* name;
    std::shared_ptr<ArrayList> items;
    Value given;
    std::vector<int> ticked;
  } cases[] = {
      {"text values tick numeric items",
       records({{u"A", Value(1)}, {u"B", Value(2)}}),
       Value(u"1,2"),
       {on, on}},
      {"a number ticks its numeric item",
       records({{u"A", Value(1)}, {u"B", Value(2)}}),
       Value(2),
       {off, on}},
      {"a numeric array does not tick text items",
       records({{u"A", Value(u"3")}, {u"B", Value(u"4")}}),
       Value(Array::make({Value(3), Value(u"4")})),
       {off, on}},
      {"a list counts as its items",
       texts({u"a", u"b"}),
       Value(ArrayList::make(Value(Array::make({Value(u"b")})))),
       {off, on}},
      {"at most maxSelected values count",
       texts({u"a", u"b", u"c"}),
       Value(u"a,b,c"),
       {on, on, off}},
      {"anything else ticks nothing", texts({u"a", u"b"}), Value(Record::make()), {off, off}},
  };
  for (Case& c : cases) {
    auto g = makeGroup(scene, c.items);
    // The limit is set before the value, so "a,b,c" is cut to its first two entries. The other
    // cases have two items and stay within it.
    g->setMaxSelected(2);
    g->setValue(c.given);
    EXPECT_EQ(states(*g), c.ticked) << c.name;
  }
}

TEST(CheckBoxGroupValue, SettingTheCurrentValueAgainReportsNothing) {
  ChoiceScene scene;
  auto g = makeGroup(scene, records({{u"A", Value(1)}, {u"B", Value(2)}, {u"C", Value(3)}}));
  int changes = 0;
  g->setChange(makeFunction([&changes] { ++changes; }));
  g->setValue(Value(u"1,2"));
  EXPECT_EQ(changes, 3) << "one per box that changed, one for the group";
  g->setValue(Value(u"1,2"));
  // The array [1, 2] counts as the same value as the text "1,2", so it causes no report either.
  g->setValue(Value(Array::make({Value(1), Value(2)})));
  EXPECT_EQ(changes, 3);
  // Both boxes are already on and report nothing. The group's own report for the changed order
  // takes the count from 3 to 4.
  g->setValue(Value(u"2,1"));
  EXPECT_EQ(changes, 4) << "another order is another value, though no box changes";
}

TEST(CheckBoxGroupLimits, TapsObeyTheLimitsByEquality) {
  ChoiceScene scene;
  auto g = makeGroup(scene, texts({u"a", u"b", u"c"}));
  g->setMaxSelected(2);
  g->setValue(Value(u"a,b"));
  // Two boxes are ticked and the maximum is 2, so a tap that would add a third is refused.
  // Unticking at the maximum is still allowed, as the next tap shows.
  tapBox(scene, *g, 2);
  EXPECT_EQ(states(*g), (std::vector<int>{on, on, off})) << "the maximum holds";
  tapBox(scene, *g, 0);
  EXPECT_EQ(states(*g), (std::vector<int>{off, on, off}));

  g->setMinSelected(1);
  // The one remaining tick equals the minimum of 1, so the tap that would remove it has no effect.
  tapBox(scene, *g, 1);
  EXPECT_EQ(states(*g), (std::vector<int>{off, on, off})) << "the minimum holds";
}

TEST(CheckBoxGroupLimits, SingleChoiceMovesTheTickAndReportsOncePerChangedBox) {
  ChoiceScene scene;
  auto g = makeGroup(scene, texts({u"a", u"b", u"c"}));
  g->setMaxSelected(1);
  int groupChanges = 0, firstBoxChanges = 0;
  g->setChange(makeFunction([&groupChanges] { ++groupChanges; }));
  tapBox(scene, *g, 0);
  // The handler is attached after the first tap, and the group's counter is then cleared, so both
  // count just the move of the tick.
  g->boxes()[0]->setChange(makeFunction([&firstBoxChanges] { ++firstBoxChanges; }));
  groupChanges = 0;
  tapBox(scene, *g, 1);
  EXPECT_EQ(states(*g), (std::vector<int>{off, on, off}));
  // One report for the box turned off and one for the box turned on.
  EXPECT_EQ(groupChanges, 2);
  EXPECT_EQ(firstBoxChanges, 0) << "the box turned off runs no handler of its own";
  EXPECT_EQ(g->getValue().toString(), u"b");
}

TEST(CheckBoxGroupLimits, LoweringTheMaximumKeepsTheFirstTickedBoxes) {
  ChoiceScene scene;
  auto g = makeGroup(scene, texts({u"a", u"b", u"c", u"d"}));
  g->setValue(Value(u"b,c,d"));
  int changes = 0;
  g->setChange(makeFunction([&changes] { ++changes; }));
  // Lowering the limit unticks boxes at once, without a refresh. Of b, c and d the first in box
  // order stays, so b remains. The test asks for some report but leaves the number open.
  g->setMaxSelected(1);
  EXPECT_EQ(states(*g), (std::vector<int>{off, on, off, off}));
  EXPECT_GT(changes, 0);
  EXPECT_EQ(g->getValue().toString(), u"b");
}

TEST(CheckBoxGroupDesigner, SetItemNumberGrowsAndShrinksACopyOfTheProvider) {
  ChoiceScene scene;
  auto original = texts({u"x"});
  auto g = makeGroup(scene, original);
  // Growing from one item to three adds labels numbered by position, so the new ones end in 2 and
  // 3. The list is copied first because the caller may still use the one it passed in.
  g->setItemNumber(3);
  ASSERT_EQ(g->dataProvider()->length(), 3);
  EXPECT_EQ(g->dataProvider()->join(u"|"), u"x|复选框2|复选框3");
  EXPECT_EQ(original->length(), 1) << "the given list is left alone";
  // A negative count is ignored and the three boxes stay.
  g->setItemNumber(-1);
  EXPECT_EQ(g->boxes().size(), 3u);
  g->setItemNumber(1);
  EXPECT_EQ(g->dataProvider()->join(u"|"), u"x");
  g->setDesignMode(3);
  // In this mode two reads give two different list objects with equal contents, so changing a list
  // that was read does not show in the next read.
  EXPECT_NE(g->dataProvider(), g->dataProvider()) << "a designer reads new lists of labels";
  EXPECT_EQ(g->dataProvider()->join(u"|"), u"x");
}

TEST(CheckBoxGroupDesigner, UnsetPropertiesReadTheGroupsDefaults) {
  ChoiceScene scene;
  auto g = std::make_shared<CheckBoxGroup>();
  EXPECT_EQ(g->width(), 300);
  EXPECT_EQ(g->gridWidth(), 70);
  EXPECT_EQ(g->orientation(), u"horizontal");
  EXPECT_FALSE(g->complex());
  EXPECT_FALSE(g->background());
  EXPECT_TRUE(g->isDefault(u"gridWidth"));
  g->setProperty(u"gridWidth", Value(50));
  EXPECT_EQ(g->gridWidth(), 50);
  g->setDefault(u"gridWidth");
  EXPECT_EQ(g->gridWidth(), 70);
  // The underscored name reads the stored value, which is null while nothing is set; the plain
  // name falls back to the default, here 1000.
  EXPECT_TRUE(g->getProperty(u"_maxSelected").isNull());
  EXPECT_EQ(g->getProperty(u"maxSelected").toInt32(), 1000);
}

}  // namespace
}  // namespace orvo::framework::component::test

namespace orvo::framework::component::test {
namespace {

TEST(CheckBoxGroupItems, AHandlerThatEmptiesTheGroupEndsTheWalkHarmlessly) {
  ChoiceScene scene;
  auto g = makeGroup(scene, texts({u"a", u"b", u"c"}));
  // The handler receives the group as its argument. The first report arrives while setValue is
  // still ticking boxes, so the handler removes the boxes that the update is going through.
  g->setChange(
      makeFunction([](Value group) { group.as<CheckBoxGroup>()->setDataProvider(nullptr); }));
  g->setValue(Value(u"a,b,c"));
  EXPECT_TRUE(g->boxes().empty());
  EXPECT_TRUE(g->getValue().isNull());
}

TEST(CheckBoxGroupItems, DegenerateCellsAndBoxesLayOutWithoutHarm) {
  ChoiceScene scene;
  const double nan = std::nan("");
  // Zero, negative, not-a-number and huge sizes go through layout, drawing and selection.
  // Afterwards the group must still find the item and return its value.
  for (double cell : {0.0, -10.0, nan, 1e9}) {
    auto g = makeGroup(scene, texts({u"a", u"b"}));
    g->setGridWidth(cell);
    g->setGridHeight(cell);
    for (const auto& b : g->boxes()) b->setBoxSize(cell);
    g->refresh();
    scene.stage.render();
    g->setValue(Value(u"a"));
    EXPECT_EQ(g->getValue().toString(), u"a") << cell;
  }
}

}  // namespace
}  // namespace orvo::framework::component::test
