// The lesson page's calls straight against the server: the lesson's pupils with what is
// recorded for them, one pupil's entry, today's lessons, children found by a parent's number
// and their enrolment, and what the signed-in session may reach with them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TeachingServer.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/dao/EntityDescription.h"
#include "server/dao/EntityRegistry.h"
#include "server/demo/DemoData.h"
#include "server/rpc/ArrayCollection.h"

using namespace orvo::server;
using demo::DemoData;
using orvo::platform::value::Array;
using orvo::platform::value::Record;
using orvo::platform::value::Value;

namespace {

// The helpers turn replies and table rows into short texts, so that a test can compare whole lists
// at once. Calls go out through the teacher's client unless a test makes its own, and signUps is
// read before and after a call to show what was stored.
class LessonPageCallsTest : public TeachingServer {
 protected:
  // "id|hasWork|hasPerform" of each pupil of the lesson, as queryAllClassStudent answers.
  std::vector<std::string> lessonPupils(int64_t lesson, Value course = Value(),
                                        Value from = Value(), Value to = Value()) {
    const auto r = teacher.call(kCourseService, u"queryAllClassStudent",
                                {id(lesson), std::move(course), std::move(from), std::move(to)});
    // A failure is only recorded here, since the function returns a value. A reply without items
    // gives an empty list, which then fails the caller's comparison.
    EXPECT_TRUE(r.error.isNull()) << r.errorText();
    std::vector<std::string> out;
    if (auto items = rpc::ArrayCollection::itemsOf(r.data))
      for (const auto& p : items->items)
        out.push_back(p.get(u"baby_id").toUtf8() + "|" + p.get(u"hasWork").toUtf8() + "|" +
                      p.get(u"hasPerform").toUtf8());
    return out;
  }
  // Builds the expected text in the form lessonPupils gives: row(7, true, false) is
  // "7|true|false".
  static std::string row(int64_t baby, bool work, bool perform) {
    return std::to_string(baby) + "|" + (work ? "true" : "false") + "|" +
           (perform ? "true" : "false");
  }
  calls::Reply perform(int64_t lesson, int64_t baby) {
    return teacher.call(kCourseService, u"queryPerformByCoursePlanId", {id(lesson), id(baby)});
  }
  // Takes a Value rather than a text, because tests also send the number as a double and as a
  // record.
  calls::Reply babys(Value phone) {
    return teacher.call(kCourseService, u"queryBabysByPhone", {std::move(phone)});
  }
  // The children of the demo parent with two in no class.
  std::vector<int64_t> parentsChildren() {
    // Sorted by id, so kids[0] and kids[1] are the same children in every test: 小雨 first, then 小雪.
    std::vector<int64_t> out;
    for (const auto& c : column("SELECT c.id FROM children c JOIN users u ON u.id = c.parent_id"
                                " WHERE u.mobile = '" +
                                std::string(DemoData::kParentMobile) + "' ORDER BY c.id"))
      out.push_back(std::stoll(c));
    return out;
  }
  // Each child is sent with the name "x". The stored sign-up must show the real name, so the name
  // has to come from the children table and not from the call.
  static Value children(const std::vector<int64_t>& ids) {
    std::vector<Value> items;
    for (int64_t c : ids)
      items.push_back(Value(Record::make({{u"id", id(c)}, {u"bname", Value(u"x")}})));
    return list(items);
  }
  // Sends the teacher's own id and institution 1, which the session may use. Tests with another
  // user or institution call signUp through the client instead. The last argument decides whether
  // the parent's name is stored or left empty.
  calls::Reply signUp(Value phone, Value babies, int64_t lesson, Value needUserName = Value(true)) {
    return teacher.call(kCourseService, u"signUp",
                        {std::move(phone), std::move(babies), id(lesson), me, Value(u"1"),
                         std::move(needUserName)});
  }
  // Sorted by auid, so the newest sign-up is at the back. The tag is the last part, so a row
  // without one ends in "|".
  std::vector<std::string> signUps() {
    return column(
        "SELECT baby_id || '|' || baby_name || '|' || user_name || '|' || user_phone || '|' ||"
        " clazz_id || '|' || course_id || '|' || operate_id || '|' || organization_id || '|' ||"
        " tag FROM sign_ups ORDER BY auid");
  }

