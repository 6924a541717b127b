/*
 * Reads performance entries with one query over performs and builds a list of records from its
 * rows. The caller supplies the condition and its values, while the names, times and ratings
 * around each row are looked up here. Ratings are stored as dictionary ids and become labels and
 * levels through the maps of PerformScales.
 */
#include "server/teach/PerformRecords.h"

#include <map>

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/teach/PageKey.h"
#include "server/teach/PerformScales.h"

namespace orvo::server::teach {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

Value PerformRecords::select(db::Connection& db, const std::string& where,
                             const std::vector<dao::SqlValue>& values) {
  // `where` becomes part of the SQL as it stands, so values belong in `values` behind
  // placeholders. The course comes from the lesson, or from the class_performs row when that gives
  // none. Rows written together share one dateline, so p.id settles their order.
  auto q = db.prepare(
      "SELECT p.dateline, p.content, p.files,"
      " p.initiative_id, p.independ_id, p.heart_id, p.cognitive_style_id, p.date_id,"
      " COALESCE((SELECT c.name FROM courses c WHERE c.auid = COALESCE("
      "(SELECT l.class_id FROM course_plans l WHERE l.auid = p.course_plan_id),"
      " (SELECT r.course_id FROM class_performs r WHERE r.id = p.class_perform_id))), ''),"
      " COALESCE((SELECT u.portrait FROM users u WHERE u.id = p.uid), ''),"
      " COALESCE((SELECT u.name FROM users u WHERE u.id = p.uid), ''),"
      " COALESCE((SELECT l.attend_time FROM course_plans l WHERE l.auid = p.course_plan_id), ''),"
      " COALESCE((SELECT l.finish_time FROM course_plans l WHERE l.auid = p.course_plan_id), ''),"
      " COALESCE((SELECT i.name FROM institutions i WHERE i.id = p.org_id), ''),"
      " COALESCE((SELECT replace(i.address, ',', '') || i.brief_address"
      " FROM institutions i WHERE i.id = p.org_id), ''),"
      " p.id, p.course_plan_id FROM performs p WHERE " +
      where + " ORDER BY p.dateline DESC, p.id DESC");
  // The select list has no placeholders of its own, so the first value belongs to the first one in
  // `where`.
  dao::ColumnValue::bindAll(q, values);

  // Loaded once before the rows, so that the dictionaries are not queried again for each entry.
  std::map<int64_t, PerformScales::Option> options[PerformScales::kCount];
  for (size_t i = 0; i < PerformScales::kCount; ++i)
    options[i] = PerformScales::options(db, PerformScales::all()[i]);

  auto items = Array::make();
  while (q.step()) {
    auto result = Array::make();
    for (size_t i = 0; i < PerformScales::kCount; ++i) {
      // Columns 3 to 7 hold the rating ids in the order of PerformScales::all(): i = 2 reads
      // column 5, heart_id. The select list and that table must change together.
      const int column = 3 + static_cast<int>(i);
      // Stays an empty label with level 0 when the id is null or not in the dictionary, so
      // `result` keeps its full length.
      PerformScales::Option option;
      if (!q.isNull(column)) {
        const auto found = options[i].find(q.int64(column));
        if (found != options[i].end()) option = found->second;
      }
      result->push(Value(Record::make({{u"name", Value(PerformScales::all()[i].caption)},
                                       {u"value", Value(option.label)},
                                       {u"level", Value(option.level)}})));
    }
    items->push(Value(Record::make({{u"id", Value(q.int64(15))},
                                    {u"course_plan_id", Value(q.int64(16))},
                                    {u"dateline", PageKey::dateOf(q.text(0))},
                                    {u"class_title", Value(q.text(8))},
                                    {u"result", rpc::ArrayCollection::of(result)},
                                    {u"content", Value(q.text(1))},
                                    {u"files", Value(q.text(2))},
                                    {u"teacher_portrait", Value(q.text(9))},
                                    {u"teacher_name", Value(q.text(10))},
                                    {u"attend_time", Value(q.text(11))},
                                    {u"finish_time", Value(q.text(12))},
                                    {u"org_name", Value(q.text(13))},
                                    {u"org_location", Value(q.text(14))}})));
  }
  return rpc::ArrayCollection::of(items);
}

}  // namespace orvo::server::teach
