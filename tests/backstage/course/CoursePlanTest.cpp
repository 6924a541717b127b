/*
 * Exercises lessons from query to bulk copy: reading them with their joined values, a teacher's
 * view, adding, editing, copying a week, and the refusals. The helper condition builds the filter,
 * lessons sends it and turns the answer into a list, and the tests compare that list with the
 * tables and the recorded calls. Dates are counted from today with day and sinceMonday, because
 * the demo lessons lie around the current date. Changes made in a test stay visible to its later
 * steps, so those steps cannot be reordered freely.
 */
#include "backstage/course/CoursePlan.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <string>

#include "CourseServer.h"
#include "backstage/course/MonthWeek.h"
#include "framework/ArrayList.h"
#include "framework/db/CacheAllDao.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/demo/DemoData.h"

namespace orvo::plim::backstage::course::test {
namespace {

using framework::ArrayList;
using platform::debug::TraceCapture;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

// The local date `days` calendar days from today, "yyyy-MM-dd".
std::string day(int days) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // The day may run past either end of the month; mktime carries it over. With days = 1 on 31
  // March, day 32 of March becomes 1 April.
  tm.tm_mday += days;
  // Noon is far enough from midnight that a clock change cannot push the result onto a
  // neighbouring date.
  tm.tm_hour = 12;
  // A negative value lets mktime find out whether summer time applies on the target date, instead
  // of carrying over today's setting.
  tm.tm_isdst = -1;
  std::mktime(&tm);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}

int sinceMonday() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm_wday counts from Sunday as 0, so the shift makes Monday 0 and Sunday 6: (1 + 6) % 7 = 0 and
  // (0 + 6) % 7 = 6.
  return (tm.tm_wday + 6) % 7;
}

Value text(const std::string& s) { return Value(s); }

// Each term becomes an array of field, operator and value, the shape seen in the recorded call
// further down. No terms at all give an empty list, not null.
Value condition(std::initializer_list<std::tuple<const char16_t*, const char16_t*, Value>> terms) {
  auto list = ArrayList::make();
  for (const auto& [field, op, value] : terms)
    list->addItem(Value(Array::of({Value(field), Value(op), value})));
  return Value(list);
}

// Returns null both when no answer came and when the answer is not a list, so callers assert the
// pointer before they read from it.
std::shared_ptr<ArrayList> lessons(CourseServer& s, const Value& cond,
                                   const Value& method = Value(u""),
                                   const Value& args = Value::null()) {
  Reply r;
  CoursePlan::queryAll(cond, method, args, r.callback());
  if (!s.wait(r)) return nullptr;
  return r.value().as<ArrayList>();
}

class CoursePlanTest : public ::testing::Test {
 protected:
  CourseServer s;
};