  // The same id appears as the operator in a stored sign-up, where the expected rows spell it out
  // as 2.
  const Value me = id(DemoData::kTeacherId);
};

TEST_F(LessonPageCallsTest, TheLessonsPupilsComeInSignUpOrderWithWhatIsRecordedForThem) {
  const auto ids = firstPupils;
  // Nothing is recorded yet, so both flags are false for all four pupils; the order is that of
  // their sign-ups.
  EXPECT_EQ(lessonPupils(first),
            (std::vector<std::string>{row(ids[0], false, false), row(ids[1], false, false),
                                      row(ids[2], false, false), row(ids[3], false, false)}));
  // The two dates are no dates at all, and the call must still answer with the pupils.
  const auto r = teacher.call(kCourseService, u"queryAllClassStudent",
                              {id(first), id(firstCourse), Value(u"x"), Value(u"y")});
  const auto one = rpc::ArrayCollection::itemsOf(r.data)->at(0);
  EXPECT_EQ(one.get(u"baby_name").toString(), u"小明");
  EXPECT_TRUE(one.get(u"baby_portrait").isString());

  // An entry, an absence and a homework of this lesson; another lesson's count for nothing.
  const std::string lesson = std::to_string(first);
  // Each pupil stands for one situation. The first has an entry and a homework for this lesson,
  // the second an absence. The third has an entry, and the fourth a homework, that belong to the
  // second lesson. The fourth's sign-up is also given the tag '1'.
  execute(
      "INSERT INTO performs (org_id, course_plan_id, baby_id, dateline) VALUES (1, " + lesson +
      ", " + std::to_string(ids[0]) + ", '2026-01-01 10:00:00');" +
      "INSERT INTO performs (org_id, course_plan_id, baby_id, absent, dateline) VALUES (1, " +
      lesson + ", " + std::to_string(ids[1]) + ", 1, '2026-01-01 10:00:00');" +
      "INSERT INTO performs (org_id, course_plan_id, baby_id, dateline) VALUES (1, " +
      std::to_string(second) + ", " + std::to_string(ids[2]) + ", '2026-01-01 10:00:00');" +
      "INSERT INTO library_tasks (id, org_id, uid, course_plan_id, taskName, content,"
      " content_brief, myevalu_method, createTime) VALUES (70, 1, 2, 0, 't', '', '', '[]', '');" +
      "INSERT INTO baby_tasks (org_id, baby_id, task_id, course_plan_id, accept_date) VALUES"
      " (1, " +
      std::to_string(ids[0]) + ", 70, " + lesson + ", ''), (1, " + std::to_string(ids[3]) +
      ", 70, " + std::to_string(second) + ", '');" +
      "UPDATE sign_ups SET tag = '1' WHERE baby_id = " + std::to_string(ids[3]));
  // An absence counts as something recorded, so the second pupil has hasPerform true. The fourth
  // is missing altogether because of the tag.
  const std::vector<std::string> expected = {row(ids[0], true, true), row(ids[1], false, true),
                                             row(ids[2], false, false)};
  // Compared three times with different course and date arguments, even ones of the wrong type,
  // and the answer must stay the same.
  EXPECT_EQ(lessonPupils(first), expected);
  // The lesson decides, not the other arguments.
  EXPECT_EQ(lessonPupils(first, id(secondCourse), Value(u"2020-01-01"), Value::null()), expected);
  EXPECT_EQ(lessonPupils(first, Value(u"x"), Value(3), Value(Record::make())), expected);
}

TEST_F(LessonPageCallsTest, APupilsEntryOfTheLessonIsItsPerformRecordAndAnAbsenceNull) {
  const auto ids = secondPupils();
  const std::string lesson = std::to_string(second);
  // The first pupil gets a full entry and the second an absence, both for the second lesson. The
  // third gets nothing.
  execute(
      "INSERT INTO performs (org_id, course_plan_id, baby_id, class_perform_id, uid,"
      " initiative_id, independ_id, heart_id, cognitive_style_id, date_id, perform, content,"
      " files, dateline) VALUES (1, " +
      lesson + ", " + std::to_string(ids[0]) + ", " + std::to_string(record) +
      ", 2, 3, 1, 2, 3, 4, '积极开口跟读', '唱得好', 'k1', '2026-03-01 10:00:00');"
      "INSERT INTO performs (org_id, course_plan_id, baby_id, absent, dateline) VALUES (1, " +
      lesson + ", " + std::to_string(ids[1]) + ", 1, '2026-03-01 10:00:00')");
  const auto rated = perform(second, ids[0]);
  ASSERT_TRUE(rated.data.isRecord()) << said(rated);
  EXPECT_EQ(rated.data.get(u"content").toString(), u"唱得好");
  EXPECT_EQ(rated.data.get(u"files").toString(), u"k1");
  EXPECT_EQ(rated.data.get(u"class_title").toString(), u"少儿英语");
  EXPECT_EQ(rated.data.get(u"teacher_name").toString(), u"演示老师");
  // Written to the table as text, answered as a date value.
  EXPECT_TRUE(rated.data.get(u"dateline").isDate());
  const auto result = rpc::ArrayCollection::itemsOf(rated.data.get(u"result"));
  ASSERT_TRUE(result);
  // One result for each of the five ratings set above, from initiative_id to date_id. The first
  // has level 3, the value stored in initiative_id.
  ASSERT_EQ(result->size(), 5u);
  EXPECT_EQ(result->at(0).get(u"name").toString(), u"主动性");
  EXPECT_EQ(result->at(0).get(u"value").toString(), u"主动");
  EXPECT_EQ(result->at(0).get(u"level").toNumber(), 3);

  // The pupil list reports hasPerform true for an absence, yet asking for the entry gives null, so
  // a caller must be ready for null even after a true flag.
  EXPECT_EQ(said(perform(second, ids[1])), "null") << "an absence";
  EXPECT_EQ(said(perform(second, ids[2])), "null") << "nothing recorded";
  // The pupil does have an entry, but for the second lesson. Asking with the first gives null
  // rather than that entry, and no error.
  EXPECT_EQ(said(perform(first, ids[0])), "null") << "an entry of another lesson";
}

TEST_F(LessonPageCallsTest, TodaysLessonsAreThePublishedOnesAndCountWhatIsRecorded) {
  // Records three pupils of the first lesson. The absent flag is auid % 2, so an odd sign-up
  // becomes an absence and an even one an entry, and both kinds have to be counted.
  execute("INSERT INTO performs (org_id, course_plan_id, baby_id, absent, dateline) SELECT 1, " +
          std::to_string(first) +
          ", baby_id, auid % 2, '' FROM sign_ups WHERE clazz_id = (SELECT clazz_id FROM"
          " course_plans WHERE auid = " +
          std::to_string(first) + ") LIMIT 3");
  // The day is taken from the database's local time, not computed in the test.
  const auto today = column("SELECT date('now', 'localtime')")[0];
  // The attend_time begins with the date, so startsWith finds the lessons of the day at whatever
  // hour they begin.
  const Value condition =
      list({Value(Array::of({Value(u"attend_time"), Value(u"startsWith"), Value(today)})),
            Value(Array::of({Value(u"org_id"), Value(u"="), Value(u"1")}))});
  // After the condition come the name of the query, here queryCurrentCourse, and the list of its
  // own arguments, the teacher's id.
  const auto r = teacher.call(u"orvo.plim.backstage.course.CoursePlan", u"queryAll",
                              {condition, Value(u"queryCurrentCourse"), list({me}), Value(false)});
  ASSERT_TRUE(r.error.isNull()) << r.errorText();
  const auto lessons = rpc::ArrayCollection::itemsOf(r.data);
  ASSERT_TRUE(lessons);
  EXPECT_EQ(lessons->size(), 3u) << "the day's draft is left out";
  // Shows that the draft really exists. Without it, the count of three above would prove nothing
  // about leaving drafts out.
  EXPECT_EQ(column("SELECT COUNT(*) FROM course_plans WHERE attend_date = '" + today +
                   "' AND is_release <> '1'"),
            std::vector<std::string>{"1"});
  // registerdNum, a joined field after the stored ones and the id: the first lesson counts
  // its entry and its absences, the others nothing.
  const auto plan = dao::EntityRegistry::global().find(u"orvo.plim.backstage.course.CoursePlan");
  ASSERT_TRUE(plan);
  // Lessons come back as arrays, so the position has to be worked out: the stored fields, one
  // place for the id, then the joined fields in their declared order. With fifteen stored fields
  // the first joined one is at 16. Reading the order from the entity keeps this right when fields
  // are added.
  size_t at = plan->storedFields().size() + 1;
  for (const auto* field : plan->joinedFields()) {
    if (field->name == u"registerdNum") break;
    ++at;
  }
  std::vector<double> counts;
  for (const auto& lesson : lessons->items)
    counts.push_back(rpc::ArrayCollection::itemsOf(lesson)->at(at).toNumber());
  // Three recorded pupils for the first lesson and none for the others, so the counts are kept per
  // lesson.
  EXPECT_EQ(counts, (std::vector<double>{3, 0, 0}));
}

TEST_F(LessonPageCallsTest, AParentsNumberFindsTheirChildren) {
  const auto kids = parentsChildren();
  ASSERT_EQ(kids.size(), 2u);
  // Gives the second child an empty birthday, which must be answered as null and not as some date.
  execute("UPDATE children SET birthday = '' WHERE id = " + std::to_string(kids[1]));
  const auto found = babys(Value(DemoData::kParentMobile));
  ASSERT_TRUE(found.error.isNull()) << found.errorText();
  const auto items = rpc::ArrayCollection::itemsOf(found.data);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 2u);
  const Value a = items->at(0), b = items->at(1);
  EXPECT_EQ(a.get(u"id").toNumber(), static_cast<double>(kids[0]));
  EXPECT_EQ(a.get(u"bname").toString(), u"小雨");
  EXPECT_EQ(a.get(u"sex").toNumber(), 1);
  EXPECT_TRUE(a.get(u"portrait").isString());
  ASSERT_TRUE(a.get(u"birthday").isDate());
  // The value is in milliseconds and equals 2018-05-31 16:00 UTC, which is midnight of the next
  // day at UTC+8. Reading the stored day as UTC would be eight hours off.
  EXPECT_EQ(a.get(u"birthday").asDate().time, 1527782400000.0)
      << "2018-06-01 at midnight in Shanghai";
  EXPECT_TRUE(b.get(u"birthday").isNull());

