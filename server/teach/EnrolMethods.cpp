// Enrolment on the lesson page, calls of "orvo.teacher.course.CourseService": the children a
// parent's mobile number finds, and their sign-up in the lesson's class.
#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/account/AccountService.h"
#include "server/dao/Access.h"
#include "server/dao/ColumnValue.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"
#include "server/teach/LessonPupils.h"
#include "server/teach/PupilAges.h"
#include "server/teach/Services.h"
#include "server/teach/TeachingAccess.h"

namespace orvo::server::teach {

namespace {

using dao::ColumnValue;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using rpc::ArgKind;
using rpc::CallAnswer;
using rpc::CallContext;
using Lesson = TeachingAccess::Lesson;

// The refusals of a sign-up, as the app shows them. The first two are the class sign-up's own.
constexpr char16_t kFull[] = u"班级人数已满";
constexpr char16_t kAlreadyIn[] = u"该孩子已在本班级中";
constexpr char16_t kNotTheParents[] = u"该孩子不是此手机号家长的孩子";
constexpr char16_t kNoClass[] = u"班级不存在";
constexpr char16_t kNobody[] = u"请选择学生！";

// A mobile number as the app sends it: a text or a number, in its kept form ("" when it is
// none); nullopt for another kind of value.
std::optional<std::string> mobileOf(const Value& v) {
  if (!v.isString() && !v.isNumber()) return std::nullopt;
  if (v.isString() && v.asString().size() > 32) return std::string();
  return account::AccountService::normalizeMobile(v.toUtf8());
}

// A child's birthday "yyyy-MM-dd" as a date at local midnight; null for none.
Value birthdayOf(const std::string& text) {
  if (!PupilAges::months(text, text)) return Value::null();
  std::tm tm{};
  tm.tm_year = std::stoi(text.substr(0, 4)) - 1900;
  tm.tm_mon = std::stoi(text.substr(5, 2)) - 1;
  tm.tm_mday = std::stoi(text.substr(8, 2));
  tm.tm_isdst = -1;
  return Value(platform::value::Date{static_cast<double>(std::mktime(&tm)) * 1000});
}

// queryBabysByPhone(telephone): the children of the parent with that number, {id, bname, sex,
// birthday, portrait}, by id; none for a number nobody has.
CallAnswer queryBabysByPhone(CallContext& call, const Array& args) {
  if (dao::Access::readable(call.session()).empty())
    return CallAnswer::fail(dao::Access::kNotAllowed);
  const auto mobile = mobileOf(args.at(0));
  if (!mobile) return CallAnswer::fail(u"参数错误：手机号应为文本");
  auto items = Array::make();
  auto q = call.db().prepare(
      "SELECT c.id, c.name, c.sex, c.birthday, c.portrait FROM children c"
      " JOIN users u ON u.id = c.parent_id WHERE u.mobile = ? AND u.mobile <> '' ORDER BY c.id");
  q.bind(1, *mobile);
  while (q.step())
    items->push(Value(Record::make({{u"id", Value(q.int64(0))},
                                    {u"bname", Value(q.text(1))},
                                    {u"sex", Value(q.int64(2))},
                                    {u"birthday", birthdayOf(q.text(3))},
                                    {u"portrait", Value(q.text(4))}})));
  return CallAnswer::ok(rpc::ArrayCollection::of(items));
}

struct Child {
  int64_t id = 0;
  std::string name, birthday, portrait;
};

// signUp(phone, babys, course_plan_id, user id, org id, needUserName): signs the children of
// the parent with that number up in the lesson's class, all or none, and answers them as the
// lesson's pupils; a refusal text for a child not of that parent, one in the class already or
// a class without room.
CallAnswer signUp(CallContext& call, const Array& args) {
  const Value org = args.at(4);
  const auto found = TeachingAccess::lessonOf(call, args.at(2), args.at(3), &org);
  if (auto* refused = std::get_if<CallAnswer>(&found)) return *refused;
  const Lesson& lesson = std::get<Lesson>(found);
  const auto mobile = mobileOf(args.at(0));
  if (!mobile) return CallAnswer::fail(u"参数错误：手机号应为文本");
  const auto items = rpc::ArrayCollection::itemsOf(args.at(1));
  if (!items) return CallAnswer::fail(u"参数错误：孩子应为列表");
  if (items->size() > TeachingAccess::kMaxPupils) return CallAnswer::fail(u"参数错误：孩子过多");
  std::vector<int64_t> ids;
  for (const Value& item : items->items) {
    const auto id = item.isRecord() ? ColumnValue::recordId(item.get(u"id")) : std::nullopt;
    if (!id) return CallAnswer::fail(u"参数错误：孩子无效");
    if (std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(*id);
  }
  if (ids.empty()) return CallAnswer::ok(Value(kNobody));

  auto parent = call.db().prepare("SELECT id, name FROM users WHERE mobile = ? AND mobile <> ''");
  parent.bind(1, *mobile);
  if (!parent.step()) return CallAnswer::ok(Value(kNotTheParents));
  const int64_t parentId = parent.int64(0);
  const std::string parentName = parent.text(1);

  auto clazz = call.db().prepare("SELECT num FROM clazzes WHERE auid = ? AND org_id = ?");
  clazz.bind(1, lesson.clazz).bind(2, lesson.institution);
  if (lesson.clazz == 0 || !clazz.step()) return CallAnswer::ok(Value(kNoClass));
  const int64_t capacity = clazz.int64(0);

  std::vector<Child> children;
  auto child = call.db().prepare(
      "SELECT name, birthday, portrait FROM children WHERE id = ? AND parent_id = ?");
  auto already =
      call.db().prepare("SELECT 1 FROM sign_ups WHERE clazz_id = ? AND baby_id = ? AND tag <> '1'");
  for (int64_t id : ids) {
    child.reset();
    child.bind(1, id).bind(2, parentId);
    if (!child.step()) return CallAnswer::ok(Value(kNotTheParents));
    already.reset();
    already.bind(1, lesson.clazz).bind(2, id);
    if (already.step()) return CallAnswer::ok(Value(kAlreadyIn));
    children.push_back({id, child.text(0), child.text(1), child.text(2)});
  }
  auto count = call.db().prepare("SELECT COUNT(*) FROM sign_ups WHERE clazz_id = ? AND tag <> '1'");
  count.bind(1, lesson.clazz).step();
  if (capacity > 0 && count.int64(0) + static_cast<int64_t>(children.size()) > capacity)
    return CallAnswer::ok(Value(kFull));

  const bool withName = args.at(5).toBoolean();
  const std::string now = ColumnValue::now();
  auto insert = call.db().prepare(
      "INSERT INTO sign_ups (organization_id, baby_id, baby_name, baby_age, baby_portrait,"
      " user_id, user_name, user_phone, clazz_id, course_id, operate_id, create_time)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (const Child& c : children) {
    insert.reset();
    ColumnValue::bindAll(
        insert,
        {lesson.institution, c.id, c.name, PupilAges::months(c.birthday, now).value_or(0) / 12,
         c.portrait, parentId, withName ? parentName : std::string(), *mobile, lesson.clazz,
         "[" + std::to_string(lesson.course) + "]", call.session()->userId, now});
    insert.run();
  }
  return CallAnswer::ok(LessonPupils::of(call.db(), lesson, {.only = &ids}));
}

const std::u16string kPath(Services::kCourseService);
const rpc::MethodRegistration kBabys{
    {kPath, u"queryBabysByPhone", true, {{ArgKind::Any}}, queryBabysByPhone}};
const rpc::MethodRegistration kSignUp{{kPath,
                                       u"signUp",
                                       true,
                                       {{ArgKind::Any},
                                        {ArgKind::List},
                                        {ArgKind::Any},
                                        {ArgKind::Any},
                                        {ArgKind::Any},
                                        {ArgKind::Any, true, true}},
                                       signUp}};

}  // namespace

}  // namespace orvo::server::teach