TEST_F(CoursePlanTest, TheDemoLessonsOfADayReadWithTheirJoinedValues) {
  const auto today =
      lessons(s, condition({{u"org_id", u"=", Value(u"1")}, {u"attend_date", u"=", text(day(0))}}));
  ASSERT_TRUE(today);
  ASSERT_EQ(today->length(), 4) << "three lessons and a draft";
  // The recorded call shows what is really sent: the null args go out as an empty list, and a
  // fourth argument, false, is added.
  EXPECT_EQ(s.recorder.callsWithArguments().back(),
            "orvo.plim.backstage.course.CoursePlan.queryAll [[[\"org_id\",\"=\",\"1\"],"
            "[\"attend_date\",\"=\",\"" +
                day(0) + "\"]],\"\",[],false]");
  EXPECT_EQ(CoursePlan::dao()->numProprety(), 15);
  const auto first = today->getItemAt(0).as<CoursePlan>();
  ASSERT_TRUE(first);
  // Fifteen stored fields and the id are held; the sixteen joined values were taken off.
  EXPECT_EQ(first->array()->size(), 16u);
  EXPECT_EQ(first->attend_time(), platform::value::fromUtf8(day(0) + " 09:00"));
  EXPECT_EQ(first->attend_date(), platform::value::fromUtf8(day(0)));
  EXPECT_EQ(first->attendAndFinishTime(), u"09:00-10:30");
  EXPECT_EQ(first->week(), MonthWeek::getWeek(text(day(0))));
  EXPECT_EQ(first->clazz_name(), u"美术一班");
  EXPECT_EQ(first->class_title(), u"创意美术");
  EXPECT_EQ(first->clazzroom_name(), u"101教室");
  EXPECT_EQ(first->teacher_name(), u"演示老师");
  // A lesson without a second teacher gives an empty text.
  EXPECT_EQ(first->teacher2_name(), u"");
  EXPECT_EQ(first->creator_name(), u"演示校长");
  EXPECT_EQ(first->org_id(), u"1");
  EXPECT_EQ(first->org_name(), u"演示培训学校");
  EXPECT_EQ(first->org_location(), u"上海市上海市浦东新区演示路1号");
  EXPECT_EQ(first->org_logo(), 0);
  // The logo id is 0 here, and in that case org_logo2 falls back to the default picture.
  EXPECT_EQ(first->org_logo2().toString(), CoursePlan::kDefaultLogo);
  EXPECT_EQ(first->train_id(), u"1");
  EXPECT_EQ(first->signUpNum(), 4);
  EXPECT_EQ(first->registerdNum(), 0);
  ASSERT_TRUE(first->teach_content().as<ArrayList>());
  EXPECT_EQ(first->is_release(), u"1");
  EXPECT_EQ(today->getItemAt(3).as<CoursePlan>()->is_release(), u"0");
  // The state compares the lesson's times with the server's clock.
  std::time_t t = std::time(nullptr);
  // Times are compared as text, which works because year, month, day, hour and minute stand in
  // falling order with fixed widths.
  std::tm tm{};
  localtime_r(&t, &tm);
  char now[20];
  std::strftime(now, sizeof now, "%Y-%m-%d %H:%M", &tm);
  for (int i = 0; i < today->length(); ++i) {
    const auto lesson = today->getItemAt(i).as<CoursePlan>();
    const std::string begin = platform::value::toUtf8(lesson->attend_time());
    const std::string end = platform::value::toUtf8(lesson->finish_time());
    // The start belongs to the lesson and the end does not. For 09:00 to 10:30, 08:59 is before
    // it, 09:00 is in progress and 10:30 is already over.
    const char16_t* expected = now < begin ? u"未上课" : now < end ? u"上课中" : u"已上完";
    EXPECT_EQ(lesson->state(), expected) << begin;
  }
  // Every field and value can be read by name; the row map holds the joined fields.
  EXPECT_EQ(Value(first).get(u"clazz_name").toString(), u"美术一班");
  EXPECT_EQ(Value(first).get(u"week").toString(), first->week());
  const auto row = first->getData();
  EXPECT_EQ(row->get(u"class_title").toString(), u"创意美术");
  EXPECT_FALSE(row->has(u"auid"));

  // The pupils recorded count, by entry or by absence.
  const std::string id = std::to_string(first->auid());
  // Rows go straight into the table for up to three of the class's four sign-ups. Taking absent
  // from auid % 2 lets present and absent pupils occur, and both have to count.
  s.server.execute(
      "INSERT INTO performs (org_id, course_plan_id, baby_id, absent, dateline) SELECT 1, " + id +
      ", baby_id, auid % 2, '' FROM sign_ups WHERE clazz_id = " +
      std::to_string(first->clazz_id()) + " LIMIT 3");
  const auto again =
      lessons(s, condition({{u"org_id", u"=", Value(u"1")}, {u"attend_date", u"=", text(day(0))}}));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->getItemAt(0).as<CoursePlan>()->registerdNum(), 3);
  // The second lesson got no rows, so its count shows that the number is kept per lesson and not
  // per class or day.
  EXPECT_EQ(again->getItemAt(1).as<CoursePlan>()->registerdNum(), 0);
}

