#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/component/PropertyAccessors.h"

namespace orvo::framework::component {

// Entries of the property tables of the wheel column and the wheel pickers, whose
// properties are plain public fields: they have no unset state, so the stored field ("_" +
// name) reads as the value itself and setDefault puts the field's initial value back.
class WheelProperties {
 public:
  using Value = platform::value::Value;
  using Getter = std::function<Value(const UIComponent&)>;
  using Setter = std::function<void(UIComponent&, const Value&)>;

  WheelProperties() = delete;

  // A field read by `get` and written by `set`; setDefault writes `initial` through `set`.
  static PropertyAccessors::Accessor field(Getter get, Setter set, Value initial);
  // A result read by `get`; setting it and setDefault change nothing.
  static PropertyAccessors::Accessor readOnly(Getter get);

  // Conversions of values given by name: null and undefined give nullopt, anything else
  // its text; a date or nothing (null).
  static std::optional<std::u16string> optionalText(const Value& v);
  static Value optionalValue(const std::optional<std::u16string>& v);
  static Value dateOrNull(const Value& v);
};

}  // namespace orvo::framework::component
