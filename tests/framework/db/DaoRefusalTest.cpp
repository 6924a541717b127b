// What the data calls refuse, and how the app takes replies it cannot read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DaoServer.h"
#include "framework/ArrayList.h"
#include "framework/db/Info.h"
#include "framework/esb/ESB.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/dao/EntityDescription.h"
#include "server/dao/EntityRegistry.h"
#include "server/demo/DemoData.h"

namespace orvo::framework::db::test {
namespace {

using platform::debug::TraceCapture;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

// Wraps the items as an ArrayList, the form used below for condition lists, for the ids given to
// dels and for batches of record arrays.
Value list(std::initializer_list<Value> items) {
  return Value(ArrayList::make(Value(Array::of(items))));
}

// One condition is the triple [field, op, value], for example [age, >=, 3]. The "no triple" case
// below needs a malformed one and so builds its two-value array by hand.
Value condition(const char16_t* field, const char16_t* op, Value value) {
  return Value(Array::of({Value(field), Value(op), std::move(value)}));
}

// gtest constructs the fixture anew for each test, so each test starts with its own DaoServer. The
// DAOs behind Pupil::dao() and Tutor::dao() are statics that live on between tests, which is why
// the DaoServer constructor unloads them.
class DaoRefusalTest : public ::testing::Test {
 protected:
  // Sends the call, lets it answer and hands back what the trace shows; the callback must
  // not run.
  std::u16string refusedWith(const std::function<void(const Value& callback)>& send) {
    // Opened before the call goes out, so that a message traced while sending is captured as well
    // as one traced when the refusal comes back.
    TraceCapture trace;
    Reply reply;
    send(reply.callback());
    // This settles instead of waiting for the reply: a refused call never answers its callback, so
    // a wait would only end at its time limit.
    s.settle();
    EXPECT_FALSE(reply.arrived()) << "a refused call answers nothing";
    return trace.text();
  }
  std::vector<std::string> table() {
    return s.rows("SELECT auid, org_id, name, age FROM test_pupils ORDER BY auid", 4);
  }