TEST_F(CoursePlanTest, ATeachersLessonsOfTheDayAndCourseTableAreThePublishedOnes) {
  // The teacher has to be signed in first; this query is refused to a user asking for another
  // teacher's lessons, as a later test shows.
  s.signInAs(server::demo::DemoData::kTeacherMobile);
  const Value teacher = Value(static_cast<int32_t>(server::demo::DemoData::kTeacherId));
  // Lesson times begin with their date, so startsWith with a bare date takes in the whole day. No
  // release condition is given: the method itself leaves out the draft, giving three of the day's
  // four lessons.
  const auto mine = lessons(
      s, condition({{u"attend_time", u"startsWith", text(day(0))}, {u"org_id", u"=", Value(u"1")}}),
      Value(u"queryCurrentCourse"), Value(Array::of({teacher})));
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->length(), 3) << "the manager's draft stays out";
  const auto table = lessons(s,
                             condition({{u"attend_time", u"startsWith", text(day(1))},
                                        {u"org_id", u"=", Value(u"1")},
                                        {u"is_release", u"=", Value(u"1")}}),
                             Value(u"queryCurrentCourse"), Value(Array::of({teacher})));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->length(), 3);

  // One mark per date, Sunday to Saturday: this week is published; three weeks on is not.
  for (const auto& [offset, expected] : std::vector<std::pair<int, bool>>{{0, true}, {21, false}}) {
    auto dates = ArrayList::make();
    // Subtracting sinceMonday lands on Monday, and i runs from the Sunday before it to Saturday.
    // On a Wednesday with offset 0 the days are -3 to 3.
    for (int i = -1; i < 6; ++i) dates->addItem(text(day(offset - sinceMonday() + i)));
    Reply marks;
    CoursePlan::getCoursesForTeacher(Value(dates), Value(u"1"), teacher, marks.callback());
    ASSERT_TRUE(s.wait(marks));
    const auto list = marks.value().as<ArrayList>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->length(), 7);
    // Starts at Monday. Index 0 is the Sunday that closes the preceding Monday-to-Sunday week, so
    // nothing is expected of its mark.
    for (int i = 1; i < 7; ++i) {
      SCOPED_TRACE(offset + i);
      EXPECT_EQ(list->getItemAt(i).get(u"time").toString(), dates->getItemAt(i).toString());
      EXPECT_EQ(list->getItemAt(i).get(u"hasCourse").asBool(), expected);
    }
  }
}

