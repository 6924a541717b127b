/*
 * Reads the value of an array field, accepting an array or a list and falling back to the default.
 */
#include "framework/db/proprety/ArrayProperty.h"

#include "framework/ArrayList.h"
#include "platform/value/Array.h"

namespace orvo::framework::db::proprety {

using platform::value::Value;

ArrayProperty::ArrayProperty(int32_t storeIndex, int32_t allIndex, Value d)
    : Property(storeIndex, allIndex, std::move(d)) {}

Value ArrayProperty::getValue(const Value& obj) const {
  if (obj.isNullish()) return Value::null();
  if (obj.isArray()) return obj;
  // The items are copied into a new array, so later additions to the list do not show in it; a
  // list without a source gives an empty array.
  if (auto list = obj.as<ArrayList>())
    return Value(platform::value::Array::make(list->source() ? list->source()->items
                                                             : std::vector<Value>{}));
  return defaultValue();
}

}  // namespace orvo::framework::db::proprety