  // The parent's number is also found with country code and spaces, and when sent as a double. A
  // number without children, an unknown one, an empty one and a text that is no number all give an
  // empty list, not an error.
  const struct {
    Value phone;
    size_t children;
  } cases[] = {
      {Value(u"+86 158 0000 0201"), 2},
      {Value(15800000201.0), 2},
      {Value(DemoData::kChildlessMobile), 0},
      {Value(u"13900000000"), 0},
      {Value(u""), 0},
      {Value(u"158'; DROP TABLE children; --"), 0},
  };
  for (const auto& c : cases) {
    const auto r = babys(c.phone);
    ASSERT_TRUE(r.error.isNull()) << c.phone.toUtf8() << ": " << r.errorText();
    EXPECT_EQ(rpc::ArrayCollection::itemsOf(r.data)->size(), c.children) << c.phone.toUtf8();
  }
  // The table is still there with its children, so the last phone text was handled as a value and
  // not run as SQL.
  EXPECT_EQ(column("SELECT COUNT(*) FROM children"), std::vector<std::string>{"14"});
}

TEST_F(LessonPageCallsTest, ChildrenAreSignedUpInTheLessonsClassAllOrNone) {
  const auto kids = parentsChildren();
  // The call names only a lesson. The class has to be derived from it, and the expected rows are
  // built from the same lookup.
  const std::string clazz =
      column("SELECT clazz_id FROM course_plans WHERE auid = " + std::to_string(first))[0];
  const std::string course = std::to_string(firstCourse);
  const auto before = signUps();

  const auto done = signUp(Value(DemoData::kParentMobile), children({kids[0]}), first);
  ASSERT_TRUE(done.error.isNull()) << done.errorText();
  const auto items = rpc::ArrayCollection::itemsOf(done.data);
  ASSERT_TRUE(items) << said(done);
  ASSERT_EQ(items->size(), 1u);
  EXPECT_EQ(items->at(0).get(u"baby_id").toNumber(), static_cast<double>(kids[0]));
  EXPECT_EQ(items->at(0).get(u"baby_name").toString(), u"小雨");
  EXPECT_EQ(items->at(0).get(u"hasWork").toUtf8(), "false");
  EXPECT_EQ(items->at(0).get(u"hasPerform").toUtf8(), "false");
  auto after = signUps();
  ASSERT_EQ(after.size(), before.size() + 1);
  // Read from left to right: the child, its stored name instead of the "x" sent, the parent's name
  // and number, the class, the course as a list in brackets, the operator 2, institution 1 and an
  // empty tag.
  EXPECT_EQ(after.back(), std::to_string(kids[0]) + "|小雨|王女士|15800000201|" + clazz + "|[" +
                              course + "]|2|1|");
  // Four pupils before and the new one now.
  EXPECT_EQ(lessonPupils(first).size(), 5u);

  // The second child, without the parent's name; then refusals that store nothing.
  const auto other = signUp(Value(u"158 0000 0201"), children({kids[1]}), first, Value(false));
  ASSERT_TRUE(rpc::ArrayCollection::itemsOf(other.data)) << said(other);
  // The number was sent with spaces but is stored as plain digits. The user name between the two
  // bars is empty because it was not asked for.
  EXPECT_EQ(signUps().back(),
            std::to_string(kids[1]) + "|小雪||15800000201|" + clazz + "|[" + course + "]|2|1|");
  // Taken after both successful sign-ups, as the state that the refusals below must leave alone.
  const auto kept = signUps();
  // A child of user 1, who is not the parent whose number is sent.
  execute("INSERT INTO children (id, parent_id, name) VALUES (950, 1, '别人家的')");
  // The calls are stored as functions, so each one runs when its turn comes. That matters for the
  // full class, whose limit is changed just before its own call. The first case relies on kids[0]
  // having been signed up above.
  const struct {
    const char* what;
    std::function<calls::Reply()> call;
    std::u16string text;
  } refused[] = {
      {"a child in the class already",
       [&] { return signUp(Value(DemoData::kParentMobile), children({kids[0]}), first); },
       u"该孩子已在本班级中"},
      {"a child of another parent",
       [&] { return signUp(Value(DemoData::kParentMobile), children({950}), first); },
       u"该孩子不是此手机号家长的孩子"},
      {"a child of the class's pupils' parent",
       [&] { return signUp(Value(u"15800000101"), children({kids[0]}), first); },
       u"该孩子不是此手机号家长的孩子"},
      {"a number nobody has",
       [&] { return signUp(Value(u"13912345678"), children({kids[0]}), second); },
       u"该孩子不是此手机号家长的孩子"},
      {"a full class, one child of two fitting",
       [&] {
         // A limit of 5 leaves one place beside the four pupils there. Two children do not fit,
         // and the one who would must not be stored alone.
         execute(
             "UPDATE clazzes SET num = 5 WHERE auid = (SELECT clazz_id FROM course_plans"
             " WHERE auid = " +
             std::to_string(second) + ")");
         return signUp(Value(DemoData::kParentMobile), children({kids[0], kids[1]}), second);
       },
       u"班级人数已满"},
      {"nobody", [&] { return signUp(Value(DemoData::kParentMobile), children({}), first); },
       u"请选择学生！"},
  };
  for (const auto& c : refused) {
    const auto r = c.call();
    // These refusals are meant for the user to read, so they arrive as text in data and not as an
    // error.
    EXPECT_TRUE(r.error.isNull()) << c.what << ": " << r.errorText();
    EXPECT_EQ(r.data.toString(), c.text) << c.what;
  }
  // Compared once after the loop, which covers the refused calls together.
  EXPECT_EQ(signUps(), kept);
  // With room for both, both are signed up in one go.
  execute("UPDATE clazzes SET num = 6");
  // One child is named twice but must count once. With the limit of 6 there is room for exactly
  // two more, so counting the repetition would make the class full.
  const auto both =
      signUp(Value(DemoData::kParentMobile), children({kids[1], kids[0], kids[1]}), second);
  ASSERT_TRUE(rpc::ArrayCollection::itemsOf(both.data)) << said(both);
  EXPECT_EQ(rpc::ArrayCollection::itemsOf(both.data)->size(), 2u);
  EXPECT_EQ(signUps().size(), kept.size() + 2);
}