  DaoServer s;
};

// Sends a table of bad calls as the demo manager of institution 1. Each must trace its own
// message, leave its callback unanswered and leave the rows as they were.
TEST_F(DaoRefusalTest, BadConditionsAndForeignRecordsAreClearErrorsThatChangeNothing) {
  const int64_t own = s.insertPupil(DaoServer::kInstitution, "小明", 7);
  const int64_t foreign = s.insertPupil(DaoServer::kOtherInstitution, "别人", 9);
  // Taken after both inserts. The loop compares against this one snapshot after each case, so a
  // case that changed a row would fail itself and those after it.
  const auto before = table();
  // The condition is captured by value because the send function is stored in the table and runs
  // only later, in the loop.
  auto query = [](Value cond) {
    return [cond](const Value& cb) {
      Pupil::dao()->sendToDaoAble(Value(0), u"queryAll", Array::of({cond}), cb);
    };
  };
  struct Case {
    const char* what;
    std::function<void(const Value&)> send;
    std::u16string error;
  };
  // The lambdas capture own and foreign by reference. That holds because the table is used up
  // within this test body, while both ids are still in scope.
  const std::vector<Case> cases = {
      {"unknown field", query(list({condition(u"password", u"=", Value(u"x"))})),
       u"不能按此字段查询：password"},
      {"operator", query(list({condition(u"age", u">=", Value(3))})), u"不支持的查询运算：>="},
      {"between without a pair", query(list({condition(u"age", u"=<>=", Value(3))})),
       u"查询运算“=<>=”需要[起, 止]两个值：age"},
      {"between with three",
       query(list({condition(u"age", u"=<>=", list({Value(1), Value(2), Value(3)}))})),
       u"查询运算“=<>=”需要[起, 止]两个值：age"},
      {"no triple", query(list({Value(Array::of({Value(u"age"), Value(u"=")}))})),
       u"查询条件格式错误"},
      {"another institution in a condition", query(list({condition(u"org_id", u"=", Value(u"2"))})),
       u"无权访问"},
      {"read another institution's record",
       [&](const Value& cb) { Pupil::dao()->get(Value(static_cast<double>(foreign)), cb); },
       u"无权访问"},
      {"update another institution's record",
       [&](const Value& cb) {
         // The id exists but belongs to institution 2, so the refusal is about access and not
         // about a missing record, which answers false instead.
         Pupil::dao()->update(Value(static_cast<double>(foreign)),
                              Value(Record::make({{u"age", Value(1)}})), cb);
       },
       u"无权访问"},
      {"move a record to another institution",
       [&](const Value& cb) {
         // The record itself belongs to the manager's institution; only the new org_id value 2 is
         // foreign. The check therefore has to cover the values written as well as the row
         // addressed.
         Pupil::dao()->update(Value(static_cast<double>(own)),
                              Value(Record::make({{u"org_id", Value(u"2")}})), cb);
       },
       u"无权访问"},
      {"delete another institution's record",
       [&](const Value& cb) {
         // One id is permitted and one is not. The table comparison shows that the permitted row
         // stays too, so the list is refused as a whole.
         Pupil::dao()->dels(
             list({Value(static_cast<double>(own)), Value(static_cast<double>(foreign))}), cb);
       },
       u"无权访问"},
      {"add to another institution",
       [&](const Value& cb) {
         // Here org_id is the number 2, while the conditions and the update use the text "2". Both
         // forms must be recognized as the other institution.
         Pupil::dao()->add(Value(Record::make({{u"name", Value(u"新")}, {u"org_id", Value(2)}})),
                           cb);
       },
       u"无权访问"},
      {"add without an institution",
       [&](const Value& cb) {
         // Without org_id there is no institution to check against, so the add is refused with the
         // field's name and no default is filled in.
         Pupil::dao()->add(Value(Record::make({{u"name", Value(u"新")}})), cb);
       },
       u"缺少机构：org_id"},
      {"a value of the wrong kind",
       [&](const Value& cb) {
         // The field age is declared as an integer, and this text cannot be read as one. The text
         // "8" would pass: DaoTest updates an age that way.
         Pupil::dao()->add(
             Value(Record::make(
                 {{u"name", Value(u"新")}, {u"org_id", Value(u"1")}, {u"age", Value(u"七")}})),
             cb);
       },
       u"字段的值无效：age"},
      {"a duplicate of the unique index",
       [&](const Value& cb) {
         // Same org_id and name as the pupil inserted first, so the unique index applies. The
         // expected message is the index's text from describe() followed by the name.
         Pupil::dao()->add(
             Value(Record::make({{u"name", Value(u"小明")}, {u"org_id", Value(u"1")}})), cb);
       },
       u"同名学生已存在：小明"},
      {"an undescribed path",
       [](const Value& cb) {
         // Sent straight over the ESB, bypassing a DAO, because a DAO would first ask for the
         // metadata of the path and fail there instead of at getForFlash.
         esb::ESB::send4(Dao::kClassPath, u"getForFlash",
                         Array::of({Value(u"orvo.test.Ghost"), Value(1)}), cb);
       },
       u"该类不存在或未启用：orvo.test.Ghost"},
  };
  // SCOPED_TRACE adds the case's name to the failures below, which would otherwise all point at
  // the same lines.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string trace = refusedWith(c.send);
    // Searches for the message within the captured text instead of comparing the whole, since the
    // trace may hold other output around it.
    EXPECT_NE(trace.find(u"服务器消息:" + c.error), std::u16string::npos)
        << platform::value::toUtf8(trace);
    EXPECT_EQ(table(), before);
  }
}

// Steps down through three states: the manager's setup, a teacher who may read but not add, and no
// session at all, where reading is refused too.
TEST_F(DaoRefusalTest, WritesNeedTheManagerAndEveryCallASession) {
  s.insertPupil(DaoServer::kInstitution, "小明", 7);
  const auto before = table();
  auto add = [](const Value& cb) {
    Pupil::dao()->add(Value(Record::make({{u"name", Value(u"新")}, {u"org_id", Value(u"1")}})), cb);
  };
  // From here the calls come from the teacher's session. The same add differs from a permitted one
  // only in who sends it.
  s.signInAs(server::demo::DemoData::kTeacherMobile);
  EXPECT_NE(refusedWith(add).find(u"服务器消息:无权访问"), std::u16string::npos);
  // A teacher reads.
  Reply read;
  // The key values follow the field order of the index, org_id and then name. A read that succeeds
  // here shows that the refusal above concerned writing, not the teacher's access to the entity.
  Pupil::dao()->getUnique_Array(u"index", Value(Array::of({u"1", u"小明"})), read.callback());
  ASSERT_TRUE(s.wait(read));
  EXPECT_TRUE(read.value().as<Pupil>());

  // Removes the session rows behind the app's back: the app has not signed out and still sends its
  // calls as before.
  s.execute("DELETE FROM sessions");
  // The same add from the same account now reports the missing login instead of the missing
  // permission, so the session is checked first.
  EXPECT_NE(refusedWith(add).find(u"服务器消息:请先登录"), std::u16string::npos);
  EXPECT_NE(refusedWith([](const Value& cb) {
              Pupil::dao()->getUnique_Array(u"index", Value(Array::of({u"1", u"小明"})), cb);
            }).find(u"服务器消息:请先登录"),
            std::u16string::npos);
  EXPECT_EQ(table(), before);
}

// Puts SQL text into a value, a field name and search patterns, and checks that it is stored,
// ignored or matched as plain text.
TEST_F(DaoRefusalTest, SqlInValuesAndKeysStaysLiteral) {
  const std::u16string hostile = u"x'); DROP TABLE pupils; --";
  Reply added;
  // The third key carries SQL in a field name. It names no field of the entity, and the add still
  // succeeds with the other two values.
  Pupil::dao()->add(Value(Record::make({{u"name", Value(hostile)},
                                        {u"org_id", Value(u"1")},
                                        {u"age\" = 0; DROP TABLE test_pupils; --", Value(1)}})),
                    added.callback());
  ASSERT_TRUE(s.wait(added));
  ASSERT_TRUE(added.value().as<Pupil>());
  EXPECT_EQ(added.value().as<Pupil>()->name(), hostile);
  // Two names hold a LIKE wildcard and the third holds none. That third row is what a wildcard
  // left active would wrongly bring in.
  s.insertPupil(DaoServer::kInstitution, "百分之百%", 1);
  s.insertPupil(DaoServer::kInstitution, "下_划线", 2);
  s.insertPupil(DaoServer::kInstitution, "普通", 3);

  // The wildcards of LIKE match only themselves.
  for (const auto& [pattern, op, expected] :
       std::vector<std::tuple<const char16_t*, const char16_t*, std::u16string>>{
           {u"%", u"like", u"百分之百%"},
           {u"_", u"like", u"下_划线"},
           {u"'", u"like", hostile},
           {u"x'", u"startsWith", hostile},
           {u"下_", u"startsWith", u"下_划线"}}) {
    Reply found;
    // sendToDaoAble hands back the raw answer, so the rows still have to be turned into Pupil
    // records by flashDataToDaoAble below.
    Pupil::dao()->sendToDaoAble(Value(0), u"queryAll",
                                Array::of({list({condition(u"name", op, Value(pattern))})}),
                                found.callback());
    ASSERT_TRUE(s.wait(found));
    auto rows = Pupil::dao()->flashDataToDaoAble(found.value());
    // An active % or _ would match all four names, so a count of one shows that the pattern was
    // taken literally.
    ASSERT_EQ(rows->length(), 1) << platform::value::toUtf8(pattern);
    EXPECT_EQ(rows->getItemAt(0).as<Pupil>()->name(), expected);
  }
  // The added pupil plus the three inserted ones make 4: no row was lost and the table still
  // exists.
  EXPECT_EQ(s.rows("SELECT COUNT(*) FROM test_pupils", 1), (std::vector<std::string>{"4"}));
}

// A record array is read by position, so its length must fit the metadata exactly: 5 stored + 1 id
// + 2 joined = 8 values.
TEST_F(DaoRefusalTest, ARecordArrayOfTheWrongLengthMakesNoRecord) {
  // Load the metadata: five stored fields, the id, two joined ones.
  Reply load;
  // Whether a record with id 1 exists does not matter. The call is made because the DAO needs its
  // metadata before it can judge an array's length.
  Pupil::dao()->get(Value(1), load.callback());
  ASSERT_TRUE(s.wait(load));
  // Index 5 follows the five stored fields (0 to 4) and holds the id, so it gets the whole number
  // 12. The other places get text.
  auto array = [](size_t n) {
    auto a = Array::make();
    for (size_t i = 0; i < n; ++i) a->push(i == 5 ? Value(12) : Value(u"v"));
    return Value(a);
  };
  // One value short, exact, and one too many: a longer array is refused as well and not cut down.
  for (const auto& [n, fits] :
       std::vector<std::pair<size_t, bool>>{{7, false}, {8, true}, {9, false}}) {
    SCOPED_TRACE(n);
    TraceCapture trace;
    Reply single;
    Pupil::dao()->sendToDaoAble(Value(0), u"answer", Array::of({array(n)}), single.callback());
    ASSERT_TRUE(s.wait(single));
    // A record holds the array it takes (less its joined values): each use gets a copy.
    auto answered = [&] { return Value(Array::make(single.value().asArray()->items)); };
    EXPECT_EQ(Pupil::dao()->getDaoAble(answered()) != nullptr, fits);
    // With true as the second argument, an unusable array keeps its place as null, so positions
    // still match the input. Without it, as in the check below, the entry is dropped and the list
    // shrinks from 2 to 1.
    const auto listed = Pupil::dao()->flashDataToDaoAble(list({array(8), answered()}), true);
    EXPECT_EQ(listed->length(), 2);
    EXPECT_EQ(listed->getItemAt(1).isNull(), !fits);
    EXPECT_EQ(Pupil::dao()->flashDataToDaoAble(list({array(8), answered()}))->length(),
              fits ? 2 : 1);
    if (!fits) {
      EXPECT_NE(trace.text().find(u"orvo.test.Pupil 收到" +
                                  platform::value::fromUtf8(std::to_string(n)) + u"个值，应为8个"),
                std::u16string::npos)
          << platform::value::toUtf8(trace.text());
    }
  }
  // An id that is no whole number.
  auto badId = array(8);
  // The text "12" reads as a number but is not one, and the array is turned down although its
  // length of 8 fits.
  badId.asArray()->items[5] = Value(u"12");
  EXPECT_FALSE(Pupil::dao()->getDaoAble(badId));

  // A record's own update answered by an array one short keeps the record as it was.
  Reply tutorLoad;
  // Tutor has metadata of its own, separate from Pupil's. A lookup that finds nobody is enough to
  // load it.
  Tutor::dao()->getUnique_Array(u"index", Value(Array::of({u"1", u"nobody"})),
                                tutorLoad.callback());
  ASSERT_TRUE(s.wait(tutorLoad));
  auto tutor = Tutor::dao()->getDaoAble(array(8));
  ASSERT_TRUE(tutor);
  TraceCapture trace;
  Reply changed;
  // The new name differs from the stored "v", so the update is really sent. DaoServer answers it
  // for tutors with 7 values instead of 8.
  tutor->update(Value(Record::make({{u"name", Value(u"改")}})), changed.callback());
  ASSERT_TRUE(s.wait(changed));
  EXPECT_FALSE(changed.value().asBool());
  EXPECT_EQ(tutor->getProperty(u"name").toString(), u"v");
  EXPECT_TRUE(trace.contains(u"orvo.test.Tutor 收到7个值，应为8个"));
}

// A failed metadata load must not be remembered: the next call asks again, and succeeds once the
// server's description is usable.
TEST_F(DaoRefusalTest, AnEntityWithoutMetadataOrWithAnUnknownTypeLoadsAgainAtTheNextCall) {
  // The static outlives this test, so it is unloaded first in case the test runs more than once in
  // the same process.
  static const auto ghost =
      CacheAllDao::make(u"orvo.test.Ghost", [] { return std::make_shared<Pupil>(); });
  ghost->unload();
  {
    TraceCapture trace;
    Reply never;
    ghost->get(Value(1), never.callback());
    s.settle();
    EXPECT_FALSE(never.arrived());
    EXPECT_TRUE(trace.contains(u"该类不存在或未启用：orvo.test.Ghost"));
  }
  s.recorder.clear();
  Reply still;
  ghost->get(Value(1), still.callback());
  s.settle();
  EXPECT_FALSE(still.arrived());
  // Only the entity's metadata is requested again. Info's own was loaded by the first attempt, and
  // getForFlash is held back because the load failed again.
  EXPECT_EQ(s.recorder.calls(),
            (std::vector<std::string>{"orvo.framework.db.Dao.getUniqueForFlash"}));

  // A field of a type the app does not know fails the load; nothing is set.
  server::dao::EntityDescription odd =
      *server::dao::EntityRegistry::global().find(Pupil::kClassPath);
  // The description is a copy, so Pupil's entry stays as it is. Only the path and one field type
  // change; the table is still test_pupils.
  odd.classPath = u"orvo.test.Odd";
  // Index 1 is age in the field list of describe().
  odd.fields[1].type = u"颜色";
  server::dao::EntityRegistry::global().add(odd);
  static const auto oddDao = CacheAllDao::make(
      u"orvo.test.Odd", [] { return std::make_shared<Pupil>(); }, true);
  oddDao->unload();
  {
    TraceCapture trace;
    Reply never;
    oddDao->get(Value(1), never.callback());
    s.settle();
    EXPECT_FALSE(never.arrived());
    EXPECT_TRUE(trace.contains(u"未识别的类型：颜色")) << platform::value::toUtf8(trace.text());
    // The load stops as a whole: neither the loaded flag nor the stored fields may be set from the
    // fields that were understood.
    EXPECT_FALSE(oddDao->inited());
    EXPECT_FALSE(oddDao->storeProperties());
  }
  odd.fields[1].type = u"整型";
  // Adding the same path again puts the corrected description in force. The DAO is deliberately
  // not unloaded, so the next call has to retry by itself.
  server::dao::EntityRegistry::global().add(odd);
  s.recorder.clear();
  Reply now;
  oddDao->get(Value(1), now.callback());
  ASSERT_TRUE(s.wait(now));
  // The metadata is fetched again, and this time the waiting getForFlash follows it.
  EXPECT_EQ(s.recorder.calls(), (std::vector<std::string>{"orvo.framework.db.Dao.getUniqueForFlash",
                                                          "orvo.framework.db.Dao.getForFlash"}));
  EXPECT_EQ(oddDao->numProprety(), 5);
}

}  // namespace
}  // namespace orvo::framework::db::test
