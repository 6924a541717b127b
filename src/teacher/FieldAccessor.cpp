/*
 * Converts between dynamic values and the field types of widgets, with one toValue and one
 * fromValue overload for each type. The accessor templates in the header choose the overload by
 * the field's type, so supporting a new type takes one of each.
 */
#include "teacher/FieldAccessor.h"

#include <cmath>

#include "framework/ArrayList.h"
#include "platform/value/Array.h"

namespace orvo::teacher {

using framework::ArrayList;
using platform::value::Array;
using platform::value::numberValue;
using platform::value::Value;

Value FieldAccessor::toValue(bool b) { return Value(b); }
Value FieldAccessor::toValue(double d) { return numberValue(d); }
Value FieldAccessor::toValue(int32_t i) { return Value(i); }
// Values above 2147483647 do not fit an int32_t, so this does not share the overload above.
Value FieldAccessor::toValue(uint32_t rgb) { return numberValue(rgb); }
Value FieldAccessor::toValue(const std::u16string& s) { return Value(s); }
Value FieldAccessor::toValue(const Value& v) { return v; }

Value FieldAccessor::toValue(const std::optional<double>& d) {
  return d ? numberValue(*d) : Value::null();
}

Value FieldAccessor::toValue(const std::vector<std::u16string>& texts) {
  auto out = Array::make();
  for (const auto& t : texts) out->push(Value(t));
  return Value(out);
}

Value FieldAccessor::toValue(const std::shared_ptr<ArrayList>& list) {
  return list ? Value(list) : Value::null();
}

void FieldAccessor::fromValue(const Value& v, bool& out) { out = v.toBoolean(); }
// A text that is no number leaves NaN in the field; only the optional overload filters it out.
void FieldAccessor::fromValue(const Value& v, double& out) { out = v.toNumber(); }
void FieldAccessor::fromValue(const Value& v, int32_t& out) { out = v.toInt32(); }
void FieldAccessor::fromValue(const Value& v, uint32_t& out) { out = v.toUint32(); }

void FieldAccessor::fromValue(const Value& v, std::u16string& out) {
  out = v.isNullish() ? std::u16string() : v.toString();
}

void FieldAccessor::fromValue(const Value& v, Value& out) {
  out = v.isUndefined() ? Value::null() : v;
}

void FieldAccessor::fromValue(const Value& v, std::optional<double>& out) {
  const double d = v.toNumber();
  // Null converts to the number 0, so testing for NaN alone would store 0 instead of unsetting the
  // field.
  if (v.isNullish() || std::isnan(d))
    out.reset();
  else
    out = d;
}

void FieldAccessor::fromValue(const Value& v, std::vector<std::u16string>& out) {
  out.clear();
  std::shared_ptr<ArrayList> list;
  fromValue(v, list);
  if (!list) return;
  for (int32_t i = 0; i < list->length(); ++i) {
    const Value item = list->getItemAt(i);
    // A null item still takes its place as "", so indexes match the source: "a", null, "b" gives
    // three texts.
    out.push_back(item.isNullish() ? std::u16string() : item.toString());
  }
}

void FieldAccessor::fromValue(const Value& v, std::shared_ptr<ArrayList>& out) {
  // A list is shared with the caller, not copied, so later changes to it show in the field.
  if (auto list = v.as<ArrayList>())
    out = list;
  else if (v.isArray())
    out = ArrayList::make(v);
  else
    out.reset();
}

}  // namespace orvo::teacher
