/*
 * Gives texts unchanged and numbers printed; the rest, truth values included, get the default when
 * that is a text and null otherwise.
 */
#include "framework/db/proprety/StringProperty.h"

namespace orvo::framework::db::proprety {

using platform::value::Value;

StringProperty::StringProperty(int32_t storeIndex, int32_t allIndex, Value d)
    : Property(storeIndex, allIndex, std::move(d)) {}

Value StringProperty::getValue(const Value& obj) const {
  if (obj.isString()) return obj;
  if (obj.isNumber()) return Value(obj.toString());
  return defaultAsText();
}

}  // namespace orvo::framework::db::proprety
