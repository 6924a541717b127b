/*
 * Converts numbers and texts to 32-bit integers through the base class's wrapToInteger. A text
 * passes stringToNumber first, so "12.9" gives 12, and one that is no number gives 0 rather than
 * the default.
 */
#include "framework/db/proprety/IntegerProperty.h"

#include "platform/value/NumberText.h"

namespace orvo::framework::db::proprety {

using platform::value::Value;

IntegerProperty::IntegerProperty(int32_t storeIndex, int32_t allIndex, Value d)
    : Property(storeIndex, allIndex, std::move(d)) {}

Value IntegerProperty::getValue(const Value& obj) const {
  if (obj.isInt()) return obj;
  if (obj.isDouble()) return wrapToInteger(obj.asDouble());
  if (obj.isString()) return wrapToInteger(platform::value::stringToNumber(obj.asString()));
  return defaultAsInteger();
}

}  // namespace orvo::framework::db::proprety
