#pragma once

#include <string>
#include <string_view>

#include "platform/text/StyledText.h"
#include "platform/text/TextFormat.h"

namespace orvo::platform::text {

// Writes styled text as the field's HTML text, in the form HtmlTextReader reads back to the
// same characters and formats (given the same `base`): one <p align> per paragraph, each run
// of equal format as <font face size color> holding <a>, <b>, <i>, <u> as its format says,
// and <textformat> around a paragraph whose leading, margins or indent differ from `base`.
// A line break is written as the paragraph's end; it reads back with the format of the
// character before it.
class HtmlTextWriter {
 public:
  static std::u16string write(const StyledText& text, const TextFormat& base);
  // `text` with "&", "<" and ">" (and, inside an attribute, '"') written as entities, so that
  // HtmlTextReader reads it back as it is.
  static std::u16string escape(std::u16string_view text, bool attribute = true);
};

}  // namespace orvo::platform::text
