/*
 * Passes a value through unchanged unless it is null or undefined, which get a fresh deep copy of
 * the default.
 */
#include "framework/db/proprety/ObjectProperty.h"

namespace orvo::framework::db::proprety {

using platform::value::Value;

ObjectProperty::ObjectProperty(int32_t storeIndex, int32_t allIndex, Value d)
    : Property(storeIndex, allIndex, std::move(d)) {}

Value ObjectProperty::getValue(const Value& obj) const {
  if (obj.isNullish()) return defaultValue();
  return obj;
}

}  // namespace orvo::framework::db::proprety
