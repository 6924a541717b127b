/*
 * Accepts only an ArrayList; a plain array gets the default like any other value, or null when the
 * default is no ArrayList.
 */
#include "framework/db/proprety/ListProperty.h"

#include "framework/ArrayList.h"

namespace orvo::framework::db::proprety {

using platform::value::Value;

ListProperty::ListProperty(int32_t storeIndex, int32_t allIndex, Value d)
    : Property(storeIndex, allIndex, std::move(d)) {}

Value ListProperty::getValue(const Value& obj) const {
  if (obj.as<ArrayList>()) return obj;
  return defaultAsList();
}

}  // namespace orvo::framework::db::proprety
