/*
 * Converts values to 32-bit integers without reading text, so "7" gives the default while 7.9
 * gives 7.
 */
#include "framework/db/proprety/ByteProperty.h"

namespace orvo::framework::db::proprety {

using platform::value::Value;

ByteProperty::ByteProperty(int32_t storeIndex, int32_t allIndex, Value d)
    : Property(storeIndex, allIndex, std::move(d)) {}

Value ByteProperty::getValue(const Value& obj) const {
  if (obj.isInt()) return obj;
  if (obj.isDouble()) return wrapToInteger(obj.asDouble());
  return defaultAsInteger();
}

}  // namespace orvo::framework::db::proprety
