// The calls on the teacher's pupils straight against the server: the students list, the
// teacher's marks and notes, a pupil's parent, and what the signed-in session may reach with
// them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TeachingServer.h"
#include "platform/value/Record.h"
#include "server/demo/DemoData.h"
#include "server/demo/DemoPupils.h"
#include "server/rpc/ArrayCollection.h"

using namespace orvo::server;
using demo::DemoData;
using demo::DemoPupils;
using orvo::platform::value::Value;

namespace {

constexpr char16_t kUserService[] = u"orvo.teacher.user.UserService";

// Adds to the teaching fixture the two views these tests compare: the list as the teacher sees it,
// and the marks and notes as the tables hold them.
class PupilCallsTest : public TeachingServer {
 protected:
  // Passes the teacher's id whichever client is given, so a client without a session asks with a
  // valid id and can be refused only for the missing session.
  calls::Reply students(CallClient& client) {
    return client.call(kCourseService, u"queryAllStudents", {me});
  }
  // "bname|attention|note|currentWorkNum" of each PupilRow of the teacher's list.
  std::vector<std::string> rows() {
    // Flattens each pupil into one line, with a dash for a missing mark or note. A pupil with a
    // mark, no note and 11 works reads 小明|A|-|11.
    const auto r = students(teacher);
    EXPECT_TRUE(r.error.isNull()) << r.errorText();
    std::vector<std::string> out;
    if (auto items = rpc::ArrayCollection::itemsOf(r.data))
      for (const auto& p : items->items)
        out.push_back(p.get(u"bname").toUtf8() + "|" +
                      (p.get(u"attention_id").isNull() ? "-" : "A") + "|" +
                      (p.get(u"content").isNull() ? "-" : p.get(u"content").toUtf8()) + "|" +
                      p.get(u"currentWorkNum").toUtf8());
    return out;
  }
  // The marks and notes on the server, "uid|baby|content".
  std::vector<std::string> marksAndNotes() {
    // Marks come first with an A, notes after them with an N, each ordered by id. Equal lists
    // therefore mean that no mark or note was added, removed or reworded.
    auto out = column("SELECT 'A' || uid || '|' || baby_id FROM baby_attentions ORDER BY id");
    for (const auto& n : column("SELECT 'N' || uid || '|' || baby_id || '|' || content"
                                " FROM baby_notes ORDER BY id"))
      out.push_back(n);
    return out;
  }

  // The id the calls expect as the acting user. The server compares it with the session, as the
  // cases with another user's id show.
  const Value me = id(DemoData::kTeacherId);
};

// First reads one row in full, then counts special cases over the list, then takes pupils away
// step by step to show what puts a pupil on the list.
TEST_F(PupilCallsTest, TheListHoldsThePupilsOfTheTeachersClassesWithTheTeachersMarksAndNotes) {
  const auto r = students(teacher);
  ASSERT_TRUE(r.error.isNull()) << r.errorText();
  const auto items = rpc::ArrayCollection::itemsOf(r.data);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 12u);
  // The demo's first pupil: a row with every key the app reads.
  const int64_t p1 = firstPupils[0];
  // Points into items, which stays alive to the end of the test. The ASSERT after the loop guards
  // against a pupil that was not found.
  const Value* row = nullptr;
  for (const auto& p : items->items)
    if (p.get(u"id").toNumber() == static_cast<double>(p1)) row = &p;
  ASSERT_TRUE(row);
  EXPECT_EQ(row->get(u"baby_id").toNumber(), static_cast<double>(p1));
  EXPECT_EQ(row->get(u"bname").toUtf8(), "小明");
  EXPECT_EQ(row->get(u"baby_name").toUtf8(), "小明");
  // The demo portrait is a picture of the cloud store.
  const std::string portrait = row->get(u"portrait").toUtf8();
  ASSERT_FALSE(portrait.empty());
  // Fetches the portrait from the test's cloud store, so the path in the row must lead to a real
  // picture and not just look like one.
  const auto picture = harness.cloud().Get("/" + portrait);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
  ASSERT_TRUE(row->get(u"birthday").isDate());
  EXPECT_EQ(row->get(u"currentWorkNum").toNumber(), 11) << "twelve, one remarked";
  EXPECT_FALSE(row->get(u"attention_id").isNull());
  EXPECT_TRUE(row->get(u"notes_id").isNull());
  EXPECT_TRUE(row->get(u"content").isNull());
  // In this row uid is the parent's account, not the teacher's.
  EXPECT_EQ(row->get(u"uid").toNumber(),
            static_cast<double>(
                number("SELECT parent_id FROM children WHERE id = " + std::to_string(p1))));
  // Each comparison adds 0 or 1, so these are counts. Exactly one pupil has no birthday and
  // exactly one has the default portrait.
  size_t withoutBirthday = 0, defaultPortrait = 0;
  for (const auto& p : items->items) {
    withoutBirthday += p.get(u"birthday").isNull();
    defaultPortrait += p.get(u"portrait").toUtf8() == DemoPupils::kDefaultPortrait;
  }
  EXPECT_EQ(withoutBirthday, 1u);
  EXPECT_EQ(defaultPortrait, 1u);

