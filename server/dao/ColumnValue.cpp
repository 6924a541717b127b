/*
 * Converts values between the form the app sends and the form SQL columns keep, and checks ids and
 * dates. storageOf maps a field's type name to a storage kind, and toColumn and fromColumn both
 * switch on that kind, so the two have to change together. Values bound for JSON columns pass
 * through plain first, and bind then picks the statement call from the alternative the SqlValue
 * holds. Values that do not fit come back as nullopt, leaving the error text to the caller.
 */
#include "server/dao/ColumnValue.h"

#include <cmath>
#include <ctime>

#include "platform/value/Array.h"
#include "platform/value/Json.h"
#include "platform/value/NumberText.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/dao/EntityDescription.h"
#include "server/db/Statement.h"
#include "server/rpc/ArrayCollection.h"

namespace orvo::server::dao {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

namespace {

// Up to this size each whole double stands for one integer; above it neighbours merge, as 2^53 + 1
// rounds to 2^53.
constexpr double kMaxExactInteger = 9007199254740992.0;  // 2^53

// 3.0 gives 3, while 3.5, infinity and NaN give nullopt. The range test also keeps the cast
// defined, since converting a double outside int64_t's range is undefined behaviour.
std::optional<int64_t> wholeNumber(double d) {
  if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > kMaxExactInteger)
    return std::nullopt;
  return static_cast<int64_t>(d);
}

// A number read from a text the way the app writes numbers; nullopt for no number.
std::optional<double> numberInText(const std::u16string& text) {
  // NaN stands for text that is no number. An infinite result passes here, so callers have to
  // refuse it themselves, through wholeNumber or isfinite.
  const double d = platform::value::stringToNumber(text);
  if (std::isnan(d)) return std::nullopt;
  return d;
}

bool blank(const Value& v) { return v.isString() && v.asString().empty(); }

// The caller must make sure that at + n lies within the text. Returns -1 at the first character
// that is not a digit, a value no run of digits can give; "07" gives 7.
int digitsAt(std::u16string_view s, size_t at, size_t n) {
  int out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < u'0' || s[i] > u'9') return -1;
    out = out * 10 + (s[i] - u'0');
  }
  return out;
}

// The month must already be 1 to 12, as it indexes the table. 2000 is a leap year by the 400 rule,
// 1900 is not.
int daysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

Storage ColumnValue::storageOf(std::u16string_view type) {
  if (type == u"整型" || type == u"长整型" || type == u"字节") return Storage::Integer;
  if (type == u"双精度型" || type == u"浮点型") return Storage::Real;
  if (type == u"布尔型") return Storage::Boolean;
  if (type == u"列表" || type == u"数组" || type == u"对象") return Storage::Json;
  // Type names not listed above, misspelled ones included, are kept as text.
  return Storage::Text;
}

std::optional<SqlValue> ColumnValue::toColumn(const FieldDescription& field, const Value& v) {
  switch (storageOf(field.type)) {
    case Storage::Text:
      if (v.isNullish()) return SqlValue(std::string());
      if (v.isString() || v.isNumber() || v.isBool()) return SqlValue(v.toUtf8());
      return std::nullopt;
    case Storage::Integer: {
      if (v.isNullish() || blank(v)) return SqlValue(int64_t{0});
      std::optional<double> d;
      if (v.isNumber()) d = v.asDouble();
      // The text "12" and the number 12 store the same integer; "12.5" is a number but fails
      // wholeNumber. A truth value sets no d and is refused.
      if (v.isString()) d = numberInText(v.asString());
      if (!d) return std::nullopt;
      if (auto whole = wholeNumber(*d)) return SqlValue(*whole);
      return std::nullopt;
    }
    case Storage::Real: {
      if (v.isNullish() || blank(v)) return SqlValue(0.0);
      std::optional<double> d;
      if (v.isNumber()) d = v.asDouble();
      if (v.isString()) d = numberInText(v.asString());
      if (!d || !std::isfinite(*d)) return std::nullopt;
      return SqlValue(*d);
    }
    case Storage::Boolean:
      if (v.isNullish()) return SqlValue(int64_t{0});
      if (v.isBool()) return SqlValue(int64_t{v.asBool() ? 1 : 0});
      if (v.isNumber()) return SqlValue(int64_t{v.asDouble() != 0 ? 1 : 0});
      if (v.isString() && (v.asString() == u"true" || v.asString() == u"1"))
        return SqlValue(int64_t{1});
      if (v.isString() && (v.asString() == u"false" || v.asString() == u"0" || blank(v)))
        return SqlValue(int64_t{0});
      return std::nullopt;
    case Storage::Json:
      // Unlike the other kinds, null is stored as SQL NULL here, so that "no list" stays distinct
      // from an empty list "[]".
      if (v.isNullish()) return SqlValue(std::monostate{});
      // A list or an array takes lists only; an object lists and records.
      if (!rpc::ArrayCollection::itemsOf(v) && !(field.type == u"对象" && v.isRecord()))
        return std::nullopt;
      // toJson gets only the copy made by plain; nesting that is too deep or a part without a
      // stored form makes the whole value invalid.
      if (auto p = plain(v)) return SqlValue(platform::value::toUtf8(platform::value::toJson(*p)));
      return std::nullopt;
  }
  return std::nullopt;
}

