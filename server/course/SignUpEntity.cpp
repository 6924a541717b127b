// The sign-ups of children for classes: their description and their own calls.
#include <ctime>
#include <string>

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/account/AccountService.h"
#include "server/course/Entities.h"
#include "server/course/Pupils.h"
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
using dao::FieldCheck;
using dao::FieldDescription;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using rpc::ArgKind;
using rpc::CallAnswer;
using rpc::CallContext;

dao::EntityDescription describe() {
  dao::EntityDescription d;
  d.classPath = std::u16string(Entities::kSignUp);
  d.displayName = u"报名";
  d.table = "sign_ups";
  d.institutionField = u"organization_id";
  d.institutionColumn = "organization_id";
  d.fields = {
      FieldDescription::stored(u"baby_id", u"整型", u"孩子"),
      FieldDescription::stored(u"baby_name", u"字符串", u"孩子小名"),
      FieldDescription::stored(u"baby_age", u"整型", u"年龄"),
      FieldDescription::stored(u"baby_portrait", u"字符串", u"头像"),
      FieldDescription::stored(u"user_id", u"整型", u"家长"),
      FieldDescription::stored(u"user_name", u"字符串", u"家长姓名"),
      FieldDescription::stored(u"user_phone", u"字符串", u"家长手机"),
      FieldDescription::stored(u"clazz_id", u"字符串", u"班级"),
      FieldDescription::stored(u"course_id", u"列表", u"课程"),
      FieldDescription::stored(u"organization_id", u"字符串", u"机构"),
      FieldDescription::stored(u"operate_id", u"整型", u"报名人"),
      FieldDescription::stored(u"type", u"字符串", u"类型"),
      FieldDescription::stored(u"src", u"字符串", u"来源"),
      FieldDescription::stored(u"marketer", u"整型", u"市场人员"),
      FieldDescription::stored(u"fork_money", u"双精度型", u"定金"),
      FieldDescription::stored(u"total_money", u"双精度型", u"总金额"),
      FieldDescription::stored(u"create_time", u"字符串", u"报名时间"),
      // "1" once the pupil was taken out of the class.
      FieldDescription::stored(u"tag", u"字符串", u"退班"),
      // The joined values in the order they follow the id.
      FieldDescription::joined(u"clazz_name", u"字符串", u"班级名称",
                               "SELECT c.name FROM clazzes c WHERE c.auid = t.clazz_id"
                               " AND c.org_id = t.organization_id"),
      FieldDescription::joined(u"course_num", u"整型", u"课程数",
                               "SELECT COALESCE(json_array_length(t.course_id), 0)"),
      FieldDescription::joined(u"type_name", u"字符串", u"类型名称", "t.type"),
      FieldDescription::joined(
          u"course_name", u"字符串", u"课程名称",
          "SELECT group_concat(name, ',') FROM (SELECT c.name FROM json_each(t.course_id) j"
          " JOIN courses c ON c.auid = j.value AND c.organization_id = t.organization_id"
          " ORDER BY j.key)"),
      FieldDescription::joined(u"operate_name", u"字符串", u"报名人姓名",
                               "SELECT u.name FROM users u WHERE u.id = t.operate_id"),
      FieldDescription::joined(u"organization_name", u"字符串", u"机构名称",
                               "SELECT i.name FROM institutions i WHERE i.id = t.organization_id"),
  };
  d.conditionFields = {u"organization_id", u"clazz_id", u"baby_id", u"tag"};
  d.references = {{u"clazz_id", std::u16string(Entities::kClazz)},
                  {u"course_id", std::u16string(Entities::kCourse), true}};
  d.creatorField = u"operate_id";
  d.createTimeField = u"create_time";
  return d;
}

const dao::EntityRegistration kDescription{describe};

// Whole years from a birthday "yyyy-MM-dd" to today; 0 for none.
int64_t ageInYears(const std::u16string& birthday) {
  if (!ColumnValue::isDateTime(birthday, true)) return 0;
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  const int year = std::stoi(std::string(birthday.begin(), birthday.begin() + 4));
  const int month = std::stoi(std::string(birthday.begin() + 5, birthday.begin() + 7));
  const int day = std::stoi(std::string(birthday.begin() + 8, birthday.end()));
  int64_t age = tm.tm_year + 1900 - year;
  if (tm.tm_mon + 1 < month || (tm.tm_mon + 1 == month && tm.tm_mday < day)) --age;
  return age < 0 ? 0 : age;
}

// The course ids of a form: a list, or a text of ids joined by ",".
Value courseIds(const Value& given) {
  if (rpc::ArrayCollection::itemsOf(given)) return given;
  auto ids = Array::make();
  const std::u16string text = given.isString() ? given.asString() : u"";
  size_t begin = 0;
  while (begin < text.size()) {
    const size_t comma = std::min(text.find(u',', begin), text.size());
    const auto id = ColumnValue::institutionId(Value(text.substr(begin, comma - begin)));
    ids->push(id ? Value(*id) : Value(text.substr(begin, comma - begin)));
    begin = comma + 1;
  }
  return rpc::ArrayCollection::of(ids);
}

