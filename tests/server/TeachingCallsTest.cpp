// The teaching calls straight against the server: lesson records, the pupils offered for
// rating, entries and absences, a pupil's performance history, and what the signed-in
// session may reach with them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TeachingServer.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "server/demo/DemoData.h"
#include "server/rpc/ArrayCollection.h"

using namespace orvo::server;
using demo::DemoData;
using orvo::platform::value::Array;
using orvo::platform::value::Record;
using orvo::platform::value::Value;

namespace {

// Builds the arguments of the teaching calls on top of the shared server fixture. rate() goes
// through addDiay() with the second lesson and its demo record, so tests that vary the pupils or
// the entry use rate(), and those that vary the lesson, record, user or institution use addDiay().
// teachingRows() is compared before and after refused calls to show that they stored nothing.
class TeachingCallsTest : public TeachingServer {
 protected:
  // Every row the teaching calls write, as text.
  std::vector<std::string> teachingRows() {
    // Lesson records come first and pupils' rows after them, both by id, so two snapshots can be
    // compared as plain vectors.
    auto rows = column(
        "SELECT id || '|' || course_plan_id || '|' || good || '|' || bad FROM class_performs"
        " ORDER BY id");
    // In SQL, joining text with NULL gives NULL for the whole row. Absences have no initiative_id,
    // so it is replaced by a dash.
    for (const auto& r : column("SELECT baby_id || '|' || course_plan_id || '|' || absent || '|'"
                                " || COALESCE(initiative_id, '-') || '|' || perform || '|' ||"
                                " content || '|' || dateline FROM performs ORDER BY id"))
      rows.push_back(r);
    return rows;
  }