TEST_F(CoursePlanTest, AddUpdateAndAWeekCopiedToAnotherWeek) {
  auto map = Value(Record::make({{u"attend_time", text(day(1) + " 19:00")},
                                 {u"finish_time", text(day(1) + " 20:00")},
                                 {u"clazz_id", Value(1)},
                                 {u"class_id", Value(1)},
                                 {u"teacher_id", Value(2)},
                                 {u"clazzroom_id", Value(0)},
                                 {u"clazz_name", Value(u"美术一班")},
                                 {u"class_title", Value(u"创意美术")},
                                 {u"teacher_name", Value(u"演示老师")},
                                 {u"clazzroom_name", Value(u"")},
                                 {u"creator", Value(7)}}));
  Reply added;
  // add writes into the caller's own record: creator goes in as 7 and is replaced by the signed-in
  // user's id, so a caller cannot choose it.
  CoursePlan::add(map, added.callback());
  ASSERT_TRUE(s.wait(added));
  const auto lesson = added.value().as<CoursePlan>();
  ASSERT_TRUE(lesson);
  EXPECT_EQ(map.get(u"creator").toString(), u"1") << "the signed-in user's id, as text";
  EXPECT_EQ(lesson->clazzroom_name(), u"");
  EXPECT_EQ(lesson->teacher_name(), u"演示老师");
  const std::string id = std::to_string(lesson->auid());
  // The form held neither the institution nor attend_date; both are filled in on the way to the
  // table. The last column stays empty because no release state was given.
  EXPECT_EQ(
      s.rows("SELECT org_id, attend_date, creator, is_release FROM course_plans WHERE auid = " + id,
             4),
      (std::vector<std::string>{"1|" + day(1) + "|1|"}));

  Reply changed;
  // Only the changed fields are sent. The start keeps its 19:00, and the new room id brings the
  // room's name along in the answered record.
  CoursePlan::update(
      Value(lesson->auid()),
      Value(Record::make({{u"finish_time", text(day(1) + " 20:30")}, {u"clazzroom_id", Value(2)}})),
      changed.callback());
  ASSERT_TRUE(s.wait(changed));
  const auto after = changed.value().as<CoursePlan>();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->attendAndFinishTime(), u"19:00-20:30");
  EXPECT_EQ(after->clazzroom_name(), u"202教室");

  // A time that is no date is refused with a text; nothing changes.
  for (const char16_t* bad : {u"2015-02-29 08:00", u"明天"}) {
    // The first text has the right shape but names a day that 2015, not a leap year, does not
    // have; the second has no date shape at all. Both refusals arrive through the callback as a
    // text quoting the bad value.
    Reply refused;
    CoursePlan::update(Value(lesson->auid()), Value(Record::make({{u"attend_time", Value(bad)}})),
                       refused.callback());
    ASSERT_TRUE(s.wait(refused));
    ASSERT_TRUE(refused.value().isString());
    EXPECT_NE(refused.value().toString().find(bad), std::u16string::npos);
  }
  EXPECT_EQ(s.rows("SELECT attend_time FROM course_plans WHERE auid = " + id, 1),
            (std::vector<std::string>{day(1) + " 19:00"}));

  // A week without lessons copies nothing.
  Reply empty;
  CoursePlan::queryCopyCoursePlans(text(day(70)), text(day(76)), empty.callback());
  ASSERT_TRUE(s.wait(empty));
  EXPECT_TRUE(empty.value().isNull());

  // This week's lessons as new unpublished ones of a week without lessons.
  Reply week;
  // The copy query stores nothing. It answers with rows grouped by weekday, which the caller moves
  // to new dates and then hands to adds.
  CoursePlan::queryCopyCoursePlans(text(day(-sinceMonday())), text(day(6 - sinceMonday())),
                                   week.callback());
  ASSERT_TRUE(s.wait(week));
  const auto byDay = week.value().asRecord();
  ASSERT_TRUE(byDay);
  EXPECT_EQ(byDay->size(), 7u);
  auto rows = ArrayList::make();
  for (const auto& [weekday, list] : byDay->entries()) {
    const auto items = list.as<ArrayList>();
    for (int i = 0; i < items->length(); ++i) {
      const Value row = items->getItemAt(i);
      // Without an id the row cannot be taken for the lesson it was copied from.
      EXPECT_FALSE(row.asRecord()->has(u"auid"));
      EXPECT_EQ(row.get(u"is_release").toString(), u"0");
      EXPECT_EQ(row.get(u"is_release_name").toString(), u"未发布");
      EXPECT_EQ(MonthWeek::getWeek(row.get(u"attend_date")), weekday);
      // The same weekday five weeks on.
      const int fromMonday =
          weekday == u"日" ? 6 : static_cast<int>(std::u16string(u"一二三四五六").find(weekday[0]));
      // The weekday's place in the string is its distance from Monday, and Sunday, which is not in
      // it, counts as 6. Day 35 less sinceMonday is the Monday five weeks on, so a Wednesday row,
      // found at place 2, lands two days later.
      const std::u16string date = platform::value::fromUtf8(day(35 - sinceMonday() + fromMonday));
      row.set(u"attend_date", Value(date));
      // The first 11 characters are the date and the space after it, so "2018-05-20 09:00" keeps
      // "09:00" and gets the new date in front. attend_date and both times have to move together.
      for (const char16_t* key : {u"attend_time", u"finish_time"})
        row.set(key, Value(date + u" " + row.get(key).toString().substr(11)));
      rows->addItem(row);
    }
  }
  const int copied = rows->length();
  // Only a lower bound is possible, since the lesson added for tomorrow falls in this week unless
  // today is Sunday.
  EXPECT_GE(copied, 22);
  Reply stored;
  CoursePlan::adds(Value(rows), stored.callback());
  ASSERT_TRUE(s.wait(stored));
  ASSERT_TRUE(stored.value().as<ArrayList>());
  EXPECT_EQ(stored.value().as<ArrayList>()->length(), copied);
  EXPECT_EQ(
      s.rows("SELECT COUNT(*) FROM course_plans WHERE attend_date >= '" + day(35 - sinceMonday()) +
                 "' AND attend_date <= '" + day(41 - sinceMonday()) + "' AND is_release = '0'",
             1),
      (std::vector<std::string>{std::to_string(copied)}));
  // One bad row refuses them all.
  rows->getItemAt(0).set(u"attend_time", Value(u"2015-02-29 08:00"));
  // The same list is sent again with only its first row spoiled, so storing even one of the good
  // rows would raise the count checked below.
  Reply none;
  CoursePlan::adds(Value(rows), none.callback());
  ASSERT_TRUE(s.wait(none));
  EXPECT_TRUE(none.value().isString());
  EXPECT_EQ(s.rows("SELECT COUNT(*) FROM course_plans WHERE attend_date >= '" +
                       day(35 - sinceMonday()) + "'",
                   1),
            (std::vector<std::string>{std::to_string(copied)}));
}

