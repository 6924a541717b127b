/*
 * Builds small pieces of label markup as UTF-16 strings.
 */
#include "teacher/HtmlText.h"

#include <cstdio>

#include "platform/text/HtmlTextWriter.h"

namespace orvo::teacher {

std::u16string HtmlText::escape(std::u16string_view text) {
  return platform::text::HtmlTextWriter::escape(text);
}

std::u16string HtmlText::colored(uint32_t rgb, std::u16string_view text) {
  char hex[8];
  // The mask keeps six digits, so "#", digits and final zero exactly fill hex; 0xFF gives #0000FF.
  std::snprintf(hex, sizeof hex, "#%06X", rgb & 0xFFFFFFu);
  return u"<font color='" + std::u16string(hex, hex + 7) + u"'>" + escape(text) + u"</font>";
}

// Zero or a negative n gives "".
std::u16string HtmlText::spaces(int n) {
  std::u16string out;
  for (int i = 0; i < n; ++i) out += kSpace;
  return out;
}

}  // namespace orvo::teacher
