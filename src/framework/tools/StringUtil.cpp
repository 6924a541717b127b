#include "framework/tools/StringUtil.h"

#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/locale/Converter.h"
#include "platform/text/HtmlTextWriter.h"
#include "platform/text/RestrictPattern.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::framework::tools {

using platform::value::Value;

namespace {

bool isWhite(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// The text of a text argument; nothing for null and undefined.
std::optional<std::u16string> textOf(const Value& v) {
  if (v.isNullish()) return std::nullopt;
  if (v.isString()) return v.asString();
  return v.toString();
}

std::u16string textOrEmpty(const Value& v) { return textOf(v).value_or(std::u16string()); }

std::u16string_view trimView(std::u16string_view s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && isWhite(s[begin])) ++begin;
  while (end > begin && isWhite(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// The first level of GB2312 holds its Chinese characters ordered by pinyin, so a code
// range gives the initial letter of a reading. i, u and v begin no reading.
struct PinyinRow {
  char16_t letter;
  uint16_t first;
  uint16_t last;
};
constexpr PinyinRow kPinyinRows[] = {
    {u'a', 0xB0A1, 0xB0C4},
    {u'b', 0xB0C5, 0xB2C0},
    {u'c', 0xB2C1, 0xB4ED},
    {u'd', 0xB4EE, 0xB6E9},
    {u'e', 0xB6EA, 0xB7A1},
    {u'f', 0xB7A2, 0xB8C0},
    {u'g', 0xB8C1, 0xB9FD},
    {u'h', 0xB9FE, 0xBBF6},
    {u'j', 0xBBF7, 0xBFA5},
    {u'k', 0xBFA6, 0xC0AB},
    {u'l', 0xC0AC, 0xC2E7},
    {u'm', 0xC2E8, 0xC4C2},
    {u'n', 0xC4C3, 0xC5B5},
    {u'o', 0xC5B6, 0xC5BD},
    {u'p', 0xC5BE, 0xC6D9},
    {u'q', 0xC6DA, 0xC8BA},
    {u'r', 0xC8BB, 0xC8F5},
    // s runs up to 所 (0xCBF9) and x up to 迅 (0xD1B8): the readings sun, suo, xuan, xue
    // and xun end there, right before the first t (塌) and y (压) characters.
    {u's', 0xC8F6, 0xCBF9},
    {u't', 0xCBFA, 0xCDD9},
    {u'w', 0xCDDA, 0xCEF3},
    {u'x', 0xCEF4, 0xD1B8},
    {u'y', 0xD1B9, 0xD4D0},
    {u'z', 0xD4D1, 0xD7F9},
};

// The initial of one UTF-16 unit, or nothing when GB2312 lacks it or it lies in no row.
std::optional<char16_t> pinyinInitial(char16_t c) {
  if (c < 0x80) return std::nullopt;  // GB2312 encodes ASCII in one byte
  // One converter per thread: a converter keeps state while it encodes.
  thread_local platform::locale::Converter gb2312("GB2312");
  std::optional<std::string> bytes = gb2312.encode(std::u16string_view(&c, 1));
  if (!bytes || bytes->size() != 2) return std::nullopt;
  const uint16_t code = static_cast<uint16_t>(static_cast<uint8_t>((*bytes)[0]) << 8 |
                                              static_cast<uint8_t>((*bytes)[1]));
  for (const PinyinRow& row : kPinyinRows) {
    if (code >= row.first && code <= row.last) return row.letter;
  }
  return std::nullopt;
}

const platform::value::ClassRegistration registration{[] {
  using platform::value::makeFunction;
  platform::value::ClassInfo c;
  c.path = StringUtil::kClassPath;
  c.statics[u"isWhitespace"] = makeFunction([](Value a) { return StringUtil::isWhitespace(a); });
  c.statics[u"trim"] = makeFunction([](Value a) { return StringUtil::trim(a); });
  c.statics[u"removeWhitespace"] =
      makeFunction([](Value a) { return StringUtil::removeWhitespace(a); });
  c.statics[u"trimArrayElements"] =
      makeFunction([](Value a, Value b) { return StringUtil::trimArrayElements(a, b); });
  c.statics[u"repeat"] =
      makeFunction([](Value a, Value n) { return StringUtil::repeat(a, n.toInt32()); });
  c.statics[u"restrict"] =
      makeFunction([](Value a, Value b) { return StringUtil::restrict(a, b); });
  c.statics[u"formatAsPath"] = makeFunction([](Value a) { return StringUtil::formatAsPath(a); });
  c.statics[u"startsWith"] =
      makeFunction([](Value a, Value b) { return StringUtil::startsWith(a, b); });
  c.statics[u"endsWith"] =
      makeFunction([](Value a, Value b) { return StringUtil::endsWith(a, b); });
  c.statics[u"convertCharToPinyin"] =
      makeFunction([](Value a) { return StringUtil::convertCharToPinyin(a); });
  c.statics[u"convertStringToPinyin"] =
      makeFunction([](Value a) { return StringUtil::convertStringToPinyin(a); });
  c.statics[u"compareStringLength"] = makeFunction(
      [](Value a, Value b) { return static_cast<int32_t>(StringUtil::compareStringLength(a, b)); });
  return c;
}};

}  // namespace

bool StringUtil::isWhitespace(const Value& character) {
  std::u16string c = textOrEmpty(character);
  return c.size() == 1 && isWhite(c[0]);
}

std::u16string StringUtil::trim(const Value& str) {
  std::u16string s = textOrEmpty(str);
  return std::u16string(trimView(s));
}

std::u16string StringUtil::removeWhitespace(const Value& s) {
  std::u16string out;
  for (char16_t c : textOrEmpty(s)) {
    if (!isWhite(c)) out += c;
  }
  return out;
}

Value StringUtil::trimArrayElements(const Value& value, const Value& delimiter) {
  std::optional<std::u16string> text = textOf(value);
  if (!text || text->empty()) return value;
  std::u16string delim = textOrEmpty(delimiter);
  if (delim.empty()) return Value(std::u16string(trimView(*text)));
  std::u16string out;
  size_t from = 0;
  while (true) {
    size_t at = text->find(delim, from);
    std::u16string_view piece =
        std::u16string_view(*text).substr(from, at == std::u16string::npos ? at : at - from);
    out += trimView(piece);
    if (at == std::u16string::npos) break;
    out += delim;
    from = at + delim.size();
  }
  return Value(std::move(out));
}

std::u16string StringUtil::substitute(const Value& str, std::span<const Value> rest) {
  std::optional<std::u16string> text = textOf(str);
  if (!text) return std::u16string();
  std::span<const Value> values = rest;
  // A copy of the one array's items: a value's text may run code that changes the array.
  std::vector<Value> items;
  if (rest.size() == 1 && rest[0].isArray()) {
    items = rest[0].asArray()->items;
    values = std::span<const Value>(items);
  }
  if (values.empty()) return *text;

  // One pass over the text: an inserted value is never scanned for placeholders.
  std::u16string out;
  out.reserve(text->size());
  const std::u16string& s = *text;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == u'{') {
      size_t j = i + 1;
      size_t index = 0;
      bool fits = true;
      while (j < s.size() && s[j] >= u'0' && s[j] <= u'9') {
        if (index > values.size()) fits = false;  // already past every value
        if (fits) index = index * 10 + static_cast<size_t>(s[j] - u'0');
        ++j;
      }
      const size_t digits = j - (i + 1);
      // The decimal form of an index has no leading zero: "{01} " names no value.
      const bool canonical = digits == 1 || (digits > 1 && s[i + 1] != u'0');
      if (digits > 0 && canonical && fits && index < values.size() && j + 1 < s.size() &&
          s[j] == u'}' && s[j + 1] == u' ') {
        out += values[index].toString();
        i = j + 2;
        continue;
      }
    }
    out += s[i];
    ++i;
  }
  return out;
}

std::u16string StringUtil::repeat(const Value& str, int32_t n) {
  std::u16string text = textOrEmpty(str);
  if (n == 0 || text.empty()) return std::u16string();
  if (n < 0) return text;
  const size_t count = static_cast<size_t>(n);
  if (!text.empty() && count > kMaxLength / text.size())
    throw std::length_error("StringUtil.repeat: the result is too long");
  std::u16string out;
  out.reserve(text.size() * count);
  for (size_t k = 0; k < count; ++k) out += text;
  return out;
}

std::u16string StringUtil::restrict(const Value& str, const Value& restrict) {
  std::u16string text = textOrEmpty(str);
  std::optional<std::u16string> pattern = textOf(restrict);
  if (!pattern) return text;
  // The same pattern language as a text field's input restriction, so one parser serves both.
  return platform::text::RestrictPattern(*pattern).filter(text);
}

std::u16string StringUtil::formatAsPath(const Value& path) {
  std::u16string out;
  for (char16_t c : textOrEmpty(path)) {
    switch (c) {
      case u'*':
      case u'|':
      case u':':
      case u'?':
      case u'"':
      case u'<':
      case u'>':
        break;
      case u'\\':
      case u'/':
        // Removed characters never split a run: "a/:/b" gives "a/b".
        if (out.empty() || out.back() != u'/') out += u'/';
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool StringUtil::startsWith(const Value& str, const Value& start) {
  std::u16string prefix = textOrEmpty(start);
  if (prefix.empty()) return true;
  std::u16string text = textOrEmpty(str);
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool StringUtil::endsWith(const Value& str, const Value& end) {
  std::u16string suffix = textOrEmpty(end);
  if (suffix.empty()) return true;
  std::u16string text = textOrEmpty(str);
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::u16string StringUtil::convertCharToPinyin(const Value& chineseChar) {
  std::u16string text = textOrEmpty(chineseChar);
  if (text.empty()) return text;
  if (std::optional<char16_t> letter = pinyinInitial(text[0])) return std::u16string(1, *letter);
  return text;
}

std::u16string StringUtil::convertStringToPinyin(const Value& chinese) {
  std::u16string text = textOrEmpty(chinese);
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) out += pinyinInitial(c).value_or(c);
  return out;
}

int StringUtil::compareStringLength(const Value& str1, const Value& str2) {
  const size_t a = textOrEmpty(str1).size();
  const size_t b = textOrEmpty(str2).size();
  return a > b ? 1 : a == b ? 0 : -1;
}

std::u16string StringUtil::escapeHtml(const Value& str) {
  return platform::text::HtmlTextWriter::escape(textOrEmpty(str));
}

}  // namespace orvo::framework::tools
