// The course catalogue: its description and its own calls.
#include <optional>
#include <string>

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/course/CourseBrief.h"
#include "server/course/Entities.h"
#include "server/course/QueryAll.h"
#include "server/dao/Condition.h"
#include "server/dao/EntityDescription.h"
#include "server/dao/EntityRegistry.h"
#include "server/dao/EntityStore.h"
#include "server/db/Database.h"
#include "server/rpc/MethodTable.h"

namespace orvo::server::course {

namespace {

using dao::FieldCheck;
using dao::FieldDescription;
using platform::value::Array;
using platform::value::Value;
using rpc::CallAnswer;

// An age in months as the app words it: "2岁6月", "2岁", "6月".
std::u16string ageText(int64_t months) {
  // Copying char by char into UTF-16 is enough because to_string gives only ASCII digits and a
  // sign.
  const auto num = [](int64_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
  };
  // 30 months give 2 years and 6 left, "2岁6月"; 24 leave no rest, "2岁"; 6 make no full year, "6月".
  const int64_t years = months / 12, rest = months % 12;
  if (years > 0 && rest > 0) return num(years) + u"岁" + num(rest) + u"月";
  if (years > 0) return num(years) + u"岁";
  return num(rest) + u"月";
}

// The age range as the app words it: each bound above 0 in words, joined by "-".
Value fitAge(const dao::RowView& row) {
  // A start of 30 and an end of 72 read "2岁6月-6岁". A bound of 0 counts as not set; with both unset
  // the text is empty, and with one set the hyphen stays, as in "2岁6月-".
  const double from = row.get(u"start_fit").toNumber(), to = row.get(u"end_fit").toNumber();
  const std::u16string a = from > 0 ? ageText(static_cast<int64_t>(from)) : u"";
  const std::u16string b = to > 0 ? ageText(static_cast<int64_t>(to)) : u"";
  return Value(a.empty() && b.empty() ? std::u16string() : a + u"-" + b);
}

// A brief given as the editor holds it is kept as rich content (an empty one as an empty
// brief).
void normalize(platform::value::Record& fields) {
  const Value brief = fields.get(u"brief");
  // Only a record is converted. Any other value, and a map without a brief, goes on unchanged.
  if (brief.isRecord()) fields.set(u"brief", CourseBrief::toRichContent(brief));
}

// The course rules of a write: a new course starts never published ("") whatever the map
// says; a change may publish ("1") or unpublish ("0") it, and a published course takes no
// other change; the type must be one of the institution's.
std::optional<CallAnswer> checkWrite(dao::WriteCheck& write) {
  // The fields are a reference into the write, so what is set here is what goes on to be stored.
  platform::value::Record& fields = write.fields;
  if (!write.existing) {
    // Overwrites whatever the caller sent, so a course cannot be created already published.
    fields.set(u"is_release", Value(u""));
  } else if (const Value* release = fields.find(u"is_release")) {
    // The empty text is refused on a change. A course that has once been published or unpublished
    // therefore never looks unpublished from the start again, and removable relies on that.
    if (!release->isString() || (release->asString() != u"1" && release->asString() != u"0"))
      return CallAnswer::fail(u"发布状态无效：is_release");
  }
  // The stored state decides, not the one being written. A map that unpublishes a course and
  // renames it at once is refused: the course must be unpublished first and changed in a second
  // write.
  if (write.existing &&
      write.store.storedValue(*write.existing, u"is_release").toString() == u"1") {
    const dao::EntityDescription& course = write.store.entity();
    // The release flag, the institution, keys that are not stored fields and fields the server
    // keeps are let through, so a map that carries them along is not refused for it. A stored
    // field outside these is refused even when its value is the same as before.
    for (const auto& [key, value] : fields.entries())
      if (key != u"is_release" && key != course.institutionField && course.storedField(key) &&
          !course.serverKept(key))
        return CallAnswer::fail(u"已发布的课程不能修改！");
  }
  const Value* type = fields.find(u"type_id");
  // A new course must name a type. A change is checked only when it carries type_id, so a partial
  // map need not repeat it.
  if (type || !write.existing) {
    const auto id = type ? dao::ColumnValue::institutionId(*type) : std::nullopt;
    // The institution is part of the query, so an id that exists only in another institution is
    // refused like an unknown one.
    auto known = write.db.prepare("SELECT 1 FROM course_types WHERE id = ? AND org_id = ?");
    if (!id || !known.bind(1, *id).bind(2, write.institution).step())
      return CallAnswer::fail(u"课程分类不存在或不属于本机构：type_id");
  }
  return std::nullopt;
}

// Only a course never published that no lesson uses may go.
bool removable(db::Connection& db, int64_t id, const dao::RowView& stored) {
  // An unpublished course holds "0", not "", so having been published once is enough to keep it.
  if (stored.get(u"is_release").toString() != u"") return false;
  // The column class_id of course_plans holds the course's id here. One row is enough to decide.
  auto used = db.prepare("SELECT 1 FROM course_plans WHERE class_id = ? LIMIT 1");
  return !used.bind(1, id).step();
}

// A deleted course leaves the course lists of the institution's classes and sign-ups.
void afterRemove(db::Connection& db, int64_t id, int64_t institution) {
  // The two tables name their list and institution columns differently. These names are joined
  // into the SQL text because identifiers cannot be bound; they come only from the literals here,
  // while the ids are bound.
  const struct {
    const char* table;
    const char* list;
    const char* institution;
  } lists[] = {{"clazzes", "course_ids", "org_id"}, {"sign_ups", "course_id", "organization_id"}};
  for (const auto& l : lists) {
    // The list is rebuilt in its old order without the id: ["3","7","12"] without 7 becomes
    // ["3","12"], and a list of 7 alone becomes []. The casts make 7 and "7" match alike. EXISTS
    // leaves rows without the id unwritten, and json_valid passes over columns that hold no JSON.
    // The parameter ?1 occurs twice but is bound once.
    const std::string list = l.list;
    db.prepare("UPDATE " + std::string(l.table) + " SET " + list +
               " = (SELECT json_group_array(value) FROM (SELECT j.value FROM json_each(" + list +
               ") j WHERE CAST(j.value AS INTEGER) <> ?1 ORDER BY j.key))"
               " WHERE " +
               l.institution + " = ?2 AND json_valid(" + list +
               ") AND EXISTS (SELECT 1 FROM json_each(" + list +
               ") j WHERE CAST(j.value AS INTEGER) = ?1)")
        .bind(1, id)
        .bind(2, institution)
        .run();
  }
}

// Joins the table, its fields and the functions above into one description. The functions are only
// handed over here; the entity layer calls them.
dao::EntityDescription describe() {
  dao::EntityDescription d;
  d.classPath = std::u16string(Entities::kCourse);
  d.displayName = u"课程";
  d.table = "courses";
  d.institutionField = u"organization_id";
  d.institutionColumn = "organization_id";
  // In train_name both sides are wrapped in commas so that only whole ids match: with train_id
  // "1,12", entry 2 is not found inside 12. The teachers' names follow the order of the ids in
  // teacher_id. typeName also compares the institution, so a type of another institution gives no
  // name.
  d.fields = {
      FieldDescription::stored(u"type_id", u"整型", u"课程类型"),
      FieldDescription::stored(u"name", u"字符串", u"课程名称", FieldCheck::Required),
      FieldDescription::stored(u"organization_id", u"字符串", u"机构"),
      FieldDescription::stored(u"teacher_id", u"列表", u"老师"),
      FieldDescription::stored(u"course_count", u"整型", u"课时数", FieldCheck::NonNegative),
      FieldDescription::stored(u"course_length", u"整型", u"课时长度", FieldCheck::NonNegative),
      FieldDescription::stored(u"start_time", u"字符串", u"开始日期", FieldCheck::Date),
      FieldDescription::stored(u"end_time", u"字符串", u"结束日期", FieldCheck::Date),
      FieldDescription::stored(u"start_fit", u"整型", u"最小年龄", FieldCheck::NonNegative),
      FieldDescription::stored(u"end_fit", u"整型", u"最大年龄", FieldCheck::NonNegative),
      FieldDescription::stored(u"money", u"双精度型", u"学费", FieldCheck::NonNegative),
      FieldDescription::stored(u"brief", u"列表", u"课程简介"),
      FieldDescription::stored(u"goalTask", u"字符串", u"教学目标"),
      FieldDescription::stored(u"intelligence", u"字符串", u"培养智力"),
      FieldDescription::stored(u"train_id", u"字符串", u"教学模式"),
      FieldDescription::stored(u"studyType", u"字符串", u"学习类型"),
      FieldDescription::stored(u"ability", u"列表", u"能力"),
      FieldDescription::stored(u"target", u"列表", u"目标"),
      FieldDescription::stored(u"is_release", u"字符串", u"发布"),
      FieldDescription::stored(u"creator", u"字符串", u"创建人"),
      FieldDescription::stored(u"create_time", u"字符串", u"创建时间"),
      FieldDescription::stored(u"update_time", u"字符串", u"修改时间"),
      FieldDescription::stored(u"id", u"整型", u"编号"),
      FieldDescription::stored(u"stu_num", u"整型", u"学生数"),
      FieldDescription::stored(u"length_count", u"整型", u"总时长"),
      FieldDescription::stored(u"courseRate", u"整型", u"评分"),
      FieldDescription::stored(u"goal", u"列表", u"目标列表"),
      FieldDescription::stored(u"teache_content", u"列表", u"教学内容"),
      FieldDescription::stored(u"tese", u"列表", u"特色"),
      // The joined values in the order they follow the id.
      FieldDescription::joined(u"is_release_name", u"字符串", u"发布状态",
                               "SELECT CASE t.is_release WHEN '1' THEN '已发布' ELSE '未发布' END"),
      FieldDescription::derived(u"fitAge", u"字符串", u"适合年龄", fitAge),
      FieldDescription::joined(
          u"train_name", u"字符串", u"教学模式名称",
          "SELECT group_concat(label, ',') FROM (SELECT e.label FROM dictionary_entries e"
          " WHERE e.table_name = '教学模式'"
          " AND instr(',' || t.train_id || ',', ',' || e.entry_id || ',') > 0"
          " ORDER BY e.entry_id)"),
      FieldDescription::joined(
          u"teacher_name", u"字符串", u"老师姓名",
          "SELECT group_concat(name, ',') FROM (SELECT u.name FROM json_each(t.teacher_id) j"
          " JOIN users u ON u.id = j.value ORDER BY j.key)"),
      FieldDescription::joined(u"organization_name", u"字符串", u"机构名称",
                               "SELECT i.name FROM institutions i WHERE i.id = t.organization_id"),
      FieldDescription::joined(u"typeName", u"字符串", u"课程类型名称",
                               "SELECT y.name FROM course_types y WHERE y.id = t.type_id"
                               " AND y.org_id = t.organization_id"),
  };
  d.conditionFields = {u"organization_id", u"name", u"is_release", u"type_id"};
  d.references = {{u"teacher_id", u"", true}};
  d.creatorField = u"creator";
  d.createTimeField = u"create_time";
  d.updateTimeField = u"update_time";
  d.normalize = normalize;
  d.rules.check = checkWrite;
  // Batch changes cover the release flag, the field checkWrite still accepts on a published
  // course.
  d.generic.batchFields = {u"is_release"};
  // The two belong together: removable keeps courses that lessons use, and afterRemove clears the
  // id from the lists that do not prevent a deletion.
  d.generic.removable = removable;
  d.generic.removed = afterRemove;
  return d;
}

const dao::EntityRegistration kDescription{describe};

// "queryCourseByTypeNameOrName" [text]: the courses whose name or type name holds the text
// ("" for all).
std::variant<dao::Where, CallAnswer> byTypeNameOrName(rpc::CallContext&, const Array& args) {
  const Value text = args.at(0);
  dao::Where where;
  // A Where without conditions limits nothing, so null and "" both list all courses. Other values
  // must be strings.
  if (text.isNullish() || text.toString().empty()) return where;
  if (!text.isString()) return CallAnswer::fail(u"查询条件的值无效：queryCourseByTypeNameOrName");
  // The user's own wildcards are escaped before the outer ones are added, so "50%" becomes
  // "%50\%%" and finds a literal percent sign. The pattern is bound twice, once for each LIKE.
  // Where a course has no matching type the second comparison is NULL, and the course's name alone
  // decides.
  const std::string pattern = "%" + dao::Condition::escapeLike(text.toUtf8()) + "%";
  where.andAlso(
      "t.name LIKE ? ESCAPE '\\' OR (SELECT y.name FROM course_types y WHERE y.id = t.type_id"
      " AND y.org_id = t.organization_id) LIKE ? ESCAPE '\\'",
      {dao::SqlValue(pattern), dao::SqlValue(pattern)});
  return where;
}

// Adds the search above to the general query under the condition name clients send; that name must
// stay equal to the one in the error message.
const rpc::MethodRegistration kQueryAll{QueryAll::declaration(
    std::u16string(Entities::kCourse), {{u"queryCourseByTypeNameOrName", byTypeNameOrName}})};

}  // namespace

}  // namespace orvo::server::course
