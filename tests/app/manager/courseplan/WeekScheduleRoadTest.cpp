// The manager's week schedule end to end: the app headless against tavelo-server on loopback,
// a fresh database with the demo data, signed in as the demo manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScheduleRoad.h"
#include "backstage/course/CoursePlan.h"
#include "backstage/course/MonthWeek.h"
#include "framework/ArrayList.h"
#include "framework/component/CheckBox.h"
#include "framework/component/DateChoser.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/List.h"
#include "framework/component/PageTop.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/system/Theme.h"
#include "platform/text/TextField.h"
#include "platform/value/Array.h"
#include "platform/value/NumberText.h"
#include "platform/value/Utf.h"
#include "teacher/head/Head.h"
#include "teacher/manager/ListPage.h"
#include "teacher/manager/courseplan/CoursePlanAdd.h"
#include "teacher/manager/courseplan/CoursePlanCopy.h"
#include "teacher/manager/courseplan/CoursePlanCopyMiddle.h"
#include "teacher/manager/courseplan/CoursePlanItem.h"
#include "teacher/manager/courseplan/CoursePlanLeft.h"
#include "teacher/manager/courseplan/CoursePlans.h"
#include "teacher/manager/courseplan/CoursePlansEditBar.h"

namespace orvo::teacher::manager::courseplan::test {
namespace {

using framework::component::FormItem;
using framework::component::Label;
using framework::system::Application;
using framework::system::PopUp;
using framework::system::Theme;
using platform::value::Value;
using plim::backstage::course::MonthWeek;

std::string u8(const std::u16string& s) { return platform::value::toUtf8(s); }

struct Month {
  int year, month;
  // Counts months from zero so that the year carries over by itself: November 2026 plus 2 is 2026
  // * 12 + 10 + 2 = 24324, which gives year 2027 and month 0 + 1, January.
  Month plus(int months) const {
    const int total = year * 12 + month - 1 + months;
    return {total / 12, total % 12 + 1};
  }
};

// This is the month that the current week belongs to, which can differ from the calendar month: on
// 1 October 2026 it is September.
Month thisMonth() {
  const auto now = MonthWeek::getCurrentYearAndMonthWeek();
  return {now->at(0).toInt32(), now->at(1).toInt32()};
}

std::u16string dateOf(const Month& m, int week, int weekday) {
  return ScheduleRoad::dateOf(m.year, m.month, week, weekday);
}

// A pull down on the lesson list, released far enough to load the date again.
void pullDown(ScheduleRoad& s) {
  const auto& list = *s.plans()->list();
  // Starts 40 pixels below the top edge of the list, in the middle, and pulls 500 pixels down.
  const auto from = list.localToGlobal({list.width() / 2, 40});
  s.road.stage().drag(from, {from.x, from.y + 500}, 25, 16);
  s.road.settle();
  // The list gets 60 steps of 16, or 960 units of stage time, to finish its movement after the
  // release. It settles once before for the load and once after for anything those steps started.
  for (int i = 0; i < 60; ++i) s.road.stage().advance(16);
  s.road.settle();
}

std::u16string nowHHmm() {
  // Characters 11 to 15 of "2026-10-01 09:30:15" are "09:30".
  return framework::system::OrvoSystem::getServerDateTime(u"yyyy-MM-dd HH:mm:ss").substr(11, 5);
}

// One long run on the real day, in which later steps rely on earlier ones: the lesson added at
// 20:00 is the one changed next, and it shifts the row numbers used for the published lesson. The
// demo lessons of today provide both the opening list and the clash.
TEST(WeekScheduleRoad, AManagerAddsAndChangesALessonAndMovesThroughMonthsAndWeeks) {
  ScheduleRoad s;
  const auto plans = s.plans();
  const Month month = thisMonth();
  const int week = MonthWeek::getCurrentYearAndMonthWeek()->at(2).toInt32();
  const std::u16string today = ScheduleRoad::today();
  EXPECT_EQ(s.head()->title(), u"排课");
  EXPECT_EQ(plans->monthLabel()->getText(), MonthWeek::getYearMonthStr(month.year, month.month));
  const std::u16string weekText = plans->weekLabel()->textField()->text();
  // A position of 0 means that the text starts with the week; the arrow may follow anywhere after
  // it.
  EXPECT_EQ(weekText.find(u"第" + platform::value::numberToString(week) + u"周"), 0u);
  EXPECT_NE(weekText.find(u"▲"), std::u16string::npos);
  EXPECT_NE(plans->left()->cell(0)->textField()->text().find(u"【周一】"), std::u16string::npos);
  EXPECT_EQ(plans->left()->cell(0)->data().toString(), dateOf(month, week, 0));
  EXPECT_EQ(plans->currentDate(), today);
  EXPECT_EQ(plans->left()->cell(plans->left()->markedIndex())->data().toString(), today);
  EXPECT_EQ(s.listed(), (std::vector<std::u16string>{u"18:00-19:00 未发布 创意美术-美术一班",
                                                     u"09:00-10:30 已发布 创意美术-美术一班",
                                                     u"14:00-15:00 已发布 少儿英语-英语启蒙班",
                                                     u"16:00-17:30 已发布 乐高编程-编程入门班"}));
  s.shot("schedule");

  // A new lesson starts at the time it is opened.
  const std::u16string before = nowHHmm();
  s.tapBottom();
  const std::u16string after = nowHHmm();
  auto editor = s.top<CoursePlanAdd>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->title(), u"课程");
  EXPECT_EQ(editor->mode(), u"完成");
  for (const char16_t* field : {u"attend_time", u"finish_time"}) {
    const std::u16string shown = editor->rowText(field);
    EXPECT_TRUE(shown == before || shown == after) << u8(shown);
  }
  s.shot("editor");
  // Tried with nothing chosen. The class is asked for first, both when saving and when opening the
  // course picker, because the courses offered depend on the class.
  s.tapTitleRight(*editor);
  EXPECT_EQ(s.takeAlert(), u"请选择班级！");
  s.tap(*editor->row(u"class_title"));
  EXPECT_EQ(s.takeAlert(), u"请选择班级！");
  EXPECT_EQ(s.topPage(), editor) << "no course page without a class";

