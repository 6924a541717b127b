#pragma once

#include "framework/component/PropertyAccessors.h"

namespace orvo::framework::component {

// The properties of Text by name (the table Text::accessors() answers): the base's, then the
// font, alignment, margins, line and editing switches, input rules, live validation, the
// press effect's font colour and alpha, and decimalDigits. Values given by name are converted
// as ECMAScript does (fontSize, leading and maxChars as 32-bit integers, colours as unsigned
// ones); restrict takes null (every character) or a text; decimalDigits is null while unset.
class TextProperties {
 public:
  TextProperties() = delete;

  static const PropertyAccessors& table();
  // A copy of Text's table, for a subclass to add its own properties to.
  static PropertyAccessors build();
};

}  // namespace orvo::framework::component
