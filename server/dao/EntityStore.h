#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/value/Value.h"
#include "server/dao/ColumnValue.h"
#include "server/dao/Condition.h"

namespace orvo::platform::value {
class Array;
class Record;
}  // namespace orvo::platform::value
namespace orvo::server::db {
class Connection;
}

namespace orvo::server::dao {

struct EntityDescription;
struct FieldDescription;
struct IndexDescription;

// One row of an entity's table as the calls read it.
struct EntityRow {
  int64_t id = 0;
  int64_t institution = 0;
  // [stored fields in store order, auid, joined fields in wire order]
  std::shared_ptr<platform::value::Array> values;
};

// The SQL of one entity's table, built from its description: rows read as record arrays,
// rows written from checked column values. The table has the primary key `auid`, the
// institution column and one column per stored field under the field's name.
class EntityStore {
 public:
  using Row = EntityRow;
  using Columns = std::vector<std::pair<const FieldDescription*, SqlValue>>;

  EntityStore(db::Connection& db, const EntityDescription& entity);

  const EntityDescription& entity() const { return entity_; }

  // The rows that meet `where` (all for an empty one), by id.
  std::vector<Row> select(const Where& where) const;
  std::optional<Row> byId(int64_t id) const;
  // The row's stored fields by name, with "auid".
  std::shared_ptr<platform::value::Record> storedMap(const Row& row) const;
  // The stored field's value in the row; undefined for a name that is no stored field.
  platform::value::Value storedValue(const Row& row, std::u16string_view name) const;
  // Every field of the row by name, the joined ones after the stored ones, with "auid".
  std::shared_ptr<platform::value::Record> fieldMap(const Row& row) const;

  int64_t insert(int64_t institution, const Columns& columns);
  void update(int64_t id, const Columns& columns);
  void remove(int64_t id);
  // Whether a row other than `except` has these values of the index's fields.
  bool taken(const IndexDescription& index, const std::vector<SqlValue>& values,
             std::optional<int64_t> except) const;

 private:
  std::string quotedTable() const;

  db::Connection& db_;
  const EntityDescription& entity_;
};

}  // namespace orvo::server::dao