  s.pick(*editor, u"clazz_name", u"书法兴趣班");
  EXPECT_EQ(s.topPage(), editor);
  // This class has no course, so the list page does open but shows an alert over it. Going back
  // returns to the same editor, which then takes another class.
  s.tap(*editor->row(u"class_title"));
  EXPECT_EQ(s.top<ListPage>()->title(), u"课程");
  EXPECT_EQ(s.takeAlert(), u"书法兴趣班班级还未开设课程！");
  Application::current()->back();

  s.pick(*editor, u"clazz_name", u"美术一班");
  s.pick(*editor, u"class_title", u"创意美术");
  // Class and course are set now, so the check gets as far as the teacher.
  s.tapTitleRight(*editor);
  EXPECT_EQ(s.takeAlert(), u"请选择授课老师！");
  s.pick(*editor, u"teacher_name", u"演示老师");
  EXPECT_EQ(editor->rowText(u"teacher_name"), u"演示老师");

  // The count before the refused attempts; comparing it afterwards proves that neither of them
  // stored a row, whatever the alert says.
  const std::vector<std::string> none = s.rows("SELECT COUNT(*) FROM course_plans");
  const struct {
    const char16_t* begin;
    const char16_t* end;
    const char16_t* refusal;
  } refused[] = {
      {u"15:00", u"14:00", u"下课时间必须晚于上课时间！"},
      {u"09:30", u"10:00", u"授课老师在该时间段已有排课！"},
  };
  for (const auto& c : refused) {
    s.setTime(*editor, u"attend_time", c.begin);
    s.setTime(*editor, u"finish_time", c.end);
    s.tapTitleRight(*editor);
    EXPECT_EQ(s.takeAlert(), c.refusal);
    EXPECT_EQ(s.topPage(), editor) << "the editor stays";
  }
  EXPECT_EQ(s.rows("SELECT COUNT(*) FROM course_plans"), none);

