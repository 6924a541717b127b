// The lessons: their description and their own calls.
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/course/Entities.h"
#include "server/course/LessonRules.h"
#include "server/course/QueryAll.h"
#include "server/dao/Access.h"
#include "server/dao/ColumnValue.h"
#include "server/dao/EntityCalls.h"
#include "server/dao/EntityDescription.h"
#include "server/dao/EntityMethod.h"
#include "server/dao/EntityRegistry.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"

namespace orvo::server::course {

namespace {

using dao::ColumnValue;
using dao::EntityCalls;
using dao::FieldCheck;
using dao::FieldDescription;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using rpc::ArgKind;
using rpc::CallAnswer;
using rpc::CallContext;

// Longest date list getCoursesForTeacher accepts: 366 entries pass, 367 are refused. The query
// runs once per date, so this also bounds the work of one call.
constexpr size_t kMaxDates = 366;

// Fills in the description kDescription registers below. Two field names are easily confused
// throughout: clazz_id points at the clazzes table, while class_id points at courses. Swapping
// them still gives valid SQL, only with the wrong name or count.
dao::EntityDescription describe() {
  dao::EntityDescription d;
  d.classPath = std::u16string(Entities::kCoursePlan);
  d.displayName = u"排课";
  d.table = "course_plans";
  d.institutionField = u"org_id";
  d.institutionColumn = "org_id";
  // Joined entries are SQL expressions over the lesson row `t`, the subqueries each giving one
  // value. signUpNum leaves out sign-ups tagged '1' and class 0, so a lesson without a class
  // counts 0. state compares the local time as minute text: for a lesson from 10:00 to 11:00,
  // 09:59 is not begun, 10:00 is in progress and 11:00 is finished.
  d.fields = {
      FieldDescription::stored(u"attend_time", u"字符串", u"上课时间", FieldCheck::DateTime),
      FieldDescription::stored(u"finish_time", u"字符串", u"下课时间", FieldCheck::DateTime),
      FieldDescription::stored(u"clazz_id", u"整型", u"班级"),
      FieldDescription::stored(u"class_id", u"整型", u"课程"),
      FieldDescription::stored(u"teacher_id", u"整型", u"老师"),
      FieldDescription::stored(u"teacher2_id", u"整型", u"第二老师"),
      FieldDescription::stored(u"clazzroom_id", u"整型", u"教室"),
      FieldDescription::stored(u"is_release", u"字符串", u"发布"),
      FieldDescription::stored(u"creator", u"字符串", u"创建人"),
      FieldDescription::stored(u"create_time", u"字符串", u"创建时间"),
      FieldDescription::stored(u"update_time", u"字符串", u"修改时间"),
      FieldDescription::stored(u"title", u"字符串", u"标题"),
      FieldDescription::stored(u"datePeriod", u"字符串", u"时段"),
      FieldDescription::stored(u"studyTarget", u"字符串", u"学习目标"),
      FieldDescription::stored(u"courseContent", u"字符串", u"课程内容"),
      // The joined values in the order they follow the id.
      FieldDescription::joined(u"attend_date", u"字符串", u"上课日期", "t.attend_date"),
      FieldDescription::joined(
          u"clazzroom_name", u"字符串", u"教室名称",
          "SELECT r.name FROM classrooms r WHERE r.auid = t.clazzroom_id AND r.org_id = t.org_id"),
      FieldDescription::joined(
          u"clazz_name", u"字符串", u"班级名称",
          "SELECT c.name FROM clazzes c WHERE c.auid = t.clazz_id AND c.org_id = t.org_id"),
      // Pupils whose performance or absence in the lesson is recorded.
      FieldDescription::joined(u"registerdNum", u"整型", u"已录入人数",
                               "SELECT COUNT(*) FROM performs p WHERE p.course_plan_id = t.auid"),
      FieldDescription::joined(
          u"signUpNum", u"整型", u"报名人数",
          "SELECT COUNT(*) FROM sign_ups s WHERE s.clazz_id = t.clazz_id AND s.clazz_id <> 0"
          " AND s.organization_id = t.org_id AND s.tag <> '1'"),
      FieldDescription::joined(u"train_id", u"字符串", u"培训模式",
                               "SELECT c.train_id FROM courses c WHERE c.auid = t.class_id"
                               " AND c.organization_id = t.org_id"),
      FieldDescription::joined(u"teach_content", u"列表", u"教学内容",
                               "SELECT c.teache_content FROM courses c WHERE c.auid = t.class_id"
                               " AND c.organization_id = t.org_id"),
      FieldDescription::joined(
          u"state", u"字符串", u"上课状态",
          "SELECT CASE WHEN n < t.attend_time THEN '未上课' WHEN n < t.finish_time THEN '上课中'"
          " ELSE '已上完' END FROM (SELECT strftime('%Y-%m-%d %H:%M', 'now', 'localtime') AS n)"),
      FieldDescription::joined(
          u"org_location", u"字符串", u"机构地址",
          "SELECT replace(i.address, ',', '') || i.brief_address FROM institutions i"
          " WHERE i.id = t.org_id"),
      FieldDescription::joined(u"org_logo", u"整型", u"机构标志",
                               "SELECT i.logo FROM institutions i WHERE i.id = t.org_id"),
      FieldDescription::joined(u"org_name", u"字符串", u"机构名称",
                               "SELECT i.name FROM institutions i WHERE i.id = t.org_id"),
      FieldDescription::joined(u"org_id", u"字符串", u"机构", "t.org_id"),
      FieldDescription::joined(u"creator_name", u"字符串", u"创建人姓名",
                               "SELECT u.name FROM users u WHERE u.id = t.creator"),
      FieldDescription::joined(
          u"class_title", u"字符串", u"课程名称",
          "SELECT c.name FROM courses c WHERE c.auid = t.class_id AND c.organization_id = "
          "t.org_id"),
      FieldDescription::joined(u"teacher2_name", u"字符串", u"第二老师姓名",
                               "SELECT u.name FROM users u WHERE u.id = t.teacher2_id"),
      FieldDescription::joined(u"teacher_name", u"字符串", u"老师姓名",
                               "SELECT u.name FROM users u WHERE u.id = t.teacher_id"),
  };
  // attend_date and org_id are listed here although they are joined values above, not stored
  // fields.
  d.conditionFields = {u"org_id",   u"attend_date", u"attend_time", u"is_release",
                       u"clazz_id", u"class_id",    u"teacher_id"};
  // These pairs must agree with the subqueries above, which look clazz_id up in clazzes, class_id
  // in courses and clazzroom_id in classrooms.
  d.references = {{u"clazz_id", std::u16string(Entities::kClazz)},
                  {u"class_id", std::u16string(Entities::kCourse)},
                  {u"clazzroom_id", std::u16string(Entities::kClassroom)},
                  {u"teacher_id", u""},
                  {u"teacher2_id", u""}};
  d.creatorField = u"creator";
  d.createTimeField = u"create_time";
  d.updateTimeField = u"update_time";
  // frozen and removable judge the row they are handed, whereas written gets a connection and an
  // id and reads the lesson from course_plans. It can therefore only judge a lesson whose row is
  // already in the table.
  d.rules.frozen = &LessonRules::frozen;
  d.rules.written = &LessonRules::written;
  d.rules.label = &LessonRules::label;
  // Lessons are published through the generic update and nothing else changes there.
  d.generic.updateFields = {u"is_release"};
  d.generic.foreignAsMissing = true;
  // The publish state in the stored row decides alone, so the connection and the id stay unused.
  d.generic.removable = [](db::Connection&, int64_t, const dao::RowView& stored) {
    return LessonRules::removable(stored);
  };
  return d;
}

// Registers during static initialisation, which is why it is an object at namespace scope. It is
// given the function describe, not a finished description.
const dao::EntityRegistration kDescription{describe};

// "queryCurrentCourse" [user id]: the published lessons the signed-in user teaches, as first
// or second teacher.
std::variant<dao::Where, CallAnswer> currentCourse(CallContext& call, const Array& args) {
  // The caller sends a user id, but only the session's own id is accepted, so nobody lists another
  // teacher's lessons this way. The empty test must come first, as the comparison dereferences the
  // parsed id.
  const auto user = ColumnValue::institutionId(args.at(0));
  if (!user || *user != call.session()->userId) return CallAnswer::fail(dao::Access::kNotAllowed);
  // The user is bound twice, once for each teacher column. The parentheses matter: without them
  // AND would bind tighter than OR, and unpublished lessons of a first teacher would match too.
  dao::Where where;
  where.andAlso("(t.teacher_id = ? OR t.teacher2_id = ?) AND t.is_release = '1'",
                {dao::SqlValue(*user), dao::SqlValue(*user)});
  return where;
}

// The lesson editor's own calls answer a time that is no real date with a refusal text.
CallAnswer withRefusals(CallContext& call, const std::function<CallAnswer(EntityCalls&)>& work) {
  // The refusal mode is set before `work` runs, so it holds for each call made in it. The lambdas
  // here and in the callers capture by reference, arguments included, so they must run before this
  // function returns.
  return dao::EntityMethod::with(call, Entities::kCoursePlan, [&](EntityCalls& calls) {
    calls.refuseWithText(true);
    return work(calls);
  });
}

// add(map): the stored lesson's record array, or a refusal text.
CallAnswer add(CallContext& call, const Array& args) {
  return withRefusals(call, [&](EntityCalls& calls) { return calls.add(args.at(0)); });
}

// _update(map), the lesson's id in the envelope: its record array, a refusal text, or null
// for no lesson of that id.
CallAnswer update(CallContext& call, const Array& args) {
  // The lesson is chosen by the envelope's id, not by anything read here from the map. The id is
  // passed as a double, which holds whole numbers exactly up to 2 to the power 53.
  return withRefusals(call, [&](EntityCalls& calls) {
    return calls.update(Value(static_cast<double>(call.auid())), args.at(0));
  });
}

// adds(maps): every lesson stored unpublished in the call's one transaction, or none with
// the first refusal, headed by that lesson's date and times.
CallAnswer adds(CallContext& call, const Array& args) {
  // An argument that is no list yields nothing here and is refused before it is dereferenced.
  const auto items = rpc::ArrayCollection::itemsOf(args.at(0));
  if (!items) return CallAnswer::fail(u"记录格式错误");
  auto drafts = Array::make();
  // All maps are checked and copied before the first is stored, so one malformed item refuses the
  // batch without any lesson being written.
  for (const Value& map : items->items) {
    if (!map.isRecord()) return CallAnswer::fail(u"记录格式错误");
    // The change below goes to a new record, not to the one in the caller's arguments.
    auto draft = std::make_shared<Record>(*map.asRecord());
    // Overwrites whatever the map held: a lesson sent with "1" is still stored as "0", so a batch
    // cannot publish.
    draft->set(u"is_release", Value(u"0"));
    drafts->push(Value(draft));
  }
  // The whole list goes over in one call, as the batch succeeds or fails together.
  return withRefusals(call, [&](EntityCalls& calls) { return calls.adds(Value(drafts)); });
}

// getCoursesForTeacher(dates, institution, teacher): {time, hasCourse} per date, in order,
// from that teacher's published lessons in the institution.
CallAnswer coursesForTeacher(CallContext& call, const Array& args) {
  const auto dates = rpc::ArrayCollection::itemsOf(args.at(0));
  const auto institution = ColumnValue::institutionId(args.at(1));
  const auto teacher = ColumnValue::institutionId(args.at(2));
  // The list is tested before its size is read. An empty list is allowed and gives an empty
  // answer.
  if (!dates || dates->size() > kMaxDates)
    return CallAnswer::fail(u"参数错误：第1个参数应为日期列表");
  if (!institution || !teacher) return CallAnswer::fail(u"参数错误：机构或老师无效");
  // Access depends on the institution alone; the teacher asked about need not be the signed-in
  // user.
  if (!dao::Access::canRead(call.session(), *institution))
    return CallAnswer::fail(dao::Access::kNotAllowed);
  // Prepared once and run again for each date. LIMIT 1 is enough because only the existence of a
  // lesson matters, not the number.
  auto q = call.db().prepare(
      "SELECT 1 FROM course_plans WHERE org_id = ? AND attend_date = ? AND is_release = '1'"
      " AND (teacher_id = ? OR teacher2_id = ?) LIMIT 1");
  auto marks = Array::make();
  for (const Value& date : dates->items) {
    // One bad date fails the whole call and drops the marks gathered so far. The message quotes at
    // most 32 characters of the value, so a huge argument is not echoed back.
    if (!date.isString() || !ColumnValue::isDateTime(date.asString(), true))
      return CallAnswer::fail(u"日期无效：" + date.toString().substr(0, 32));
    // SQLite refuses new bindings on a statement that has been stepped until it is reset. On the
    // first pass the reset has nothing to undo.
    q.reset();
    q.bind(1, *institution).bind(2, date.toUtf8()).bind(3, *teacher).bind(4, *teacher);
    const bool has = q.step();
    // The date goes back just as it was sent and a repeated date gets its own entry, so the answer
    // matches the request position by position.
    marks->push(Value(Record::make({{u"time", date}, {u"hasCourse", Value(has)}})));
  }
  return CallAnswer::ok(rpc::ArrayCollection::of(marks));
}

// Must stay above the registrations: objects in one source file are initialised in order of
// definition, and each of these reads kPath.
const std::u16string kPath(Entities::kCoursePlan);
// currentCourse hands back a condition or a refusal rather than rows, which is why it is
// registered under its query name here and not as a method of its own.
const rpc::MethodRegistration kQueryAll{
    QueryAll::declaration(kPath, {{u"queryCurrentCourse", currentCourse}})};
const rpc::MethodRegistration kAdd{{kPath, u"add", true, {{ArgKind::Record}}, add}};
// Only the map is declared as an argument, since update takes the id from the call itself.
const rpc::MethodRegistration kUpdate{{kPath, u"_update", true, {{ArgKind::Record}}, update}};
// The list kind says nothing about the items, so adds checks each of them itself.
const rpc::MethodRegistration kAdds{{kPath, u"adds", true, {{ArgKind::List}}, adds}};
// The two ids are declared as any kind and left to the parsing in coursesForTeacher, which answers
// an unusable one with its own text.
const rpc::MethodRegistration kForTeacher{{kPath,
                                           u"getCoursesForTeacher",
                                           true,
                                           {{ArgKind::List}, {ArgKind::Any}, {ArgKind::Any}},
                                           coursesForTeacher}};

}  // namespace

}  // namespace orvo::server::course