TEST_F(LessonPageCallsTest, WhatTheSessionCannotReachIsAnErrorAndChangesNothing) {
  // The cases below use the id 900 for this institution's lesson and for its pupil.
  seedOtherInstitution();
  const auto kids = parentsChildren();
  const auto before = signUps();
  // A client on the same server that never signs in, so its calls carry no session.
  CallClient anonymous(harness);
  const Value phone(DemoData::kParentMobile);
  // Unlike the refusals in the sign-up test, these have to come back as errors. Each case has a
  // label and a function, so a failure can be traced to its call.
  expectErrors({
      {"no session: queryAllClassStudent",
       [&] {
         return anonymous.call(kCourseService, u"queryAllClassStudent",
                               {id(first), Value(), Value(), Value()});
       }},
      {"no session: queryPerformByCoursePlanId",
       [&] {
         return anonymous.call(kCourseService, u"queryPerformByCoursePlanId",
                               {id(first), id(firstPupils[0])});
       }},
      {"no session: queryBabysByPhone",
       [&] { return anonymous.call(kCourseService, u"queryBabysByPhone", {phone}); }},
      {"no session: signUp",
       [&] {
         return anonymous.call(
             kCourseService, u"signUp",
             {phone, children({kids[0]}), id(first), me, Value(u"1"), Value(true)});
       }},
      {"another institution's lesson: queryAllClassStudent",
       [&] {
         return teacher.call(kCourseService, u"queryAllClassStudent",
                             {Value(900), Value(), Value(), Value()});
       }},
      {"another institution's lesson: queryPerformByCoursePlanId",
       [&] { return perform(900, 900); }},
      {"another institution's pupil: queryPerformByCoursePlanId",
       [&] { return perform(first, 900); }},
      {"another institution's lesson: signUp",
       [&] { return signUp(phone, children({kids[0]}), 900); }},
      {"another institution named: signUp",
       [&] {
         // The lesson is the teacher's own and only the institution argument is wrong. It has to
         // agree with the session, not merely with some existing institution.
         return teacher.call(kCourseService, u"signUp",
                             {phone, children({kids[0]}), id(first), me, Value(u"2"), Value(true)});
       }},
      {"another user's id: signUp",
       [&] {
         // Names user 1 as the operator while the session belongs to user 2, so a sign-up cannot
         // be recorded under somebody else's id.
         return teacher.call(
             kCourseService, u"signUp",
             {phone, children({kids[0]}), id(first), Value(1), Value(u"1"), Value(true)});
       }},
      {"a lesson that does not exist", [&] { return perform(123456, firstPupils[0]); }},
      // Hostile shapes.
      {"children that are no list",
       [&] {
         return teacher.call(kCourseService, u"signUp",
                             {phone, Value(u"1,2"), id(first), me, Value(u"1"), Value(true)});
       }},
      {"a child without an id",
       [&] {
         return signUp(phone, list({Value(Record::make({{u"bname", Value(u"x")}}))}), first);
       }},
      {"a child id as SQL",
       [&] {
         // The id is a text that begins with a digit. It must be refused as a whole, not read as
         // child 1.
         return signUp(phone, list({Value(Record::make({{u"id", Value(u"1 OR 1=1")}}))}), first);
       }},
      {"a number that is a record",
       [&] { return signUp(Value(Record::make()), children({kids[0]}), first); }},
      {"a number that is a record: queryBabysByPhone",
       [&] { return babys(Value(Record::make())); }},
      {"a pupil id of NaN",
       [&] {
         // 0.0 / 0.0 gives NaN, which is a number by type but cannot be turned into an id.
         return teacher.call(kCourseService, u"queryPerformByCoursePlanId",
                             {id(first), Value(0.0 / 0.0)});
       }},
  });
  // None of the calls above may have left a sign-up, including those where only one argument was
  // wrong.
  EXPECT_EQ(signUps(), before);

  // A membership that is no longer active reaches nothing either.
  execute("UPDATE memberships SET state = '过期' WHERE user_id = 2");
  // The client keeps the session it had before the membership ran out, so the right to call has to
  // be checked on each call and not just at sign-in.
  EXPECT_FALSE(babys(phone).error.isNull());
  EXPECT_FALSE(signUp(phone, children({kids[0]}), first).error.isNull());
  EXPECT_FALSE(perform(first, firstPupils[0]).error.isNull());
  EXPECT_EQ(signUps(), before);
}

}  // namespace
