#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "server/dao/ColumnValue.h"

namespace orvo::server::dao {

struct EntityDescription;

// A WHERE clause: SQL text with "?" parameters and the values they take, in order.
struct Where {
  std::string sql;
  std::vector<SqlValue> values;

  // Adds a term joined by AND.
  void andAlso(const std::string& term, std::vector<SqlValue> termValues = {});
  bool empty() const { return sql.empty(); }
};

// A query condition as the app sends it: a list of [field, operator, value], with the
// operators "=", "like" (the value as a plain substring), "=<>=" (a value [from, to], both
// ends included) and "startsWith" (a plain prefix). Fields must be among the entity's
// condition fields; columns come from its description, values are bound and the LIKE
// wildcards in them are escaped.
class Condition {
 public:
  struct Parsed {
    Where where;
    // The institutions an "=" on the institution field names.
    std::vector<int64_t> institutions;
    std::optional<std::u16string> error;
  };

  static Parsed parse(const EntityDescription& entity, const platform::value::Value& condition);

  // The SQL expression of a field that has a column (a stored field, or a joined one with an
  // expression).
  static std::string columnOf(const EntityDescription& entity, std::u16string_view field);
  // `text` with "\", "%" and "_" escaped for LIKE ... ESCAPE '\'.
  static std::string escapeLike(const std::string& text);
};

}  // namespace orvo::server::dao
