#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvo::platform::value {

// ECMAScript Number::toString(radix 10): shortest round-trip digits, "NaN", "Infinity",
// exponent form outside 1e-7 .. 1e21.
std::u16string numberToString(double d);
// ECMAScript ToNumber applied to a text: surrounding white space ignored, "" is 0,
// "0x"/"0X" hexadecimal, "Infinity", decimal literals; anything else NaN.
double stringToNumber(std::u16string_view s);
// ECMAScript ToInt32 / ToUint32: wraps modulo 2^32, NaN and infinities give 0.
int32_t toInt32(double d);
uint32_t toUint32(double d);

}  // namespace orvo::platform::value
