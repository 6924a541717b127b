#pragma once

#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "server/dao/ColumnValue.h"

namespace orvo::server::db {
class Connection;
}

namespace orvo::server::teach {

// The pupils' performance entries as the app reads them: PerformRecord maps {id,
// course_plan_id, dateline (a date), class_title, result (the five ratings {name, value,
// level}), content, files, teacher_portrait, teacher_name, attend_time, finish_time,
// org_name, org_location}.
class PerformRecords {
 public:
  // The entries of the performs rows p that `where` selects (an SQL condition over p whose
  // parameters `values` binds, in order), newest first, as a list.
  static platform::value::Value select(db::Connection& db, const std::string& where,
                                       const std::vector<dao::SqlValue>& values);
};

}  // namespace orvo::server::teach
