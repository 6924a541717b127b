/*
 * Decides whether a lesson may be stored, changed or deleted. Two checks look only at the publish
 * flag of a row they are given; the main one reads the stored lesson by id and runs its rules from
 * cheap to costly, stopping at the first one broken. Clashes over teachers, class and classroom
 * share one overlap query that differs only in its last condition. An id of 0 means "none" and
 * switches off the rules that need it.
 */
#include "server/course/LessonRules.h"

#include "platform/value/Record.h"
#include "platform/value/Value.h"
#include "server/dao/EntityDescription.h"
#include "server/db/Database.h"

namespace orvo::server::course {

namespace {

using platform::value::Value;

// Only the text "1" counts as published; a number 1 or a missing value does not.
bool published(const dao::RowView& stored) {
  const Value release = stored.get(u"is_release");
  return release.isString() && release.asString() == u"1";
}

// A lesson's columns as the rules read them.
struct Lesson {
  int64_t id = 0, institution = 0;
  std::string begin, end, date;
  int64_t clazz = 0, course = 0, teacher = 0, teacher2 = 0, classroom = 0;
};

// The columns are matched to Lesson's members by position, so the SELECT, the initialiser and the
// struct must change together.
std::optional<Lesson> read(db::Connection& db, int64_t id) {
  auto q = db.prepare(
      "SELECT org_id, attend_time, finish_time, attend_date, clazz_id, class_id, teacher_id,"
      " teacher2_id, clazzroom_id FROM course_plans WHERE auid = ?");
  q.bind(1, id);
  if (!q.step()) return std::nullopt;
  return Lesson{id,         q.int64(0), q.text(1),  q.text(2),  q.text(3),
                q.int64(4), q.int64(5), q.int64(6), q.int64(7), q.int64(8)};
}

// Whether another lesson of the institution on that day overlaps the lesson's time and
// meets `who` (SQL over the other lesson "o", taking `values` in order).
bool overlaps(db::Connection& db, const Lesson& l, const std::string& who,
              std::initializer_list<int64_t> values) {
  // Two times overlap when each begins before the other ends: 10:00-11:00 meets 10:30-11:30, as
  // 10:30 < 11:00 and 11:30 > 10:00. The lesson's own row is excluded, being already in the table.
  auto q = db.prepare(
      "SELECT 1 FROM course_plans o WHERE o.org_id = ? AND o.attend_date = ? AND o.auid <> ?"
      " AND o.attend_time < ? AND o.finish_time > ? AND (" +
      who + ") LIMIT 1");
  q.bind(1, l.institution).bind(2, l.date).bind(3, l.id).bind(4, l.end).bind(5, l.begin);
  // `who` is pasted into the SQL, so it must be fixed text; its values follow the five above.
  int index = 6;
  for (int64_t v : values) q.bind(index++, v);
  return q.step();
}

}  // namespace

std::optional<std::u16string> LessonRules::frozen(const dao::RowView& stored) {
  if (published(stored)) return std::u16string(kPublished);
  return std::nullopt;
}

bool LessonRules::removable(const dao::RowView& stored) { return !published(stored); }

std::optional<std::u16string> LessonRules::written(db::Connection& db, int64_t id) {
  // With no such row there is nothing to judge, and no rule counts as broken.
  const auto lesson = read(db, id);
  if (!lesson) return std::nullopt;
  const Lesson& l = *lesson;
  // Both times are "yyyy-MM-dd HH:mm", so their texts compare as the times do.
  if (l.end <= l.begin) return std::u16string(kEndsBeforeStart);
  if (l.clazz != 0 && l.course != 0) {
    // The cast lets course ids match whether the JSON list holds them as numbers or as texts.
    auto q = db.prepare(
        "SELECT 1 FROM clazzes c, json_each(c.course_ids) j WHERE c.auid = ? AND c.org_id = ?"
        " AND CAST(j.value AS INTEGER) = ? LIMIT 1");
    q.bind(1, l.clazz).bind(2, l.institution).bind(3, l.course);
    if (!q.step()) return std::u16string(kCourseOfAnotherClass);
  }
  // A teacher is busy as either teacher of the other lesson; 0 names nobody.
  const int64_t first = l.teacher != 0 ? l.teacher : -1;
  // Teacher 7 without a second binds 7 and -1. Binding 0 instead would clash with every
  // overlapping lesson that lacks a second teacher.
  const int64_t second = l.teacher2 != 0 ? l.teacher2 : -1;
  if ((l.teacher != 0 || l.teacher2 != 0) &&
      overlaps(db, l, "o.teacher_id IN (?, ?) OR o.teacher2_id IN (?, ?)",
               {first, second, first, second}))
    return std::u16string(kTeacherBusy);
  if (l.clazz != 0 && overlaps(db, l, "o.clazz_id = ?", {l.clazz}))
    return std::u16string(kClassBusy);
  if (l.classroom != 0 && overlaps(db, l, "o.clazzroom_id = ?", {l.classroom}))
    return std::u16string(kClassroomBusy);
  return std::nullopt;
}

std::u16string LessonRules::label(const platform::value::Record& map) {
  const Value begin = map.get(u"attend_time");
  const Value end = map.get(u"finish_time");
  if (!begin.isString() || !end.isString()) return u"";
  const std::u16string& b = begin.asString();
  const std::u16string& e = end.asString();
  // Characters 11 to 15 are the time of a full text, so "D 10:00" and "D 11:30", D being a
  // ten-character day, give "D 10:00-11:30 ". The length test keeps substr from throwing on a
  // shorter end.
  return b.substr(0, 16) + u"-" + (e.size() > 11 ? e.substr(11, 5) : e.substr(0, 5)) + u" ";
}

}  // namespace orvo::server::course
