/*
 * Checks the list of a pupil's ratings, drawn as form rows with a label, a value and thumbs for
 * the level. Helpers build the records and an item 720 wide with margins of 20, and refresh makes
 * one row per record in list order. The parent's feedback is a rating with a name of its own and
 * is treated differently: its label gets a colon and another colour, it has no thumbs, and its row
 * grows with the text. The label column is shared, so one long name moves the values of every row.
 */
#include "teacher/PerformItem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Record.h"
#include "teacher/Stars.h"

namespace orvo::teacher {
namespace {

using framework::ArrayList;
using framework::component::FormItem;
using framework::component::Label;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

// The level is stored even when it is undefined, so the thumbs test can pass in a level without a
// value.
Value rating(std::u16string name, std::u16string value, const Value& level) {
  return Value(Record::make({{u"name", Value(name)}, {u"value", Value(value)}, {u"level", level}}));
}

// Three ordinary ratings come first and the feedback last. Several tests count on the feedback
// being row 3.
std::shared_ptr<ArrayList> entry(std::u16string feedback) {
  auto list = ArrayList::make();
  list->addItem(rating(u"主动性", u"主动参与", Value(5)));
  list->addItem(rating(u"独立性", u"需要帮助", Value(2)));
  list->addItem(rating(u"专注时间", u"十分钟", Value(3)));
  list->addItem(rating(PerformItem::kFeedback.data(), feedback, Value(0)));
  return list;
}

// Borders and data are set before the refresh that builds the rows. A null list becomes a null
// value, which stands for a record without ratings.
std::shared_ptr<PerformItem> item(const std::shared_ptr<ArrayList>& data, bool border = false) {
  auto p = std::make_shared<PerformItem>();
  p->setWidth(720);
  p->left = p->right = 20;
  p->itemBorder = border;
  p->setData(data ? Value(data) : Value::null());
  p->refresh();
  return p;
}

// The rows are the item's direct children, in the order of the list. The result is null if the
// child is not a form row.
std::shared_ptr<FormItem> row(const PerformItem& p, int i) {
  return std::dynamic_pointer_cast<FormItem>(p.getChildAt(i));
}

TEST(PerformItem, RowsStackAtTheirHeightInListOrder) {
  Theme::reset();
  auto p = item(entry(u"很好"));
  ASSERT_EQ(p->numChildren(), 4);
  // Each row is 60 high and 720 - 40 = 680 wide, so the four start at 0, 60, 120 and 180 and the
  // item is 240 high.
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(row(*p, i)->x(), 20);
    EXPECT_DOUBLE_EQ(row(*p, i)->y(), 60.0 * i);
    EXPECT_DOUBLE_EQ(row(*p, i)->width(), 680);
  }
  EXPECT_DOUBLE_EQ(p->height(), 240);
  const auto first = row(*p, 0);
  EXPECT_EQ(first->labelUI()->getText(), u"主动性");
  EXPECT_EQ(first->labelUI()->fontColor(), PerformItem::kLabelColor);
  auto value = std::dynamic_pointer_cast<Label>(first->componentUI());
  ASSERT_TRUE(value);
  EXPECT_EQ(value->getText(), u"主动参与");
  EXPECT_EQ(value->fontColor(), PerformItem::kValueColor);
  // The feedback's label alone carries the colon; it has no thumbs.
  const auto feedback = row(*p, 3);
  EXPECT_EQ(feedback->labelUI()->getText(), u"家长反馈：");
  EXPECT_EQ(feedback->labelUI()->fontColor(), PerformItem::kFeedbackColor);
  EXPECT_FALSE(feedback->rightComponentUI());

