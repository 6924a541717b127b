#include "framework/tools/MathUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "framework/tools/DateUtil.h"
#include "framework/tools/ObjectUtil.h"
#include "platform/value/Array.h"
#include "platform/value/NumberText.h"
#include "platform/value/Record.h"

namespace orvo::framework::tools {

using platform::value::Array;
using platform::value::numberValue;
using platform::value::Record;
using platform::value::Value;

namespace {

// From this magnitude on every double is a whole number.
constexpr double kWholeFrom = 9007199254740992.0;  // 2^53
constexpr int kMaxDecimals = 9;
// More yuan digits than this are beyond the numerals' groups (元, 万, 亿).
constexpr size_t kMaxYuanDigits = 12;

const char16_t* const kNumerals[] = {u"零", u"壹", u"贰", u"叁", u"肆",
                                     u"伍", u"陆", u"柒", u"捌", u"玖"};
// Position signs by the number of digits that follow within the group.
const char16_t* const kPositionSigns[] = {u"", u"拾", u"佰", u"仟"};
// Group signs by the group's position counted from the right.
const char16_t* const kGroupSigns[] = {u"元", u"万", u"亿"};
const char16_t* const kOutOfRange = u"数值超出范围";

// Nearest whole number, halves towards positive infinity. x - floor(x) is exact for every
// double, so no half is lost to rounding as floor(x + 0.5) would lose it.
double roundHalfUp(double x) {
  double f = std::floor(x);
  return x - f >= 0.5 ? f + 1 : f;
}

// Decimal digits of a non-negative whole double as ECMAScript reads it: the shortest digits that
// give the double back, followed by zeros (exact below 2^53, where every whole number is a
// double).
std::u16string wholeDigits(double whole) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  const size_t e = sci.find('e');
  const int exponent = std::stoi(sci.substr(e + 1));
  std::u16string digits;
  for (size_t i = 0; i < e; ++i)
    if (sci[i] != '.') digits.push_back(static_cast<char16_t>(sci[i]));
  if (static_cast<int>(digits.size()) < exponent + 1)
    digits.append(static_cast<size_t>(exponent + 1) - digits.size(), u'0');
  return digits;
}

// Nothing, or a finite number.
bool toFinite(const Value& v, double& out) {
  out = v.toNumber();
  return std::isfinite(out);
}

// The configured bound of a plain numeric field, or the fallback when none is configured.
double configuredBound(const Value& value, double fallback) {
  if (value.isNullish()) return fallback;
  double d = value.toNumber();
  return std::isnan(d) ? fallback : d;
}

// The pattern a date field type is configured in; empty for the other types.
std::u16string_view datePattern(std::u16string_view type) {
  if (type == u"日期型") return u"yyyy-MM-dd";
  if (type == u"日期型(短)") return u"yyyy-MM";
  if (type == u"日期型(年)") return u"yyyy";
  return {};
}

// The time value of a date field's configured bound, or the fallback when none is configured
// or its text does not read in the field's pattern. A date value stands for itself.
double dateBound(std::u16string_view pattern, const Value& value, double fallback) {
  if (value.isNullish() || (value.isString() && value.asString().empty())) return fallback;
  const Value date = value.isDate() ? value : DateUtil::unformatDate(value.toString(), pattern);
  const double time = date.isDate() ? date.asDate().time : fallback;
  return std::isnan(time) ? fallback : time;
}

std::shared_ptr<Record> minMaxRecord(double min, double max) {
  return Record::make({{u"min", numberValue(min)}, {u"max", numberValue(max)}});
}

void widen(const Value& item, double& min, double& max) {
  double d = item.toNumber();
  if (std::isnan(d)) return;
  min = std::min(min, d);
  max = std::max(max, d);
}

}  // namespace

std::u16string MathUtil::ToFixed(const Value& value, int decimalDigits) {
  double x;
  if (!toFinite(value, x)) return u"";
  const int d = std::clamp(decimalDigits, 0, kMaxDecimals);
  const bool negative = x < 0;
  if (std::fabs(x) >= kWholeFrom) return (negative ? u"-" : u"") + wholeDigits(std::fabs(x));

  const double scaled = roundHalfUp(x * std::pow(10.0, d));
  if (scaled == 0) return u"0";
  std::u16string digits = wholeDigits(std::fabs(scaled));
  if (digits.size() < static_cast<size_t>(d) + 1)
    digits.insert(0, static_cast<size_t>(d) + 1 - digits.size(), u'0');
  std::u16string whole = digits.substr(0, digits.size() - d);
  std::u16string fraction = digits.substr(digits.size() - d);
  std::u16string out = (scaled < 0 ? u"-" : u"") + whole;
  if (fraction.find_first_not_of(u'0') != std::u16string::npos) out += u"." + fraction;
  return out;
}