  const auto all = rows();
  // This pupil has a note but no mark, the reverse of the first pupil, so the two are shown
  // independently.
  EXPECT_EQ(std::count(all.begin(), all.end(), "小红|-|上课爱发言，动手时需要多一点耐心。|0"), 1);
  // A pupil taken out leaves; so do the pupils of a class whose lessons another teacher teaches
  // or that are not published.
  execute("UPDATE sign_ups SET tag = '1' WHERE baby_id = " + std::to_string(firstPupils[3]));
  // One of the twelve was signed out, which leaves eleven.
  EXPECT_EQ(rows().size(), 11u);
  // Hands all lessons of one class to user 1. The list falls from 11 to 7, so four pupils were on
  // it through that class alone.
  execute(
      "UPDATE course_plans SET teacher_id = 1 WHERE clazz_id = (SELECT clazz_id FROM"
      " course_plans WHERE auid = " +
      std::to_string(second) + ")");
  EXPECT_EQ(rows().size(), 7u);
  // With no lesson published the list is empty, although the sign-ups are still there.
  execute("UPDATE course_plans SET is_release = '0'");
  EXPECT_TRUE(rows().empty());
}

// Marking and adding a note can be repeated without making a second row. The repeat answers the id
// that already exists, so a client that sends a call twice ends up with the same mark or note.
TEST_F(PupilCallsTest, OneMarkAndOneNoteATeacherAndPupil) {
  const Value pupil = id(firstPupils[2]);
  const auto marked = teacher.call(kCourseService, u"focus", {pupil, me});
  ASSERT_TRUE(marked.error.isNull()) << marked.errorText();
  const Value mark = marked.data.get(u"id");
  EXPECT_TRUE(mark.isNumber());
  EXPECT_EQ(teacher.call(kCourseService, u"focus", {pupil, me}).data.get(u"id").toNumber(),
            mark.toNumber())
      << "a repeat answers the mark there is";
  // Cancelling answers true both times, since the mark is gone afterwards either way.
  EXPECT_EQ(said(teacher.call(kCourseService, u"cancelFocus", {mark})), "true");
  EXPECT_EQ(said(teacher.call(kCourseService, u"cancelFocus", {mark})), "true")
      << "a mark already gone";

  // A note of two blanks is valid and is kept as it is, neither trimmed nor refused as empty.
  const auto added = teacher.call(kCourseService, u"addNotes", {pupil, me, Value(u"  ")});
  ASSERT_TRUE(added.error.isNull()) << added.errorText();
  EXPECT_EQ(added.data.get(u"content").toUtf8(), "  ");
  const Value note = added.data.get(u"notes_id");
  const auto again = teacher.call(kCourseService, u"addNotes", {pupil, me, Value(u"第二次")});
  EXPECT_EQ(again.data.get(u"notes_id").toNumber(), note.toNumber());
  EXPECT_EQ(said(teacher.call(kCourseService, u"updateNotes", {note, Value(u"改过的")})), "true");
  const std::string baby = std::to_string(firstPupils[2]);
  // The expected list has a single entry, so this checks the new text and also that the second
  // addNotes made no row of its own.
  EXPECT_EQ(column("SELECT content FROM baby_notes WHERE baby_id = " + baby),
            std::vector<std::string>{"改过的"});
  execute("DELETE FROM baby_notes WHERE baby_id = " + baby);
  // Unlike cancelling a mark, changing a note that is gone answers false, because there is nothing
  // left to hold the text.
  EXPECT_EQ(said(teacher.call(kCourseService, u"updateNotes", {note, Value(u"x")})), "false");
}

// An id that matches nobody, or is no number, gives null without an error. An existing user whom
// the teacher may not see gives an error instead, as the next test checks.
TEST_F(PupilCallsTest, AParentOfAPupilIsAnsweredAndAnUnknownIdIsNull) {
  const int64_t parent =
      number("SELECT parent_id FROM children WHERE id = " + std::to_string(firstPupils[0]));
  const auto r = teacher.call(kUserService, u"getParentInfo", {id(parent)});
  ASSERT_TRUE(r.error.isNull()) << r.errorText();
  EXPECT_EQ(r.data.get(u"name").toUtf8(), "小明妈妈");
  EXPECT_EQ(r.data.get(u"username").toUtf8(), "15800000101");
  EXPECT_EQ(r.data.get(u"address").toUtf8(), DemoPupils::kAddress);
  EXPECT_EQ(r.data.get(u"sex").toNumber(), 1);
  EXPECT_TRUE(harness.cloud().Get("/" + r.data.get(u"portrait").toUtf8())->status == 200);
  EXPECT_EQ(said(teacher.call(kUserService, u"getParentInfo", {id(987654)})), "null");
  EXPECT_EQ(said(teacher.call(kUserService, u"getParentInfo", {Value(u"x")})), "null");
}

