/*
 * Keeps labelled tables in the database and works out what a client lacks. All tables share one
 * counter: putTable stamps the table it replaces with the highest version plus one, and delta
 * picks the tables stamped above the client's number. A table is therefore sent whole, and one
 * that was emptied still goes out as an empty record.
 */
#include "server/dic/Dictionary.h"

#include <cmath>

#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"

namespace orvo::server::dic {

namespace value = platform::value;

int64_t Dictionary::version(db::Connection& db) {
  // MAX over no rows is NULL, which COALESCE turns into 0, so the single step has a row to read.
  auto q = db.prepare("SELECT COALESCE(MAX(version), 0) FROM dictionary_tables");
  q.step();
  return q.int64(0);
}

bool Dictionary::hasEntry(db::Connection& db, const std::string& table, int64_t id) {
  auto q = db.prepare("SELECT 1 FROM dictionary_entries WHERE table_name = ? AND entry_id = ?");
  q.bind(1, std::string_view(table)).bind(2, id);
  return q.step();
}

void Dictionary::putTable(db::Connection& db, const std::string& name, const Entries& entries) {
  // With tables at versions 3 and 5, replacing the first moves it to 6, so a client at 5 gets that
  // table alone.
  const int64_t next = version(db) + 1;
  db.prepare(
        "INSERT INTO dictionary_tables (name, version) VALUES (?, ?)"
        " ON CONFLICT(name) DO UPDATE SET version = excluded.version")
      .bind(1, name)
      .bind(2, next)
      .run();
  db.prepare("DELETE FROM dictionary_entries WHERE table_name = ?").bind(1, name).run();
  // When `entries` repeats an id, the later label wins.
  auto insert = db.prepare(
      "INSERT OR REPLACE INTO dictionary_entries (table_name, entry_id, label) VALUES (?, ?, ?)");
  for (const auto& [id, label] : entries) {
    insert.bind(1, name).bind(2, id).bind(3, label);
    insert.run();
    // A stepped statement must be reset before it takes new values.
    insert.reset();
  }
}

value::Value Dictionary::delta(db::Connection& db, const value::Value& clientVersion) {
  int64_t since = 0;
  if (clientVersion.kind() == value::Kind::Int || clientVersion.kind() == value::Kind::Double) {
    const double v = clientVersion.toNumber();
    // 2.5, -1 and NaN leave `since` at 0. The upper bound keeps the value within what a double
    // holds exactly and the cast can take.
    if (std::isfinite(v) && v >= 0 && v == std::floor(v) && v < 9e15)
      since = static_cast<int64_t>(v);
  }
  auto tables = db.prepare("SELECT name FROM dictionary_tables WHERE version > ? ORDER BY name");
  tables.bind(1, since);
  auto data = value::Record::make();
  auto entries = db.prepare(
      "SELECT entry_id, label FROM dictionary_entries WHERE table_name = ? ORDER BY entry_id");
  while (tables.step()) {
    const std::string name = tables.text(0);
    auto table = value::Record::make();
    entries.bind(1, name);
    while (entries.step())
      table->set(value::fromUtf8(std::to_string(entries.int64(0))), value::Value(entries.text(1)));
    entries.reset();
    data->set(value::fromUtf8(name), value::Value(table));
  }
  if (data->empty()) return value::Value::null();
  return value::Value(value::Record::make(
      {{u"version", value::Value(version(db))}, {u"data", value::Value(data)}}));
}

}  // namespace orvo::server::dic