Value ColumnValue::fromColumn(const FieldDescription& field, const db::Statement& s, int column) {
  switch (storageOf(field.type)) {
    case Storage::Text:
      // NULL reads as the same empty value that toColumn writes for null: "", 0, 0.0 or false,
      // depending on the kind.
      return Value(s.isNull(column) ? std::string() : s.text(column));
    case Storage::Integer:
      return Value(s.isNull(column) ? int64_t{0} : s.int64(column));
    case Storage::Real:
      return Value(s.isNull(column) ? 0.0 : s.real(column));
    case Storage::Boolean:
      return Value(!s.isNull(column) && s.int64(column) != 0);
    case Storage::Json: {
      if (s.isNull(column)) return Value::null();
      auto parsed = platform::value::parseJson(platform::value::fromUtf8(s.text(column)));
      // Text that does not parse as JSON reads as null, just like a NULL column.
      if (!parsed) return Value::null();
      if (field.type == u"列表" && parsed->isArray())
        return rpc::ArrayCollection::of(parsed->asArray());
      return *parsed;
    }
  }
  return Value::null();
}

void ColumnValue::bind(db::Statement& s, int index, const SqlValue& v) {
  if (const auto* i = std::get_if<int64_t>(&v)) {
    s.bind(index, *i);
  } else if (const auto* d = std::get_if<double>(&v)) {
    s.bind(index, *d);
  } else if (const auto* t = std::get_if<std::string>(&v)) {
    s.bind(index, std::string_view(*t));
  } else {
    s.bindNull(index);
  }
}

// SQL parameters count from 1. A higher first leaves room for values bound earlier: with first =
// 3, values[0] goes to parameter 3.
void ColumnValue::bindAll(db::Statement& s, const std::vector<SqlValue>& values, int first) {
  for (size_t i = 0; i < values.size(); ++i) bind(s, first + static_cast<int>(i), values[i]);
}

std::optional<int64_t> ColumnValue::recordId(const Value& v) {
  // An integer is taken over its full range; the 2^53 limit applies to doubles only.
  if (v.isInt()) return v.asInt();
  if (v.isDouble()) return wholeNumber(v.asDouble());
  return std::nullopt;
}

std::optional<int64_t> ColumnValue::institutionId(const Value& v) {
  if (v.isNumber()) return recordId(v);
  if (!v.isString()) return std::nullopt;
  const std::u16string& text = v.asString();
  // Fifteen digits stay below 2^53, so the sum cannot overflow and the id remains exact as a
  // double. Signs and spaces are refused in texts, while a negative number passes through
  // recordId.
  if (text.empty() || text.size() > 15) return std::nullopt;
  int64_t out = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    out = out * 10 + (c - u'0');
  }
  return out;
}

bool ColumnValue::isDateTime(std::u16string_view s, bool dateOnly) {
  // The length test has to come first, because the fixed positions read below rely on it.
  if (s.size() != (dateOnly ? 10u : 16u)) return false;
  if (s[4] != u'-' || s[7] != u'-') return false;
  const int year = digitsAt(s, 0, 4), month = digitsAt(s, 5, 2), day = digitsAt(s, 8, 2);
  // digitsAt's -1 fails the lower bounds, and the month is checked before daysIn uses it.
  // "2023-02-29" fails because that February has 28 days.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysIn(year, month)) return false;
  if (dateOnly) return true;
  if (s[10] != u' ' || s[13] != u':') return false;
  const int hour = digitsAt(s, 11, 2), minute = digitsAt(s, 14, 2);
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60;
}

std::optional<Value> ColumnValue::plain(const Value& v, int depth) {
  if (depth > kMaxDepth) return std::nullopt;
  // Lists are handled before the refusal of instances below, so a value itemsOf recognises never
  // reaches it.
  if (auto items = rpc::ArrayCollection::itemsOf(v)) {
    auto out = Array::make();
    for (const Value& item : items->items) {
      auto p = plain(item, depth + 1);
      if (!p) return std::nullopt;
      out->push(std::move(*p));
    }
    return Value(out);
  }
  if (auto r = v.asRecord()) {
    auto out = Record::make();
    for (const auto& [key, value] : r->entries()) {
      auto p = plain(value, depth + 1);
      if (!p) return std::nullopt;
      out->set(key, std::move(*p));
    }
    return Value(out);
  }
  // Other instances, functions and bytes have no stored form.
  if (v.isInstance() || v.isFunction() || v.isBytes() || v.isClass()) return std::nullopt;
  return v;
}

std::string ColumnValue::now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buffer[32];
  // The result has 19 characters with its seconds, so isDateTime, which takes 16 or 10, does not
  // accept it.
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
  return buffer;
}

}  // namespace orvo::server::dao
