#pragma once

#include "platform/value/Value.h"

namespace orvo::server::course {

// A course's brief: kept as rich content (a list of items ["text", runs, text] and
// ["img", align, file id]), while the course editor holds it as a CourseBrief record
// {content, files} (a text, and file ids joined by ",").
class CourseBrief {
 public:
  // The rich content of a CourseBrief: a text item when the content is not empty, then one
  // centred picture item per file id; an empty list for an empty brief.
  static platform::value::Value toRichContent(const platform::value::Value& brief);
  // The CourseBrief of rich content: the texts of its text items, the file ids of its picture
  // items joined by ","; both empty for anything else.
  static platform::value::Value fromRichContent(const platform::value::Value& items);
};

}  // namespace orvo::server::course