double MathUtil::getMinVlaue(std::u16string_view type, const Value& value) {
  if (auto pattern = datePattern(type); !pattern.empty()) return dateBound(pattern, value, 0);
  double v = configuredBound(value, minNumber);
  if (type == u"整型") return std::max(v, static_cast<double>(minInt));
  if (type == u"长整型") return std::max(v, minLong);
  if (type == u"浮点型") return std::max(v, minFloat);
  return std::max(v, minNumber);
}

double MathUtil::getMaxVlaue(std::u16string_view type, const Value& value) {
  if (auto pattern = datePattern(type); !pattern.empty())
    return dateBound(pattern, value, maxNumber);
  double v = configuredBound(value, maxNumber);
  if (type == u"整型") return std::min(v, static_cast<double>(maxInt));
  if (type == u"长整型") return std::min(v, maxLong);
  if (type == u"浮点型") return std::min(v, maxFloat);
  return std::min(v, maxNumber);
}

double MathUtil::getNumber(const Value& obj) {
  double d = obj.toNumber();
  return std::isnan(d) ? 0 : d;
}

int32_t MathUtil::getInteger(const Value& obj) {
  double d = obj.toNumber();
  return std::isnan(d) ? 0 : platform::value::toInt32(d);
}

std::u16string MathUtil::byteToHEX(uint32_t b) {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string out;
  do {
    out.insert(out.begin(), kDigits[b & 0xF]);
    b >>= 4;
  } while (b != 0);
  return out;
}

std::u16string MathUtil::byteToHEX2(uint32_t b) { return u"0x" + byteToHEX(b); }

std::u16string MathUtil::numToCNY(double value) {
  if (!std::isfinite(value)) return kOutOfRange;
  if (value < 0) {
    std::u16string magnitude = numToCNY(-value);
    return magnitude == kOutOfRange || magnitude == u"零元整" ? magnitude : u"负" + magnitude;
  }
  // Beyond 10^12 yuan the fen count need not be exact: the answer is out of range anyway.
  if (value >= 1e12) return kOutOfRange;
  const double fen = roundHalfUp(value * 100);
  if (fen == 0) return u"零元整";
  const std::u16string digits = wholeDigits(fen);
  auto numeral = [&](char16_t digit) { return std::u16string(kNumerals[digit - u'0']); };

  if (fen < 100) {
    if (digits.size() == 1) return numeral(digits[0]) + u"分";
    std::u16string out = numeral(digits[0]) + u"角";
    if (digits[1] != u'0') out += numeral(digits[1]) + u"分";
    return out;
  }

  const std::u16string yuan = digits.substr(0, digits.size() - 2);
  if (yuan.size() > kMaxYuanDigits) return kOutOfRange;
  std::u16string out;
  int pendingZeros = 0;
  const size_t groups = (yuan.size() + 3) / 4;
  size_t pos = 0;
  for (size_t g = 0; g < groups; ++g) {
    const size_t groupFromRight = groups - 1 - g;
    const size_t width = g == 0 ? yuan.size() - 4 * (groups - 1) : 4;
    for (size_t i = 0; i < width; ++i, ++pos) {
      const bool last = i + 1 == width;
      const char16_t c = yuan[pos];
      if (c != u'0') {
        if (pendingZeros > 0) {
          out += kNumerals[0];
          pendingZeros = 0;
        }
        out += numeral(c);
        out += last ? kGroupSigns[groupFromRight] : kPositionSigns[width - 1 - i];
      } else {
        ++pendingZeros;
        if (!last) continue;
        if (pendingZeros != 4) {
          pendingZeros = 0;
          out += kGroupSigns[groupFromRight];
        } else if (groupFromRight == 0) {
          // A group of four zeros keeps its zeros pending, but the yuan part always ends in 元.
          out += kGroupSigns[0];
        }
      }
    }
  }

  const char16_t jiao = digits[digits.size() - 2];
  const char16_t fenDigit = digits[digits.size() - 1];
  if (jiao == u'0' && fenDigit == u'0') return out + u"整";
  if (fenDigit == u'0') return out + numeral(jiao) + u"角";
  if (jiao == u'0') return out + kNumerals[0] + numeral(fenDigit) + u"分";
  return out + numeral(jiao) + u"角" + numeral(fenDigit) + u"分";
}

std::shared_ptr<Record> MathUtil::getMinAndMax(const Value& arr) {
  double min = maxNumber, max = minNumber;
  if (auto a = arr.asArray())
    for (const Value& item : a->items) widen(item, min, max);
  return minMaxRecord(min, max);
}

std::shared_ptr<Record> MathUtil::getMinAndMaxByField(const Value& arr, std::u16string_view field) {
  double min = maxNumber, max = minNumber;
  if (auto a = arr.asArray())
    for (const Value& item : a->items)
      if (ObjectUtil::holdsKey(item, field)) widen(item.get(field), min, max);
  return minMaxRecord(min, max);
}

}  // namespace orvo::framework::tools
