/*
 * Checks the radio, check box and list choice pages on a headless 720 by 1280 stage, with no
 * sign-in or server. The fixture puts a page stack on the stage with a blank first page, and a
 * test pushes a picker above it, gives it items and chooses by tap or by setValue. The radio and
 * check box pages hand over their choice when the title bar's right label is tapped, while the
 * list page does so on the tap of a row. The handlers store what they receive in the fixture and
 * pop the page, so the tests check both the stored values and the depth of the stack.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "framework/ArrayList.h"
#include "framework/component/CheckBox.h"
#include "framework/component/CheckBoxGroup.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/List.h"
#include "framework/component/PageTop.h"
#include "framework/component/RadioButton.h"
#include "framework/component/RadioButtonGroup.h"
#include "framework/component/Text.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/manager/CheckBoxGroupPage.h"
#include "teacher/manager/ListPage.h"
#include "teacher/manager/RaidoButtonGroupPage.h"

namespace orvo::teacher::manager {
namespace {

using framework::ArrayList;
using framework::component::FormItem;
using framework::component::List;
using framework::component::PageTop;
using framework::component::Text;
using framework::component::UIComponent;
using framework::system::Application;
using framework::system::Theme;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

Value room(int auid, std::u16string name) {
  return Value(Record::make({{u"auid", Value(auid)}, {u"name", Value(name)}}));
}

// Each id is one more than the row's index, so the room with auid 2 sits in row 1. The expected
// results of marked() depend on this.
std::shared_ptr<ArrayList> rooms() {
  auto list = ArrayList::make();
  list->addItem(room(1, u"一号教室"));
  list->addItem(room(2, u"二号教室"));
  list->addItem(room(3, u"舞蹈房"));
  return list;
}

Value teacher(int uid, std::u16string name) {
  return Value(Record::make({{u"uid", Value(uid)}, {u"name", Value(name)}}));
}

// The ids 3, 5 and 8 differ from the positions 0 to 2, so a page that gave an index for a value
// would fail the tests.
std::shared_ptr<ArrayList> teachers() {
  auto list = ArrayList::make();
  list->addItem(teacher(3, u"王老师"));
  list->addItem(teacher(5, u"李老师"));
  list->addItem(teacher(8, u"张老师"));
  return list;
}

std::shared_ptr<ArrayList> texts(std::initializer_list<Value> items) {
  return ArrayList::make(Value(Array::of(items)));
}

// A page stack on the stage whose first page opens the pickers; the choice pages' "选择完成"
// records what the page gives and pops it, as the callers do.
class PickerPages : public ::testing::Test {
 protected:
  // Theme is static state shared between tests, so it is reset and styled before the first
  // component is built. The blank page at the bottom means that one child is left once a picker is
  // popped.
  PickerPages() {
    Theme::reset();
    Theme::applyStyle(u"metro", 720, 320);
    stack = std::make_shared<Application>();
    stack->sizeChange(720, 1280);
    stack->setVisible(true);
    stage.stage().addChild(stack);
    stack->addPage(std::make_shared<UIComponent>());
  }
  // The stack is taken down while the stage still exists, and the theme is reset last so that this
  // style does not carry over to the next test.
  ~PickerPages() override {
    stack->destory();
    stage.stage().removeChild(stack.get());
    Theme::reset();
  }

  // A handler of the title bar that reads the page (the bar's parent) and pops it.
  template <class P>
  Value done() {
    // A failed ASSERT leaves only this handler, not the test. The page then stays on the stack and
    // `value` keeps "unset", which the test's later checks notice.
    return Value(platform::value::makeFunction([this](const Value& bar, const Value& label) {
      auto page = std::dynamic_pointer_cast<P>(bar.as<UIComponent>()->getParent());
      ASSERT_TRUE(page);
      ASSERT_TRUE(label.as<UIComponent>());
      value = page->getValue();
      // The radio page's caption is a plain string and the check box page's is a Value; wrapping
      // it lets one template serve both. Both results are read before back() takes the page off
      // the stack.
      caption = Value(page->getLabelValue());
      stack->back();
    }));
  }
  // Ends a choice as a user would, through a tap 30 in from the bar's right edge, which runs the
  // handler made by done().
  void finish(const framework::component::Page& page) {
    auto bar = std::dynamic_pointer_cast<PageTop>(page.pageTopUI());
    ASSERT_TRUE(bar && bar->rightLabel());
    EXPECT_EQ(bar->rightLabel()->getText(), u"选择完成");
    const auto at = bar->localToGlobal({bar->width() - 30, bar->height() / 2});
    tap(at.x, at.y);
  }
  void tap(double x, double y) {
    stage.tap(x, y);
    stage.advance(0);
  }
  void tap(const UIComponent& c) {
    // Aims 30 in from the component's left edge at half its height, so the component must be on
    // screen.
    const auto at = c.localToGlobal({30, c.height() / 2});
    tap(at.x, at.y);
  }

  platform::headless::HeadlessStage stage{720, 1280};
  std::shared_ptr<Application> stack;
  // "unset" tells a handler that never ran from one that gave null or an empty caption.
  Value value = Value(u"unset");
  Value caption = Value(u"unset");
};

TEST_F(PickerPages, TheRadioPageGivesTheTappedItemsValueAndCaption) {
  auto page = std::make_shared<RaidoButtonGroupPage>();
  page->setTitle(u"选择老师");
  page->itemLabelField = u"name";
  page->itemValueField = u"uid";
  page->gridNum = 2;
  page->clickRight = done<RaidoButtonGroupPage>();
  page->setValue(Value(5));  // before the build: ignored
  EXPECT_TRUE(page->getValue().isNull());
  EXPECT_EQ(page->getLabelValue(), u"");
  stack->addPage(page);
  // The items arrive after the push here, while the next test gives them before it; the page has
  // to build its buttons in either order.
  page->setDataProvider(teachers());
  const auto group = page->radioGroup();
  ASSERT_TRUE(group);
  const auto buttons = group->buttons();
  ASSERT_EQ(buttons.size(), 3u);
  // Two cells a row across the page less the insets, from the group's insets.
  EXPECT_DOUBLE_EQ(group->width(), 720);
  // 720 less an inset of 20 on each side is 680, and two columns share it as 340 each.
  EXPECT_DOUBLE_EQ(group->gridWidth(), 340);
  EXPECT_EQ(group->gridHGap(), 0);
  EXPECT_DOUBLE_EQ(buttons[1]->x() - buttons[0]->x(), 340);
  // With two cells a row the third button starts a second row, hence the two component heights in
  // the group's height below.
  EXPECT_DOUBLE_EQ(buttons[2]->y() - buttons[0]->y(), Theme::componentHeight);
  EXPECT_DOUBLE_EQ(group->height(), 20 + 2 * Theme::componentHeight + 20);
  EXPECT_EQ(group->backgroundColor(), 0xFFFFFFu);

  // 8 is chosen in code first, so the tap on the second button also shows that a new choice
  // replaces the old one.
  page->setValue(Value(8));
  EXPECT_EQ(page->getLabelValue(), u"张老师");
  tap(*buttons[1]);
  EXPECT_EQ(page->getValue().toNumber(), 5);
  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS"))
    stage.writePng(std::string(keep) + "/radio-page.png");
  finish(*page);
  EXPECT_EQ(value.toNumber(), 5);
  EXPECT_EQ(caption.toUtf8(), "李老师");
  // Only the blank first page is left, so the handler popped the picker.
  EXPECT_EQ(stack->numChildren(), 1);
}

TEST_F(PickerPages, NothingChosenOnTheRadioPageGivesNullAndAnEmptyCaption) {
  auto page = std::make_shared<RaidoButtonGroupPage>();
  page->clickRight = done<RaidoButtonGroupPage>();
  page->setDataProvider(texts({Value(u"体验课"), Value(u"正式课")}));
  stack->addPage(page);
  ASSERT_EQ(page->radioGroup()->buttons().size(), 2u);
  finish(*page);
  EXPECT_TRUE(value.isNull());
  EXPECT_EQ(caption.toUtf8(), "");

  // A text item is its own value and has no caption field.
  auto again = std::make_shared<RaidoButtonGroupPage>();
  again->setDataProvider(texts({Value(u"体验课"), Value(u"正式课")}));
  stack->addPage(again);
  // Set after the push, because the radio page ignores a value given before it is built.
  again->setValue(Value(u"正式课"));
  EXPECT_EQ(again->getValue().toUtf8(), "正式课");
  EXPECT_EQ(again->getLabelValue(), u"");
}

TEST_F(PickerPages, TheCheckBoxPageGivesTheTickedItemsInTheAskedForm) {
  auto page = std::make_shared<CheckBoxGroupPage>();
  page->setTitle(u"选择授课老师");
  page->itemLabelField = u"name";
  page->itemValueField = u"uid";
  // This asks for the values as a list. The next test leaves valueType alone and gets them as text
  // joined by commas.
  page->valueType = u"ArrayList";
  page->bottomLine = true;
  page->clickRight = done<CheckBoxGroupPage>();
  EXPECT_TRUE(page->getValue().isNull());
  EXPECT_EQ(page->getLabelValue().toUtf8(), "");
  page->setDataProvider(teachers());
  stack->addPage(page);
  const auto group = page->checkGroup();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->shapeType(), u"circle");
  EXPECT_TRUE(group->bottomLine());
  const auto boxes = group->boxes();
  ASSERT_EQ(boxes.size(), 3u);
  // gridNum is not set here, so one column takes the whole 680 between the insets.
  EXPECT_DOUBLE_EQ(group->gridWidth(), 680);
  // The third box is ticked before the first, yet the values come out as "3,8": the result follows
  // the order of the items, not of the taps.
  tap(*boxes[2]);
  tap(*boxes[0]);
  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS"))
    stage.writePng(std::string(keep) + "/check-box-page.png");
  finish(*page);
  const auto uids = value.as<ArrayList>();
  ASSERT_TRUE(uids);
  EXPECT_EQ(uids->join(u","), u"3,8");
  EXPECT_EQ(caption.toUtf8(), "王老师,张老师");
}

TEST_F(PickerPages, TheCheckBoxPageTicksByValueTextsAndGivesNullForNothing) {
  auto page = std::make_shared<CheckBoxGroupPage>();
  page->clickRight = done<CheckBoxGroupPage>();
  stack->addPage(page);
  auto items = ArrayList::make();
  // The ids mix numbers and a text on purpose: "3,5" must tick both the number 3 and the text "5".
  // The records use `label` and `value` because the page's field names are left at their defaults.
  for (const Value& v : {Value(3), Value(u"5"), Value(7)})
    items->addItem(Value(Record::make({{u"label", Value(u"项" + v.toString())}, {u"value", v}})));
  page->setDataProvider(items);
  page->setValue(Value(u"3,5"));
  EXPECT_EQ(page->getValue().toUtf8(), "3,5");
  EXPECT_EQ(page->getLabelValue().toUtf8(), "项3,项5");
  // A single number works as well, and it replaces the earlier ticks instead of adding to them.
  page->setValue(Value(7));
  EXPECT_EQ(page->getValue().toUtf8(), "7");
  // Null clears the ticks, after which the value and the caption are both null; the radio page
  // gives an empty caption in that case.
  page->setValue(Value::null());
  finish(*page);
  EXPECT_TRUE(value.isNull());
  EXPECT_TRUE(caption.isNull());
}

TEST_F(PickerPages, ThePagesAreMadeAndFilledByClassPath) {
  for (std::u16string_view path :
       {RaidoButtonGroupPage::kClassPath, CheckBoxGroupPage::kClassPath, ListPage::kClassPath}) {
    // The registry's factory gives a page known only by its path, so the arguments go in and are
    // read back by property name, without the concrete type.
    const auto cls = platform::value::ClassRegistry::global().find(path);
    ASSERT_TRUE(cls && cls->factory) << Value(path).toUtf8();
    auto page = std::dynamic_pointer_cast<UIComponent>(cls->factory());
    ASSERT_TRUE(page);
    page->setArgs(Value(
        Record::make({{u"itemLabelField", Value(u"name")}, {u"dataProvider", Value(teachers())}})));
    EXPECT_EQ(page->getProperty(u"itemLabelField").toUtf8(), "name");
    EXPECT_EQ(page->getProperty(u"dataProvider").as<ArrayList>()->length(), 3);
  }
}

// The list picker "选择教室" on the page stack; a tap's item is kept and the page popped.
class ListPageTest : public PickerPages {
 protected:
  // The handler receives the tapped item itself, not only its id, keeps it and pops the page. A
  // test that needs the page to stay must replace it.
  ListPageTest() {
    page = std::make_shared<ListPage>();
    page->setTitle(u"选择教室");
    page->clickComplete = Value(platform::value::makeFunction([this](const Value& item) {
      picked = item;
      stack->back();
    }));
  }

  std::shared_ptr<FormItem> row(int i) const {
    return std::dynamic_pointer_cast<FormItem>(page->list()->getChildAt(i));
  }
  static bool highlighted(const FormItem& r) {
    return r.backgroundColor() == List::kHighlightBackground;
  }
  // Joins the indexes of the highlighted rows: rows 0 and 2 would give "02", and no mark gives an
  // empty string. A wrongly kept second mark therefore shows up in a comparison.
  std::string marked() const {
    std::string out;
    for (int i = 0; i < page->list()->numChildren(); ++i)
      if (highlighted(*row(i))) out += std::to_string(i);
    return out;
  }

  std::shared_ptr<ListPage> page;
  Value picked;
};

TEST_F(ListPageTest, RowsGivenAfterThePushMarkTheValueSetBefore) {
  // The value is the text "2" while the rooms hold numbers, so the match must work across types.
  // It finds auid 2, which is row 1.
  page->setValue(Value(u"2"));
  stack->addPage(page);
  ASSERT_TRUE(page->list());
  EXPECT_EQ(page->list()->numChildren(), 0);
  page->setDataProvider(rooms());
  ASSERT_EQ(page->list()->numChildren(), 3);
  EXPECT_EQ(marked(), "1");
  EXPECT_DOUBLE_EQ(row(0)->height(), 80);
  EXPECT_DOUBLE_EQ(row(0)->y(), 0);
  auto label = std::dynamic_pointer_cast<Text>(row(0)->componentUI());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getText(), u"一号教室");
  EXPECT_EQ(label->fontColor(), List::kPlainColor);
  EXPECT_TRUE(page->list()->verticalScrollEnabled());
  EXPECT_DOUBLE_EQ(page->list()->top(), 10);
  // The list keeps the page's height below the title bar.
  EXPECT_DOUBLE_EQ(page->list()->height(), 1280 - page->pageTopUI()->height());
  auto bar = std::dynamic_pointer_cast<framework::component::PageTop>(page->pageTopUI());
  ASSERT_TRUE(bar);
  // There is no label to confirm with, since a tap on a row already completes the choice.
  EXPECT_FALSE(bar->rightLabel());
  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS"))
    stage.writePng(std::string(keep) + "/list-page.png");
}

TEST_F(ListPageTest, WithoutAValueNoRowIsMarkedAndATapHandsTheItemOn) {
  stack->addPage(page);
  page->setDataProvider(rooms());
  EXPECT_EQ(marked(), "");
  // The rows are 720 wide and 80 high, so (360, 40) is the middle of one.
  const auto centre = row(2)->localToGlobal({360, 40});
  stage.tap(centre.x, centre.y);
  stage.advance(0);
  EXPECT_EQ(picked.get(u"name").toUtf8(), "舞蹈房");
  EXPECT_EQ(stack->numChildren(), 1) << "the caller's handler popped the page";
}

TEST_F(ListPageTest, ATapMarksThatRowAloneAndTheValueFollows) {
  // Without a handler the page stays on the stack after the tap, so its marks can still be read.
  page->clickComplete = Value::null();
  page->itemLabelField = u"name";
  page->setValue(Value(1));
  page->setDataProvider(rooms());
  stack->addPage(page);
  EXPECT_EQ(marked(), "0");
  const auto centre = row(1)->localToGlobal({360, 40});
  stage.tap(centre.x, centre.y);
  stage.advance(0);
  EXPECT_EQ(marked(), "1");
  // The value is the room's auid, 2, although the marked row has index 1.
  EXPECT_EQ(page->getValue().toNumber(), 2);
  page->setValue(Value(3));
  EXPECT_EQ(marked(), "2");
}

}  // namespace
}  // namespace orvo::teacher::manager
