// The sign-ups of children for classes: their description and their own calls.
#include <ctime>
#include <optional>
#include <string>

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/account/AccountService.h"
#include "server/course/Entities.h"
#include "server/course/Pupils.h"
#include "server/dao/Access.h"
#include "server/dao/ColumnValue.h"
#include "server/dao/EntityCalls.h"
#include "server/dao/EntityDescription.h"
#include "server/dao/EntityMethod.h"
#include "server/dao/EntityRegistry.h"
#include "server/dao/EntityStore.h"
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
  d.rules.check = [](dao::WriteCheck& write) -> std::optional<CallAnswer> {
    // Taking out a pupil who is already out changes nothing and answers null.
    const Value* tag = write.fields.find(u"tag");
    if (write.existing && tag && tag->toString() == u"1" &&
        write.store.storedValue(*write.existing, u"tag").toString() == u"1")
      return CallAnswer::ok();
    return std::nullopt;
  };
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

// A child's pet name as the sign-up form takes it: up to this many characters.
constexpr size_t kMaxName = 10;

size_t characters(const std::u16string& text) {
  size_t n = 0;
  for (char16_t c : text)
    if (c < 0xDC00 || c > 0xDFFF) ++n;
  return n;
}

// A positive id the form names under `key`, 0 when it names none, nullopt for no id.
std::optional<int64_t> namedId(const Value& form, std::u16string_view key) {
  const Value v = form.get(key);
  if (v.isNullish() || (v.isString() && v.asString().empty())) return 0;
  return ColumnValue::institutionId(v);
}

// myAdd(form, true): signs the child of a SignUpForm up for its class in the institution the
// form names, which the caller manages; the operator is the caller. The parent is found by
// mobile number (made when new) and the child under that parent by pet name (made when new,
// sex 0), or, after a lookup, is the child the form names if it is that parent's. Answers
// the pupil's student map, or a refusal text.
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
    const Value babyName = form.get(u"baby_name");
    const std::u16string name = babyName.isString() ? babyName.asString() : u"";
    if (name.empty()) return CallAnswer::ok(Value(u"请填写孩子的小名"));
    if (characters(name) > kMaxName) return CallAnswer::ok(Value(u"孩子的小名不能超过10个字"));
    const Value phone = form.get(u"user_phone");
    const std::string mobile = phone.isString() ? phone.toUtf8() : "";
    if (!account::AccountService::isMobileNumber(mobile))
      return CallAnswer::ok(Value(u"家长手机号码不正确"));
    const Value birthday = form.get(u"birthday");
    const std::u16string born = birthday.isString() ? birthday.asString() : u"";
    if (!ColumnValue::isDateTime(born, true)) return CallAnswer::ok(Value(u"生日不是有效的日期"));
    const auto lookedUp = namedId(form, u"baby_id");
    const auto lookedUpParent = namedId(form, u"user_id");
    if (!lookedUp || !lookedUpParent) return CallAnswer::ok(Value(u"宝贝编号无效"));

    auto count =
        call.db().prepare("SELECT COUNT(*) FROM sign_ups WHERE clazz_id = ? AND tag <> '1'");
    count.bind(1, *clazzId).step();
    if (capacity > 0 && count.int64(0) >= capacity) return CallAnswer::ok(Value(u"班级人数已满"));

    // A looked-up child (and parent) must be the one registered under the number given.
    int64_t child = *lookedUp;
    if (child != 0) {
      const Value found = Pupils::childOfParent(call.db(), mobile, child);
      if (found.isNull() || (*lookedUpParent != 0 &&
                             found.get(u"uid").toNumber() != static_cast<double>(*lookedUpParent)))
        return CallAnswer::ok(Value(u"该宝贝不是此家长的孩子"));
    }
    const std::string relation =
        form.get(u"relation_name").isString() ? form.get(u"relation_name").toUtf8() : "";
    const std::string pet = platform::value::toUtf8(name);
    const int64_t parent = Pupils::parentOf(call.db(), mobile, pet + relation);
    if (child == 0) {
      const auto relationId = ColumnValue::institutionId(form.get(u"relation_id"));
      child = Pupils::childOf(call.db(), parent, pet, platform::value::toUtf8(born),
                              relationId.value_or(0));
    }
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

// getStudentsByOrgId(institution, filter): the children signed up in the institution whose
// pet name holds the filter, each with the names of its classes; for the institution's
// managers, since the rows carry the parents' numbers.
CallAnswer studentsByOrgId(CallContext& call, const Array& args) {
  return dao::EntityMethod::with(call, Entities::kSignUp, [&](dao::EntityCalls&) {
    const auto institution = ColumnValue::institutionId(args.at(0));
    if (!institution || !dao::Access::canWrite(call.session(), *institution))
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