// myAdd(form, true): signs the child of a SignUpForm up for its class, finding or making
// the parent (by mobile number) and the child (by pet name); answers the pupil's student
// map, or a refusal text of the server's own.
CallAnswer myAdd(CallContext& call, const Array& args) {
  return dao::EntityMethod::with(call, Entities::kSignUp, [&](dao::EntityCalls& calls) {
    const Value form = args.at(0);
    const auto institution = ColumnValue::institutionId(form.get(u"organization_id"));
    if (!institution || !dao::Access::canWrite(call.session(), *institution))
      return CallAnswer::fail(dao::Access::kNotAllowed);
    const auto clazzId = ColumnValue::institutionId(form.get(u"clazz_id"));
    auto clazz = call.db().prepare("SELECT num, name FROM clazzes WHERE auid = ? AND org_id = ?");
    if (!clazzId || !clazz.bind(1, *clazzId).bind(2, *institution).step())
      return CallAnswer::ok(Value(u"班级不存在"));
    const int64_t capacity = clazz.int64(0);
    const std::string name =
        form.get(u"baby_name").isString() ? form.get(u"baby_name").toUtf8() : "";
    if (name.empty()) return CallAnswer::ok(Value(u"请填写孩子的小名"));
    const std::string mobile =
        account::AccountService::normalizeMobile(form.get(u"user_phone").toUtf8());
    if (mobile.empty()) return CallAnswer::ok(Value(u"家长手机号码不正确"));
    const Value birthday = form.get(u"birthday");
    const std::u16string born = birthday.isString() ? birthday.asString() : u"";
    if (!born.empty() && !ColumnValue::isDateTime(born, true))
      return CallAnswer::ok(Value(u"生日不是有效的日期"));

    auto count =
        call.db().prepare("SELECT COUNT(*) FROM sign_ups WHERE clazz_id = ? AND tag <> '1'");
    count.bind(1, *clazzId).step();
    if (capacity > 0 && count.int64(0) >= capacity) return CallAnswer::ok(Value(u"班级人数已满"));

    const std::string relation =
        form.get(u"relation_name").isString() ? form.get(u"relation_name").toUtf8() : "";
    const int64_t parent = Pupils::parentOf(call.db(), mobile, name + relation);
    const auto relationId = ColumnValue::institutionId(form.get(u"relation_id"));
    const int64_t child = Pupils::childOf(
        call.db(), parent, name, platform::value::Value(born).toUtf8(), relationId.value_or(0));
    auto already = call.db().prepare(
        "SELECT 1 FROM sign_ups WHERE clazz_id = ? AND baby_id = ? AND tag <> '1'");
    if (already.bind(1, *clazzId).bind(2, child).step())
      return CallAnswer::ok(Value(u"该孩子已在本班级中"));

    auto parentName = call.db().prepare("SELECT name FROM users WHERE id = ?");
    parentName.bind(1, parent).step();
    auto map = Record::make({{u"baby_id", Value(child)},
                             {u"baby_name", Value(name)},
                             {u"baby_age", Value(ageInYears(born))},
                             {u"user_id", Value(parent)},
                             {u"user_name", Value(parentName.text(0))},
                             {u"user_phone", Value(mobile)},
                             {u"clazz_id", Value(*clazzId)},
                             {u"course_id", courseIds(form.get(u"course_ids"))},
                             {u"organization_id", Value(*institution)}});
    CallAnswer added = calls.add(Value(map));
    if (added.failed()) return added;
    const auto record = added.data.asArray();
    // The id follows the stored fields.
    const size_t idAt =
        dao::EntityRegistry::global().find(Entities::kSignUp)->storedFields().size();
    return CallAnswer::ok(
        Pupils::ofSignUp(call.db(), static_cast<int64_t>(record->at(idAt).toNumber())));
  });
}

// getStudentsByOrgId(institution, filter): the institution's pupils whose pet name holds the
// filter, each with the names of its classes.
CallAnswer studentsByOrgId(CallContext& call, const Array& args) {
  return dao::EntityMethod::with(call, Entities::kSignUp, [&](dao::EntityCalls&) {
    const auto institution = ColumnValue::institutionId(args.at(0));
    if (!institution || !dao::Access::canRead(call.session(), *institution))
      return CallAnswer::fail(dao::Access::kNotAllowed);
    const Value filter = args.at(1);
    return CallAnswer::ok(
        Pupils::ofInstitution(call.db(), *institution, filter.isString() ? filter.toUtf8() : ""));
  });
}

const std::u16string kPath(Entities::kSignUp);
const rpc::MethodRegistration kMyAdd{
    {kPath, u"myAdd", true, {{ArgKind::Record}, {ArgKind::Any, true, true}}, myAdd}};
const rpc::MethodRegistration kStudents{{kPath,
                                         u"getStudentsByOrgId",
                                         true,
                                         {{ArgKind::Any}, {ArgKind::Any, true, true}},
                                         studentsByOrgId}};

}  // namespace

}  // namespace orvo::server::course
