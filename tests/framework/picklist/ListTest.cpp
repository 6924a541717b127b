/*
 * Checks the pick list: the rows it builds from its items, the highlight on the row that matches
 * its value, what a tap does and how its height follows the rows. Each test makes a ListScene,
 * which applies the theme before it creates the list, then sets a value or a data provider and
 * reads the rows back or taps them through the stage. Value and highlight can differ for a while,
 * since setting a value does not restyle rows that already exist.
 */
#include "framework/component/List.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/FormItem.h"
#include "framework/component/Text.h"
#include "framework/component/VGroup.h"
#include "framework/system/Theme.h"
#include "platform/display/Stage.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::Array;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using system::Theme;

// Wraps the values in an ArrayList, the form in which the tests hand items to the list.
Value items(std::initializer_list<Value> v) { return Value(ArrayList::make(Value(Array::of(v)))); }

Value record(const char16_t* label, Value value) {
  return Value(Record::make({{u"label", Value(label)}, {u"value", std::move(value)}}));
}

// A list 600 wide at the stage's origin, on a 720-pixel-wide screen (ratio 1).
struct ListScene {
  ListScene() : stage(720, 1280) {
    Theme::reset();
    Theme::applyStyle(u"default", 720, 160);
    list = std::make_shared<List>();
    list->setWidth(600);
    stage.stage().addChild(list);
  }
  ~ListScene() {
    // The list is destroyed before the theme is reset, so its teardown still runs under the style
    // it was made with.
    list->destory();
    Theme::reset();
  }
  std::shared_ptr<FormItem> row(int i) const {
    // The cast gives null if the child is not a FormItem.
    return std::dynamic_pointer_cast<FormItem>(list->getChildAt(i));
  }
  // Which rows are highlighted, as their texts; checks that the others are plain.
  std::vector<std::u16string> highlighted() const {
    std::vector<std::u16string> out;
    for (int i = 0; i < list->numChildren(); ++i) {
      auto r = row(i);
      auto text = std::dynamic_pointer_cast<Text>(r->componentUI());
      // The background decides whether a row counts as highlighted, and the text colour must then
      // agree with it. Every call therefore also checks that no row is styled only halfway.
      const bool on = r->backgroundColor() == List::kHighlightBackground;
      EXPECT_EQ(text->fontColor(), on ? Theme::systemColor : List::kPlainColor) << i;
      if (on) out.push_back(text->getValue().toString());
    }
    return out;
  }
  void tapRow(int i) {
    auto r = row(i);
    // The row's centre is converted to stage coordinates because the tap is sent to the stage, so
    // this works wherever the list is placed.
    const auto p = r->localToGlobal({r->width() / 2, r->height() / 2});
    stage.tap(p.x, p.y);
  }
  platform::headless::HeadlessStage stage;
  std::shared_ptr<List> list;
};

TEST(PickList, MadeWithoutInsetsTransparentAnd750High) {
  ListScene s;
  List& l = *s.list;
  EXPECT_EQ(l.top(), 0);
  EXPECT_EQ(l.bottom(), 0);
  EXPECT_EQ(l.left(), 0);
  EXPECT_EQ(l.right(), 0);
  EXPECT_TRUE(l.background());
  EXPECT_EQ(l.backgroundColor(), 0xFFFFFFu);
  EXPECT_EQ(l.backgroundAlpha(), 0);
  // At 75 pixels a row, the initial height has room for ten rows.
  EXPECT_EQ(l.height(), 750);
  EXPECT_EQ(l.itemHeight(), 75);
  EXPECT_TRUE(l.complex());
  EXPECT_FALSE(l.verticalScrollEnabled());
  EXPECT_EQ(l.getProperty(u"itemLabelField").toString(), u"label");
  EXPECT_EQ(l.getProperty(u"itemValueField").toString(), u"value");
  EXPECT_TRUE(l.getProperty(u"needToRealHeight").toBoolean());
  // Setting a property by name must reach the same field that the typed getter reads.
  l.setProperty(u"itemLeft", Value(12));
  EXPECT_EQ(l.itemLeft(), 12);
}

TEST(PickList, NoItemsLeaveNoRowsAndKeepTheHeight) {
  ListScene s;
  // No provider and an empty one are treated alike: the height stays as it was and does not shrink
  // to 0.
  for (const Value& provider : {Value::null(), items({})}) {
    s.list->setProperty(u"dataProvider", provider);
    s.list->refresh();
    EXPECT_EQ(s.list->numChildren(), 0);
    EXPECT_EQ(s.list->height(), 750);
  }
}

