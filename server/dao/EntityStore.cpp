/*
 * Builds and runs the SQL of one entity's table from its description. Reads turn each row into an
 * array whose layout the map builders rely on by position, and writes take column values that are
 * already converted. Names are quoted into the SQL text, while values are bound to marks in the
 * same order as the text names them.
 */
#include "server/dao/EntityStore.h"

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/dao/EntityDescription.h"
#include "server/db/Database.h"

namespace orvo::server::dao {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

namespace {

std::string columnName(std::u16string_view name) {
  return "\"" + platform::value::toUtf8(name) + "\"";
}

}  // namespace

EntityStore::EntityStore(db::Connection& db, const EntityDescription& entity)
    : db_(db), entity_(entity) {}

std::string EntityStore::quotedTable() const { return "\"" + entity_.table + "\""; }

std::vector<EntityStore::Row> EntityStore::select(const Where& where) const {
  const auto stored = entity_.storedFields();
  const auto joined = entity_.joinedFields();
  // The first two columns are fixed, so the stored fields start at column 2, followed by the
  // joined fields that have an SQL expression.
  std::string sql = "SELECT t.auid, t.\"" + entity_.institutionColumn + "\"";
  for (const FieldDescription* f : stored) sql += ", t." + columnName(f->name);
  for (const FieldDescription* f : joined)
    if (!f->sql.empty()) sql += ", (" + f->sql + ")";
  sql += " FROM " + quotedTable() + " t";
  if (!where.empty()) sql += " WHERE " + where.sql;
  // A fixed order by id keeps the answer the same from one read to the next, whatever plan SQLite
  // picks.
  sql += " ORDER BY t.auid";

  auto q = db_.prepare(sql);
  ColumnValue::bindAll(q, where.values);
  std::vector<Row> rows;
  while (q.step()) {
    Row row;
    row.id = q.int64(0);
    row.institution = q.int64(1);
    row.values = Array::make();
    int column = 2;
    for (const FieldDescription* f : stored)
      row.values->push(ColumnValue::fromColumn(*f, q, column++));
    // The id sits between stored and joined values: with stored fields a and b the array is [a, b,
    // auid, joined...].
    row.values->push(Value(row.id));
    // Made only once the stored values are in the array, because the derive functions below read
    // them through it.
    const RowView view(entity_, *row.values);
    // A derived field has no column in the SELECT, so `column` moves on only for the fields with
    // SQL.
    for (const FieldDescription* f : joined)
      row.values->push(f->sql.empty() ? f->derive(view) : ColumnValue::fromColumn(*f, q, column++));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<EntityStore::Row> EntityStore::byId(int64_t id) const {
  Where where;
  where.andAlso("t.auid = ?", {SqlValue(id)});
  auto rows = select(where);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

std::shared_ptr<Record> EntityStore::storedMap(const Row& row) const {
  auto map = Record::make();
  size_t i = 0;
  for (const FieldDescription* f : entity_.storedFields()) map->set(f->name, row.values->at(i++));
  map->set(u"auid", Value(row.id));
  return map;
}

Value EntityStore::storedValue(const Row& row, std::u16string_view name) const {
  return RowView(entity_, *row.values).get(name);
}

std::shared_ptr<Record> EntityStore::fieldMap(const Row& row) const {
  auto map = storedMap(row);
  // Skips the stored values and the id after them: with 2 stored fields the id is at 2 and the
  // joined values start at 3.
  size_t i = entity_.storedFields().size() + 1;
  for (const FieldDescription* f : entity_.joinedFields()) map->set(f->name, row.values->at(i++));
  return map;
}

int64_t EntityStore::insert(int64_t institution, const Columns& columns) {
  std::string names = "\"" + entity_.institutionColumn + "\"";
  std::string marks = "?";
  for (const auto& [field, value] : columns) {
    // The institution column already leads the list and SQL refuses a column named twice, so the
    // `institution` argument wins over a value in `columns`. The binding loop must skip the same
    // entry, or every later value would land on the wrong mark.
    if (platform::value::toUtf8(field->name) == entity_.institutionColumn) continue;
    names += ", " + columnName(field->name);
    marks += ", ?";
  }
  auto q = db_.prepare("INSERT INTO " + quotedTable() + " (" + names + ") VALUES (" + marks + ")");
  q.bind(1, institution);
  int at = 2;
  for (const auto& [field, value] : columns) {
    if (platform::value::toUtf8(field->name) == entity_.institutionColumn) continue;
    ColumnValue::bind(q, at++, value);
  }
  q.run();
  // Read right after the insert, since another insert on this connection would replace it.
  return db_.lastInsertId();
}

void EntityStore::update(int64_t id, const Columns& columns) {
  // With no columns the statement would have an empty SET list, which is a syntax error.
  if (columns.empty()) return;
  std::string sets;
  for (const auto& [field, value] : columns)
    sets += (sets.empty() ? "" : ", ") + columnName(field->name) + " = ?";
  auto q = db_.prepare("UPDATE " + quotedTable() + " SET " + sets + " WHERE auid = ?");
  int at = 1;
  for (const auto& [field, value] : columns) ColumnValue::bind(q, at++, value);
  // After the loop `at` is the mark of the WHERE clause: 3 when two columns were set.
  q.bind(at, id);
  q.run();
}

void EntityStore::remove(int64_t id) {
  db_.prepare("DELETE FROM " + quotedTable() + " WHERE auid = ?").bind(1, id).run();
}

// The values must follow the order of the index's fields. A NULL among them matches no row,
// because SQL's = is not true for NULL.
bool EntityStore::taken(const IndexDescription& index, const std::vector<SqlValue>& values,
                        std::optional<int64_t> except) const {
  std::string sql = "SELECT 1 FROM " + quotedTable() + " WHERE ";
  for (size_t i = 0; i < index.fields.size(); ++i)
    sql += (i ? " AND " : "") + columnName(index.fields[i]) + " = ?";
  if (except) sql += " AND auid <> ?";
  sql += " LIMIT 1";
  auto q = db_.prepare(sql);
  ColumnValue::bindAll(q, values);
  // The excluded id comes after the field values, so for an index over two fields it is mark 3.
  if (except) q.bind(static_cast<int>(values.size()) + 1, *except);
  return q.step();
}

}  // namespace orvo::server::dao