  // A null list and an empty one must both leave the item without rows and without height.
  for (const auto& empty : {std::shared_ptr<ArrayList>(), ArrayList::make()}) {
    auto none = item(empty);
    EXPECT_DOUBLE_EQ(none->height(), 0);
    EXPECT_EQ(none->numChildren(), 0);
  }
}

TEST(PerformItem, ALongFeedbackGrowsItsRowToTheText) {
  Theme::reset();
  auto p = item(entry(u"第一行\n第二行\n第三行\n第四行\n第五行"));
  const auto feedback = row(*p, 3);
  auto value = std::dynamic_pointer_cast<Label>(feedback->componentUI());
  ASSERT_TRUE(value);
  EXPECT_EQ(value->numLines(), 5);
  EXPECT_GT(value->textHeight(), 60);
  // The row takes the height of its five lines instead of the standard 60, and the value label
  // grows with it.
  EXPECT_DOUBLE_EQ(feedback->height(), value->textHeight());
  EXPECT_DOUBLE_EQ(value->height(), value->textHeight());
  EXPECT_DOUBLE_EQ(row(*p, 2)->height(), 60);
  // The three rows above keep 60 each, so the item is 180 plus the height of the feedback's text.
  EXPECT_DOUBLE_EQ(p->height(), 180 + value->textHeight());
}

TEST(PerformItem, EveryLabelShowsWholeAndTheValuesStandInOneColumn) {
  // The column is 110 times the theme's ratio unless a label needs more. With a root width of 1080
  // the ratio is 1.5 and the limit is 165. The long name stands first in the last case and the
  // feedback second in the others, so the widest label may be in either row.
  const struct {
    const char* what;
    double rootWidth;
    std::vector<std::u16string> names;
    bool widened;  // the column is wider than its 110r
  } cases[] = {
      {"short labels keep the column", 720, {u"主动性", u"独立性"}, false},
      {"the feedback's colon widens it", 720, {u"主动性", PerformItem::kFeedback.data()}, true},
      {"so at ratio 1.5", 1080, {u"主动性", PerformItem::kFeedback.data()}, true},
      {"a long rating name widens it", 720, {u"课堂上的专注时间", u"主动性"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Theme::reset();
    // The style is applied before the item is built, because the ratio it sets goes into the
    // layout.
    Theme::applyStyle(u"metro", c.rootWidth, 96);
    auto list = ArrayList::make();
    for (const auto& name : c.names) list->addItem(rating(name, u"很好", Value(3)));
    auto p = item(list);
    // The first row's label serves as the measure, and the loop holds every row against it.
    const double column = row(*p, 0)->labelUI()->width();
    EXPECT_EQ(column > 110 * Theme::ratio, c.widened);
    for (int i = 0; i < p->numChildren(); ++i) {
      const Label& label = *row(*p, i)->labelUI();
      // As wide as the caption's measure with its margins: nothing is cut at its edge.
      EXPECT_GE(label.width(), label.textWidth()) << i;
      // Compared for exact equality, since the rows must share one computed width. The value of
      // each row then starts exactly where its label ends.
      EXPECT_EQ(label.width(), column) << i;
      EXPECT_EQ(row(*p, i)->componentUI()->x(), column) << i;
    }
  }
  // The theme's ratio is static, so the applied style is cleared again for whatever runs next in
  // the same process.
  Theme::reset();
}

TEST(PerformItem, LinesRunUnderEveryRowButTheLastWhenAsked) {
  Theme::reset();
  for (bool border : {false, true}) {
    auto p = item(entry(u"好"), border);
    // With borders on, rows 0 to 2 carry a line and row 3, the last, does not. With borders off no
    // row has one.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(row(*p, i)->bottomLine(), border && i < 3) << border << " row " << i;
    EXPECT_EQ(row(*p, 0)->borderColor(), PerformItem::kLineColor);
  }
}

TEST(PerformItem, ThumbsFollowTheLevel) {
  Theme::reset();
  auto p = item(entry(u"好"));
  auto stars = std::dynamic_pointer_cast<Stars>(row(*p, 0)->rightComponentUI());
  ASSERT_TRUE(stars);
  // Five thumbs of 30 placed every 40 end at 4 * 40 + 30 = 190, which is the width. The block is
  // flush with the row's right end, at 680 - 190 = 490.
  EXPECT_DOUBLE_EQ(stars->width(), 190);
  EXPECT_DOUBLE_EQ(stars->x(), 680 - 190);
  EXPECT_FALSE(stars->background());
  ASSERT_EQ(stars->numChildren(), 5);
  for (int i = 0; i < 5; ++i) {
    auto thumb = std::dynamic_pointer_cast<framework::component::Image>(stars->getChildAt(i));
    ASSERT_TRUE(thumb);
    EXPECT_DOUBLE_EQ(thumb->x(), 40.0 * i);
    EXPECT_DOUBLE_EQ(thumb->width(), 30);
    EXPECT_DOUBLE_EQ(thumb->y(), (stars->height() - 30) / 2);
    EXPECT_EQ(thumb->getValue().toUtf8(), "images/course/thumb.png");
  }

  // A level given as text is read as a number, a fraction is cut down so that 2.7 gives two
  // thumbs, and a negative or undefined level gives none.
  const struct {
    Value level;
    int thumbs;
  } cases[] = {{Value(0), 0}, {Value(u"3"), 3}, {Value(2.7), 2}, {Value(-1), 0}, {Value(), 0}};
  for (const auto& c : cases) {
    auto list = ArrayList::make();
    list->addItem(rating(u"心理情绪", u"平稳", c.level));
    auto one = item(list);
    auto s = std::dynamic_pointer_cast<Stars>(row(*one, 0)->rightComponentUI());
    // The thumbs' container exists even when the level gives no thumbs, unlike in the feedback
    // row, which has no right component at all.
    ASSERT_TRUE(s);
    EXPECT_EQ(s->numChildren(), c.thumbs) << c.level.toUtf8();
  }
}

TEST(PerformItem, APictureOfTheRatings) {
  Theme::reset();
  platform::headless::HeadlessStage stage(720, 400);
  auto p = item(entry(u"孩子回家后很开心，主动讲了今天课上学到的内容，还给我们表演了一遍。"), true);
  // The item was already refreshed by the helper, so the background set now is painted by calling
  // drawSkin directly.
  p->setBackgroundColor(0xFFFFFF);
  p->drawSkin();
  stage.stage().addChild(p);
  stage.advance(0);
  // The feedback label's colour, somewhere in its first line.
  bool found = false;
  // The three rows above end at y = 180, so rows 190 to 214 lie in the feedback. Edges of letters
  // blend with the background, so one pixel of the exact colour is enough, and both loops stop at
  // it.
  for (int x = 150; x < 680 && !found; ++x)
    for (int y = 190; y < 215 && !found; ++y)
      found = (stage.getPixel(x, y) & 0xFFFFFF) == PerformItem::kFeedbackColor;
  EXPECT_TRUE(found);
  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS"))
    stage.writePng(std::string(keep) + "/perform-item.png");
  stage.stage().removeChild(p.get());
}

}  // namespace
}  // namespace orvo::teacher
