#pragma once

#include <string_view>

#include "platform/text/StyledText.h"
#include "platform/text/TextFormat.h"

namespace orvo::platform::text {

// Reads a field's HTML text into styled text, starting every character from `base` (the
// field's default format). Tags read, in any case:
//   <b> <i> <u>                       bold, italic, underline
//   <font face size color>            size absolute or relative ("+2", "-1"); color "#RRGGBB"
//                                     or "#RGB"
//   <a href target>                   a link; "event:..." links are reported to the program
//   <p align>                         a paragraph; paragraphs are separated by one LF
//   <br>                              a line break (LF)
//   <textformat leading leftmargin rightmargin indent>
// Entities: &lt; &gt; &amp; &quot; &apos; &nbsp; and &#NNN; &#xHHH;. Any other tag is dropped
// and its content kept; an unknown entity, a "<" that starts no tag and an unterminated tag
// are kept as text; a closing tag without its opening tag is ignored; tags left open end with
// the text. Reading never fails.
class HtmlTextReader {
 public:
  static StyledText read(std::u16string_view html, const TextFormat& base);
};

}  // namespace orvo::platform::text
