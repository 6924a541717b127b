/*
 * Cuts a request target at its first "?" and decodes percent escapes in a single pass.
 */
#include "server/http/UrlCoding.h"

namespace orvo::server::http {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> UrlCoding::percentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // Both digits must lie inside the text: for "%41" i + 2 is 2, below the size 3, and the
      // result is 4 * 16 + 1 = 65, "A"; "%4" is refused.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hexValue(text[i + 1]);
      const int low = hexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out.push_back(static_cast<char>(high * 16 + low));
      // Steps past the digits, so decoded text is not decoded again: "%2541" becomes "%41".
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string_view UrlCoding::queryOf(std::string_view target) {
  const auto mark = target.find('?');
  return mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
}

std::string_view UrlCoding::pathOf(std::string_view target) {
  // Without a "?" find gives npos, and substr then keeps the whole target.
  return target.substr(0, target.find('?'));
}

}  // namespace orvo::server::http
