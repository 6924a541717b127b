#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::component {

// How the choice groups read their items and compare values. An item is a text (a number or
// a flag counts the same): its own label and value; anything else is a record (a record, an
// entity record or another instance) read by field name. A null item reads as a record
// without fields.
class ChoiceItem {
 public:
  using Value = platform::value::Value;

  ChoiceItem() = delete;

  // Whether the item is read by field (anything but a text, number or flag; null included).
  static bool isRecord(const Value& item);
  // The field of a record item, nullopt when it has no such field (or is not a record).
  static std::optional<Value> field(const Value& item, std::u16string_view name);
  // A text item itself; a record's valueField, else its labelField, else null.
  static Value value(const Value& item, std::u16string_view valueField,
                     std::u16string_view labelField);
  // A text item as text; a record's labelField as text, else "".
  static std::u16string label(const Value& item, std::u16string_view labelField);
  // Loose comparison of held and given values: equal texts, numbers, flags or the same
  // record; a text equals a number it reads as ("" reads as 0); a flag counts as 1 or 0; null
  // (or undefined) equals only null.
  static bool equals(const Value& a, const Value& b);

  // A provider given by name: a list, or an array wrapped in one; anything else is none.
  static std::shared_ptr<ArrayList> toList(const Value& v);
  // A deep copy of list (a new list for null) grown with text items caption + position
  // (1-based) or cut from its end to n items; n is taken within 0 and maxItems.
  static std::shared_ptr<ArrayList> resized(const std::shared_ptr<ArrayList>& list, int32_t n,
                                            std::u16string_view caption, int32_t maxItems);
};

}  // namespace orvo::framework::component
