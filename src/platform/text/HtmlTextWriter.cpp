/*
 * Writes styled text as nested tags, paragraph by paragraph. For each paragraph the line break is
 * cut off, the paragraph tags are opened from the format of its first character, and the style
 * runs are clipped to the paragraph and written one after another. The base format is completed
 * from the defaults, because the comparison that decides on a textformat tag needs its paragraph
 * properties set.
 */
#include "platform/text/HtmlTextWriter.h"

#include <algorithm>
#include <cstdio>

#include "platform/text/detail/Utf16.h"
#include "platform/value/NumberText.h"

namespace orvo::platform::text {

namespace {

void appendEscaped(std::u16string& out, std::u16string_view text, bool attribute) {
  for (char16_t c : text) {
    switch (c) {
      case u'&':
        out += u"&amp;";
        break;
      case u'<':
        out += u"&lt;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      case u'"':
        // A quote would end an attribute value but is harmless in running text, where it is left
        // as it is.
        if (attribute) {
          out += u"&quot;";
          break;
        }
        [[fallthrough]];
      default:
        out.push_back(c);
    }
  }
}

void appendAttribute(std::u16string& out, std::u16string_view name, std::u16string_view value) {
  out += u' ';
  out += name;
  out += u"=\"";
  appendEscaped(out, value, true);
  out += u'"';
}

std::u16string colorText(uint32_t color) {
  char buf[8];
  // Masking to 24 bits keeps the text at exactly seven characters plus the terminator, which fills
  // the buffer: 0xFF gives "#0000FF".
  std::snprintf(buf, sizeof buf, "#%06X", color & 0xFFFFFFu);
  return std::u16string(buf, buf + 7);
}

// Dereferences the properties without a check, so the format must be complete, as the formats of a
// StyledText are. Tags opened here must be closed by closeRun() with the same format.
void openRun(std::u16string& out, const TextFormat& f) {
  out += u"<font";
  appendAttribute(out, u"face", *f.font);
  appendAttribute(out, u"size", value::numberToString(*f.size));
  appendAttribute(out, u"color", colorText(*f.color));
  out += u'>';
  if (!f.url->empty()) {
    out += u"<a";
    appendAttribute(out, u"href", *f.url);
    if (!f.target->empty()) appendAttribute(out, u"target", *f.target);
    out += u'>';
  }
  if (*f.bold) out += u"<b>";
  if (*f.italic) out += u"<i>";
  if (*f.underline) out += u"<u>";
}

// Closes in the reverse order of openRun() and under the same conditions, so the tags nest
// properly.
void closeRun(std::u16string& out, const TextFormat& f) {
  if (*f.underline) out += u"</u>";
  if (*f.italic) out += u"</i>";
  if (*f.bold) out += u"</b>";
  if (!f.url->empty()) out += u"</a>";
  out += u"</font>";
}

// One paragraph: `para` gives its paragraph properties and, when it has no characters, the
// format of its (empty) run.
void writeParagraph(std::u16string& out, const StyledText& text, int32_t begin, int32_t end,
                    const TextFormat& para, const TextFormat& base) {
  const bool block = para.leading != base.leading || para.leftMargin != base.leftMargin ||
                     para.rightMargin != base.rightMargin || para.indent != base.indent;
  if (block) {
    out += u"<textformat";
    appendAttribute(out, u"leading", value::numberToString(*para.leading));
    appendAttribute(out, u"leftmargin", value::numberToString(*para.leftMargin));
    appendAttribute(out, u"rightmargin", value::numberToString(*para.rightMargin));
    appendAttribute(out, u"indent", value::numberToString(*para.indent));
    out += u'>';
  }
  out += u"<p";
  appendAttribute(out, u"align", alignName(*para.align));
  out += u'>';
  // An empty paragraph still gets an empty run; the reader takes the format of that line from it.
  if (begin == end) {
    openRun(out, para);
    closeRun(out, para);
  }
  for (const StyledText::Run& r : text.runs()) {
    // A run may span several paragraphs: for the paragraph [4, 8) a run [0, 6) contributes [4, 6).
    int32_t b = std::max(begin, r.begin), e = std::min(end, r.end);
    if (b >= e) continue;
    openRun(out, r.format);
    appendEscaped(out, std::u16string_view(text.text()).substr(b, e - b), false);
    closeRun(out, r.format);
  }
  out += u"</p>";
  if (block) out += u"</textformat>";
}

}  // namespace

std::u16string HtmlTextWriter::write(const StyledText& text, const TextFormat& base) {
  TextFormat full = TextFormat::defaults();
  full.apply(base);
  std::u16string out;
  const std::u16string& s = text.text();
  const int32_t n = text.length();
  int32_t begin = 0;
  while (begin < n) {
    auto [start, end] = text.paragraphAt(begin);
    int32_t contentEnd = end;
    // The break is expressed by the paragraph tags, so it is not written as a character. CR LF
    // counts as one break and loses both units.
    if (contentEnd > start && detail::isLineBreak(s[static_cast<size_t>(contentEnd - 1)])) {
      --contentEnd;
      if (s[static_cast<size_t>(contentEnd)] == u'\n' && contentEnd > start &&
          s[static_cast<size_t>(contentEnd - 1)] == u'\r') {
        --contentEnd;
      }
    }
    writeParagraph(out, text, start, contentEnd, text.formatAt(start), full);
    begin = end;
  }
  // A final break opens one more, empty line that the loop does not visit; without this paragraph
  // the break would be lost on reading back.
  if (n > 0 && detail::isLineBreak(s.back())) {
    writeParagraph(out, text, n, n, text.formatAt(n - 1), full);
  }
  return out;
}

std::u16string HtmlTextWriter::escape(std::u16string_view text, bool attribute) {
  std::u16string out;
  out.reserve(text.size());
  appendEscaped(out, text, attribute);
  return out;
}

}  // namespace orvo::platform::text