TEST(PickList, RowsShowTheItemsAndHighlightTheValue) {
  ListScene s;
  s.list->setValue(Value(u"2"));  // before the rows: a number equals its decimal text
  // The items cover each accepted form: records shown by their label, a bare text, a bare number
  // shown as its decimal text, and null shown as an empty row. Setting the provider builds the
  // rows at once, with no refresh() needed.
  s.list->setProperty(u"dataProvider",
                      items({record(u"一年级", Value(1)), record(u"二年级", Value(2)),
                             Value(u"三年级"), Value(4), Value::null()}));
  ASSERT_EQ(s.list->numChildren(), 5);
  std::vector<std::u16string> texts;
  for (int i = 0; i < 5; ++i) {
    auto r = s.row(i);
    EXPECT_EQ(r->width(), 600);
    EXPECT_EQ(r->height(), 75);
    // Rows are stacked without gaps, so the fourth starts at 75 * 3 = 225.
    EXPECT_EQ(r->y(), 75 * i);
    EXPECT_FALSE(r->label().has_value());
    EXPECT_TRUE(r->bottomLine());
    auto text = std::dynamic_pointer_cast<Text>(r->componentUI());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->horizontalAlign(), u"center");
    texts.push_back(text->getValue().toString());
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"一年级", u"二年级", u"三年级", u"4", u""}));
  EXPECT_EQ(s.highlighted(), (std::vector<std::u16string>{u"二年级"}));
  EXPECT_EQ(s.row(1)->data().get(u"label").toString(), u"二年级");
  // The value was given as text, but the label and the selected item come from the matching
  // record, whose own value is the number 2.
  EXPECT_EQ(s.list->getLabelValue().toString(), u"二年级");
  EXPECT_EQ(s.list->selectedItem().get(u"value").toNumber(), 2);

  // A value set after the rows leaves the old highlight until the next refresh.
  s.list->setValue(Value(4));
  EXPECT_EQ(s.highlighted(), (std::vector<std::u16string>{u"二年级"}));
  s.list->refresh();
  EXPECT_EQ(s.highlighted(), (std::vector<std::u16string>{u"4"}));
  // Null matches only the null item; a value nothing matches highlights nothing.
  s.list->setValue(Value::null());
  s.list->refresh();
  EXPECT_EQ(s.highlighted(), (std::vector<std::u16string>{u""}));
  s.list->setValue(Value(u"nothing"));
  s.list->refresh();
  EXPECT_TRUE(s.highlighted().empty());
  // When no row matches there is no label to return, so the result is null.
  EXPECT_TRUE(s.list->getLabelValue().isNull());
}

TEST(PickList, ATapMakesTheRowsValueCurrentWithoutAChange) {
  ListScene s;
  int changes = 0;
  s.list->setChange(Value(makeFunction([&] { ++changes; })));
  std::vector<std::string> seen;
  // Logs the tapped row's text and the list's value side by side, which shows whether the value
  // was already updated when the handler ran. For the null item the row's text is empty while the
  // list's value prints as null, hence "=null".
  s.list->setClickComplete(Value(makeFunction([&](const Value& row) {
    auto r = row.as<FormItem>();
    seen.push_back((r ? platform::value::toUtf8(r->getValue().toString()) : "?") + "=" +
                   s.list->getValue().toUtf8());
  })));
  s.list->setDataProvider(
      ArrayList::make(Value(Array::of({Value(u"美术"), Value(u"舞蹈"), Value::null()}))));
  s.tapRow(1);
  EXPECT_EQ(s.list->getValue().toString(), u"舞蹈");
  EXPECT_EQ(s.highlighted(), (std::vector<std::u16string>{u"舞蹈"}));
  s.tapRow(0);
  EXPECT_EQ(s.highlighted(), (std::vector<std::u16string>{u"美术"}));
  // Tapping the null item makes null the current value, and its row is highlighted like any other.
  s.tapRow(2);
  EXPECT_TRUE(s.list->getValue().isNull());
  EXPECT_EQ(s.highlighted(), (std::vector<std::u16string>{u""}));
  // clickComplete already sees the new value; the change handler never runs.
  EXPECT_EQ(seen, (std::vector<std::string>{"舞蹈=舞蹈", "美术=美术", "=null"}));
  EXPECT_EQ(changes, 0);
}

TEST(PickList, FitsItsRowsAndItsContainersRefit) {
  ListScene s;
  auto outer = std::make_shared<VGroup>();
  outer->sizeChange(720, 1200);
  outer->setTop(10);
  outer->refresh();
  s.stage.stage().addChild(outer);
  outer->addChild(s.list);
  s.list->setDataProvider(
      ArrayList::make(Value(Array::of({Value(u"a"), Value(u"b"), Value(u"c"), Value(u"d")}))));
  // Four rows of 75 make 300, and the container adds its top inset of 10 to reach 310.
  EXPECT_EQ(s.list->height(), 300);
  EXPECT_EQ(outer->height(), 310);

  // Off: the rows are built and nothing is refitted.
  s.list->setNeedToRealHeight(false);
  s.list->setDataProvider(ArrayList::make(Value(Array::of({Value(u"a"), Value(u"b")}))));
  EXPECT_EQ(s.list->numChildren(), 2);
  // Two rows would need only 150, so an unchanged 300 shows that no refit took place.
  EXPECT_EQ(s.list->height(), 300);
  // The list is taken out before its container is destroyed, because ListScene destroys the list
  // itself.
  outer->removeChild(s.list.get());
  outer->destory();
}

}  // namespace
}  // namespace orvo::framework::component::test

namespace orvo::framework::component::test {
namespace {

TEST(PickList, Screenshot) {
  ListScene s;
  s.list->setValue(Value(u"舞蹈"));
  s.list->setDataProvider(ArrayList::make(
      Value(Array::of({Value(u"美术"), Value(u"舞蹈"), Value(u"书法"), Value(u"围棋")}))));
  // The highlighted row is filled with its own background; a plain one stays white.
  EXPECT_EQ(s.stage.getPixel(20, 75 + 10) & 0xFFFFFF, List::kHighlightBackground);
  EXPECT_EQ(s.stage.getPixel(20, 10) & 0xFFFFFF, 0xFFFFFFu);
  // The picture is written only when the variable names a folder; the pixel checks above run
  // either way.
  if (const char* dir = std::getenv("TAVELO_SHOT_DIR")) {
    EXPECT_TRUE(s.stage.writePng(std::string(dir) + "/pick-list.png"));
  }
}

}  // namespace
}  // namespace orvo::framework::component::test