  s.setTime(*editor, u"attend_time", u"20:00");
  s.setTime(*editor, u"finish_time", u"21:00");
  s.tapTitleRight(*editor);
  EXPECT_EQ(s.takeAlert(), u"添加成功！");
  EXPECT_EQ(s.topPage(), s.head());
  ASSERT_FALSE(s.listed().empty());
  // The new lesson stands above the unpublished 18:00 one although it is later: a lesson just
  // added goes on top and isn't sorted in by time.
  EXPECT_EQ(s.listed()[0], u"20:00-21:00 未发布 创意美术-美术一班");
  // Finds the lesson by its start, which the change further down leaves alone, so the same
  // condition serves both queries.
  const std::string stored = "FROM course_plans WHERE attend_time = '" + u8(today) + " 20:00'";
  // Class 1, course 1, teacher 2, no classroom, and creator 1, joined into one text because rows()
  // returns just the first column.
  EXPECT_EQ(s.rows("SELECT clazz_id || '|' || class_id || '|' || teacher_id || '|' || "
                   "clazzroom_id || '|' || creator " +
                   stored),
            std::vector<std::string>{"1|1|2|0|1"});

  // The new row opens for a change.
  s.tap(*plans->row(0));
  editor = s.top<CoursePlanAdd>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->mode(), u"修改");
  EXPECT_EQ(editor->rowText(u"clazz_name"), u"美术一班");
  // Just the end is changed. The lesson must not clash with its own stored time, and it keeps its
  // place at the top of the list.
  s.setTime(*editor, u"finish_time", u"21:30");
  s.tapTitleRight(*editor);
  EXPECT_EQ(s.takeAlert(), u"修改成功！");
  EXPECT_EQ(s.topPage(), s.head());
  EXPECT_EQ(s.listed()[0], u"20:00-21:30 未发布 创意美术-美术一班");
  EXPECT_EQ(s.rows("SELECT finish_time " + stored), std::vector<std::string>{u8(today) + " 21:30"});

  // A published lesson opens read-only.
  s.tap(*plans->row(2));
  // Row 2 is the first published lesson now: the new one and the 18:00 one come before it.
  editor = s.top<CoursePlanAdd>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->mode(), u"");
  EXPECT_FALSE(
      std::dynamic_pointer_cast<framework::component::PageTop>(editor->pageTopUI())->rightLabel());
  // On an editable lesson the class row would open a picker page and the time row a pop-up, so
  // both the top page and the current pop are checked.
  s.tap(*editor->row(u"clazz_name"));
  s.tap(*editor->row(u"attend_time"));
  EXPECT_EQ(s.topPage(), editor);
  EXPECT_FALSE(PopUp::currentPop());
  Application::current()->back();

  // Another month shows its week 1 from its Monday.
  const Month next = month.plus(1);
  int asked = s.calls();
  s.chooseMonth(next.year, next.month);
  // Counting calls shows that the new month was loaded and not just relabelled.
  EXPECT_GT(s.calls(), asked);
  EXPECT_EQ(plans->monthLabel()->getText(), MonthWeek::getYearMonthStr(next.year, next.month));
  EXPECT_EQ(plans->currentWeek(), 1);
  EXPECT_EQ(plans->weekLabel()->textField()->text().find(u"第1周"), 0u);
  EXPECT_EQ(plans->currentDate(), dateOf(next, 1, 0));
  // Today isn't in this week; the mark follows the date the schedule has moved to, its Monday.
  EXPECT_EQ(plans->left()->markedIndex(), 0);

  // The week list chooses week 3.
  s.tap(*plans->weekLabel());
  ASSERT_TRUE(ScheduleRoad::weekRow(u"第3周"));
  s.tap(*ScheduleRoad::weekRow(u"第3周"));
  // Choosing a row closes the list by itself, with no tap on the veil.
  EXPECT_FALSE(PopUp::currentPop());
  EXPECT_EQ(plans->currentWeek(), 3);
  EXPECT_EQ(plans->left()->cell(0)->data().toString(), dateOf(next, 3, 0));
  EXPECT_EQ(plans->currentDate(), dateOf(next, 3, 0));

  // Closing the list beside it, or choosing the week shown, asks nothing.
  asked = s.calls();
  // Two ways to leave the list without a change, measured together by one call count taken before
  // both.
  s.tap(*plans->weekLabel());
  s.tapVeil();
  s.tap(*plans->weekLabel());
  s.tap(*ScheduleRoad::weekRow(u"第3周"));
  EXPECT_EQ(s.calls(), asked);
  EXPECT_EQ(plans->currentWeek(), 3);
}

