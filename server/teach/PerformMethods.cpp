// The performance entry calls of "orvo.teacher.course.CourseService": the pupils offered for
// rating, their entries and their absences, one row a pupil and lesson.
#include <array>

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/dao/ColumnValue.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"
#include "server/teach/PerformScales.h"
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
using Lesson = TeachingAccess::Lesson;

// queryClassStudent(course_plan_id, course_id, attend date, finish date): the pupils signed
// up in the lesson's class, not taken out, whose performance or absence in it is not recorded
// yet, as {baby_id, baby_name, baby_portrait}. The dates are the lesson's own and not read.
CallAnswer queryClassStudent(CallContext& call, const Array& args) {
  const auto found = TeachingAccess::lesson(call, args.at(0));
  if (auto* refused = std::get_if<CallAnswer>(&found)) return *refused;
  const Lesson& lesson = std::get<Lesson>(found);
  auto items = Array::make();
  if (dao::ColumnValue::recordId(args.at(1)) == lesson.course && lesson.clazz != 0) {
    auto q = call.db().prepare(
        "SELECT c.id, c.name, CASE WHEN c.portrait <> '' THEN c.portrait ELSE s.baby_portrait END"
        " FROM sign_ups s JOIN children c ON c.id = s.baby_id"
        " WHERE s.clazz_id = ? AND s.organization_id = ? AND s.tag <> '1'"
        " AND NOT EXISTS (SELECT 1 FROM performs p WHERE p.course_plan_id = ?"
        " AND p.baby_id = s.baby_id)"
        " GROUP BY c.id ORDER BY MIN(s.auid)");
    q.bind(1, lesson.clazz).bind(2, lesson.institution).bind(3, lesson.id);
    while (q.step())
      items->push(Value(Record::make({{u"baby_id", Value(q.int64(0))},
                                      {u"baby_name", Value(q.text(1))},
                                      {u"baby_portrait", Value(q.text(2))}})));
  }
  return CallAnswer::ok(rpc::ArrayCollection::of(items));
}

// What an entry or an absence stores for each pupil.
struct Entry {
  std::optional<int64_t> record;
  std::array<std::optional<int64_t>, PerformScales::kCount> scales;
  std::u16string perform, content, files;
  bool absent = false;
};

void store(CallContext& call, const Lesson& lesson, const std::vector<int64_t>& pupils,
           const Entry& entry) {
  auto upsert = call.db().prepare(
      "INSERT INTO performs (org_id, course_plan_id, baby_id, class_perform_id, uid, absent,"
      " initiative_id, independ_id, heart_id, cognitive_style_id, date_id, perform, content,"
      " files, dateline) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
      " ON CONFLICT (baby_id, course_plan_id) DO UPDATE SET org_id = excluded.org_id,"
      " class_perform_id = excluded.class_perform_id, uid = excluded.uid,"
      " absent = excluded.absent, initiative_id = excluded.initiative_id,"
      " independ_id = excluded.independ_id, heart_id = excluded.heart_id,"
      " cognitive_style_id = excluded.cognitive_style_id, date_id = excluded.date_id,"
      " perform = excluded.perform, content = excluded.content, files = excluded.files,"
      " dateline = excluded.dateline");
  const std::string now = dao::ColumnValue::now();
  for (int64_t pupil : pupils) {
    upsert.reset();
    upsert.bind(1, lesson.institution).bind(2, lesson.id).bind(3, pupil);
    if (entry.record)
      upsert.bind(4, *entry.record);
    else
      upsert.bindNull(4);
    upsert.bind(5, call.session()->userId).bind(6, entry.absent ? 1 : 0);
    int index = 7;
    for (const auto& id : entry.scales) {
      if (id)
        upsert.bind(index++, *id);
      else
        upsert.bindNull(index++);
    }
    upsert.bind(index++, platform::value::toUtf8(entry.perform));
    upsert.bind(index++, platform::value::toUtf8(entry.content));
    upsert.bind(index++, platform::value::toUtf8(entry.files));
    upsert.bind(index, now);
    upsert.run();
  }
}

