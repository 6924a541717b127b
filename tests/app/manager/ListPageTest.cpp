/*
 * Checks a page that lets the user choose one item from a list, without any server: rooms are
 * handed to it as data, and the tests read which rows are highlighted and what a tap gives back.
 * The chosen value, the rows and the push onto the page stack may come in different orders, and
 * the marks must come out right in each order tried. The fixture sets up the stack on a headless
 * stage, with a handler that keeps the tapped item and closes the page. Taps are given in stage
 * coordinates.
 */
#include "teacher/manager/ListPage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "framework/ArrayList.h"
#include "framework/component/FormItem.h"
#include "framework/component/List.h"
#include "framework/component/PageTop.h"
#include "framework/component/Text.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::teacher::manager {
namespace {

using framework::ArrayList;
using framework::component::FormItem;
using framework::component::List;
using framework::component::Text;
using framework::system::Application;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

Value room(int auid, std::u16string name) {
  return Value(Record::make({{u"auid", Value(auid)}, {u"name", Value(name)}}));
}

// The row at index i holds auid i + 1, so a mark on "1" stands for the value 2.
std::shared_ptr<ArrayList> rooms() {
  auto list = ArrayList::make();
  list->addItem(room(1, u"一号教室"));
  list->addItem(room(2, u"二号教室"));
  list->addItem(room(3, u"舞蹈房"));
  return list;
}

// A page stack on the stage whose first page opens the picker.
class ListPageTest : public ::testing::Test {
 protected:
  ListPageTest() {
    // The theme is shared state, so it is reset before the style is applied and again in the
    // destructor; otherwise a style would carry over into the next test.
    Theme::reset();
    Theme::applyStyle(u"metro", 720, 320);
    stack = std::make_shared<Application>();
    stack->sizeChange(720, 1280);
    stack->setVisible(true);
    stage.stage().addChild(stack);
    // A blank page lies at the bottom, so that the picker has something to go back to and one page
    // remains after it closes.
    stack->addPage(std::make_shared<framework::component::UIComponent>());
    page = std::make_shared<ListPage>();
    page->setTitle(u"选择教室");
    page->clickComplete = Value(platform::value::makeFunction([this](const Value& item) {
      picked = item;
      stack->back();
    }));
  }
  ~ListPageTest() override {
    stack->destory();
    stage.stage().removeChild(stack.get());
    Theme::reset();
  }

  std::shared_ptr<FormItem> row(int i) const {
    return std::dynamic_pointer_cast<FormItem>(page->list()->getChildAt(i));
  }
  static bool highlighted(const FormItem& r) {
    return r.backgroundColor() == List::kHighlightBackground;
  }
  // Joins the indices of the highlighted rows: "" for none, "1" for the second row alone, "02" for
  // two rows. Comparing the whole string therefore also proves that no other row is marked.
  std::string marked() const {
    std::string out;
    for (int i = 0; i < page->list()->numChildren(); ++i)
      if (highlighted(*row(i))) out += std::to_string(i);
    return out;
  }

  // Declared first, so it is built before the stack and page and destroyed after them.
  platform::headless::HeadlessStage stage{720, 1280};
  std::shared_ptr<Application> stack;
  std::shared_ptr<ListPage> page;
  Value picked;
};

TEST_F(ListPageTest, RowsGivenAfterThePushMarkTheValueSetBefore) {
  // The value is the text "2" while the rooms carry numbers, and the row with auid 2 must still be
  // found.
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
  EXPECT_FALSE(bar->rightLabel());
  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS"))
    stage.writePng(std::string(keep) + "/list-page.png");
}

TEST_F(ListPageTest, WithoutAValueNoRowIsMarkedAndATapHandsTheItemOn) {
  stack->addPage(page);
  page->setDataProvider(rooms());
  EXPECT_EQ(marked(), "");
  // The point (360, 40) is the middle of a row 720 wide and 80 high.
  const auto centre = row(2)->localToGlobal({360, 40});
  stage.tap(centre.x, centre.y);
  stage.advance(0);
  EXPECT_EQ(picked.get(u"name").toUtf8(), "舞蹈房");
  EXPECT_EQ(stack->numChildren(), 1) << "the caller's handler popped the page";
}

TEST_F(ListPageTest, ATapMarksThatRowAloneAndTheValueFollows) {
  // Without the handler the tap does not close the page, so its marks can still be read. Value and
  // rows are given before the push here, the reverse of the first test.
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
  EXPECT_EQ(page->getValue().toNumber(), 2);
  // Setting a value on a page already built moves the mark at once, without new rows: auid 3 is
  // index 2.
  page->setValue(Value(3));
  EXPECT_EQ(marked(), "2");
}

}  // namespace
}  // namespace orvo::teacher::manager
