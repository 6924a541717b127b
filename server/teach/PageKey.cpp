/*
 * Turns a page key sent by the app into the text that list queries compare with stored times, and
 * stored texts back into date values. Both directions check texts through localTime(), so a key
 * and a stored time must have the same form.
 */
#include "server/teach/PageKey.h"

#include <ctime>
#include <string_view>

#include "platform/value/Utf.h"
#include "server/dao/ColumnValue.h"

namespace orvo::server::teach {

using platform::value::Value;

namespace {

// "yyyy-MM-dd HH:mm:ss" as the local time it reads, or nullopt for a text that is not one.
std::optional<std::tm> localTime(std::u16string_view text) {
  // The length is tested first, which keeps the indexes and substr() below in range.
  if (text.size() != 19 || text[16] != u':' || !dao::ColumnValue::isDateTime(text.substr(0, 16)))
    return std::nullopt;
  if (text[17] < u'0' || text[17] > u'5' || text[18] < u'0' || text[18] > u'9') return std::nullopt;
  const std::string s = platform::value::toUtf8(text);
  std::tm tm{};
  tm.tm_year = std::stoi(s.substr(0, 4)) - 1900;
  tm.tm_mon = std::stoi(s.substr(5, 2)) - 1;
  tm.tm_mday = std::stoi(s.substr(8, 2));
  tm.tm_hour = std::stoi(s.substr(11, 2));
  tm.tm_min = std::stoi(s.substr(14, 2));
  tm.tm_sec = std::stoi(s.substr(17, 2));
  // -1 lets mktime() work out whether daylight saving applies.
  tm.tm_isdst = -1;
  return tm;
}

}  // namespace

std::optional<std::string> PageKey::bound(const Value& key) {
  if (key.isString()) {
    if (!localTime(key.asString())) return std::nullopt;
    return key.toUtf8();
  }
  // NaN is the one value unequal to itself; it would pass the range test below, as both
  // comparisons are false.
  if (!key.isDate() || !(key.asDate().time == key.asDate().time)) return std::nullopt;
  const double seconds = key.asDate().time / 1000;
  if (seconds < 0 || seconds > 253402300799.0) return std::nullopt;  // up to the year 9999
  const auto t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
  return buffer;
}

Value PageKey::dateOf(const std::string& stored) {
  auto tm = localTime(platform::value::fromUtf8(stored));
  if (!tm) return Value::null();
  return Value(platform::value::Date{static_cast<double>(std::mktime(&*tm)) * 1000});
}

}  // namespace orvo::server::teach