// addDiay(babys, entry, course_plan_id, class_perform_id, user id, org id): true once the
// entry is stored for every pupil; false, nothing stored, when a pupil is not of the lesson,
// the record not the lesson's, a rating no entry of its dictionary or the chosen standard
// none of the record's.
CallAnswer addDiay(CallContext& call, const Array& args) {
  const Value org = args.at(5);
  const auto found = TeachingAccess::lessonOf(call, args.at(2), args.at(4), &org);
  if (auto* refused = std::get_if<CallAnswer>(&found)) return *refused;
  const Lesson& lesson = std::get<Lesson>(found);
  const auto record = TeachingAccess::lessonRecord(call, args.at(3), lesson.institution);
  if (auto* refused = std::get_if<CallAnswer>(&record)) return *refused;
  const auto pupils = TeachingAccess::pupils(call, args.at(0), lesson.institution);
  if (auto* refused = std::get_if<CallAnswer>(&pupils)) return *refused;

  const Value& map = args.at(1);
  Entry entry;
  const std::pair<std::u16string*, std::pair<const char16_t*, size_t>> texts[] = {
      {&entry.perform, {u"perform", TextField::kStandard}},
      {&entry.content, {u"content", TextField::kContent}},
      {&entry.files, {u"files", TextField::kFiles}}};
  for (const auto& [target, field] : texts) {
    auto read = TextField::read(map, field.first, field.second, true);
    if (auto* refused = std::get_if<CallAnswer>(&read)) return *refused;
    *target = std::get<std::u16string>(read);
  }

  const auto& standards = std::get<TeachingAccess::LessonRecord>(record);
  const auto& ids = std::get<std::vector<int64_t>>(pupils);
  bool fits = !ids.empty() && standards.lesson == lesson.id &&
              TeachingAccess::allInClass(call, lesson, ids) &&
              (entry.perform == standards.good || entry.perform == standards.bad ||
               entry.perform == standards.other);
  for (size_t i = 0; fits && i < PerformScales::kCount; ++i) {
    const auto& scale = PerformScales::all()[i];
    entry.scales[i] = dao::ColumnValue::recordId(map.get(scale.key));
    fits = entry.scales[i] && PerformScales::hasEntry(call.db(), scale, *entry.scales[i]);
  }
  if (!fits) return CallAnswer::ok(Value(false));
  entry.record = standards.id;
  store(call, lesson, ids, entry);
  return CallAnswer::ok(Value(true));
}

// addAbsent(babys, course_plan_id, user id): true once each pupil is recorded absent from the
// lesson (in place of an entry made before); false, nothing stored, when a pupil is not of
// the lesson.
CallAnswer addAbsent(CallContext& call, const Array& args) {
  const auto found = TeachingAccess::lessonOf(call, args.at(1), args.at(2), nullptr);
  if (auto* refused = std::get_if<CallAnswer>(&found)) return *refused;
  const Lesson& lesson = std::get<Lesson>(found);
  const auto pupils = TeachingAccess::pupils(call, args.at(0), lesson.institution);
  if (auto* refused = std::get_if<CallAnswer>(&pupils)) return *refused;
  const auto& ids = std::get<std::vector<int64_t>>(pupils);
  if (ids.empty() || !TeachingAccess::allInClass(call, lesson, ids))
    return CallAnswer::ok(Value(false));
  Entry entry;
  entry.absent = true;
  if (const auto record = TeachingAccess::recordOfLesson(call, lesson.id))
    entry.record = record->id;
  store(call, lesson, ids, entry);
  return CallAnswer::ok(Value(true));
}

const std::u16string kPath(Services::kCourseService);
const rpc::MethodRegistration kStudents{
    {kPath,
     u"queryClassStudent",
     true,
     {{ArgKind::Any}, {ArgKind::Any}, {ArgKind::Any}, {ArgKind::Any}},
     queryClassStudent}};
const rpc::MethodRegistration kAddDiay{{kPath,
                                        u"addDiay",
                                        true,
                                        {{ArgKind::List},
                                         {ArgKind::Record},
                                         {ArgKind::Any},
                                         {ArgKind::Any},
                                         {ArgKind::Any},
                                         {ArgKind::Any}},
                                        addDiay}};
const rpc::MethodRegistration kAddAbsent{
    {kPath, u"addAbsent", true, {{ArgKind::List}, {ArgKind::Any}, {ArgKind::Any}}, addAbsent}};

}  // namespace

}  // namespace orvo::server::teach
