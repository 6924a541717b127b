#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/value/Value.h"

namespace orvo::server::db {
class Statement;
}

namespace orvo::server::dao {

struct FieldDescription;

// A value as SQL binds it: null, an integer, a real or a text (UTF-8).
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;

// How a column keeps the values of a field type: texts ("字符串" and the other text, date
// and address types), integers ("整型", "长整型", "字节"), reals ("双精度型", "浮点型"),
// truth values as 0 or 1 ("布尔型"), and lists, arrays and objects as JSON text ("列表",
// "数组", "对象"; null for none).
enum class Storage { Text, Integer, Real, Boolean, Json };

class ColumnValue {
 public:
  static Storage storageOf(std::u16string_view type);

  // The column value of `v` for the field, or nullopt when the value cannot be one: a text
  // takes texts, numbers and truth values; an integer whole numbers and their texts; a real
  // numbers and their texts; a truth value truth values, numbers and "true"/"false"; a list
  // or an array lists (the app's or plain arrays), an object lists and records. Null (and for
  // the number types "") is the column's empty value.
  static std::optional<SqlValue> toColumn(const FieldDescription& field,
                                          const platform::value::Value& v);
  // The field's value in column `column` of the statement's row, as it travels: a "列表"
  // comes out as the app's list type, its inner lists as arrays.
  static platform::value::Value fromColumn(const FieldDescription& field, const db::Statement& s,
                                           int column);
  static void bind(db::Statement& s, int index, const SqlValue& v);
  static void bindAll(db::Statement& s, const std::vector<SqlValue>& values, int first = 1);

  // A record id: an integer, or a double holding one; nullopt otherwise.
  static std::optional<int64_t> recordId(const platform::value::Value& v);
  // An institution id as the app sends it: an integer, or a text of digits.
  static std::optional<int64_t> institutionId(const platform::value::Value& v);
  // Whether the text is a real date and time "yyyy-MM-dd HH:mm" (or a real date
  // "yyyy-MM-dd" with dateOnly).
  static bool isDateTime(std::u16string_view text, bool dateOnly = false);
  // The value with every list (the app's type or the server's) and array turned into a
  // plain array, at every level, records copied the same way; nullopt for a value nested
  // deeper than kMaxDepth (a graph that refers to itself among them) or holding anything
  // that has no stored form (bytes, other instances).
  static constexpr int kMaxDepth = 32;
  static std::optional<platform::value::Value> plain(const platform::value::Value& v,
                                                     int depth = 0);
  // Now in local time, "yyyy-MM-dd HH:mm:ss".
  static std::string now();
};

}  // namespace orvo::server::dao
