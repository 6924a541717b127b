/*
 * Holds the table of rating scales that storing and showing an entry both walk by index, and looks
 * up their options in dictionary_entries.
 */
#include "server/teach/PerformScales.h"

#include "server/db/Database.h"
#include "server/dic/Dictionary.h"

namespace orvo::server::teach {

const std::array<PerformScales::Scale, PerformScales::kCount>& PerformScales::all() {
  // The order matches the rating columns in the SQL that stores and selects entries; moving a row
  // here alone would mix up the ratings.
  static const std::array<Scale, kCount> scales = {{
      {u"initiative_id", "主动性", "主动性"},
      {u"independ_id", "独立性", "独立性"},
      {u"heart_id", "心理情绪", "心理情绪"},
      {u"cognitive_style_id", "认知方式", "认知方式"},
      {u"date_id", "时间", "专注时间"},
  }};
  return scales;
}

bool PerformScales::hasEntry(db::Connection& db, const Scale& scale, int64_t id) {
  return dic::Dictionary::hasEntry(db, scale.dictionary, id);
}

std::map<int64_t, PerformScales::Option> PerformScales::options(db::Connection& db,
                                                                const Scale& scale) {
  auto q = db.prepare(
      "SELECT entry_id, label FROM dictionary_entries WHERE table_name = ? ORDER BY entry_id");
  q.bind(1, scale.dictionary);
  std::map<int64_t, Option> out;
  // Counts rows, not ids: ids 4, 7 and 9 get levels 1, 2 and 3.
  int level = 0;
  while (q.step()) out[q.int64(0)] = Option{q.text(1), ++level};
  return out;
}

}  // namespace orvo::server::teach
