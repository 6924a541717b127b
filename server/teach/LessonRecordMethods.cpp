// The lesson record calls of "orvo.teacher.perform.ClassService": one record a lesson, never
// overwritten.
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/dao/ColumnValue.h"
#include "server/db/Database.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"
#include "server/teach/Services.h"
#include "server/teach/TeachingAccess.h"
#include "server/teach/TextField.h"

namespace orvo::server::teach {

namespace {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using rpc::ArgKind;
using rpc::CallAnswer;
using rpc::CallContext;

// The lesson's record as the app reads it, or null.
Value recordMap(CallContext& call, int64_t lesson) {
  // The values below are read by position, so a column added or moved here shifts the indexes in
  // the record.
  auto q = call.db().prepare(
      "SELECT id, content, files, good, bad, other, uid, course_plan_id, course_id"
      " FROM class_performs WHERE course_plan_id = ?");
  q.bind(1, lesson);
  if (!q.step()) return Value::null();
  // A NULL uid is passed on as null, so the app can tell a record without a user from one with a
  // number.
  return Value(Record::make({{u"id", Value(q.int64(0))},
                             {u"content", Value(q.text(1))},
                             {u"files", Value(q.text(2))},
                             {u"good", Value(q.text(3))},
                             {u"bad", Value(q.text(4))},
                             {u"other", Value(q.text(5))},
                             {u"uid", q.isNull(6) ? Value::null() : Value(q.int64(6))},
                             {u"course_plan_id", Value(q.int64(7))},
                             {u"course_id", Value(q.int64(8))}}));
}

// queryClassPerform(course_plan_id): the lesson's record, or null while it has none.
CallAnswer queryClassPerform(CallContext& call, const Array& args) {
  const auto lesson = TeachingAccess::lesson(call, args.at(0));
  // The lookup yields either the lesson or a ready refusal, which goes back to the caller
  // unchanged.
  if (auto* refused = std::get_if<CallAnswer>(&lesson)) return *refused;
  return CallAnswer::ok(recordMap(call, std::get<TeachingAccess::Lesson>(lesson).id));
}

// addClassPerform({content, files, good, bad, other, uid, course_plan_id, course_id}): the
// stored record with its id; null when the lesson has a record already or course_id is not
// the lesson's course.
CallAnswer addClassPerform(CallContext& call, const Array& args) {
  // The user is checked before the lesson, and both before any text is read, so with several bad
  // inputs the earliest check decides the answer.
  const Value& obj = args.at(0);
  if (auto refused = TeachingAccess::checkUser(call, obj.get(u"uid"))) return *refused;
  const auto found = TeachingAccess::lesson(call, obj.get(u"course_plan_id"));
  if (auto* refused = std::get_if<CallAnswer>(&found)) return *refused;
  const auto& lesson = std::get<TeachingAccess::Lesson>(found);

  struct Field {
    const char16_t* key;
    size_t maxLength;
    bool optional;
    std::u16string text;
  };
  // The order must match content, files, good, bad, other in the INSERT, because the loop further
  // down binds these rows by position. The false entries are the fields that may not be empty.
  Field fields[] = {{u"content", TextField::kContent, true, {}},
                    {u"files", TextField::kFiles, true, {}},
                    {u"good", TextField::kStandard, false, {}},
                    {u"bad", TextField::kStandard, false, {}},
                    {u"other", TextField::kStandard, false, {}}};
  for (Field& f : fields) {
    // The first field refused ends the call, and nothing is stored until all five have passed.
    auto read = TextField::read(obj, f.key, f.maxLength, f.optional);
    if (auto* refused = std::get_if<CallAnswer>(&read)) return *refused;
    f.text = std::get<std::u16string>(read);
    // The entries choose among the standards: a record without one could never be rated.
    if (!f.optional && f.text.empty())
      return CallAnswer::fail(u"参数错误：" + std::u16string(f.key) + u"不能为空");
  }

  // recordId gives an optional, and an empty one never equals a course number, so an unreadable
  // course_id is answered with null just like a wrong one.
  if (dao::ColumnValue::recordId(obj.get(u"course_id")) != lesson.course)
    return CallAnswer::ok(Value::null());
  // An existing record is found before the insert and stays as it is; the caller gets null, not an
  // error.
  if (TeachingAccess::recordOfLesson(call, lesson.id)) return CallAnswer::ok(Value::null());

  auto insert = call.db().prepare(
      "INSERT INTO class_performs (org_id, course_plan_id, course_id, uid, content, files, good,"
      " bad, other, create_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  insert.bind(1, lesson.institution).bind(2, lesson.id).bind(3, lesson.course);
  // The stored user comes from the session; the uid in the request only went through checkUser.
  insert.bind(4, call.session()->userId);
  // The first four parameters are bound above, the five texts take 5 to 9, and index is left at 10
  // for create_time.
  int index = 5;
  for (const Field& f : fields) insert.bind(index++, platform::value::toUtf8(f.text));
  insert.bind(index, dao::ColumnValue::now());
  insert.run();
  // Reading the row back supplies the id the database gave it and the same shape that
  // queryClassPerform answers.
  return CallAnswer::ok(recordMap(call, lesson.id));
}

// Objects at namespace scope in one file are initialised in order of definition, so kPath has to
// stay above the registrations that use it.
const std::u16string kPath(Services::kClassService);
const rpc::MethodRegistration kQuery{
    {kPath, u"queryClassPerform", true, {{ArgKind::Any}}, queryClassPerform}};
// The argument is declared as a Record because addClassPerform reads named fields from it without
// testing its kind.
const rpc::MethodRegistration kAdd{
    {kPath, u"addClassPerform", true, {{ArgKind::Record}}, addClassPerform}};

}  // namespace

}  // namespace orvo::server::teach
