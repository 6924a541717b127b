/*
 * Turns HTML text into styled text in one pass from left to right. Characters and decoded entities
 * gather in a pending buffer; a tag first flushes that buffer in the current format and then
 * changes a stack of open elements, each entry holding the complete format in force inside it. The
 * end of a paragraph is only noted, and its line break is written when text, a line break or
 * another paragraph follows. Paragraph properties are evened out once, after the last character.
 */
#include "platform/text/HtmlTextReader.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/detail/Utf16.h"

namespace orvo::platform::text {

namespace {

// Deeper nesting than this comes only from broken or hostile markup; such tags are dropped
// rather than letting the format stack grow without bound.
constexpr size_t kMaxDepth = 256;

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// A no-break space is not among these, so trimmed() keeps it.
bool isSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Only ASCII letters change ('A', 65, becomes 'a', 97), so the result depends on no locale and the
// length stays the same.
char16_t lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

std::u16string lowered(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) c = lower(c);
  return out;
}

// The result is a view into the same characters, so it must not outlive them.
std::u16string_view trimmed(std::u16string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

void appendCodePoint(std::u16string& out, char32_t c) {
  // Zero, surrogate codes and values past the last code point become U+FFFD, so a numeric entity
  // cannot put half a surrogate pair into the text.
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c >= 0x10000) {
    // Beyond the 16-bit range the code becomes a surrogate pair: 0x1F600 leaves 0xF600, whose
    // upper bits give 0xD83D and lower ten bits 0xDE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(c));
  }
}

// A decimal number with an optional sign and fraction; nullopt unless the whole text is one.
std::optional<double> parseNumber(std::u16string_view s) {
  s = trimmed(s);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  double value = 0;
  bool digits = false;
  while (i < s.size() && isAsciiDigit(s[i])) {
    value = value * 10 + (s[i++] - u'0');
    digits = true;
  }
  if (i < s.size() && s[i] == u'.') {
    ++i;
    // Each fraction digit weighs a tenth of the one before: ".25" adds 2 * 0.1 and 5 * 0.01.
    double scale = 0.1;
    while (i < s.size() && isAsciiDigit(s[i])) {
      value += (s[i++] - u'0') * scale;
      scale /= 10;
      digits = true;
    }
  }
  // Refuses a lone sign or point, trailing characters as in "12px", and digit strings so long that
  // the value becomes infinite.
  if (!digits || i != s.size() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

int hexValue(char16_t c) {
  if (isAsciiDigit(c)) return c - u'0';
  c = lower(c);
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

std::optional<uint32_t> parseColor(std::u16string_view s) {
  s = trimmed(s);
  if (s.empty() || s.front() != u'#') return std::nullopt;
  s.remove_prefix(1);
  if (s.size() != 6 && s.size() != 3) return std::nullopt;
  uint32_t value = 0;
  for (char16_t c : s) {
    int h = hexValue(c);
    if (h < 0) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(h);
    // The short form doubles each digit: "#F80" is read as 0xFF8800.
    if (s.size() == 3) value = value * 16 + static_cast<uint32_t>(h);
  }
  return value;
}

// Decodes the entity at text[i] == '&'; answers the units consumed (0: not an entity).
size_t decodeEntity(std::u16string_view text, size_t i, std::u16string& out) {
  size_t semi = text.find(u';', i + 1);
  // Looking no further than 32 units keeps a plain "&" from pairing with a distant semicolon.
  if (semi == std::u16string_view::npos || semi - i > 32) return 0;
  std::u16string_view name = text.substr(i + 1, semi - i - 1);
  // "&#65;" and "&#x41;" both give 65; the marker and the optional "x" are cut off before the
  // digits are read.
  if (name.size() >= 2 && name[0] == u'#') {
    bool hex = lower(name[1]) == u'x';
    std::u16string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    char32_t value = 0;
    for (char16_t c : digits) {
      int d = hex ? hexValue(c) : (isAsciiDigit(c) ? c - u'0' : -1);
      if (d < 0) return 0;
      value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
      if (value > 0x10FFFF) value = 0x110000;  // stays out of range, never overflows
    }
    // A number that is out of range still counts as an entity: it is consumed and leaves U+FFFD.
    appendCodePoint(out, value);
    return semi - i + 1;
  }
  static const struct {
    std::u16string_view name;
    char16_t value;
  } kNamed[] = {{u"lt", u'<'},   {u"gt", u'>'},    {u"amp", u'&'},
                {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", 0x00A0}};
  // Names match in any case, so "&LT;" works like "&lt;".
  std::u16string key = lowered(name);
  for (const auto& e : kNamed) {
    if (key == e.name) {
      out.push_back(e.value);
      return semi - i + 1;
    }
  }
  return 0;
}

// Decoded output is not scanned again, so "&amp;lt;" gives "&lt;" and not "<". An "&" that starts
// no entity is copied as it stands.
std::u16string decodeEntities(std::u16string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == u'&') {
      size_t used = decodeEntity(text, i, out);
      if (used > 0) {
        i += used;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

struct Attribute {
  std::u16string name;  // lower case
  std::u16string value;
};

struct Tag {
  std::u16string name;  // lower case
  bool closing = false;
  bool selfClosing = false;
  std::vector<Attribute> attributes;

  // The first of several attributes with the same name wins. Null means absent, which differs from
  // present with an empty value. The pointer is valid as long as the tag is left unchanged.
  const std::u16string* attribute(std::u16string_view n) const {
    for (const Attribute& a : attributes) {
      if (a.name == n) return &a.value;
    }
    return nullptr;
  }
};

// `body` is what lies between "<" and ">".
Tag parseTag(std::u16string_view body) {
  Tag tag;
  size_t i = 0;
  if (i < body.size() && body[i] == u'/') {
    tag.closing = true;
    ++i;
  }
  // The name may come out empty, as in "</>"; such a tag matches no known element and has no
  // effect.
  size_t nameStart = i;
  while (i < body.size() && (isAsciiLetter(body[i]) || isAsciiDigit(body[i]))) ++i;
  tag.name = lowered(body.substr(nameStart, i - nameStart));
  // The slash is taken off before the attributes are read; otherwise the unquoted value in "<font
  // size=12/>" would include it.
  if (!body.empty() && body.back() == u'/') {
    tag.selfClosing = true;
    body.remove_suffix(1);
  }
  while (i < body.size()) {
    while (i < body.size() && (isSpace(body[i]) || body[i] == u'/')) ++i;
    size_t start = i;
    while (i < body.size() && !isSpace(body[i]) && body[i] != u'=' && body[i] != u'/') ++i;
    // Nothing was read, as with a stray "="; stepping over it is what keeps the loop advancing.
    if (i == start) {
      ++i;
      continue;
    }
    // An attribute without "=" keeps an empty value.
    Attribute a{lowered(body.substr(start, i - start)), {}};
    while (i < body.size() && isSpace(body[i])) ++i;
    if (i < body.size() && body[i] == u'=') {
      ++i;
      while (i < body.size() && isSpace(body[i])) ++i;
      if (i < body.size() && (body[i] == u'"' || body[i] == u'\'')) {
        char16_t quote = body[i++];
        size_t end = body.find(quote, i);
        // With no closing quote the value runs to the end of the body.
        if (end == std::u16string_view::npos) end = body.size();
        a.value = decodeEntities(body.substr(i, end - i));
        i = end + 1;
      } else {
        size_t vs = i;
        while (i < body.size() && !isSpace(body[i])) ++i;
        a.value = decodeEntities(body.substr(vs, i - vs));
      }
    }
    tag.attributes.push_back(std::move(a));
  }
  return tag;
}

// The index of the ">" that ends the tag opened at text[lt] == '<', quotes respected.
size_t tagEnd(std::u16string_view text, size_t lt) {
  // Holds the quote character that is open, or 0 outside quotes, so the first ">" in '<a
  // href="x>y">' does not end the tag.
  char16_t quote = 0;
  for (size_t i = lt + 1; i < text.size(); ++i) {
    char16_t c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'>') {
      return i;
    } else if (c == u'<') {
      return std::u16string_view::npos;  // "a <b <c>": the first "<" is text
    }
  }
  return std::u16string_view::npos;
}

// Serves for a single run, which moves the result out. The characters in pending_ belong to the
// format on top of the stack, so they must be flushed before the stack changes. html_ is a view of
// the caller's text.
class Reader {
 public:
  Reader(std::u16string_view html, const TextFormat& base)
      : html_(html), base_(base), endedFormat_(base), lastOpened_(base) {}

  StyledText run() {
    size_t i = 0;
    while (i < html_.size()) {
      char16_t c = html_[i];
      // Tested before tags, because a comment may hold ">". There is no flush, so the text on both
      // sides joins; an unclosed comment drops the rest of the input.
      if (c == u'<' && html_.substr(i, 4) == u"<!--") {
        size_t end = html_.find(u"-->", i + 4);
        i = end == std::u16string_view::npos ? html_.size() : end + 3;
        continue;
      }
      // A "<" before anything else, as in "1 < 2", stays text.
      if (c == u'<' && i + 1 < html_.size() &&
          (isAsciiLetter(html_[i + 1]) || html_[i + 1] == u'/' || html_[i + 1] == u'!' ||
           html_[i + 1] == u'?')) {
        size_t gt = tagEnd(html_, i);
        if (gt != std::u16string_view::npos) {
          flushText();
          handleTag(html_.substr(i + 1, gt - i - 1));
          i = gt + 1;
          continue;
        }
      }
      if (c == u'&') {
        size_t used = decodeEntity(html_, i, pending_);
        if (used > 0) {
          i += used;
          continue;
        }
      }
      pending_.push_back(c);
      ++i;
    }
    flushText();
    // Text was appended without regard to paragraphs, so an element opened in mid-paragraph may
    // have left differing margins or alignment within one.
    out_.evenOutParagraphs();
    return std::move(out_);
  }

 private:
  struct Open {
    std::u16string name;
    TextFormat format;
  };

  const TextFormat& current() const { return stack_.empty() ? base_ : stack_.back().format; }

  void flushText() {
    if (pending_.empty()) return;
    breakIfPending();
    out_.append(pending_, current());
    pending_.clear();
  }

  // The break between two paragraphs, in the format of the paragraph it ends.
  void breakIfPending() {
    if (!paragraphEnded_) return;
    paragraphEnded_ = false;
    out_.append(u"\n", endedFormat_);
  }

  // Ends the open paragraph: its break takes the format of its last character or, when it
  // has none, that of the innermost element opened in it (an empty line keeps its size).
  void endParagraph() {
    // Closes the elements left open inside the paragraph too: in "<p><b>a</p>b" the second letter
    // is not bold.
    closeTo(u"p");
    endedFormat_ = out_.length() > paragraphStart_ ? out_.formatAt(out_.length() - 1) : lastOpened_;
    paragraphEnded_ = true;
  }

  bool isOpen(std::u16string_view name) const {
    for (const Open& o : stack_) {
      if (o.name == name) return true;
    }
    return false;
  }

  // Closes the innermost element of this name and all opened after it: after "<b><i>x</b>" neither
  // bold nor italic is in force. Without a match the stack stays as it is.
  void closeTo(std::u16string_view name) {
    for (size_t k = stack_.size(); k-- > 0;) {
      if (stack_[k].name == name) {
        stack_.resize(k);
        return;
      }
    }
  }

  void handleTag(std::u16string_view body) {
    if (body.empty() || body[0] == u'!' || body[0] == u'?') return;
    Tag tag = parseTag(body);
    if (tag.name == u"br") {
      if (tag.closing) return;
      // The noted paragraph end comes first in the text, so its break must precede this one.
      breakIfPending();
      out_.append(u"\n", current());
      return;
    }
    if (tag.name == u"p") {
      if (tag.closing) {
        if (isOpen(u"p")) endParagraph();
        return;
      }
      if (isOpen(u"p")) {
        endParagraph();  // "<p>a<p>b": the second one ends the first
      } else if (!out_.text().empty() && !detail::isLineBreak(out_.text().back())) {
        endedFormat_ = out_.formatAt(out_.length() - 1);  // "a<p>b": a starts its own line
        paragraphEnded_ = true;
      }
      breakIfPending();
      // "<p/>" separates what surrounds it but opens nothing.
      if (tag.selfClosing) return;
      TextFormat f = current();
      if (const auto* a = tag.attribute(u"align")) {
        if (auto align = alignFromName(trimmed(*a))) f.align = align;
      }
      push(u"p", f);
      // Taken after the pending break is written, so that endParagraph() can tell an empty
      // paragraph by comparing lengths.
      paragraphStart_ = out_.length();
      return;
    }
    if (tag.closing) {
      closeTo(tag.name);
      return;
    }
    if (tag.selfClosing) return;
    // Starting from a copy of the enclosing format is what makes nested elements add up.
    TextFormat f = current();
    if (tag.name == u"b") {
      f.bold = true;
    } else if (tag.name == u"i") {
      f.italic = true;
    } else if (tag.name == u"u") {
      f.underline = true;
    } else if (tag.name == u"font") {
      if (const auto* face = tag.attribute(u"face")) {
        std::u16string_view v = trimmed(*face);
        if (!v.empty()) f.font = std::u16string(v);
      }
      if (const auto* size = tag.attribute(u"size")) {
        std::u16string_view v = trimmed(*size);
        if (auto n = parseNumber(v)) {
          bool relative = !v.empty() && (v[0] == u'+' || v[0] == u'-');
          // A signed size builds on the enclosing one: inside size 12, "+2" gives 14, and a second
          // "+2" within it 16. A result of zero or less is ignored.
          double s = relative ? f.size.value_or(12) + *n : *n;
          if (s > 0) f.size = s;
        }
      }
      if (const auto* color = tag.attribute(u"color")) {
        if (auto c = parseColor(*color)) f.color = c;
      }
    } else if (tag.name == u"a") {
      if (const auto* href = tag.attribute(u"href")) f.url = *href;
      if (const auto* target = tag.attribute(u"target")) f.target = *target;
    } else if (tag.name == u"textformat") {
      // A missing or malformed number gives nullopt, which leaves the inherited value in place.
      auto number = [&tag](std::u16string_view n) -> std::optional<double> {
        const auto* v = tag.attribute(n);
        return v ? parseNumber(*v) : std::nullopt;
      };
      if (auto v = number(u"leading")) f.leading = v;
      if (auto v = number(u"leftmargin")) f.leftMargin = v;
      if (auto v = number(u"rightmargin")) f.rightMargin = v;
      if (auto v = number(u"indent")) f.indent = v;
    } else {
      return;  // unknown tags are dropped, their content kept
    }
    push(tag.name, f);
  }

  void push(std::u16string_view name, const TextFormat& f) {
    if (stack_.size() >= kMaxDepth) return;
    stack_.push_back({std::u16string(name), f});
    // Kept after the element closes, so the break of "<p><font size='20'></font></p>" still takes
    // size 20.
    lastOpened_ = f;
  }

  std::u16string_view html_;
  TextFormat base_;
  std::vector<Open> stack_;
  std::u16string pending_;
  StyledText out_;
  // An end still noted when the input runs out is dropped: "<p>a</p>" gives "a", while
  // "<p>a</p><p></p>" gives "a" and one line break.
  bool paragraphEnded_ = false;
  TextFormat endedFormat_;
  TextFormat lastOpened_;
  int32_t paragraphStart_ = 0;
};

}  // namespace

StyledText HtmlTextReader::read(std::u16string_view html, const TextFormat& base) {
  // Completing the base first means each format on the stack starts with every property set.
  TextFormat full = TextFormat::defaults();
  full.apply(base);
  return Reader(html, full).run();
}

}  // namespace orvo::platform::text