TEST(WeekScheduleRoad, EditModePublishesAndDeletesTheTickedLessons) {
  ScheduleRoad s;
  const auto plans = s.plans();
  // Two months ahead lies beyond the demo lessons, which are dated today, so the day starts empty
  // and holds just what this test inserts.
  const Month far = thisMonth().plus(2);
  const std::u16string day = dateOf(far, 1, 0);
  s.chooseMonth(far.year, far.month);
  ASSERT_EQ(plans->currentDate(), day);
  EXPECT_TRUE(s.listed().empty());
  // With an empty list the button neither enters edit mode nor raises an alert. With published
  // lessons alone it does raise one, as the next step shows.
  s.tapRight();
  EXPECT_EQ(s.rightText(), u"编辑") << "nothing to edit";
  EXPECT_EQ(s.alert(), u"");

  s.insertLesson(day, "08:00", "09:00", "1");
  // The lesson was written straight to the database, so the list has to be loaded again to show
  // it.
  pullDown(s);
  ASSERT_EQ(s.listed().size(), 1u);
  s.tapRight();
  EXPECT_EQ(s.takeAlert(), u"排课均已发布！");
  EXPECT_EQ(s.rightText(), u"编辑");

  // Together with the published 08:00 lesson this gives rows 0 to 2 at 10:00, 11:00 and 12:00 and
  // puts the published one last, at row 3.
  s.insertLesson(day, "10:00", "11:00", "0");
  s.insertLesson(day, "11:00", "12:00", "0", 2);
  s.insertLesson(day, "12:00", "13:00", "0", 3);
  pullDown(s);
  ASSERT_EQ(s.listed().size(), 4u);
  s.tapRight();
  EXPECT_EQ(s.rightText(), u"完成");
  ASSERT_TRUE(plans->bottomBar());
  EXPECT_TRUE(plans->row(0)->editable);
  EXPECT_FALSE(plans->row(3)->editable) << "the published one";
  s.shot("edit-mode");

  s.tap(*plans->bottomBar()->publishButton());
  EXPECT_EQ(s.takeAlert(), u"未选中数据！");
  s.tap(*plans->row(0));
  s.tap(*plans->row(1));
  // Taken before the question appears: cancelling has to leave the count unchanged, so the request
  // may go out only after the confirmation.
  const int asked = s.calls();
  s.tap(*plans->bottomBar()->publishButton());
  EXPECT_EQ(s.alert(), u"确定将这2节排课发布？");
  s.press(u"取消");
  EXPECT_EQ(s.calls(), asked);
  s.tap(*plans->bottomBar()->publishButton());
  s.press(u"确定");
  EXPECT_EQ(s.takeAlert(), u"发布成功！");
  // The two published rows keep their places until the next load; just their badge changes and
  // they can no longer be ticked.
  for (int i : {0, 1}) {
    EXPECT_EQ(plans->row(i)->badge()->getText(), u"已发布");
    EXPECT_FALSE(plans->row(i)->editable);
  }
  const std::string onDay = " FROM course_plans WHERE attend_date = '" + u8(day) + "'";
  // The two just published plus the 08:00 lesson that was published from the start.
  EXPECT_EQ(s.rows("SELECT COUNT(*)" + onDay + " AND is_release = '1'"),
            std::vector<std::string>{"3"});

  // One of two ticked lessons is gone before the publish arrives.
  s.insertLesson(day, "13:00", "14:00", "0");
  // Loading again sorts the list anew: the unpublished 12:00 and 13:00 lessons come first, ahead
  // of the three published ones.
  pullDown(s);
  ASSERT_EQ(s.listed()[1], u"13:00-14:00 未发布 创意美术-美术一班");
  s.tap(*plans->row(0));
  s.tap(*plans->row(1));
  // Removes the 12:00 lesson behind the app's back while its row is still shown and ticked.
  s.execute("DELETE" + onDay + " AND attend_time LIKE '% 12:00'");
  s.tap(*plans->bottomBar()->publishButton());
  s.press(u"确定");
  // One failure makes the whole result read as failed, yet the 13:00 lesson did get published. The
  // rows have to show this one by one: row 0 stays unpublished and ticked for another try, row 1
  // changes.
  EXPECT_EQ(s.takeAlert(), u"发布失败！");
  EXPECT_EQ(plans->row(0)->badge()->getText(), u"未发布");
  EXPECT_TRUE(plans->row(0)->getValue().toBoolean()) << "still ticked";
  EXPECT_EQ(plans->row(1)->badge()->getText(), u"已发布");
  EXPECT_FALSE(plans->row(1)->editable);

  // Everything ticked, a new lesson joins ticked on top.
  s.tap(*plans->bottomBar()->selectAll());
  // A lesson can be added without leaving edit mode; the bottom button still opens the editor.
  s.tapBottom();
  auto editor = s.top<CoursePlanAdd>();
  ASSERT_TRUE(editor);
  s.pick(*editor, u"clazz_name", u"编程入门班");
  s.pick(*editor, u"class_title", u"乐高编程");
  s.pick(*editor, u"teacher_name", u"演示老师二");
  s.setTime(*editor, u"attend_time", u"18:00");
  s.setTime(*editor, u"finish_time", u"19:00");
  s.tapTitleRight(*editor);
  EXPECT_EQ(s.takeAlert(), u"添加成功！");
  EXPECT_EQ(s.listed()[0], u"18:00-19:00 未发布 乐高编程-编程入门班");
  EXPECT_TRUE(plans->row(0)->editable);
  // The new row takes over the select-all state. If it came in without a tick, the bar would claim
  // that everything is selected while one row isn't.
  EXPECT_TRUE(plans->row(0)->getValue().toBoolean());

  // Only the new one goes.
  s.tap(*plans->bottomBar()->selectAll());
  EXPECT_FALSE(plans->row(1)->getValue().toBoolean());
  s.tap(*plans->row(0));
  s.tap(*plans->bottomBar()->deleteButton());
  EXPECT_EQ(s.alert(), u"确定将这1节排课删除？");
  s.press(u"确定");
  EXPECT_EQ(s.takeAlert(), u"删除成功！");
  // With the top row gone, the 12:00 row moves up again. It is still on screen although its record
  // was deleted earlier, because the list hasn't been loaded since.
  EXPECT_EQ(s.listed()[0].substr(0, 11), u"12:00-13:00");
  EXPECT_TRUE(s.rows("SELECT 1" + onDay + " AND attend_time LIKE '% 18:00'").empty());

  // A lesson published meanwhile stops the delete.
  s.insertLesson(day, "15:00", "16:00", "0");
  pullDown(s);
  // The load has dropped the 12:00 row at last; otherwise it would stand before 15:00.
  ASSERT_EQ(s.listed()[0].substr(0, 11), u"15:00-16:00");
  s.tap(*plans->row(0));
  // Publishes the lesson after it was ticked, so the app still takes it for a draft and sends the
  // delete. The refusal has to come from the server.
  s.execute("UPDATE course_plans SET is_release = '1' WHERE attend_time = '" + u8(day) + " 15:00'");
  s.tap(*plans->bottomBar()->deleteButton());
  s.press(u"确定");
  EXPECT_EQ(s.takeAlert(), u"删除失败！");
  // The record must still be there, not just the row on screen.
  EXPECT_EQ(s.rows("SELECT COUNT(*)" + onDay + " AND attend_time LIKE '% 15:00'"),
            std::vector<std::string>{"1"});

  s.tapRight();
  EXPECT_EQ(s.rightText(), u"编辑");
  // Leaving edit mode takes the bar away and makes the rows plain again.
  EXPECT_FALSE(plans->bottomBar());
  EXPECT_FALSE(plans->row(0)->editable);
}

