/*
 * Builds a lesson's pupil list with one query over the sign-ups of its class, then applies the
 * Select filters row by row while copying the rows into records.
 */
#include "server/teach/LessonPupils.h"

#include <algorithm>

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"

namespace orvo::server::teach {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

Value LessonPupils::of(db::Connection& db, const TeachingAccess::Lesson& lesson, Select select) {
  auto items = Array::make();
  if (lesson.clazz == 0) return rpc::ArrayCollection::of(items);
  // Grouping folds several live sign-ups of a child into one row placed by the smallest auid:
  // sign-ups 4 and 9 list the child at 4. The portrait kept with the sign-up fills in when the
  // child's own is empty or NULL.
  auto q = db.prepare(
      "SELECT c.id, c.name, CASE WHEN c.portrait <> '' THEN c.portrait ELSE s.baby_portrait END,"
      " EXISTS (SELECT 1 FROM baby_tasks t WHERE t.course_plan_id = ? AND t.baby_id = c.id),"
      " EXISTS (SELECT 1 FROM performs p WHERE p.course_plan_id = ? AND p.baby_id = c.id)"
      " FROM sign_ups s JOIN children c ON c.id = s.baby_id"
      " WHERE s.clazz_id = ? AND s.organization_id = ? AND s.tag <> '1'"
      " GROUP BY c.id ORDER BY MIN(s.auid)");
  q.bind(1, lesson.id).bind(2, lesson.id).bind(3, lesson.clazz).bind(4, lesson.institution);
  while (q.step()) {
    const bool recorded = q.int64(4) != 0;
    if (select.unrecordedOnly && recorded) continue;
    // A null pointer means no filter, whereas a pointer to an empty vector lets nobody through.
    if (select.only &&
        std::find(select.only->begin(), select.only->end(), q.int64(0)) == select.only->end())
      continue;
    items->push(Value(Record::make({{u"baby_id", Value(q.int64(0))},
                                    {u"baby_name", Value(q.text(1))},
                                    {u"baby_portrait", Value(q.text(2))},
                                    {u"hasWork", Value(q.int64(3) != 0)},
                                    {u"hasPerform", Value(recorded)}})));
  }
  return rpc::ArrayCollection::of(items);
}

}  // namespace orvo::server::teach