  // A complete PerformEntry for the demo record: the first option of every scale.
  static Value entry(const std::u16string& perform = u"积极开口跟读") {
    // The scale ids read back in this order as 12314. The perform text must equal one of the
    // standards in the lesson's record, and the blank at the end of the content must survive
    // storage.
    return Value(Record::make({{u"files", Value(u"k1,k2")},
                               {u"initiative_id", Value(1)},
                               {u"independ_id", Value(2)},
                               {u"heart_id", Value(3)},
                               {u"cognitive_style_id", Value(1)},
                               {u"date_id", Value(4)},
                               {u"perform", Value(perform)},
                               {u"content", Value(u"很棒 ")}}));
  }
  // The client is passed in so that one without a session can send the same arguments. The user
  // and institution default to the teacher's own, the institution id travelling as text.
  calls::Reply addDiay(CallClient& c, Value babys, Value map, Value lesson, Value rec,
                       Value user = Value(static_cast<double>(DemoData::kTeacherId)),
                       Value org = Value(u"1")) {
    return c.call(kCourseService, u"addDiay", {babys, map, lesson, rec, user, org});
  }
  // The demo's second lesson, with its record, for pupils of its class.
  calls::Reply rate(const std::vector<int64_t>& ids, Value map = entry()) {
    // Only the pupils and the entry vary here; lesson and record belong together, so a refusal
    // comes from one of those two.
    return addDiay(teacher, pupils(ids), map, Value(static_cast<double>(second)),
                   Value(static_cast<double>(record)));
  }
  // The lesson and the course must belong together and uid must be the caller's own, or the call
  // is turned down. The content may be empty, but the three standards good, bad and other are
  // filled in.
  Value lessonRecord(int64_t lesson, int64_t course, int64_t uid = DemoData::kTeacherId) {
    return Value(Record::make({{u"content", Value(u"")},
                               {u"files", Value(u"key-a")},
                               {u"good", Value(u"A")},
                               {u"bad", Value(u"B")},
                               {u"other", Value(u"C")},
                               {u"uid", Value(static_cast<double>(uid))},
                               {u"course_plan_id", Value(static_cast<double>(lesson))},
                               {u"course_id", Value(static_cast<double>(course))}}));
  }
};

// Follows one lesson from having no record, through a refused and a successful save, to a second
// writer who comes too late. Every step is made against the same lesson, so the order matters.
TEST_F(TeachingCallsTest, ALessonGetsOneRecordThatIsNeverOverwritten) {
  // A lesson within reach but without a record answers null data and no error, which callers must
  // tell apart from a refusal.
  const auto none =
      teacher.call(kClassService, u"queryClassPerform", {Value(static_cast<double>(first))});
  ASSERT_TRUE(none.error.isNull()) << none.errorText();
  EXPECT_TRUE(none.data.isNull()) << "the demo's first lesson of today has no record";
  const auto demo =
      teacher.call(kClassService, u"queryClassPerform", {Value(static_cast<double>(second))});
  ASSERT_TRUE(demo.data.isRecord());
  EXPECT_EQ(demo.data.get(u"id").toNumber(), static_cast<double>(record));
  EXPECT_EQ(demo.data.get(u"good").toString(), u"积极开口跟读");

  // A mismatch of lesson and course answers null and stores nothing, so the correct save that
  // follows still finds the lesson free.
  EXPECT_TRUE(teacher.call(kClassService, u"addClassPerform", {lessonRecord(first, secondCourse)})
                  .data.isNull())
      << "a course that is not the lesson's";
  const auto saved =
      teacher.call(kClassService, u"addClassPerform", {lessonRecord(first, firstCourse)});
  ASSERT_TRUE(saved.data.isRecord()) << saved.errorText();
  EXPECT_GT(saved.data.get(u"id").toNumber(), 0);
  // lessonRecord() gives the same content on each call, so a fresh one serves as the expected
  // value.
  for (const char16_t* key : {u"content", u"files", u"good", u"bad", u"other"})
    EXPECT_EQ(saved.data.get(key).toString(), lessonRecord(first, firstCourse).get(key).toString())
        << orvo::platform::value::toUtf8(key);
  EXPECT_EQ(saved.data.get(u"uid").toNumber(), DemoData::kTeacherId);
  EXPECT_EQ(saved.data.get(u"course_plan_id").toNumber(), static_cast<double>(first));
  EXPECT_EQ(saved.data.get(u"course_id").toNumber(), static_cast<double>(firstCourse));

  // The manager writing meanwhile finds the record there: null, nothing replaced.
  CallClient manager(harness);
  // The manager needs a client of his own because the session belongs to the client that logged
  // in.
  ASSERT_TRUE(manager.login(DemoData::kManagerMobile, kPassword).data.isRecord());
  // The uid is the manager's, since a record under another user's id would be refused with an
  // error before the existing record mattered.
  auto other = lessonRecord(first, firstCourse, DemoData::kManagerId);
  other.asRecord()->set(u"good", Value(u"changed"));
  EXPECT_TRUE(manager.call(kClassService, u"addClassPerform", {other}).data.isNull());
  // The standard and the uid are joined: A from the first save, then 2, the teacher's id. The
  // manager's save would have given changed and his own id.
  EXPECT_EQ(column("SELECT good || uid FROM class_performs WHERE course_plan_id = " +
                   std::to_string(first)),
            std::vector<std::string>{"A2"});
  EXPECT_EQ(teacher.call(kClassService, u"queryClassPerform", {Value(static_cast<double>(first))})
                .data.get(u"id")
                .toNumber(),
            saved.data.get(u"id").toNumber());
}

// Walks the four pupils of the second lesson through rating, rating again, absence and leaving the
// class. After the changes it asks which pupils are still offered: four, then two, then one, then
// none.
TEST_F(TeachingCallsTest, EntriesAndAbsencesAreOneRowAPupilAndLessonAndLeaveTheOfferedPupils) {
  const auto ids = secondPupils();
  ASSERT_EQ(ids.size(), 4u);
  // Asks the server afresh on each use, so it reflects what the calls in between have stored.
  const auto offered = [&] {
    const auto r =
        teacher.call(kCourseService, u"queryClassStudent",
                     {Value(static_cast<double>(second)), Value(static_cast<double>(secondCourse)),
                      Value(u"2024-01-01"), Value(u"2024-01-01")});
    EXPECT_TRUE(r.error.isNull()) << r.errorText();
    std::vector<int64_t> out;
    // A reply that is no collection leaves the list empty, which then fails the comparison with
    // the expected ids.
    if (auto items = rpc::ArrayCollection::itemsOf(r.data))
      for (const auto& p : items->items)
        out.push_back(static_cast<int64_t>(p.get(u"baby_id").toNumber()));
    return out;
  };
  EXPECT_EQ(offered(), ids);
  // The last two arguments may be null as well as dates.
  const auto one = teacher.call(kCourseService, u"queryClassStudent",
                                {Value(static_cast<double>(second)),
                                 Value(static_cast<double>(secondCourse)), Value(), Value()});
  const auto firstItem = rpc::ArrayCollection::itemsOf(one.data)->at(0);
  EXPECT_EQ(firstItem.get(u"baby_name").toString(), u"果果");
  // Must be text, not null, for a pupil who is offered.
  EXPECT_TRUE(firstItem.get(u"baby_portrait").isString());

  const auto rated = rate({ids[0], ids[1]});
  ASSERT_TRUE(rated.error.isNull()) << rated.errorText();
  EXPECT_EQ(said(rated), "true");
  // Each row reads pupil, lesson record, uid 2, the five scale ids run together as 12314, the two
  // texts, the files and 0 for not absent. The blank after 很棒 shows that the content is stored
  // untrimmed.
  EXPECT_EQ(column("SELECT baby_id || '|' || class_perform_id || '|' || uid || '|' ||"
                   " initiative_id || independ_id || heart_id || cognitive_style_id || date_id"
                   " || '|' || perform || '|' || content || '|' || files || '|' || absent"
                   " FROM performs WHERE course_plan_id = " +
                   std::to_string(second) + " ORDER BY baby_id"),
            (std::vector<std::string>{std::to_string(ids[0]) + "|" + std::to_string(record) +
                                          "|2|12314|积极开口跟读|很棒 |k1,k2|0",
                                      std::to_string(ids[1]) + "|" + std::to_string(record) +
                                          "|2|12314|积极开口跟读|很棒 |k1,k2|0"}));
  // Pupils one and two now have a row for the lesson, so only three and four remain, in their
  // earlier order.
  EXPECT_EQ(offered(), (std::vector<int64_t>{ids[2], ids[3]}));

  // A repeat replaces the pupil's row; an absence replaces an entry.
  EXPECT_EQ(said(rate({ids[0]}, entry(u"安静听讲"))), "true");
  // The second pupil already has an entry and the third has no row yet, so this covers both
  // replacing and inserting.
  EXPECT_EQ(said(teacher.call(kCourseService, u"addAbsent",
                              {pupils({ids[1], ids[2]}), Value(static_cast<double>(second)),
                               Value(static_cast<double>(DemoData::kTeacherId))})),
            "true");
  // Three rows for three pupils show that nothing was added twice. The first has the new standard,
  // and the second has lost its text and its rating along with the entry: an empty perform, absent
  // 1 and a dash for the missing scale id.
  EXPECT_EQ(column("SELECT baby_id || '|' || perform || '|' || absent || '|' ||"
                   " COALESCE(initiative_id, '-') FROM performs WHERE course_plan_id = " +
                   std::to_string(second) + " ORDER BY baby_id"),
            (std::vector<std::string>{std::to_string(ids[0]) + "|安静听讲|0|1",
                                      std::to_string(ids[1]) + "||1|-",
                                      std::to_string(ids[2]) + "||1|-"}));
  // An absence takes a pupil off the list just as an entry does.
  EXPECT_EQ(offered(), std::vector<int64_t>{ids[3]});

  // A pupil taken out of the class is offered no more and can be rated no more.
  execute("UPDATE sign_ups SET tag = '1' WHERE baby_id = " + std::to_string(ids[3]));
  EXPECT_TRUE(offered().empty());
  // The pupil is still within the institution, so this is a plain false and not an error.
  EXPECT_EQ(said(rate({ids[3]})), "false");
  // A course that is not the lesson's offers nobody.
  const auto wrong = teacher.call(kCourseService, u"queryClassStudent",
                                  {Value(static_cast<double>(second)),
                                   Value(static_cast<double>(firstCourse)), Value(), Value()});
  // The answer is an empty collection, not null, so it can be read like any other list.
  EXPECT_EQ(rpc::ArrayCollection::itemsOf(wrong.data)->size(), 0u);
}

// The cases here stay within the teacher's own institution but do not fit together. Such calls
// answer false without an error, whereas the next test covers those that end in an error.
TEST_F(TeachingCallsTest, AnEntryThatDoesNotFitTheLessonAnswersFalseAndStoresNothing) {
  const auto ids = secondPupils();
  // Changes one field of a fresh entry. As entry() builds a new record each time, no change leaks
  // from one case into the next.
  const auto with = [](const char16_t* key, Value v) {
    auto map = entry();
    map.asRecord()->set(key, v);
    return map;
  };
  // The first lesson's class, the demo record standing for the second lesson.
  const int64_t ownRecord = number("SELECT id FROM class_performs");
  // Gives the first lesson a record too, so that a record can be offered that is real and within
  // reach but belongs to the wrong lesson.
  const auto firstRecord =
      teacher.call(kClassService, u"addClassPerform", {lessonRecord(first, firstCourse)});
  ASSERT_TRUE(firstRecord.data.isRecord());
  // Taken after that record was saved, so it is part of the expected state.
  const auto before = teachingRows();
  // The calls are kept as functions and run in the loop below, after the snapshot. Scale ids must
  // be whole numbers that exist in their scale, not text, and a standard is compared exactly: a
  // blank at its end is enough to refuse it.
  const struct {
    const char* what;
    std::function<calls::Reply()> call;
  } cases[] = {
      {"a pupil of another class",
       [&] {
         // The first pupil could be rated alone; one who does not fit turns down the whole list,
         // with no row stored for the other.
         return rate({ids[0], firstPupils[0]});
       }},
      {"nobody", [&] { return rate({}); }},
      {"the record of another lesson",
       [&] {
         // The lesson and the pupil match, so only the record's id is out of place.
         return addDiay(teacher, pupils({ids[0]}), entry(), Value(static_cast<double>(second)),
                        firstRecord.data.get(u"id"));
       }},
      {"a scale id of no entry", [&] { return rate({ids[0]}, with(u"heart_id", Value(99))); }},
      {"a scale id 0", [&] { return rate({ids[0]}, with(u"initiative_id", Value(0))); }},
      {"a scale id as text", [&] { return rate({ids[0]}, with(u"date_id", Value(u"2"))); }},
      {"a scale left out", [&] { return rate({ids[0]}, with(u"independ_id", Value::null())); }},
      {"a fractional scale id", [&] { return rate({ids[0]}, with(u"date_id", Value(1.5))); }},
      {"a standard the record does not hold",
       [&] { return rate({ids[0]}, entry(u"积极开口跟读 ")); }},
      {"no standard", [&] { return rate({ids[0]}, entry(u"")); }},
  };
  // The missing error matters as much as the false: these calls were understood and turned down.
  for (const auto& c : cases) {
    const auto r = c.call();
    EXPECT_TRUE(r.error.isNull()) << c.what << ": " << r.errorText();
    EXPECT_EQ(said(r), "false") << c.what;
  }
  // Absences follow the same rule as entries: one pupil of another class and none is marked
  // absent.
  EXPECT_EQ(said(teacher.call(kCourseService, u"addAbsent",
                              {pupils({ids[0], firstPupils[1]}), Value(static_cast<double>(second)),
                               Value(static_cast<double>(DemoData::kTeacherId))})),
            "false")
      << "an absence with a pupil of another class";
  EXPECT_EQ(teachingRows(), before);
  EXPECT_GT(ownRecord, 0);
}

// Runs calls without a session, with another user's id, into another institution and with
// malformed arguments. All of them must answer an error with null data, and the stored rows must
// stay as they were. Institution 2 gets its own lesson, pupil, sign-up and record, all with id
// 900, so that refusals are not due to missing rows.
TEST_F(TeachingCallsTest, WhatTheSessionCannotReachIsAnErrorAndChangesNothing) {
  // Another institution with a lesson, a pupil and a lesson record of its own.
  execute(
      "INSERT INTO clazzes (auid, org_id, name) VALUES (900, 2, '外班');"
      "INSERT INTO course_plans (auid, org_id, attend_time, finish_time, clazz_id, class_id,"
      " teacher_id, is_release) VALUES (900, 2, '2030-01-01 09:00', '2030-01-01 10:00', 900, 0,"
      " 2, '1');"
      "INSERT INTO users (id, mobile, name, created_at) VALUES (900, '15899999999', 'p', 0);"
      "INSERT INTO children (id, parent_id, name) VALUES (900, 900, '外校生');"
      "INSERT INTO sign_ups (organization_id, baby_id, clazz_id) VALUES (2, 900, 900);"
      "INSERT INTO class_performs (id, org_id, course_plan_id, course_id, good, bad, other,"
      " create_time) VALUES (900, 2, 900, 0, 'A', 'B', 'C', '');");
  const auto ids = secondPupils();
  // Taken after the other institution's record was inserted, so that a change to that record would
  // show as well.
  const auto before = teachingRows();
  const Value me(static_cast<double>(DemoData::kTeacherId));
  const Value lesson(static_cast<double>(second));
  const Value rec(static_cast<double>(record));
  // This client never logs in. It sends arguments that would be in order for the teacher, so the
  // missing session is what gets it refused.
  CallClient anonymous(harness);
  const struct {
    const char* what;
    std::function<calls::Reply()> call;
  } cases[] = {
      {"no session: queryClassPerform",
       [&] { return anonymous.call(kClassService, u"queryClassPerform", {lesson}); }},
      {"no session: addClassPerform",
       [&] {
         return anonymous.call(kClassService, u"addClassPerform",
                               {lessonRecord(first, firstCourse)});
       }},
      {"no session: queryClassStudent",
       [&] {
         return anonymous.call(
             kCourseService, u"queryClassStudent",
             {lesson, Value(static_cast<double>(secondCourse)), Value(), Value()});
       }},
      {"no session: addDiay",
       [&] { return addDiay(anonymous, pupils({ids[0]}), entry(), lesson, rec); }},
      {"no session: addAbsent",
       [&] {
         return anonymous.call(kCourseService, u"addAbsent", {pupils({ids[0]}), lesson, me});
       }},
      {"no session: queryStudentsPerforms",
       [&] {
         return anonymous.call(kCourseService, u"queryStudentsPerforms",
                               {Value(static_cast<double>(ids[0])), Value(u"1"),
                                Value(u"2099-01-01 00:00:00"), Value(2)});
       }},
      {"another user's id: addDiay",
       [&] { return addDiay(teacher, pupils({ids[0]}), entry(), lesson, rec, Value(1)); }},
      {"another user's id as text: addAbsent",
       [&] {
         // The id arrives as text and must still be recognised as not the caller's.
         return teacher.call(kCourseService, u"addAbsent", {pupils({ids[0]}), lesson, Value(u"1")});
       }},
      {"another user's id: addClassPerform",
       [&] {
         // Here the user's id sits inside the record and not among the arguments, and it is held
         // against the session all the same.
         return teacher.call(kClassService, u"addClassPerform",
                             {lessonRecord(first, firstCourse, DemoData::kManagerId)});
       }},
      {"another institution: addDiay",
       [&] { return addDiay(teacher, pupils({ids[0]}), entry(), lesson, rec, me, Value(u"2")); }},
      {"an institution id that is no number",
       [&] {
         // The text starts with the teacher's own institution id, so reading just the leading
         // digits would let it pass.
         return addDiay(teacher, pupils({ids[0]}), entry(), lesson, rec, me, Value(u"1 OR 1=1"));
       }},
      {"another institution's lesson: queryClassPerform",
       [&] { return teacher.call(kClassService, u"queryClassPerform", {Value(900)}); }},
      {"another institution's lesson: addClassPerform",
       [&] { return teacher.call(kClassService, u"addClassPerform", {lessonRecord(900, 0)}); }},
      {"another institution's lesson: queryClassStudent",
       [&] {
         return teacher.call(kCourseService, u"queryClassStudent",
                             {Value(900), Value(0), Value(), Value()});
       }},
      {"another institution's lesson: addAbsent",
       [&] {
         // The pupil and the lesson do belong together, so what is refused is their institution.
         return teacher.call(kCourseService, u"addAbsent", {pupils({900}), Value(900), me});
       }},
      {"a lesson that does not exist",
       [&] { return teacher.call(kClassService, u"queryClassPerform", {Value(123456)}); }},
      {"another institution's lesson record: addDiay",
       [&] { return addDiay(teacher, pupils({ids[0]}), entry(), lesson, Value(900)); }},
      {"another institution's pupil: addDiay",
       [&] {
         // One pupil within reach does not carry the other. A pupil of another institution is an
         // error, while one of another class in the same institution is just false.
         return addDiay(teacher, pupils({ids[0], 900}), entry(), lesson, rec);
       }},
      {"another institution's pupil: addAbsent",
       [&] {
         return teacher.call(kCourseService, u"addAbsent", {pupils({900}), lesson, me});
       }},
      {"another institution's pupil: queryStudentsPerforms",
       [&] {
         // Names the teacher's own institution with a pupil who is not signed up there, so the
         // institution alone does not open the history.
         return teacher.call(kCourseService, u"queryStudentsPerforms",
                             {Value(900), Value(u"1"), Value(u"2099-01-01 00:00:00"), Value(2)});
       }},
      {"another institution's history",
       [&] {
         // Now the pupil and the institution match, but the teacher's session does not reach that
         // institution.
         return teacher.call(kCourseService, u"queryStudentsPerforms",
                             {Value(900), Value(u"2"), Value(u"2099-01-01 00:00:00"), Value(2)});
       }},
      // Hostile shapes.
      {"pupils that are no list",
       [&] { return addDiay(teacher, Value(u"1,2"), entry(), lesson, rec); }},
      {"a pupil without an id",
       [&] {
         // The record has a name but lacks baby_id, the field by which pupils are identified.
         return addDiay(teacher, list({Value(Record::make({{u"baby_name", Value(u"x")}}))}),
                        entry(), lesson, rec);
       }},
      {"a pupil id as SQL",
       [&] {
         // Must be refused as no number; the table is read again by the final comparison.
         return addDiay(
             teacher, list({Value(Record::make({{u"baby_id", Value(u"1; DROP TABLE performs")}}))}),
             entry(), lesson, rec);
       }},
      {"a lesson id of NaN",
       [&] { return addDiay(teacher, pupils({ids[0]}), entry(), Value(0.0 / 0.0), rec); }},
      {"an entry that is no record",
       [&] { return addDiay(teacher, pupils({ids[0]}), Value(u"x"), lesson, rec); }},
      {"a comment that is no text",
       [&] {
         auto map = entry();
         // Puts an empty record where text is expected.
         map.asRecord()->set(u"content", Value(Record::make()));
         return addDiay(teacher, pupils({ids[0]}), map, lesson, rec);
       }},
      {"a comment of a megabyte",
       [&] {
         auto map = entry();
         // 1 << 20 is 1048576 characters, all of them plain letters, so the length is what gets it
         // refused.
         map.asRecord()->set(u"content", Value(std::u16string(1 << 20, u'x')));
         return addDiay(teacher, pupils({ids[0]}), map, lesson, rec);
       }},
      {"too many pupils",
       [&] {
         // Repeats one pupil 501 times who could be rated alone, so the id itself is no reason for
         // the refusal.
         std::vector<int64_t> many(501, ids[0]);
         return addDiay(teacher, pupils(many), entry(), lesson, rec);
       }},
      {"a lesson record with an empty standard",
       [&] {
         auto map = lessonRecord(first, firstCourse);
         // Unlike the content, which may be empty, an empty standard is an error.
         map.asRecord()->set(u"bad", Value(u""));
         return teacher.call(kClassService, u"addClassPerform", {map});
       }},
      {"a lesson record with a standard that is no text",
       [&] {
         auto map = lessonRecord(first, firstCourse);
         // A number is not converted to text for the caller.
         map.asRecord()->set(u"other", Value(3));
         return teacher.call(kClassService, u"addClassPerform", {map});
       }},
      {"a history selection other than 2",
       [&] {
         // The pupil, institution and time bound are in order, so the selection 3 is what gets
         // refused.
         return teacher.call(kCourseService, u"queryStudentsPerforms",
                             {Value(static_cast<double>(ids[0])), Value(u"1"),
                              Value(u"2099-01-01 00:00:00"), Value(3)});
       }},
      {"a history bound that is no time",
       [&] {
         // The text begins with a proper date, so checking the beginning alone would not be
         // enough.
         return teacher.call(kCourseService, u"queryStudentsPerforms",
                             {Value(static_cast<double>(ids[0])), Value(u"1"),
                              Value(u"2099-01-01' OR '1'='1"), Value(2)});
       }},
      {"too few arguments",
       [&] {
         // The user id, the third argument, is left out.
         return teacher.call(kCourseService, u"addAbsent", {pupils({ids[0]}), lesson});
       }},
  };
  // Even after a malformed call the reply itself must decode. The error must be set and the data
  // null, so that a caller cannot mistake a refusal for a false or an empty result.
  for (const auto& c : cases) {
    const auto r = c.call();
    EXPECT_TRUE(r.decoded) << c.what;
    EXPECT_FALSE(r.error.isNull()) << c.what;
    EXPECT_TRUE(r.data.isNull()) << c.what;
  }
  EXPECT_EQ(teachingRows(), before);

  // A membership that is no longer active reaches nothing either.
  execute("UPDATE memberships SET state = '过期' WHERE user_id = 2");
  // The teacher's client is still the one that logged in earlier, so the membership must be looked
  // up when a call is made and not just at login.
  EXPECT_FALSE(rate({ids[0]}).error.isNull());
  EXPECT_FALSE(teacher.call(kClassService, u"queryClassPerform", {lesson}).error.isNull());
  EXPECT_EQ(teachingRows(), before);
}

// Adds stored history to the teaching fixture. seed() writes rows straight into the database,
// because the history needs chosen times, and page() reads them back through the server as the
// teacher.
class PerformHistoryTest : public TeachingCallsTest {
 protected:
  // Stores an entry or an absence of the pupil in the second lesson's record at `dateline`,
  // each in a lesson of its own.
  void seed(int64_t baby, const std::string& dateline, bool absent = false) {
    // Being static, the counter runs on through all tests of the process. A new lesson for every
    // row is needed because a pupil has one row per lesson.
    static int lesson = 5000;
    ++lesson;
    // The time is stored as the content too, so a page can be checked by its texts alone. The
    // lesson's own times are the same for every row and differ from the dateline.
    execute(
        "INSERT INTO course_plans (auid, org_id, attend_time, finish_time, class_id)"
        " VALUES (" +
        std::to_string(lesson) + ", 1, '2025-03-12 14:00', '2025-03-12 15:30', " +
        std::to_string(secondCourse) +
        ");"
        "INSERT INTO performs (org_id, course_plan_id, baby_id, class_perform_id, uid, absent,"
        " initiative_id, independ_id, heart_id, cognitive_style_id, date_id, perform, content,"
        " files, dateline) VALUES (1, " +
        std::to_string(lesson) + ", " + std::to_string(baby) + ", " + std::to_string(record) +
        ", 2, " + (absent ? "1" : "0") + ", 3, 1, 2, 3, 4, 'A', '" + dateline + "', 'f1', '" +
        dateline + "')");
  }
  // Answers the contents of one page, in the server's order, and keeps the whole reply in last for
  // checks on other fields. The end bound is a Value because both text and dates are passed.
  std::vector<std::string> page(int64_t baby, Value end) {
    const auto r = teacher.call(kCourseService, u"queryStudentsPerforms",
                                {Value(static_cast<double>(baby)), Value(u"1"), end, Value(2)});
    EXPECT_TRUE(r.error.isNull()) << r.errorText();
    std::vector<std::string> out;
    if (auto items = rpc::ArrayCollection::itemsOf(r.data))
      for (const auto& item : items->items) out.push_back(item.get(u"content").toUtf8());
    last = r;
    return out;
  }
  calls::Reply last;
};

// A page holds ten entries, and more when the tenth shares its second with others. The bound for
// the next page is exclusive and exact to the second, so a page that stopped inside a second would
// lose the rest of it. With the newest entry as the bound eleven remain, and the tenth of those
// closes the shared second, so that page has ten.
TEST_F(PerformHistoryTest, PagesRunNewestFirstAndNeverEndInsideOneSecond) {
  const int64_t baby = secondPupils()[0];
  // Twelve entries: the ninth to the eleventh newest share one second.
  const std::vector<std::string> times = {
      "2025-03-30 10:00:12", "2025-03-30 10:00:11", "2025-03-20 09:00:00", "2025-03-02 16:00:00",
      "2025-03-01 16:00:00", "2025-02-27 10:00:00", "2025-02-20 10:00:00", "2025-02-10 10:00:00",
      "2025-02-01 08:00:05", "2025-02-01 08:00:05", "2025-02-01 08:00:05", "2025-01-05 10:00:00"};
  for (const auto& t : times) seed(baby, t);
  // Lies between the second and third entries, well inside the first page, so it would be noticed
  // if it were shown.
  seed(baby, "2025-03-25 10:00:00", true);         // an absence: never shown
  seed(secondPupils()[1], "2025-03-26 10:00:00");  // another pupil's

  // The bound is later than every seeded time, so the page starts with the newest.
  const auto firstPage = page(baby, Value(u"2025-04-01 00:00:00"));
  // Entries nine to eleven share 08:00:05. Ten entries would cut that group after its second
  // member, so the eleventh comes along, and the twelfth is left for the next page.
  ASSERT_EQ(firstPage.size(), 11u) << "ten, and the tenth's second in full";
  EXPECT_EQ(firstPage[0], times[0]);
  EXPECT_EQ(firstPage[10], times[10]);
  const auto newest = rpc::ArrayCollection::itemsOf(last.data)->at(0);
  ASSERT_TRUE(newest.get(u"dateline").isDate());
  // The number is milliseconds since 1970 in UTC: 02:00:12 on that day, which is 10:00:12 at eight
  // hours ahead.
  EXPECT_EQ(newest.get(u"dateline").asDate().time, 1743300012000.0)
      << "2025-03-30 10:00:12 in the server's local time (Asia/Shanghai)";
  EXPECT_EQ(newest.get(u"class_title").toString(), u"少儿英语");
  EXPECT_EQ(newest.get(u"teacher_name").toString(), u"演示老师");
  // The times of the lesson come from its plan and not from the dateline of the entry.
  EXPECT_EQ(newest.get(u"attend_time").toString(), u"2025-03-12 14:00");
  EXPECT_EQ(newest.get(u"finish_time").toString(), u"2025-03-12 15:30");
  EXPECT_EQ(newest.get(u"org_name").toString(), u"演示培训学校");
  EXPECT_EQ(newest.get(u"org_location").toString(), u"上海市上海市浦东新区演示路1号");
  EXPECT_EQ(newest.get(u"files").toString(), u"f1");
  std::vector<std::string> ratings;
  // The ratings are a collection nested in the item; each is flattened to name, label and level to
  // compare them in one go.
  for (const auto& r : rpc::ArrayCollection::itemsOf(newest.get(u"result"))->items)
    ratings.push_back(r.get(u"name").toUtf8() + "=" + r.get(u"value").toUtf8() + "/" +
                      r.get(u"level").toUtf8());
  // The seeded scale ids 3, 1, 2, 3, 4 come back as the levels in the same order, each with the
  // name of its scale and the label of the chosen option.
  EXPECT_EQ(ratings, (std::vector<std::string>{"主动性=主动/3", "独立性=依赖/1", "心理情绪=平稳/2",
                                               "认知方式=场独立/3", "专注时间=30分钟以上/4"}));

  // The next page, bounded by the last shown to the second, starts right after it.
  EXPECT_EQ(page(baby, Value(u"2025-02-01 08:00:05")), std::vector<std::string>{times[11]});
  // Bounded by the oldest entry itself, the history ends with an empty page and no error.
  EXPECT_TRUE(page(baby, Value(u"2025-01-05 10:00:00")).empty());
  // The bound may come as a date as well: the same time, so the newest is left out.
  EXPECT_EQ(page(baby, Value(orvo::platform::value::Date{1743300012000.0})).size(), 10u);
}

}  // namespace
