// The classes and the classrooms: their descriptions and their own calls.
#include "platform/value/Array.h"
#include "server/course/CourseBrief.h"
#include "server/course/Entities.h"
#include "server/course/Pupils.h"
#include "server/course/QueryAll.h"
#include "server/dao/Access.h"
#include "server/dao/ColumnValue.h"
#include "server/dao/EntityCalls.h"
#include "server/dao/EntityDescription.h"
#include "server/dao/EntityMethod.h"
#include "server/dao/EntityRegistry.h"
#include "server/dao/EntityStore.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"

namespace orvo::server::course {

namespace {

using dao::FieldCheck;
using dao::FieldDescription;
using platform::value::Array;
using platform::value::Value;
using rpc::CallAnswer;
using rpc::CallContext;

// A subquery correlated with the row being read, under the alias t. Both descriptions below use
// it, so each of their tables needs an org_id column.
const char* const kOrgName = "SELECT i.name FROM institutions i WHERE i.id = t.org_id";

// Describes the table, its fields and its rules as data for the entity layer. The stored fields
// live in clazzes, while stuNum and org_name are computed by subqueries at reading and have no
// column of their own.
dao::EntityDescription describeClazz() {
  dao::EntityDescription d;
  d.classPath = std::u16string(Entities::kClazz);
  d.displayName = u"班级";
  d.table = "clazzes";
  d.institutionField = u"org_id";
  d.institutionColumn = "org_id";
  // stuNum counts the sign-ups that point to the class, leaving out those tagged '1'. A sign-up
  // whose tag is NULL is left out too, since the comparison is then not true in SQL.
  d.fields = {
      FieldDescription::stored(u"name", u"字符串", u"班级名称"),
      FieldDescription::stored(u"org_id", u"字符串", u"机构"),
      // 0 for no limit.
      FieldDescription::stored(u"num", u"整型", u"人数上限", FieldCheck::NonNegative),
      FieldDescription::stored(u"course_ids", u"列表", u"课程"),
      FieldDescription::stored(u"creator", u"字符串", u"创建人"),
      FieldDescription::stored(u"createTime", u"字符串", u"创建时间"),
      FieldDescription::joined(
          u"stuNum", u"整型", u"学生人数",
          "SELECT COUNT(*) FROM sign_ups s WHERE s.clazz_id = t.auid AND s.tag <> '1'"),
      FieldDescription::joined(u"org_name", u"字符串", u"机构名称", kOrgName),
  };
  // The name is paired with the institution, so two institutions may each have a class of the same
  // name; the message is for a second one within the same institution.
  d.indexes = {
      {u"index", u"机构与班级名称", {u"org_id", u"name"}, true, false, u"本机构已存在同名的班级"}};
  d.conditionFields = {u"org_id", u"name"};
  // The ids in course_ids name courses. Deleting a course takes its id out of these lists, in
  // afterRemove of the course entity.
  d.references = {{u"course_ids", std::u16string(Entities::kCourse), true}};
  d.creatorField = u"creator";
  d.createTimeField = u"createTime";
  return d;
}

// Built like the class description, with the same institution column and the same pairing of
// institution and name. The creator's name is read from users through the stored id, so a renamed
// user shows up without any change to the classroom.
dao::EntityDescription describeClassroom() {
  dao::EntityDescription d;
  d.classPath = std::u16string(Entities::kClassroom);
  d.displayName = u"教室";
  d.table = "classrooms";
  d.institutionField = u"org_id";
  d.institutionColumn = "org_id";
  d.fields = {
      FieldDescription::stored(u"name", u"字符串", u"教室名称", FieldCheck::Required),
      FieldDescription::stored(u"configure", u"字符串", u"基本配置"),
      FieldDescription::stored(u"tools", u"字符串", u"教具"),
      FieldDescription::stored(u"profile", u"字符串", u"简介"),
      FieldDescription::stored(u"useTime", u"字符串", u"可用时段"),
      FieldDescription::stored(u"org_id", u"字符串", u"机构"),
      FieldDescription::stored(u"creator", u"字符串", u"创建人"),
      FieldDescription::stored(u"createTime", u"字符串", u"创建时间"),
      FieldDescription::joined(u"org_name", u"字符串", u"机构名称", kOrgName),
      FieldDescription::joined(u"creatorName", u"字符串", u"创建人姓名",
                               "SELECT u.name FROM users u WHERE u.id = t.creator"),
  };
  d.indexes = {
      {u"index", u"机构与教室名称", {u"org_id", u"name"}, true, false, u"本机构已存在同名的教室"}};
  d.conditionFields = {u"org_id", u"name"};
  d.creatorField = u"creator";
  d.createTimeField = u"createTime";
  return d;
}

// Nothing below refers to these constants: constructing them at program start is what makes the
// two descriptions known.
const dao::EntityRegistration kClazz{describeClazz};
const dao::EntityRegistration kClassroom{describeClassroom};

// getCoursesAndStudents(), the class's id in the envelope: [the class's course maps (every
// field by name, "auid", the brief as the editor holds it), its pupils' student maps]; for
// the institution's managers, since the maps carry the parents' numbers.
CallAnswer coursesAndStudents(CallContext& call, const Array&) {
  return dao::EntityMethod::with(call, Entities::kClazz, [&](dao::EntityCalls& calls) {
    const auto clazz = calls.store().byId(call.auid());
    // An unknown class id is an empty success, not an error.
    if (!clazz) return CallAnswer::ok();
    // The right is tested against the institution of the stored class, which is why the row is
    // read first; nothing the caller sends can choose another institution.
    if (!dao::Access::canWrite(call.session(), clazz->institution))
      return CallAnswer::fail(dao::Access::kNotAllowed);
    auto courses = Array::make();
    const auto course = dao::EntityRegistry::global().find(Entities::kCourse);
    // calls.store() serves classes only, so the courses need a store with their own description.
    const dao::EntityStore store(call.db(), *course);
    // A stored value that is no list leaves courses empty, and the answer keeps its two parts.
    if (const auto ids =
            rpc::ArrayCollection::itemsOf(calls.store().storedValue(*clazz, u"course_ids"))) {
      for (const Value& id : ids->items) {
        const auto number = dao::ColumnValue::institutionId(id);
        const auto row = number ? store.byId(*number) : std::nullopt;
        // Ids that are unreadable, of a missing course or of another institution's course are
        // passed over silently. With [3, 9, 12] stored, 9 deleted and 12 belonging elsewhere, only
        // course 3 is answered. The rest keep the order of the list.
        if (!row || row->institution != clazz->institution) continue;
        auto map = store.fieldMap(*row);
        // The brief is stored as rich content, so it is turned back into the record the editor
        // works on, in the answered map only.
        map->set(u"brief", CourseBrief::fromRichContent(map->get(u"brief")));
        courses->push(Value(map));
      }
    }
    // The position tells the parts apart: courses first, pupils second, even when there are no
    // courses.
    return CallAnswer::ok(Value(
        Array::of({rpc::ArrayCollection::of(courses), Pupils::ofClass(call.db(), clazz->id)})));
  });
}

const rpc::MethodRegistration kClazzQuery{QueryAll::declaration(std::u16string(Entities::kClazz))};
// The empty list declares no arguments; the class comes from call.auid().
const rpc::MethodRegistration kCoursesAndStudents{
    {std::u16string(Entities::kClazz), u"getCoursesAndStudents", true, {}, coursesAndStudents}};
const rpc::MethodRegistration kClassroomQuery{
    QueryAll::declaration(std::u16string(Entities::kClassroom))};
const rpc::MethodRegistration kClassroomUpdate{
    dao::EntityMethod::updateReturnData(std::u16string(Entities::kClassroom))};

}  // namespace

}  // namespace orvo::server::course