// Every case must come back as an error and leave the marks and notes as they were. The foreign
// records share the number 900, so id(900) means a pupil, a mark, a note or a user depending on
// the call.
TEST_F(PupilCallsTest, WhatTheSessionCannotReachIsAnErrorAndChangesNothing) {
  // A pupil of another institution; the manager's mark and note on a pupil of the teacher's.
  execute(
      "INSERT INTO clazzes (auid, org_id, name) VALUES (900, 2, '外班');"
      "INSERT INTO users (id, mobile, name, created_at) VALUES (900, '15899999999', 'p', 0);"
      "INSERT INTO children (id, parent_id, name) VALUES (900, 900, '外校生');"
      "INSERT INTO sign_ups (organization_id, baby_id, clazz_id) VALUES (2, 900, 900);"
      "INSERT INTO baby_attentions (id, uid, baby_id, create_time) VALUES (900, 1, " +
      std::to_string(firstPupils[1]) + ", '');" +
      "INSERT INTO baby_notes (id, uid, baby_id, content, update_time) VALUES (900, 1, " +
      std::to_string(firstPupils[1]) + ", '经理的', '');");
  // An account that exists but has no pupil, so the refusal cannot come from an unknown id.
  const int64_t childless = number(std::string("SELECT id FROM users WHERE mobile = '") +
                                   DemoData::kChildlessMobile + "'");
  // Read after the inserts above, so it already holds the mark and note of user 1.
  const auto before = marksAndNotes();
  const Value pupil = id(firstPupils[1]);
  CallClient anonymous(harness);
  const struct {
    const char* what;
    std::function<calls::Reply()> call;
  } cases[] = {
      {"no session: queryAllStudents", [&] { return students(anonymous); }},
      {"no session: focus",
       [&] {
         return anonymous.call(kCourseService, u"focus", {pupil, me});
       }},
      {"no session: cancelFocus",
       [&] { return anonymous.call(kCourseService, u"cancelFocus", {id(900)}); }},
      {"no session: addNotes",
       [&] {
         return anonymous.call(kCourseService, u"addNotes", {pupil, me, Value(u"x")});
       }},
      {"no session: updateNotes",
       [&] {
         return anonymous.call(kCourseService, u"updateNotes", {id(900), Value(u"x")});
       }},
      {"no session: getParentInfo",
       [&] { return anonymous.call(kUserService, u"getParentInfo", {id(900)}); }},
      {"another user's id: queryAllStudents",
       [&] { return teacher.call(kCourseService, u"queryAllStudents", {id(1)}); }},
      {"another user's id: focus",
       [&] {
         return teacher.call(kCourseService, u"focus", {pupil, id(1)});
       }},
      {"another user's id: addNotes",
       [&] {
         // Here the foreign user id is sent as text, so the check must not depend on its being a
         // number.
         return teacher.call(kCourseService, u"addNotes", {pupil, Value(u"1"), Value(u"x")});
       }},
      {"another institution's pupil: focus",
       [&] {
         return teacher.call(kCourseService, u"focus", {id(900), me});
       }},
      {"another institution's pupil: addNotes",
       [&] {
         return teacher.call(kCourseService, u"addNotes", {id(900), me, Value(u"x")});
       }},
      {"a pupil id that is no number",
       [&] {
         // The text begins with a valid number, so reading only its leading digits would wrongly
         // accept it.
         return teacher.call(kCourseService, u"focus", {Value(u"1 OR 1=1"), me});
       }},
      {"another teacher's mark",
       [&] { return teacher.call(kCourseService, u"cancelFocus", {id(900)}); }},
      {"another teacher's note",
       [&] {
         return teacher.call(kCourseService, u"updateNotes", {id(900), Value(u"x")});
       }},
      {"a note that is no text",
       [&] {
         return teacher.call(kCourseService, u"addNotes", {pupil, me, Value(5)});
       }},
      {"a note too long",
       [&] {
         // Far longer than a usual note, at 5001 characters. Each is one char16_t but three bytes
         // in UTF-8.
         return teacher.call(kCourseService, u"addNotes",
                             {pupil, me, Value(std::u16string(5001, u'字'))});
       }},
      {"the parent of another institution's pupil",
       [&] { return teacher.call(kUserService, u"getParentInfo", {id(900)}); }},
      {"a parent of no pupil",
       [&] { return teacher.call(kUserService, u"getParentInfo", {id(childless)}); }},
      {"a user who is no parent",
       [&] { return teacher.call(kUserService, u"getParentInfo", {id(DemoData::kManagerId)}); }},
  };
  for (const auto& c : cases) {
    const auto r = c.call();
    EXPECT_TRUE(r.decoded) << c.what;
    EXPECT_FALSE(r.error.isNull()) << c.what << ": " << said(r);
    // Compared after every call, so the case that changed something is named.
    EXPECT_EQ(marksAndNotes(), before) << c.what;
  }
  // Once the teacher's membership is not active, nothing is reachable.
  execute("UPDATE memberships SET state = '过期' WHERE user_id = 2");
  // The teacher is still signed in, so the membership state has to be looked up on the call and
  // not just at login.
  EXPECT_FALSE(students(teacher).error.isNull());
}

}  // namespace
