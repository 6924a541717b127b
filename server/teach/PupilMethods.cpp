// The calls on the teacher's pupils of "orvo.teacher.course.CourseService": the students list,
// the teacher's attention marks and notes; and "getParentInfo" of
// "orvo.teacher.user.UserService", a pupil's parent.
#include <string>

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/dao/Access.h"
#include "server/dao/ColumnValue.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"
#include "server/teach/PageKey.h"
#include "server/teach/PupilAccess.h"
#include "server/teach/Services.h"
#include "server/teach/TeachingAccess.h"
#include "server/teach/TextField.h"

namespace orvo::server::teach {

namespace {

using dao::Access;
using dao::ColumnValue;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using rpc::ArgKind;
using rpc::CallAnswer;
using rpc::CallContext;
using Pupil = PupilAccess::Pupil;

constexpr char16_t kUserService[] = u"orvo.teacher.user.UserService";

Value idOrNull(const db::Statement& q, int column) {
  return q.isNull(column) ? Value::null() : Value(q.int64(column));
}

// A birthday "yyyy-MM-dd" as a date at local midnight; null for none.
Value birthdayOf(const std::string& text) {
  return text.size() == 10 ? PageKey::dateOf(text + " 00:00:00") : Value::null();
}

// queryAllStudents(user id): the pupils of the classes whose published lessons in the current
// institution the user teaches, once each, by name, as PupilRow maps. currentWorkNum counts
// the user's homework of the pupil not remarked yet.
CallAnswer queryAllStudents(CallContext& call, const Array& args) {
  if (auto refused = TeachingAccess::checkUser(call, args.at(0))) return *refused;
  const auto org = PupilAccess::currentInstitution(call);
  if (auto* refused = std::get_if<CallAnswer>(&org)) return *refused;
  const int64_t institution = std::get<int64_t>(org);
  const int64_t user = call.session()->userId;
  auto q = call.db().prepare(
      "SELECT c.id, c.name, CASE WHEN c.portrait <> '' THEN c.portrait"
      " ELSE MIN(s.baby_portrait) END, c.birthday, c.parent_id,"
      " (SELECT COUNT(*) FROM baby_tasks t WHERE t.baby_id = c.id AND t.uid = ?1"
      "  AND t.org_id = ?2 AND t.content = ''),"
      " (SELECT a.id FROM baby_attentions a WHERE a.uid = ?1 AND a.baby_id = c.id),"
      " (SELECT n.id FROM baby_notes n WHERE n.uid = ?1 AND n.baby_id = c.id),"
      " (SELECT n.content FROM baby_notes n WHERE n.uid = ?1 AND n.baby_id = c.id)"
      " FROM sign_ups s JOIN children c ON c.id = s.baby_id"
      " WHERE s.organization_id = ?2 AND s.tag <> '1' AND s.clazz_id <> 0"
      " AND s.clazz_id IN (SELECT l.clazz_id FROM course_plans l WHERE l.org_id = ?2"
      "  AND l.is_release = '1' AND (l.teacher_id = ?1 OR l.teacher2_id = ?1))"
      " GROUP BY c.id ORDER BY c.name, c.id");
  q.bind(1, user).bind(2, institution);
  auto items = Array::make();
  while (q.step()) {
    const Value name(q.text(1));
    items->push(Value(Record::make({{u"id", Value(q.int64(0))},
                                    {u"baby_id", Value(q.int64(0))},
                                    {u"bname", name},
                                    {u"baby_name", name},
                                    {u"portrait", Value(q.text(2))},
                                    {u"birthday", birthdayOf(q.text(3))},
                                    {u"currentWorkNum", Value(q.int64(5))},
                                    {u"attention_id", idOrNull(q, 6)},
                                    {u"notes_id", idOrNull(q, 7)},
                                    {u"content", q.isNull(8) ? Value::null() : Value(q.text(8))},
                                    {u"uid", Value(q.int64(4))}})));
  }
  return CallAnswer::ok(rpc::ArrayCollection::of(items));
}

// focus(baby_id, user id): {id} of the user's mark on the pupil, made when there is none.
CallAnswer focus(CallContext& call, const Array& args) {
  const auto found = PupilAccess::pupil(call, args.at(0), args.at(1));
  if (auto* refused = std::get_if<CallAnswer>(&found)) return *refused;
  const Pupil& pupil = std::get<Pupil>(found);
  auto add = call.db().prepare(
      "INSERT INTO baby_attentions (uid, baby_id, create_time) VALUES (?, ?, ?)"
      " ON CONFLICT (uid, baby_id) DO NOTHING");
  add.bind(1, call.session()->userId).bind(2, pupil.id).bind(3, ColumnValue::now());
  add.run();
  auto q = call.db().prepare("SELECT id FROM baby_attentions WHERE uid = ? AND baby_id = ?");
  q.bind(1, call.session()->userId).bind(2, pupil.id);
  q.step();
  return CallAnswer::ok(Value(Record::make({{u"id", Value(q.int64(0))}})));
}

// cancelFocus(attention_id): true once the mark is gone, also when it was gone before. Another
// teacher's mark is refused.
CallAnswer cancelFocus(CallContext& call, const Array& args) {
  const auto id = ColumnValue::recordId(args.at(0));
  if (!id) return CallAnswer::fail(u"参数错误：关注无效");
  auto owner = call.db().prepare("SELECT uid FROM baby_attentions WHERE id = ?");
  owner.bind(1, *id);
  if (!owner.step()) return CallAnswer::ok(Value(true));
  if (owner.int64(0) != call.session()->userId) return CallAnswer::fail(Access::kNotAllowed);
  call.db().prepare("DELETE FROM baby_attentions WHERE id = ?").bind(1, *id).run();
  return CallAnswer::ok(Value(true));
}

// The note text of a call: a text of at most TextField::kContent units; null reads as "".
std::variant<std::u16string, CallAnswer> noteText(const Value& content) {
  return TextField::read(Value(Record::make({{u"content", content}})), u"content",
                         TextField::kContent, true);
}

// addNotes(baby_id, user id, content): {notes_id, content} of the user's note on the pupil;
// a note there already takes the new text.
CallAnswer addNotes(CallContext& call, const Array& args) {
  const auto found = PupilAccess::pupil(call, args.at(0), args.at(1));
  if (auto* refused = std::get_if<CallAnswer>(&found)) return *refused;
  const auto text = noteText(args.at(2));
  if (auto* refused = std::get_if<CallAnswer>(&text)) return *refused;
  const std::u16string& content = std::get<std::u16string>(text);
  auto put = call.db().prepare(
      "INSERT INTO baby_notes (uid, baby_id, content, update_time) VALUES (?, ?, ?, ?)"
      " ON CONFLICT (uid, baby_id) DO UPDATE SET content = excluded.content,"
      " update_time = excluded.update_time");
  put.bind(1, call.session()->userId)
      .bind(2, std::get<Pupil>(found).id)
      .bind(3, platform::value::toUtf8(content))
      .bind(4, ColumnValue::now());
  put.run();
  auto q = call.db().prepare("SELECT id FROM baby_notes WHERE uid = ? AND baby_id = ?");
  q.bind(1, call.session()->userId).bind(2, std::get<Pupil>(found).id);
  q.step();
  return CallAnswer::ok(
      Value(Record::make({{u"notes_id", Value(q.int64(0))}, {u"content", Value(content)}})));
}

// updateNotes(id, content): true once the user's note has the text; false for a note gone.
// Another teacher's note is refused.
CallAnswer updateNotes(CallContext& call, const Array& args) {
  const auto id = ColumnValue::recordId(args.at(0));
  if (!id) return CallAnswer::fail(u"参数错误：备注无效");
  const auto text = noteText(args.at(1));
  if (auto* refused = std::get_if<CallAnswer>(&text)) return *refused;
  auto owner = call.db().prepare("SELECT uid FROM baby_notes WHERE id = ?");
  owner.bind(1, *id);
  if (!owner.step()) return CallAnswer::ok(Value(false));
  if (owner.int64(0) != call.session()->userId) return CallAnswer::fail(Access::kNotAllowed);
  call.db()
      .prepare("UPDATE baby_notes SET content = ?, update_time = ? WHERE id = ?")
      .bind(1, platform::value::toUtf8(std::get<std::u16string>(text)))
      .bind(2, ColumnValue::now())
      .bind(3, *id)
      .run();
  return CallAnswer::ok(Value(true));
}

// getParentInfo(parent id): {portrait, sex, name, username, address} of the parent of a pupil
// of an institution the session is active in; null for an id of no user. Any other user is
// refused.
CallAnswer getParentInfo(CallContext& call, const Array& args) {
  const auto id = ColumnValue::institutionId(args.at(0));
  if (!id) return CallAnswer::ok();
  auto user = call.db().prepare(
      "SELECT COALESCE(portrait, ''), sex, name, COALESCE(mobile, ''), address FROM users"
      " WHERE id = ?");
  user.bind(1, *id);
  if (!user.step()) return CallAnswer::ok();
  bool parentOfPupil = false;
  auto pupils = call.db().prepare(
      "SELECT DISTINCT s.organization_id FROM children c JOIN sign_ups s ON s.baby_id = c.id"
      " WHERE c.parent_id = ? AND s.clazz_id <> 0 AND s.tag <> '1'");
  pupils.bind(1, *id);
  while (!parentOfPupil && pupils.step())
    parentOfPupil = Access::canRead(call.session(), pupils.int64(0));
  if (!parentOfPupil) return CallAnswer::fail(Access::kNotAllowed);
  return CallAnswer::ok(Value(Record::make({{u"portrait", Value(user.text(0))},
                                            {u"sex", Value(user.int64(1))},
                                            {u"name", Value(user.text(2))},
                                            {u"username", Value(user.text(3))},
                                            {u"address", Value(user.text(4))}})));
}

const std::u16string kPath(Services::kCourseService);
const rpc::MethodRegistration kStudents{
    {kPath, u"queryAllStudents", true, {{ArgKind::Any}}, queryAllStudents}};
const rpc::MethodRegistration kFocus{
    {kPath, u"focus", true, {{ArgKind::Any}, {ArgKind::Any}}, focus}};
const rpc::MethodRegistration kCancelFocus{
    {kPath, u"cancelFocus", true, {{ArgKind::Any}}, cancelFocus}};
const rpc::MethodRegistration kAddNotes{
    {kPath, u"addNotes", true, {{ArgKind::Any}, {ArgKind::Any}, {ArgKind::Any}}, addNotes}};
const rpc::MethodRegistration kUpdateNotes{
    {kPath, u"updateNotes", true, {{ArgKind::Any}, {ArgKind::Any}}, updateNotes}};
const rpc::MethodRegistration kParent{
    {kUserService, u"getParentInfo", true, {{ArgKind::Any}}, getParentInfo}};

}  // namespace

}  // namespace orvo::server::teach
