#include "platform/regex/PatternTranslator.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace orvo::platform::regex {

namespace {

// ECMAScript's \d, \w and \s as ICU set contents (without the brackets).
constexpr std::u16string_view kDigitItems = u"0-9";
constexpr std::u16string_view kWordItems = u"A-Za-z0-9_";
// WhiteSpace and LineTerminator: TAB, LF, VT, FF, CR, SPACE, NBSP, the Zs characters,
// LS, PS and the byte-order mark.
constexpr std::u16string_view kSpaceItems =
    u"\\x{9}-\\x{D}\\x{20}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}"
    u"\\x{205F}\\x{3000}\\x{FEFF}";
constexpr std::u16string_view kLineTerminators = u"[\\x{A}\\x{D}\\x{2028}\\x{2029}]";
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

bool isDigit(char32_t c) { return c >= u'0' && c <= u'9'; }
bool isOctal(char32_t c) { return c >= u'0' && c <= u'7'; }
bool isAsciiLetter(char32_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
int hexValue(char32_t c) {
  if (c >= u'0' && c <= u'9') return int(c - u'0');
  if (c >= u'a' && c <= u'f') return int(c - u'a' + 10);
  if (c >= u'A' && c <= u'F') return int(c - u'A' + 10);
  return -1;
}
bool isHighSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool isIdentifierStart(char16_t c) { return isAsciiLetter(c) || c == u'_' || c == u'$'; }
bool isIdentifierPart(char16_t c) { return isIdentifierStart(c) || isDigit(c); }

// A code point as an ICU escape; ASCII letters and digits are written as themselves.
std::u16string literal(uint32_t c) {
  if (c < 0x80 && (isAsciiLetter(char16_t(c)) || isDigit(char16_t(c)))) {
    return std::u16string(1, char16_t(c));
  }
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string hex;
  for (uint32_t v = c; v; v >>= 4) hex.insert(hex.begin(), kHex[v & 0xF]);
  if (hex.empty()) hex = u"0";
  return u"\\x{" + hex + u"}";
}

std::u16string numberText(uint32_t n) {
  std::u16string s;
  do {
    s.insert(s.begin(), char16_t(u'0' + n % 10));
    n /= 10;
  } while (n);
  return s;
}

// One item of a character class: a single code point, or a whole set (a class escape).
struct ClassAtom {
  bool isSet = false;
  uint32_t codePoint = 0;
  std::u16string set;  // a bracketed ICU set or a property escape
};

// What a closing parenthesis closes, and whether a quantifier may follow it.
struct OpenGroup {
  bool quantifiable = true;
  std::u16string_view closer = u")";
};

class Translator {
 public:
  Translator(std::u16string_view source, bool unicode, bool multiline, bool dotAll, bool ignoreCase)
      : src_(source),
        unicode_(unicode),
        multiline_(multiline),
        dotAll_(dotAll),
        ignoreCase_(ignoreCase) {}

  bool run() {
    scanGroups();
    if (!error_.empty()) return false;
    std::vector<OpenGroup> open;
    bool quantifiable = false;  // whether the last term may take a quantifier
    while (pos_ < src_.size() && error_.empty()) {
      char16_t c = src_[pos_];
      switch (c) {
        case u'|':
          ++pos_;
          out_ += u'|';
          quantifiable = false;
          break;
        case u'(':
          open.push_back(openGroup());
          quantifiable = false;
          break;
        case u')':
          if (open.empty()) return fail(u"unmatched ')'");
          ++pos_;
          out_ += open.back().closer;
          quantifiable = open.back().quantifiable;
          open.pop_back();
          break;
        case u'[':
          ++pos_;
          characterClass();
          quantifiable = true;
          break;
        case u'^':
          ++pos_;
          out_ += multiline_ ? u"(?:^|(?<=" + std::u16string(kLineTerminators) + u"))"
                             : std::u16string(u"^");
          quantifiable = false;
          break;
        case u'$':
          ++pos_;
          out_ += multiline_ ? u"(?:\\z|(?=" + std::u16string(kLineTerminators) + u"))"
                             : std::u16string(u"\\z");
          quantifiable = false;
          break;
        case u'.':
          ++pos_;
          out_ += dotAll_ ? u"[\\x{0}-\\x{10FFFF}]"
                          : u"[^" + std::u16string(kLineTerminators.substr(1));
          quantifiable = true;
          break;
        case u'*':
        case u'+':
        case u'?':
          if (!quantifiable) return fail(u"nothing to repeat");
          ++pos_;
          out_ += c;
          lazySuffix();
          quantifiable = false;
          break;
        case u'{':
          if (braceQuantifier(quantifiable)) {
            quantifiable = false;
          } else if (error_.empty()) {
            if (unicode_) return fail(u"lone '{'");
            ++pos_;
            out_ += literal(c);
            quantifiable = true;
          }
          break;
        case u'}':
        case u']':
          if (unicode_) return fail(u"lone '}' or ']'");
          ++pos_;
          out_ += literal(c);
          quantifiable = true;
          break;
        case u'\\':
          ++pos_;
          quantifiable = escape();
          break;
        default:
          out_ += literal(readUnit());
          quantifiable = true;
          break;
      }
    }
    if (!error_.empty()) return false;
    if (!open.empty()) return fail(u"unterminated group");
    return true;
  }

  const std::u16string& output() const { return out_; }
  const std::u16string& error() const { return error_; }

 private:
  bool fail(std::u16string message) {
    if (error_.empty()) error_ = std::move(message) + u" at " + numberText(uint32_t(pos_));
    return false;
  }
  bool atEnd(size_t at) const { return at >= src_.size(); }
  char16_t peek(size_t ahead = 0) const {
    return pos_ + ahead < src_.size() ? src_[pos_ + ahead] : char16_t(0);
  }

  // Counts the capturing groups and records the names of named ones, in the order their
  // opening parentheses appear, as backreferences need both before the pattern is read.
  void scanGroups() {
    bool inClass = false;
    for (size_t i = 0; i < src_.size(); ++i) {
      char16_t c = src_[i];
      if (c == u'\\') {
        ++i;
      } else if (inClass) {
        if (c == u']') inClass = false;
      } else if (c == u'[') {
        inClass = true;
      } else if (c == u'(') {
        if (i + 1 < src_.size() && src_[i + 1] == u'?') {
          if (i + 2 < src_.size() && src_[i + 2] == u'<' && i + 3 < src_.size() &&
              src_[i + 3] != u'=' && src_[i + 3] != u'!') {
            ++groupCount_;
            size_t end = src_.find(u'>', i + 3);
            if (end == std::u16string_view::npos) continue;
            std::u16string name(src_.substr(i + 3, end - i - 3));
            if (!names_.emplace(name, groupCount_).second) {
              pos_ = i;
              fail(u"duplicate group name");
              return;
            }
          }
        } else {
          ++groupCount_;
        }
      }
    }
  }

  OpenGroup openGroup() {
    ++pos_;  // '('
    if (peek() != u'?') {
      out_ += u'(';
      return {true};
    }
    char16_t kind = peek(1);
    if (kind == u':') {
      pos_ += 2;
      out_ += u"(?:";
      return {true};
    }
    if (kind == u'=' || kind == u'!') {
      pos_ += 2;
      if (unicode_) {
        out_ += u"(?";
        out_ += kind;
        return {false};
      }
      // The web grammar lets a lookahead take a quantifier, which ICU refuses on a bare
      // lookahead; a group around it takes one.
      out_ += u"(?:(?";
      out_ += kind;
      return {true, u"))"};
    }
    if (kind == u'<') {
      char16_t next = peek(2);
      if (next == u'=' || next == u'!') {
        pos_ += 3;
        out_ += u"(?<";
        out_ += next;
        return {false};
      }
      // A named group: ICU's names are narrower than ECMAScript's, and only the number is
      // needed to search, so it becomes a plain group.
      pos_ += 2;
      size_t start = pos_;
      if (!isIdentifierStart(peek())) {
        fail(u"bad group name");
        return {true};
      }
      while (isIdentifierPart(peek())) ++pos_;
      if (peek() != u'>' || pos_ == start) {
        fail(u"bad group name");
        return {true};
      }
      ++pos_;
      out_ += u'(';
      return {true};
    }
    fail(u"invalid group");
    return {true};
  }

  // After a quantifier: the lazy form.
  void lazySuffix() {
    if (peek() == u'?') {
      ++pos_;
      out_ += u'?';
    }
  }

  // Reads digits at `at` into `value` (saturating), answering the position after them.
  size_t readNumber(size_t at, uint64_t& value) const {
    value = 0;
    while (at < src_.size() && isDigit(src_[at])) {
      value = value > 0xFFFFFFFFull ? value : value * 10 + uint64_t(src_[at] - u'0');
      ++at;
    }
    return at;
  }

  // "{n}", "{n,}" or "{n,m}" at the current position. Answers false (without an error) when
  // the brace does not start a quantifier, so that the web grammar can read it as a literal.
  bool braceQuantifier(bool quantifiable) {
    uint64_t min = 0;
    uint64_t max = 0;
    size_t at = readNumber(pos_ + 1, min);
    if (at == pos_ + 1) return false;
    bool comma = false;
    bool hasMax = true;
    if (at < src_.size() && src_[at] == u',') {
      comma = true;
      size_t after = readNumber(at + 1, max);
      hasMax = after != at + 1;
      at = after;
    } else {
      max = min;
    }
    if (at >= src_.size() || src_[at] != u'}') return false;
    if (!quantifiable) return fail(u"nothing to repeat");
    if (hasMax && max < min) return fail(u"numbers out of order in quantifier");
    // ICU counts are 32-bit; a larger count could not be matched anyway.
    if (min > 0x7FFFFFFF || max > 0x7FFFFFFF) return fail(u"quantifier too large");
    pos_ = at + 1;
    out_ += u'{' + numberText(uint32_t(min));
    if (comma) out_ += u',';
    if (comma && hasMax) out_ += numberText(uint32_t(max));
    out_ += u'}';
    lazySuffix();
    return true;
  }

  // One code unit, or a surrogate pair as one code point (ICU matches code points).
  uint32_t readUnit() {
    uint32_t c = src_[pos_++];
    if (isHighSurrogate(c) && pos_ < src_.size() && isLowSurrogate(src_[pos_])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (src_[pos_++] - 0xDC00);
    }
    return c;
  }

  // Legacy octal escape of the web grammar, at most three digits and at most 0377.
  uint32_t legacyOctal() {
    uint32_t value = src_[pos_++] - u'0';
    if (pos_ < src_.size() && isOctal(src_[pos_])) {
      value = value * 8 + (src_[pos_++] - u'0');
      if (value < 040 && pos_ < src_.size() && isOctal(src_[pos_])) {
        value = value * 8 + (src_[pos_++] - u'0');
      }
    }
    return value;
  }

  // Reads exactly `count` hex digits; nullopt (position unchanged) when they are not there.
  std::optional<uint32_t> hexDigits(size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) {
      int h = atEnd(pos_ + i) ? -1 : hexValue(src_[pos_ + i]);
      if (h < 0) return std::nullopt;
      value = value * 16 + uint32_t(h);
    }
    pos_ += count;
    return value;
  }

  // "\u" escapes after the "u": four hex digits (a surrogate pair written as two escapes
  // joins into one code point), or "{...}" in `u` mode.
  std::optional<uint32_t> unicodeEscape() {
    if (unicode_ && peek() == u'{') {
      size_t start = pos_;
      ++pos_;
      uint32_t value = 0;
      size_t digits = 0;
      while (!atEnd(pos_) && hexValue(src_[pos_]) >= 0) {
        value = value * 16 + uint32_t(hexValue(src_[pos_]));
        if (value > kMaxCodePoint) break;
        ++pos_;
        ++digits;
      }
      if (digits == 0 || value > kMaxCodePoint || peek() != u'}') {
        pos_ = start;
        return std::nullopt;
      }
      ++pos_;
      return value;
    }
    auto unit = hexDigits(4);
    if (unit && isHighSurrogate(*unit) && peek() == u'\\' && peek(1) == u'u') {
      size_t save = pos_;
      pos_ += 2;
      auto low = hexDigits(4);
      if (low && isLowSurrogate(*low)) return 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
      pos_ = save;
    }
    return unit;
  }

  // The character escapes shared by both contexts (after the backslash, at the letter).
  // Answers nullopt when the escape is not one of them.
  std::optional<uint32_t> characterEscape() {
    char16_t c = peek();
    switch (c) {
      case u't':
        ++pos_;
        return 0x09;
      case u'n':
        ++pos_;
        return 0x0A;
      case u'v':
        ++pos_;
        return 0x0B;
      case u'f':
        ++pos_;
        return 0x0C;
      case u'r':
        ++pos_;
        return 0x0D;
      case u'x': {
        ++pos_;
        if (auto v = hexDigits(2)) return v;
        if (unicode_) {
          fail(u"bad \\x escape");
          return 0;
        }
        return u'x';
      }
      case u'u': {
        ++pos_;
        if (auto v = unicodeEscape()) return v;
        if (unicode_) {
          fail(u"bad \\u escape");
          return 0;
        }
        return u'u';
      }
      default:
        return std::nullopt;
    }
  }

  // ECMAScript's \b or \B. The sets are ASCII even with `i`.
  void wordBoundary(bool negated) {
    std::u16string w = u"[" + std::u16string(kWordItems) + u"]";
    out_ += ignoreCase_ ? u"(?-i:" : u"(?:";
    if (negated) {
      out_ += u"(?<=" + w + u")(?=" + w + u")|(?<!" + w + u")(?!" + w + u"))";
    } else {
      out_ += u"(?<=" + w + u")(?!" + w + u")|(?<!" + w + u")(?=" + w + u"))";
    }
  }

  // A class escape (\d \D \w \W \s \S) as a bracketed ICU set, or empty when `c` is none.
  static std::u16string classEscapeSet(char16_t c) {
    std::u16string_view items;
    switch (c) {
      case u'd':
      case u'D':
        items = kDigitItems;
        break;
      case u'w':
      case u'W':
        items = kWordItems;
        break;
      case u's':
      case u'S':
        items = kSpaceItems;
        break;
      default:
        return {};
    }
    bool negated = c == u'D' || c == u'W' || c == u'S';
    return (negated ? u"[^" : u"[") + std::u16string(items) + u"]";
  }

  // "\p{...}" or "\P{...}" in `u` mode (at the "p"); ICU reads the same property names.
  std::optional<std::u16string> propertyEscape() {
    char16_t p = peek();
    if (peek(1) != u'{') return std::nullopt;
    size_t end = pos_ + 2;
    while (!atEnd(end) && (isIdentifierPart(src_[end]) || src_[end] == u'=') && src_[end] != u'$') {
      ++end;
    }
    if (atEnd(end) || src_[end] != u'}' || end == pos_ + 2) return std::nullopt;
    std::u16string out = u"\\";
    out += p;
    out += src_.substr(pos_ + 1, end - pos_);
    pos_ = end + 1;
    return out;
  }

  // An escape outside a class, after the backslash. Answers whether a quantifier may follow.
  bool escape() {
    if (atEnd(pos_)) return fail(u"\\ at end of pattern");
    char16_t c = peek();
    std::u16string set = classEscapeSet(c);
    if (!set.empty()) {
      ++pos_;
      bool caseExact = ignoreCase_ && (c == u'w' || c == u'W');
      out_ += caseExact ? u"(?-i:" + set + u")" : set;
      return true;
    }
    if (c == u'b' || c == u'B') {
      ++pos_;
      wordBoundary(c == u'B');
      return false;
    }
    if (c >= u'1' && c <= u'9') {
      uint64_t n = 0;
      size_t after = readNumber(pos_, n);
      if (n <= groupCount_) {
        pos_ = after;
        out_ += u"(?:\\" + numberText(uint32_t(n)) + u")";
        return true;
      }
      if (unicode_) return fail(u"backreference to a missing group");
      out_ += literal(c >= u'8' ? uint32_t(src_[pos_++]) : legacyOctal());
      return true;
    }
    if (c == u'0') {
      if (!isDigit(peek(1))) {
        ++pos_;
        out_ += literal(0);
        return true;
      }
      if (unicode_) return fail(u"octal escape");
      out_ += literal(legacyOctal());
      return true;
    }
    if (c == u'c') {
      if (isAsciiLetter(peek(1))) {
        pos_ += 2;
        out_ += literal(src_[pos_ - 1] % 32);
        return true;
      }
      if (unicode_) return fail(u"bad \\c escape");
      out_ += literal(u'\\');  // the backslash stands for itself; "c" is read next
      return true;
    }
    if (c == u'k' && (unicode_ || !names_.empty())) {
      size_t end = src_.find(u'>', pos_);
      if (peek(1) != u'<' || end == std::u16string_view::npos) return fail(u"bad \\k escape");
      auto it = names_.find(std::u16string(src_.substr(pos_ + 2, end - pos_ - 2)));
      if (it == names_.end()) return fail(u"backreference to a missing group name");
      pos_ = end + 1;
      out_ += u"(?:\\" + numberText(it->second) + u")";
      return true;
    }
    if (unicode_ && (c == u'p' || c == u'P')) {
      auto property = propertyEscape();
      if (!property) return fail(u"bad property escape");
      out_ += *property;
      return true;
    }
    if (auto v = characterEscape()) {
      if (!error_.empty()) return false;
      out_ += literal(*v);
      return true;
    }
    if (unicode_ && std::u16string_view(u"^$\\.*+?()[]{}|/").find(c) == std::u16string::npos) {
      return fail(u"bad escape");
    }
    out_ += literal(readUnit());  // identity escape
    return true;
  }

  // One atom inside a class (at the atom).
  ClassAtom classAtom() {
    ClassAtom atom;
    if (src_[pos_] != u'\\') {
      atom.codePoint = readUnit();
      return atom;
    }
    ++pos_;
    if (atEnd(pos_)) {
      fail(u"\\ at end of pattern");
      return atom;
    }
    char16_t c = peek();
    std::u16string set = classEscapeSet(c);
    if (!set.empty()) {
      ++pos_;
      atom.isSet = true;
      atom.set = std::move(set);
      return atom;
    }
    if (c == u'b') {
      ++pos_;
      atom.codePoint = 0x08;
      return atom;
    }
    if (c == u'-' && unicode_) {
      ++pos_;
      atom.codePoint = u'-';
      return atom;
    }
    if (isDigit(c)) {
      if (c == u'0' && !isDigit(peek(1))) {
        ++pos_;
        atom.codePoint = 0;
      } else if (unicode_) {
        fail(u"decimal escape in class");
      } else if (c >= u'8') {
        atom.codePoint = src_[pos_++];
      } else {
        atom.codePoint = legacyOctal();
      }
      return atom;
    }
    if (c == u'c') {
      char16_t next = peek(1);
      // The web grammar also takes a digit or "_" after \c inside a class.
      if (isAsciiLetter(next) || (!unicode_ && (isDigit(next) || next == u'_'))) {
        pos_ += 2;
        atom.codePoint = next % 32;
      } else if (unicode_) {
        fail(u"bad \\c escape");
      } else {
        atom.codePoint = u'\\';  // "c" is read as the next atom
      }
      return atom;
    }
    if (unicode_ && (c == u'p' || c == u'P')) {
      auto property = propertyEscape();
      if (!property) {
        fail(u"bad property escape");
        return atom;
      }
      atom.isSet = true;
      atom.set = std::move(*property);
      return atom;
    }
    if (auto v = characterEscape()) {
      atom.codePoint = *v;
      return atom;
    }
    if (unicode_ && std::u16string_view(u"^$\\.*+?()[]{}|/").find(c) == std::u16string::npos) {
      fail(u"bad escape");
      return atom;
    }
    atom.codePoint = readUnit();
    return atom;
  }

  static std::u16string atomText(const ClassAtom& atom) {
    return atom.isSet ? atom.set : literal(atom.codePoint);
  }

  // A class, after its "[".
  void characterClass() {
    bool negated = false;
    if (peek() == u'^') {
      negated = true;
      ++pos_;
    }
    if (peek() == u']') {
      ++pos_;
      // "[]" matches nothing, "[^]" any character.
      out_ += negated ? u"[\\x{0}-\\x{10FFFF}]" : u"(?:(?!))";
      return;
    }
    std::u16string items;
    while (true) {
      if (atEnd(pos_)) {
        fail(u"unterminated character class");
        return;
      }
      if (src_[pos_] == u']') {
        ++pos_;
        break;
      }
      ClassAtom first = classAtom();
      if (!error_.empty()) return;
      if (peek() == u'-' && !atEnd(pos_ + 1) && src_[pos_ + 1] != u']') {
        ++pos_;
        ClassAtom last = classAtom();
        if (!error_.empty()) return;
        if (first.isSet || last.isSet) {
          if (unicode_) {
            fail(u"class escape in a range");
            return;
          }
          // The web grammar reads "-" next to a class escape as itself.
          items += atomText(first) + literal(u'-') + atomText(last);
          continue;
        }
        if (first.codePoint > last.codePoint) {
          fail(u"range out of order in character class");
          return;
        }
        items += literal(first.codePoint) + u'-' + literal(last.codePoint);
        continue;
      }
      items += atomText(first);
    }
    out_ += (negated ? u"[^" : u"[") + items + u"]";
  }

  std::u16string_view src_;
  size_t pos_ = 0;
  std::u16string out_;
  std::u16string error_;
  bool unicode_;
  bool multiline_;
  bool dotAll_;
  bool ignoreCase_;
  uint32_t groupCount_ = 0;
  std::map<std::u16string, uint32_t> names_;
};

}  // namespace

PatternTranslation PatternTranslator::translate(std::u16string_view source,
                                                std::u16string_view flags) {
  PatternTranslation result;
  bool seen[128] = {};
  for (char16_t f : flags) {
    if (f >= 128 || std::u16string_view(u"dgimsuy").find(f) == std::u16string_view::npos) {
      result.error = u"unknown flag";
      return result;
    }
    if (seen[f]) {
      result.error = u"repeated flag";
      return result;
    }
    seen[f] = true;
  }
  result.ignoreCase = seen[u'i'];
  result.sticky = seen[u'y'];
  Translator translator(source, seen[u'u'], seen[u'm'], seen[u's'], seen[u'i']);
  if (!translator.run()) {
    result.error = translator.error();
    return result;
  }
  result.ok = true;
  result.pattern = translator.output();
  return result;
}

}  // namespace orvo::platform::regex
