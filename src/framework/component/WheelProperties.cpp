/*
 * Builds property table entries in which one getter serves as both the current and the stored
 * reader, and converts loosely typed values to and from optional text and dates.
 */
#include "framework/component/WheelProperties.h"

#include <cmath>

namespace orvo::framework::component {

using platform::value::Value;

PropertyAccessors::Accessor WheelProperties::field(Getter get, Setter set, Value initial) {
  // Copied before `get` is moved into the first slot; copying afterwards would leave the stored
  // reader empty.
  Getter stored = get;
  return {std::move(get), set, std::move(stored),
          [set, initial](UIComponent& c) { set(c, initial); }};
}

PropertyAccessors::Accessor WheelProperties::readOnly(Getter get) {
  Getter stored = get;
  return {std::move(get), [](UIComponent&, const Value&) {}, std::move(stored),
          [](UIComponent&) {}};
}

std::optional<std::u16string> WheelProperties::optionalText(const Value& v) {
  return v.isNullish() ? std::nullopt : std::optional<std::u16string>(v.toString());
}

Value WheelProperties::optionalValue(const std::optional<std::u16string>& v) {
  return v ? Value(*v) : Value::null();
}

// A date whose time is NaN or infinite also becomes null, so setters receive a usable date or
// none.
Value WheelProperties::dateOrNull(const Value& v) {
  return v.isDate() && std::isfinite(v.asDate().time) ? v : Value::null();
}

}  // namespace orvo::framework::component