// Follows one week through a copy: refused while empty, opened with two lessons, changed before
// sending, stored, and finally refused on the way back. The two lessons are on different days so
// that the copy has to keep weekdays.
TEST(WeekScheduleRoad, AWeekIsCopiedToAnotherMonthWeekAsNewUnpublishedLessons) {
  ScheduleRoad s;
  const auto plans = s.plans();
  const Month source = thisMonth().plus(2);
  s.chooseMonth(source.year, source.month);
  const double r = Theme::ratio;
  const auto& bar = *plans->topBar();
  // 60 design pixels from the right edge lies in the zone that starts the copy.
  s.tapAt(bar, bar.width() - 60 * r, bar.height() / 2);
  EXPECT_EQ(s.takeAlert(),
            MonthWeek::getYearMonthStr(source.year, source.month) + u"第1周没有排课信息！");

  const std::u16string monday = dateOf(source, 1, 0);
  const std::u16string wednesday = dateOf(source, 1, 2);
  // Both are published, so an unpublished copy can be told from its source. The schedule's list
  // isn't loaded again, and the copy page still has to find them.
  s.insertLesson(monday, "10:00", "11:00", "1");
  s.insertLesson(wednesday, "14:00", "15:00", "1");
  s.tapAt(bar, bar.width() - 60 * r, bar.height() / 2);
  auto page = s.top<CoursePlanCopy>();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title(), u"选择周");
  const auto middle = page->middle();
  EXPECT_EQ(middle->left()->cell(middle->left()->markedIndex())->data().toString(), monday);
  // The page has both lessons but lists those of the marked day, so Monday shows one.
  EXPECT_EQ(middle->list()->numChildren(), 1);
  s.shot("week-copy");

  // Source and target are still the same week because nothing has been chosen yet.
  s.tapTitleRight(*page);
  EXPECT_EQ(s.takeAlert(), u"不能复制到同一周");

  // The next month's week 2.
  const Month target = source.plus(1);
  const auto& monthBar = *middle->monthBar();
  // The right end of the month bar goes one month on and resets the week to 1.
  s.tapAt(monthBar, monthBar.width() - 30 * r, monthBar.height() / 2);
  EXPECT_EQ(middle->monthLabel()->getText(), MonthWeek::getYearMonthStr(target.year, target.month));
  EXPECT_EQ(middle->currentWeek, 1);
  // The chips count from zero, so index 1 is week 2.
  s.tap(*middle->chips()[1]);
  EXPECT_EQ(middle->currentWeek, 2);
  EXPECT_EQ(middle->currentDate, dateOf(target, 2, 0));
  // Monday's lesson is listed under the target date now, ready to be changed.
  ASSERT_EQ(middle->list()->numChildren(), 1);

  // A lesson changed before the copy; nothing goes out.
  const int asked = s.calls();
  auto row = std::dynamic_pointer_cast<CoursePlanItem>(middle->list()->getChildAt(0));
  s.tap(*row);
  auto editor = s.top<CoursePlanAdd>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->mode(), u"完成");
  s.setTime(*editor, u"finish_time", u"11:30");
  // Confirming here changes the lesson held by the copy page and nothing on the server, hence no
  // alert and no call, just a new time on the row.
  s.tapTitleRight(*editor);
  EXPECT_EQ(s.topPage(), page);
  EXPECT_EQ(s.alert(), u"");
  EXPECT_EQ(s.calls(), asked);
  EXPECT_EQ(row->timeLabel()->getText(), u"10:00-11:30");

  s.tapTitleRight(*page);
  EXPECT_EQ(s.takeAlert(), u"复用成功！");
  EXPECT_EQ(s.topPage(), s.head());
  // After the copy the schedule itself moves to the target week, so the result can be seen without
  // choosing it.
  EXPECT_EQ(plans->weekLabel()->textField()->text(), u"第2周");
  EXPECT_EQ(plans->currentDate(), dateOf(target, 2, 0));
  // The schedule shows Monday, so the Wednesday copy has to be checked in the database.
  EXPECT_EQ(s.listed(), std::vector<std::u16string>{u"10:00-11:30 未发布 创意美术-美术一班"});
  const std::string targetMonday = u8(dateOf(target, 2, 0));
  const std::string targetWednesday = u8(dateOf(target, 2, 2));
  // substr counts from 1, so position 12 of "2026-10-05 10:00" is where the time starts. The rows
  // prove the weekday was kept, the changed end reached the copy, and both came out unpublished.
  EXPECT_EQ(s.rows("SELECT attend_time || '-' || substr(finish_time, 12) || '|' || is_release FROM "
                   "course_plans WHERE attend_date IN ('" +
                   targetMonday + "', '" + targetWednesday + "') ORDER BY attend_time"),
            (std::vector<std::string>{targetMonday + " 10:00-11:30|0",
                                      targetWednesday + " 14:00-15:00|0"}));
  // The source keeps its 11:00 end and stays published: the 11:30 typed on the copy page belongs
  // to the copy alone.
  EXPECT_EQ(s.rows("SELECT finish_time || '|' || is_release FROM course_plans WHERE attend_date "
                   "IN ('" +
                   u8(monday) + "', '" + u8(wednesday) + "') ORDER BY attend_time"),
            (std::vector<std::string>{u8(monday) + " 11:00|1", u8(wednesday) + " 15:00|1"}));

  // Copied back onto the source week the lessons clash: nothing is stored.
  const std::vector<std::string> all = s.rows("SELECT COUNT(*) FROM course_plans");
  s.tapAt(bar, bar.width() - 60 * r, bar.height() / 2);
  page = s.top<CoursePlanCopy>();
  ASSERT_TRUE(page);
  // The schedule shows the target week now, so that is the week being copied. The left end of the
  // month bar goes one month back, where week 1 is the first source week.
  s.tapAt(*page->middle()->monthBar(), 30 * r, page->middle()->monthBar()->height() / 2);
  ASSERT_EQ(page->middle()->currentWeek, 1);
  s.tapTitleRight(*page);
  const std::u16string clash = s.takeAlert();
  // Searched for as a part, since the alert may say more than the reason. Monday's 10:00-11:30
  // meets the stored 10:00-11:00 of the same teacher.
  EXPECT_NE(clash.find(u"授课老师在该时间段已有排课！"), std::u16string::npos) << u8(clash);
  EXPECT_EQ(s.topPage(), page) << "the page stays";
  // An equal count means that not even part of the week was stored.
  EXPECT_EQ(s.rows("SELECT COUNT(*) FROM course_plans"), all);
}

}  // namespace
}  // namespace orvo::teacher::manager::courseplan::test
