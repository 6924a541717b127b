// The homework review's parts on their own: the behaviour panel's texts, pictures and icons,
// the attempt viewer's stepping and remark, and the homework row.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/system/LocalTime.h"
#include "platform/system/WallClock.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "support/ClockAt.h"
#include "teacher/work/BehaviorItem.h"
#include "teacher/work/WorkItem.h"
#include "teacher/work/WorkPerformDetail.h"

namespace orvo::teacher::work {
namespace {

using framework::ArrayList;
using framework::system::Theme;
using platform::value::Record;
using platform::value::toUtf8;
using platform::value::Value;

// Builds the homework review's views straight from records, with no app or server, and reads the
// result from their accessors. attempt() makes the record of one attempt, panel() shows one of
// them in a BehaviorItem and viewer() puts several behind a WorkPerformDetail. A view gets its
// size and data first and builds its parts in refresh(), so that order has to be kept. The rules
// for texts, pictures and dates are also tested directly, through static functions and tables of
// cases. Tests that build a view reset the shared Theme first.
Value at(double y, double m, double d, double h = 0, double mi = 0) {
  return tests::localDate(y, m, d, h, mi);
}
using tests::ClockAt;

// A complete attempt, of which tests vary the result name, the score and the first id. The other
// three ids differ from each other, so a picture taken from the wrong field would be noticed.
Value attempt(std::u16string result, Value score = Value(3), Value accompany = Value(1)) {
  return Value(Record::make({{u"resultName", Value(std::move(result))},
                             {u"dateline", at(2025, 5, 6, 18, 30)},
                             {u"score", std::move(score)},
                             {u"accompany_id", std::move(accompany)},
                             {u"initiative_id", Value(2)},
                             {u"independ_id", Value(3)},
                             {u"heart_id", Value(1)},
                             {u"content", Value(u"画完了")},
                             {u"files", Value(u"")}}));
}

std::shared_ptr<BehaviorItem> panel(const Value& diary, double width = 720) {
  auto p = std::make_shared<BehaviorItem>();
  p->setWidth(width);
  // The attempt and its number have to be set before the refresh that builds the panel from them.
  p->diary = diary;
  p->index = 1;
  p->refresh();
  return p;
}

TEST(BehaviorItem, TheResultNameIsCutToFitAndNeverBelowTheEllipsis) {
  // Stands in for measuring the text: a string fits when it has at most n UTF-16 units, which
  // makes the cut predictable.
  const auto within = [](size_t n) {
    return [n](const std::u16string& t) { return t.size() <= n; };
  };
  const struct {
    std::u16string text;
    size_t fits;
    std::u16string shown;
  } cases[] = {
      {u"画完了", 3, u"画完了"},
      {u"画完了一整棵树", 4, u"画完了…"},
      {u"画完了一整棵树", 1, u"…"},
      {u"画完了一整棵树", 0, u"…"},
      {u"", 0, u""},
      {u"ab\U0001F600cd", 4, u"ab…"},  // the pair goes whole
  };
  // The ellipsis counts towards the limit, so a limit of 4 leaves three characters before it. It
  // stays even where it does not fit, at limit 0. In the last case the first half of the pair and
  // the ellipsis would make exactly 4 units, but the pair is dropped whole, which leaves "ab…".
  for (const auto& c : cases)
    EXPECT_EQ(BehaviorItem::shorten(c.text, within(c.fits)), c.shown) << toUtf8(c.text);

  Theme::reset();
  // Now with real text measuring: sixty wide characters cannot fit a panel of 520.
  auto p = panel(attempt(std::u16string(60, u'长')), 520);
  const std::u16string shown = p->resultLabel()->getText();
  // More than the ellipsis must be left, and back() below needs a text that is not empty.
  ASSERT_GT(shown.size(), 1u);
  EXPECT_EQ(shown.back(), u'…');
  EXPECT_LE(p->resultLabel()->textWidth(), p->resultLabel()->width());
}

TEST(BehaviorItem, CaptionsBreakAfterTheirSecondCharacter) {
  const struct {
    std::u16string label, caption;
  } cases[] = {
      {u"", u""},
      {u"无", u"无"},
      {u"爸爸", u"爸爸"},
      {u"非常棒", u"非常\n棒"},
      {u"心情愉快", u"心情\n愉快"},
      {u"\U0001F600\U0001F600\U0001F600", u"\U0001F600\U0001F600\n\U0001F600"},
  };
  // The break comes after the second character and only if a third follows, so 爸爸 stays on one
  // line. A surrogate pair counts as one character: three of them are six units, and the break
  // falls after the fourth.
  for (const auto& c : cases) EXPECT_EQ(BehaviorItem::caption(c.label), c.caption);
}

TEST(BehaviorItem, OnlyAWholeNumberNamesAPicture) {
  const std::u16string unknown(BehaviorItem::kUnknownPicture);
  const struct {
    Value id;
    std::u16string picture;
  } cases[] = {
      {Value(3), u"images/work/partner/3.png"},
      {Value(3.0), u"images/work/partner/3.png"},
      {Value(u"12"), u"images/work/partner/12.png"},
      {Value(0), u"images/work/partner/0.png"},
      {Value(2.5), unknown},
      {Value(-1), unknown},
      {Value(1e12), unknown},
      {Value(u"../../etc/passwd"), unknown},
      {Value(u"3.png?x"), unknown},
      {Value(u" 3"), unknown},
      {Value(u""), unknown},
      {Value::null(), unknown},
      {Value(true), unknown},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BehaviorItem::picture(u"partner", c.id), c.picture) << c.id.toUtf8();
}

TEST(BehaviorItem, TheScoreShowsUnlessItIsMissingEmptyOrZero) {
  const struct {
    Value score;
    bool shown;
  } cases[] = {{Value::null(), false}, {Value(), false}, {Value(u""), false}, {Value(0), false},
               {Value(0.0), false},    {Value(3), true}, {Value(u"2"), true}};
  Theme::reset();
  for (const auto& c : cases) {
    EXPECT_EQ(BehaviorItem::hasScore(c.score), c.shown) << c.score.toUtf8();
    auto p = panel(attempt(u"涂色", c.score));
    // Label and circle come and go together, following the same rule as hasScore(); without a
    // score neither is created.
    EXPECT_EQ(p->scoreLabel() != nullptr, c.shown);
    EXPECT_EQ(p->scoreCircle() != nullptr, c.shown);
    if (c.shown) {
      // The circle shows the score as it was given, be it a number or a text.
      EXPECT_EQ(p->scoreCircle()->getText(), c.score.toString());
    }
  }
}

TEST(BehaviorItem, TheDateReadsTodayYesterdayOrTheDay) {
  // The wording goes by calendar day and not by hours passed: 23:50 on 31 December is yesterday at
  // 00:10 on 1 January, only twenty minutes later. Older dates leave out the year if it is the
  // current one, and a missing date gives an empty text.
  const struct {
    Value now, date;
    const char* text;
  } cases[] = {
      {at(2026, 3, 12, 10), at(2026, 3, 12, 9, 5), "今天09:05"},
      {at(2026, 3, 1, 8), at(2026, 2, 28, 21, 30), "昨天21:30"},       // across a month
      {at(2026, 1, 1, 0, 10), at(2025, 12, 31, 23, 50), "昨天23:50"},  // across a year
      {at(2026, 3, 12, 10), at(2026, 2, 10, 7, 5), "02月10日 07:05"},
      {at(2026, 1, 2, 10), at(2025, 12, 31, 7, 5), "2025年12月31日 07:05"},
      {at(2026, 3, 12, 10), Value::null(), ""},
  };
  for (const auto& c : cases) {
    // Holds the clock at the case's moment while dateText() compares the date with it, so the
    // outcome does not depend on the day the test runs.
    ClockAt clock(c.now);
    EXPECT_EQ(toUtf8(BehaviorItem::dateText(c.date)), c.text);
  }
}

TEST(BehaviorItem, TheSentenceHasFourIconsThatReportATapOnlyWithAHandler) {
  Theme::reset();
  // The fraction 2.5 names no picture, so the first icon falls back while the other three keep
  // theirs.
  auto p = panel(attempt(u"涂色", Value(3), Value(2.5)));
  ASSERT_EQ(p->icons().size(), 4u);
  EXPECT_EQ(p->iconPicture(0), BehaviorItem::kUnknownPicture) << "no whole number";
  EXPECT_EQ(p->iconCaption(0), u"");
  // The folders do not follow the field names: initiative_id is looked up under "active" and
  // independ_id under "independence", but heart_id under its own name.
  EXPECT_EQ(p->iconPicture(1), u"images/work/active/2.png");
  EXPECT_EQ(p->iconPicture(2), u"images/work/independence/3.png");
  EXPECT_EQ(p->iconPicture(3), u"images/work/heart_id/1.png");
  // The four icons share the sentence's row and must not reach past the panel's right edge.
  for (const auto& icon : p->icons()) EXPECT_LE(icon->x() + icon->width(), p->width());

  p->icons()[1]->executeEvent(p->icons()[1]->click());  // nothing without a handler
  std::vector<std::string> got;
  p->iconClick =
      Value(std::make_shared<platform::value::Function>(4, [&](std::span<const Value> a) {
        // Collects the arguments as text. Since the list is compared as a whole, a second call of
        // the handler would show up too.
        for (const Value& v : a) got.push_back(v.toUtf8());
        return Value();
      }));
  p->icons()[1]->executeEvent(p->icons()[1]->click());
  // The handler gets the title, the question, the name of the attempt's field and the short name,
  // in this order.
  EXPECT_EQ(got, (std::vector<std::string>{"主动行为指数", "看看宝贝主动性如何", "initiative_id",
                                           "主动性"}));
}

// The attempts are named 第1, 第2 and so on in list order, so the name on show tells which one was
// chosen. The list is set before refresh(), which picks the last attempt.
std::shared_ptr<WorkPerformDetail> viewer(int attempts, Value task) {
  auto v = std::make_shared<WorkPerformDetail>();
  v->setWidth(720);
  v->setHeight(1000);
  v->setData(task);
  v->diarys = ArrayList::make();
  for (int i = 0; i < attempts; ++i) v->diarys->addItem(attempt(u"第" + Value(i + 1).toString()));
  v->refresh();
  return v;
}

TEST(WorkPerformDetail, ItOpensOnTheLastAttemptAndStepsWithinTheList) {
  Theme::reset();
  const Value task(Record::make({{u"id", Value(5)}, {u"content", Value(u"")}}));
  auto one = viewer(1, task);
  EXPECT_EQ(one->header()->getText(), u"第1次");
  // With a single attempt both steps have nowhere to go and leave it on show. Positions count from
  // 1.
  one->previous();
  one->next();
  EXPECT_EQ(one->currentSid, 1);
  EXPECT_EQ(one->behavior()->diary.get(u"resultName").toString(), u"第1");

  auto three = viewer(3, task);
  EXPECT_EQ(three->maxSid, 3);
  EXPECT_EQ(three->header()->getText(), u"第3次");
  // The third step back is already at the first attempt and stays there.
  for (const char16_t* expected : {u"第2次", u"第1次", u"第1次"}) {
    three->previous();
    EXPECT_EQ(three->header()->getText(), expected);
  }
  EXPECT_EQ(three->behavior()->index, 1);
  // From the first of three attempts this goes to 2, then 3, and the last step stays at 3.
  three->next();
  three->next();
  three->next();
  EXPECT_EQ(three->currentSid, 3);

  // An empty list gives position 0, and no attempt panel is built that would need a record.
  auto none = viewer(0, task);
  EXPECT_EQ(none->currentSid, 0);
  EXPECT_EQ(none->numChildren(), 1) << "the header alone";
}

TEST(WorkPerformDetail, TheRemarkGoesIntoTheTaskAndShowsUnderTheAttempt) {
  Theme::reset();
  const Value task(Record::make({{u"id", Value(5)}, {u"content", Value::null()}}));
  auto v = viewer(2, task);
  // Without a remark the caption is empty as well, so no heading stands over nothing.
  EXPECT_EQ(v->remarkCaption()->getText(), u"");
  EXPECT_EQ(v->remarkLabel()->getText(), u"");
  v->updateRemark(Value(u"很认真"));
  // The viewer writes into the record it was given and not into a copy, so the test's own `task`
  // sees the remark.
  EXPECT_EQ(task.get(u"content").toString(), u"很认真");
  EXPECT_EQ(v->remarkCaption()->getText(), u"老师评语");
  EXPECT_EQ(v->remarkLabel()->getText(), u"很认真");
  // The remark belongs to the task and not to one attempt, so stepping back does not change it.
  v->previous();
  EXPECT_EQ(v->remarkLabel()->getText(), u"很认真") << "every attempt shows it";
}

TEST(WorkItem, TheRowShowsTheStateTheDayAndTheRemarkMark) {
  Theme::reset();
  // Null and an empty text both count as no remark.
  const struct {
    Value content;
    bool marked;
  } cases[] = {{Value::null(), false}, {Value(u""), false}, {Value(u"好"), true}};
  for (const auto& c : cases) {
    auto row = std::make_shared<WorkItem>();
    row->setWidth(720);
    row->setData(Value(Record::make({{u"taskName", Value(u"画一棵树")},
                                     {u"state", Value(u"进行中")},
                                     {u"accept_date", at(2025, 4, 28, 10)},
                                     {u"content", c.content}})));
    row->refresh();
    EXPECT_EQ(row->stateLabel()->getText(), u"进行中");
    // The row shows the day alone; the hour of the accept date is dropped.
    EXPECT_EQ(row->dateLabel()->getText(), u"2025-04-28");
    EXPECT_EQ(row->nameLabel()->getText(), u"画一棵树");
    // The mark is created just for a remarked task, and the static remarked() has to agree with
    // what the row shows.
    EXPECT_EQ(row->remarkMark() != nullptr, c.marked);
    EXPECT_EQ(WorkItem::remarked(row->data()), c.marked);
  }
}

}  // namespace
}  // namespace orvo::teacher::work
