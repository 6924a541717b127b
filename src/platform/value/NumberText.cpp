/*
 * Converts numbers to and from text by ECMAScript's rules and wraps doubles to 32-bit integers.
 * numberToString takes the shortest round-trip digits and places the decimal point itself.
 * stringToNumber checks the grammar by hand before from_chars computes the value. toInt32
 * reinterprets the result of toUint32, so both wrap alike.
 */
#include "platform/value/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace orvo::platform::value {

namespace {

std::u16string ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }

bool isEcmaSpace(char16_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

}  // namespace

std::u16string numberToString(double d) {
  if (std::isnan(d)) return u"NaN";
  // Catches negative zero too, which therefore prints without a sign.
  if (d == 0) return u"0";
  if (std::isinf(d)) return d > 0 ? u"Infinity" : u"-Infinity";
  std::string sign;
  if (d < 0) {
    sign = "-";
    d = -d;
  }
  // Shortest round-trip digits in scientific form: "d.ddde±x".
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  size_t e = sci.find('e');
  std::string mant = sci.substr(0, e);
  int exp10 = std::stoi(sci.substr(e + 1));
  std::string digits;
  for (char c : mant)
    if (c != '.') digits.push_back(c);
  const int k = static_cast<int>(digits.size());
  // 123.45 has digits 12345 and exponent 2, so n is 3 and three digits go before the point.
  const int n = exp10 + 1;  // position of the decimal point relative to the digits
  std::string out;
  // Whole numbers are padded with zeros up to 21 digits: 1e20 is written out in full, while 1e21
  // has n = 22 and becomes "1e+21".
  if (k <= n && n <= 21) {
    out = digits + std::string(n - k, '0');
  } else if (0 < n && n <= 21) {
    out = digits.substr(0, n) + "." + digits.substr(n);
  } else if (-6 < n && n <= 0) {
    // 0.00001 has n = -4 and gets four zeros after the point; 1e-7 has n = -6, misses this range
    // and prints as "1e-7".
    out = "0." + std::string(-n, '0') + digits;
  } else {
    int x = n - 1;
    std::string es = (x >= 0 ? "+" : "-") + std::to_string(std::abs(x));
    out = digits.substr(0, 1);
    if (k > 1) out += "." + digits.substr(1);
    out += "e" + es;
  }
  return ascii(sign + out);
}

double stringToNumber(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && isEcmaSpace(s[b])) ++b;
  while (e > b && isEcmaSpace(s[e - 1])) --e;
  s = s.substr(b, e - b);
  // Empty or all-space text counts as 0, not NaN. The return also makes reading a[0] below valid.
  if (s.empty()) return 0;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::string a;
  a.reserve(s.size());
  for (char16_t c : s) {
    if (c > 0x7F) return nan;
    a.push_back(static_cast<char>(c));
  }
  // Hex is tested before any sign is taken off, so "-0x10" reaches the decimal scan, stops at the
  // x and gives NaN. A bare "0x" ends the same way.
  if (a.size() > 2 && a[0] == '0' && (a[1] == 'x' || a[1] == 'X')) {
    double v = 0;
    for (size_t i = 2; i < a.size(); ++i) {
      char c = a[i];
      int dgt;
      if (c >= '0' && c <= '9') dgt = c - '0';
      else if (c >= 'a' && c <= 'f') dgt = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') dgt = c - 'A' + 10;
      else return nan;
      v = v * 16 + dgt;
    }
    return v;
  }
  size_t i = 0;
  bool neg = false;
  if (a[0] == '+' || a[0] == '-') {
    neg = a[0] == '-';
    i = 1;
  }
  // The sign is kept out of `body` because from_chars does not accept a leading plus; it is
  // applied at the end.
  std::string_view body(a.data() + i, a.size() - i);
  if (body == "Infinity") return neg ? -HUGE_VAL : HUGE_VAL;
  // StrDecimalLiteral: digits [. digits] [e[+-]digits], or . digits [...]
  size_t j = 0;
  size_t intDigits = 0, fracDigits = 0;
  while (j < body.size() && body[j] >= '0' && body[j] <= '9') ++j, ++intDigits;
  if (j < body.size() && body[j] == '.') {
    ++j;
    while (j < body.size() && body[j] >= '0' && body[j] <= '9') ++j, ++fracDigits;
  }
  // At least one digit is needed on either side of the point: "5." and ".5" pass, "." does not.
  if (intDigits + fracDigits == 0) return nan;
  if (j < body.size() && (body[j] == 'e' || body[j] == 'E')) {
    ++j;
    if (j < body.size() && (body[j] == '+' || body[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < body.size() && body[j] >= '0' && body[j] <= '9') ++j, ++expDigits;
    if (expDigits == 0) return nan;
  }
  // Trailing characters make the whole text NaN. This scan also keeps out the "inf" and "nan"
  // spellings that from_chars would accept.
  if (j != body.size()) return nan;
  double v = 0;
  auto r = std::from_chars(body.data(), body.data() + body.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // from_chars reports overflow and underflow alike; tell them apart by the exponent sign.
    v = body.find("e-") != std::string_view::npos || body.find("E-") != std::string_view::npos
            ? 0.0
            : HUGE_VAL;
  } else if (r.ec != std::errc()) {
    return nan;
  }
  return neg ? -v : v;
}

uint32_t toUint32(double d) {
  if (!std::isfinite(d)) return 0;
  double t = std::trunc(d);
  double m = std::fmod(t, 4294967296.0);
  // fmod keeps the sign of its first operand, so -1 stays -1 and is lifted to 4294967295.
  if (m < 0) m += 4294967296.0;
  return static_cast<uint32_t>(m);
}

int32_t toInt32(double d) {
  uint32_t u = toUint32(d);
  // The upper half maps to negatives: 4294967295 becomes -1 and 2147483648 becomes -2147483648.
  // The subtraction is done in 64 bits so that it cannot overflow.
  return u >= 0x80000000u ? static_cast<int32_t>(static_cast<int64_t>(u) - 4294967296LL)
                          : static_cast<int32_t>(u);
}

}  // namespace orvo::platform::value