TEST_F(CoursePlanTest, HostileQueriesAndForeignIdsAreRefusedAndChangeNothing) {
  // The highest id is compared along with the count, so a lesson added in place of a removed one
  // would show as well.
  const auto before = s.rows("SELECT COUNT(*), MAX(auid) FROM course_plans", 2);
  // These refusals end in an alert with the callback unrun, unlike the bad dates above, which came
  // back as a text.
  const auto refused = [&](const std::function<void(const Value&)>& send) {
    TraceCapture trace;
    Reply r;
    send(r.callback());
    s.settle();
    EXPECT_FALSE(r.arrived());
    return platform::value::toUtf8(trace.text());
  };
  const std::vector<std::pair<std::function<void(const Value&)>, std::string>> cases = {
      {[](const Value& cb) {
         CoursePlan::queryAll(condition({{u"password", u"=", Value(u"x")}}), Value(u""), Value(),
                              cb);
       },
       "服务器消息:不能按此字段查询：password"},
      {[](const Value& cb) {
         CoursePlan::queryAll(condition({{u"attend_date", u">=", text(day(0))}}), Value(u""),
                              Value(), cb);
       },
       "服务器消息:不支持的查询运算：>="},
      {[](const Value& cb) {
         CoursePlan::queryAll(condition({}), Value(u"queryEverything"), Value(), cb);
       },
       "服务器消息:未知的查询方法：queryEverything"},
      {[](const Value& cb) {
         CoursePlan::queryAll(condition({{u"org_id", u"=", Value(u"2")}}), Value(u""), Value(), cb);
       },
       "服务器消息:无权访问"},
      {[](const Value& cb) {
         // The signed-in user is not teacher 2 here, so the query method is known but its argument
         // is not allowed.
         CoursePlan::queryAll(condition({}), Value(u"queryCurrentCourse"),
                              Value(Array::of({Value(2)})), cb);
       },
       "服务器消息:无权访问"},
      {[](const Value& cb) {
         // The times are valid, which leaves the unknown class 999 as the only ground for refusal.
         CoursePlan::add(Value(Record::make({{u"attend_time", text(day(2) + " 08:00")},
                                             {u"finish_time", text(day(2) + " 09:00")},
                                             {u"clazz_id", Value(999)}})),
                         cb);
       },
       "服务器消息:引用的记录不存在或不属于本机构：clazz_id"},
      {[](const Value& cb) {
         CoursePlan::getCoursesForTeacher(Value(ArrayList::make(Value(Array::of({text(day(0))})))),
                                          Value(u"2"), Value(2), cb);
       },
       "服务器消息:无权访问"},
  };
  for (const auto& [send, expected] : cases) {
    // Names the case by its expected message when a check in the loop fails.
    SCOPED_TRACE(expected);
    EXPECT_NE(refused(send).find(expected), std::string::npos);
  }
  EXPECT_EQ(s.rows("SELECT COUNT(*), MAX(auid) FROM course_plans", 2), before);
}

TEST_F(CoursePlanTest, ARecordArrayOneJoinedValueShortMakesNoRecordAndTheAppRunsOn) {
  TraceCapture trace;
  Reply r;
  CoursePlan::dao()->sendToDaoAble(Value(0), u"shortRecord", Array::make(), r.callback());
  ASSERT_TRUE(s.wait(r));
  // The answer itself arrives; it is the conversion that drops it. A whole record needs 32 values:
  // the id, fifteen stored fields and sixteen joined values. With 31 the list stays empty instead
  // of holding a record with shifted fields.
  EXPECT_EQ(CoursePlan::dao()->flashDataToDaoAble(r.value())->length(), 0);
  EXPECT_TRUE(trace.contains(u"orvo.plim.backstage.course.CoursePlan 收到31个值，应为32个"))
      << platform::value::toUtf8(trace.text());
  // An ordinary query afterwards shows that the dropped record has not disturbed the dao for later
  // calls.
  const auto still =
      lessons(s, condition({{u"org_id", u"=", Value(u"1")}, {u"attend_date", u"=", text(day(0))}}));
  ASSERT_TRUE(still);
  EXPECT_EQ(still->length(), 4);
}

}  // namespace
}  // namespace orvo::plim::backstage::course::test
