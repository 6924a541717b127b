/*
 * Drives classes, pupil sign-ups and classrooms through their client calls against the server that
 * CourseServer holds, and checks the answers next to the stored rows. A call gets the callback of
 * a Reply, s.wait brings the answer in, and s.rows reads the tables with plain SQL, past the
 * objects under test. Refusals come back in two ways: some reach the callback as a text, others
 * end in an alert and leave the callback unrun, which the fixture's refusal helper checks. Steps
 * inside a test build on one another, so their order matters.
 */
#include "backstage/course/Clazz.h"

#include <gtest/gtest.h>

#include "CourseServer.h"
#include "backstage/course/Classroom.h"
#include "backstage/course/SignUp.h"
#include "framework/ArrayList.h"
#include "framework/db/CacheAllDao.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::plim::backstage::course::test {
namespace {

using framework::ArrayList;
using platform::debug::TraceCapture;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

// Null and an empty list both join to an empty text, and commas stand only between ids, so 3, 8
// and 21 give "3,8,21" with none at the end.
TEST(Clazz, CourseIdsJoinWithCommas) {
  EXPECT_EQ(Clazz::getCouresIds(Value::null()), u"");
  EXPECT_EQ(Clazz::getCouresIds(listOf({})), u"");
  EXPECT_EQ(Clazz::getCouresIds(listOf({Value(3), Value(8), Value(21)})), u"3,8,21");
}

class ClazzTest : public ::testing::Test {
 protected:
  // The refusal a call ends in: the alert's text (shown in the trace), the callback not run.
  std::string refusal(const std::function<void(const Value&)>& send) {
    // The capture must be open before the call goes out, or an alert raised at once would be
    // missing from the returned text.
    TraceCapture trace;
    Reply r;
    send(r.callback());
    // A refused call leaves no reply to wait for. The server is settled first, since a check made
    // earlier could miss a callback that was still on its way.
    s.settle();
    EXPECT_FALSE(r.arrived());
    return platform::value::toUtf8(trace.text());
  }
  // Only the class, the child and the phone vary between sign-ups. The course ids travel here as
  // the joined text "1,2", while adding or saving a class takes them as a list.
  Value signUpForm(int32_t clazz, const char16_t* child, const char16_t* phone) {
    return Value(
        Record::make({{u"operate_id", Value(1)},
                      {u"organization_id", Value(u"1")},
                      {u"organization_name", Value(u"演示培训学校")},
                      {u"clazz_id", Value(clazz)},
                      {u"clazz_name", Value(u"舞蹈班")},
                      {u"course_ids", Value(Clazz::getCouresIds(listOf({Value(1), Value(2)})))},
                      {u"relation_name", Value(u"爸爸")},
                      {u"relation_id", Value(1)},
                      {u"baby_name", Value(child)},
                      {u"birthday", Value(u"2018-05-20")},
                      {u"user_phone", Value(phone)}}));
  }
  CourseServer s;
};

TEST_F(ClazzTest, AClassIsAddedSavedFilledByMyAddAndLosesAPupilWhoseSignUpStays) {
  // A new class is looked up by name first, then added.
  Reply lookup;
  // The two values are the institution's id and the class name, in that order. A null answer means
  // the pair is still free, so the add below can succeed.
  Clazz::dao()->getUnique_Array(u"index", Value(Array::of({Value(u"1"), Value(u"舞蹈班")})),
                                lookup.callback());
  ASSERT_TRUE(s.wait(lookup));
  EXPECT_TRUE(lookup.value().isNull());
  Reply added;
  Clazz::dao()->add(Value(Record::make({{u"name", Value(u"舞蹈班")},
                                        {u"num", Value(2)},
                                        {u"course_ids", listOf({Value(1)})},
                                        {u"org_id", Value(u"1")},
                                        {u"creator", Value(u"1")}})),
                    added.callback());
  ASSERT_TRUE(s.wait(added));
  const auto clazz = added.value().as<Clazz>();
  ASSERT_TRUE(clazz);
  // The form sent only the institution's id; its name comes back with the answer. The counts are
  // worked out too: no pupils yet, and one course from the list of one.
  EXPECT_EQ(clazz->org_name(), u"演示培训学校");
  EXPECT_EQ(clazz->stuNum(), 0);
  EXPECT_EQ(clazz->getData2()->get(u"courseNum").toInt32(), 1);
  const int32_t id = clazz->auid();

  // Saving sends the form's fields; the answered stored fields come back into the map.
  const Value save = Value(Record::make({{u"name", Value(u"舞蹈班")},
                                         {u"num", Value(3)},
                                         {u"course_ids", listOf({Value(1), Value(2)})},
                                         {u"courseNum", Value(2)},
                                         {u"stuNum", Value(0)}}));
  Reply saved;
  // Raising num from 2 to 3 makes exactly enough room for the three sign-ups below and none for a
  // fourth.
  Clazz::dao()->update(Value(id), save, saved.callback());
  ASSERT_TRUE(s.wait(saved));
  EXPECT_TRUE(saved.value().asBool());
  // The answer to a save is only a yes, so the row itself is read. The helper sets a bar between
  // the two columns, and the course ids are stored as list text: "3|[1,2]".
  EXPECT_EQ(s.rows("SELECT num, course_ids FROM clazzes WHERE auid = " + std::to_string(id), 2),
            (std::vector<std::string>{"3|[1,2]"}));

  // Pupils signed up: the parent and the child are found or made.
  std::vector<int32_t> signUps;
  // The first two phones are new, so parent and child are made. The third belongs to a demo parent
  // who already has this child, which takes the path where both are found.
  for (const auto& [child, phone] : std::vector<std::pair<const char16_t*, const char16_t*>>{
           {u"妞妞", u"13700000001"}, {u"壮壮", u"13700000002"}, {u"乐乐", u"15800000103"}}) {
    Reply r;
    SignUp::myAdd(signUpForm(id, child, phone), r.callback());
    ASSERT_TRUE(s.wait(r));
    // myAdd answers with a record when it succeeds and with a text when it refuses, so the type of
    // the answer is what tells them apart.
    ASSERT_TRUE(r.value().isRecord()) << r.value().toUtf8();
    EXPECT_EQ(r.value().get(u"bname").toString(), child);
    // The ids keep the order of the list above: index 0 is the pupil taken out later, index 1 the
    // one who tries to sign up twice.
    signUps.push_back(r.value().get(u"auid").toInt32());
  }
  // The pattern also fits 13700000009 from the refused form below. Run after it, this check would
  // depend on whether a refused sign-up leaves a parent behind.
  EXPECT_EQ(s.rows("SELECT mobile FROM users WHERE mobile LIKE '1370000000%' ORDER BY mobile", 1),
            (std::vector<std::string>{"13700000001", "13700000002"}));
  EXPECT_EQ(s.rows("SELECT COUNT(*) FROM children WHERE name = '乐乐'", 1),
            (std::vector<std::string>{"1"}))
      << "the demo pupil of that parent, found again";
  // The server's own refusals: the class is full; the child is in it already.
  for (const auto& [form, text] : std::vector<std::pair<Value, const char16_t*>>{
           {signUpForm(id, u"多一个", u"13700000009"), u"班级人数已满"}}) {
    Reply r;
    SignUp::myAdd(form, r.callback());
    ASSERT_TRUE(s.wait(r));
    EXPECT_EQ(r.value().toString(), text);
  }

  Reply both;
  Clazz::getCoursesAndStudents(Value(id), both.callback());
  ASSERT_TRUE(s.wait(both));
  // One answer carries both lists, courses at index 0 and students at index 1. Each cast gives an
  // empty pointer for another type, hence the assertion before use.
  const auto courses = both.value().at(0).as<ArrayList>();
  const auto students = both.value().at(1).as<ArrayList>();
  ASSERT_TRUE(courses && students);
  EXPECT_EQ(courses->length(), 2);
  EXPECT_EQ(courses->getItemAt(0).get(u"name").toString(), u"创意美术");
  EXPECT_EQ(courses->getItemAt(0).get(u"typeName").toString(), u"美术");
  EXPECT_TRUE(courses->getItemAt(0).get(u"brief").isRecord());
  ASSERT_EQ(students->length(), 3);
  EXPECT_EQ(students->getItemAt(1).get(u"auid").toInt32(), signUps[1]);
  EXPECT_EQ(students->getItemAt(1).get(u"phonenum").toString(), u"13700000002");
  EXPECT_EQ(students->getItemAt(1).get(u"birthday").toString(), u"2018-05-20");

  // Taking a pupil out keeps the sign-up, marked; the counts skip it.
  Reply out;
  SignUp::dao()->update(Value(signUps[0]), Value(Record::make({{u"tag", Value(u"1")}})),
                        out.callback());
  ASSERT_TRUE(s.wait(out));
  EXPECT_TRUE(out.value().asBool());
  EXPECT_EQ(s.rows("SELECT tag FROM sign_ups WHERE auid = " + std::to_string(signUps[0]), 1),
            (std::vector<std::string>{"1"}));
  Reply again;
  Clazz::dao()->get(Value(id), again.callback());
  ASSERT_TRUE(s.wait(again));
  // Three sign-ups less the marked one give 2.
  EXPECT_EQ(again.value().as<Clazz>()->stuNum(), 2);
  // There is room again; the child who was taken out may come back, but one in the class not.
  Reply twice;
  // With two of three places taken the class is no longer full, so this refusal can only come from
  // the check for a child already in it.
  SignUp::myAdd(signUpForm(id, u"壮壮", u"13700000002"), twice.callback());
  ASSERT_TRUE(s.wait(twice));
  EXPECT_EQ(twice.value().toString(), u"该孩子已在本班级中");

  // The institution's pupils with their classes, filtered by a plain substring of the name.
  Reply pupils;
  // A null filter asks for the whole institution.
  SignUp::getStudentsByOrgId(Value::null(), pupils.callback());
  ASSERT_TRUE(s.wait(pupils));
  const auto rows = pupils.value().as<ArrayList>();
  ASSERT_TRUE(rows);
  // The sign-ups added two new pupils to the twelve. The third child was a demo pupil already, and
  // the one taken out still counts here.
  EXPECT_EQ(rows->length(), 14) << "the twelve demo pupils, 壮壮 and 妞妞, taken out";
  const Value lele = rows->getItemByField(u"bname", Value(u"乐乐"));
  // A pupil in two classes is a single row whose class names are gathered in a list.
  EXPECT_EQ(lele.get(u"clazzNames").as<ArrayList>()->join(u","), u"美术一班,舞蹈班");
  Reply filtered;
  SignUp::getStudentsByOrgId(Value(u"壮"), filtered.callback());
  ASSERT_TRUE(s.wait(filtered));
  EXPECT_EQ(filtered.value().as<ArrayList>()->length(), 1);
}

TEST_F(ClazzTest, ANameTakenInTheInstitutionIsRefusedOnAddAndRename) {
  const auto before = s.rows("SELECT auid, name FROM clazzes ORDER BY auid", 2);
  // The dao's refusal shows up as an alert, so the message is looked for inside the trace, which
  // may hold other text around it.
  EXPECT_NE(refusal([](const Value& cb) {
              Clazz::dao()->add(
                  Value(Record::make({{u"name", Value(u"美术一班")}, {u"org_id", Value(u"1")}})),
                  cb);
            }).find("服务器消息:本机构已存在同名的班级美术一班"),
            std::string::npos);
  EXPECT_NE(
      refusal([](const Value& cb) {
        Clazz::dao()->update(Value(2), Value(Record::make({{u"name", Value(u"美术一班")}})), cb);
      }).find("服务器消息:本机构已存在同名的班级美术一班"),
      std::string::npos);
  EXPECT_EQ(s.rows("SELECT auid, name FROM clazzes ORDER BY auid", 2), before);
  // A class of courses of another institution, and a search with wildcards.
  EXPECT_NE(refusal([](const Value& cb) {
              // Course 999 does not exist, and the message names the field at fault. This call
              // comes after the comparison of the rows, which therefore covers the two name
              // clashes only.
              Clazz::dao()->add(Value(Record::make({{u"name", Value(u"新班")},
                                                    {u"org_id", Value(u"1")},
                                                    {u"course_ids", listOf({Value(999)})}})),
                                cb);
            }).find("服务器消息:引用的记录不存在或不属于本机构：course_ids"),
            std::string::npos);
  // Each text has to be matched as plain characters. Read as a wildcard, the percent sign would
  // fit any name, and the last text, read as SQL, would hold for any row; the expected result is 0
  // rows for each.
  for (const char16_t* text : {u"%", u"'", u"班' OR '1'='1"}) {
    Reply r;
    Clazz::queryAll(Value(ArrayList::make(Value(Array::of(
                        {Value(Array::of({Value(u"org_id"), Value(u"="), Value(u"1")})),
                         Value(Array::of({Value(u"name"), Value(u"like"), Value(text)}))})))),
                    Value(), Value(), r.callback());
    ASSERT_TRUE(s.wait(r));
    EXPECT_EQ(r.value().as<ArrayList>()->length(), 0) << platform::value::toUtf8(text);
  }
}

TEST_F(ClazzTest, AClassroomIsAddedAndEditedThroughItsOwnUpdate) {
  Reply added;
  Classroom::dao()->add(Value(Record::make({{u"name", Value(u"琴房")},
                                            {u"configure", Value(u"钢琴两台")},
                                            {u"tools", Value(u"节拍器")},
                                            {u"profile", Value(u"")},
                                            {u"useTime", Value(u"09:00-10:00")},
                                            {u"org_id", Value(u"1")},
                                            {u"creator", Value(u"1")}})),
                        added.callback());
  ASSERT_TRUE(s.wait(added));
  const auto room = added.value().as<Classroom>();
  ASSERT_TRUE(room);
  EXPECT_EQ(room->creatorName(), u"演示校长");
  // Clearing the recorder leaves the coming update as the only call in the list compared below.
  s.recorder.clear();

  // Three kinds of entry are mixed: a name equal to the held one, a changed useTime, and a colour
  // that the record does not store. Only useTime may reach the server.
  const Value change = Value(Record::make({{u"name", Value(u"琴房")},
                                           {u"useTime", Value(u"09:00-10:00,14:00-15:00")},
                                           {u"colour", Value(u"白")}}));
  Reply edited;
  room->update(change, edited.callback());
  ASSERT_TRUE(s.wait(edited));
  EXPECT_TRUE(edited.value().asBool());
  EXPECT_EQ(s.recorder.callsWithArguments(),
            (std::vector<std::string>{"orvo.plim.backstage.course.Classroom.updateReturnData "
                                      "[{\"useTime\":\"09:00-10:00,14:00-15:00\"}]"}));
  EXPECT_EQ(room->useTime(), u"09:00-10:00,14:00-15:00");
  EXPECT_EQ(room->org_name(), u"演示培训学校");

  // Renamed onto another room's name: refused, the record as it was.
  const std::string trace = refusal([&](const Value& cb) {
    room->update(Value(Record::make({{u"name", Value(u"101教室")}})), cb);
  });
  EXPECT_NE(trace.find("服务器消息:本机构已存在同名的教室101教室"), std::string::npos);
  // The held object takes new values after the server's yes, not when the call is made, so a
  // refused rename leaves the old name in place.
  EXPECT_EQ(room->name(), u"琴房");
  EXPECT_EQ(s.rows("SELECT COUNT(*) FROM classrooms WHERE name = '101教室'", 1),
            (std::vector<std::string>{"1"}));
}

}  // namespace
}  // namespace orvo::plim::backstage::course::test
