#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::platform::value {
class Record;
}

namespace orvo::framework::tools {

// Static number operations: the limits of the server's numeric field types, the bounds of a
// field's value by its type, fixed-decimal and hexadecimal texts, loose conversion of values to
// numbers, the minimum and maximum of a list, and amounts of money in Chinese capital numerals.
// Numbers are doubles unless a signature says otherwise.
class MathUtil {
 public:
  MathUtil() = delete;

  // Limits of the server's numeric field types. minInt is one above the 32-bit minimum, as the
  // server defines it; maxLong is 2^63 - 1 computed in doubles, which is 2^63.
  static constexpr int32_t maxInt = 2147483647;
  static constexpr int32_t minInt = -2147483647;
  static constexpr double maxNumber = 1.7976931348623157e308;
  static constexpr double maxDouble = maxNumber;
  static constexpr double maxFloat = maxNumber;
  static constexpr double minNumber = -maxNumber;
  static constexpr double minDouble = minNumber;
  static constexpr double minFloat = minNumber;
  static constexpr double maxLong = 9223372036854775808.0;
  static constexpr double minLong = -9223372036854775808.0;

  // The value (a number or a numeric text; "" and null count as 0) with `decimalDigits`
  // decimals (0 to 9; others are brought into that range), halves rounded towards positive
  // infinity, never in exponent form and never "-0". Decimals that are all zero are dropped
  // ("1"), others are kept whole ("1.50"). "" when the value is not a finite number.
  static std::u16string ToFixed(const platform::value::Value& value, int decimalDigits = 0);

  // Lower and upper bound of a field of the server type `type` ("整型", "长整型", "浮点型",
  // the date types "日期型", "日期型(短)", "日期型(年)"; any other name is a plain number)
  // whose configured minimum or maximum is `value`. For the date types the bound is a time value
  // in milliseconds.
  static double getMinVlaue(std::u16string_view type, const platform::value::Value& value);
  static double getMaxVlaue(std::u16string_view type, const platform::value::Value& value);

  // The value as a number (numeric texts read as numbers, null and "" as 0); 0 when it gives
  // none.
  static double getNumber(const platform::value::Value& obj);
  // The value as a 32-bit signed integer (fraction cut towards zero, wrapping modulo 2^32); 0
  // when it gives no number.
  static int32_t getInteger(const platform::value::Value& obj);

  // Upper-case base-16 digits of any 32-bit value, without leading zeros ("0" for 0).
  static std::u16string byteToHEX(uint32_t b);
  // "0x" followed by byteToHEX(b).
  static std::u16string byteToHEX2(uint32_t b);

  // The amount in yuan written in Chinese capital numerals ("壹佰元零柒分"), rounded to the
  // fen; "数值超出范围" from 10^12 yuan on and for a value that is not a finite number. A
  // negative amount is written as its magnitude preceded by "负".
  static std::u16string numToCNY(double value);

  // {min, max} of the items of the array `arr` that convert to numbers; starts from min =
  // maxNumber and max = minNumber, which a null, empty or number-less array answers.
  static std::shared_ptr<platform::value::Record> getMinAndMax(const platform::value::Value& arr);
  // The same over the value under `field` of each item of `arr` that holds that key.
  static std::shared_ptr<platform::value::Record> getMinAndMaxByField(
      const platform::value::Value& arr, std::u16string_view field);
};

}  // namespace orvo::framework::tools
