/*
 * Converts values to whole numbers held as doubles, so they can lie beyond 32 bits. Rounding goes
 * downward: -2.5 gives -3, where the integer kind gives -2.
 */
#include "framework/db/proprety/LongProperty.h"

#include <cmath>

#include "platform/value/NumberText.h"

namespace orvo::framework::db::proprety {

using platform::value::Value;

LongProperty::LongProperty(int32_t storeIndex, int32_t allIndex, Value d)
    : Property(storeIndex, allIndex, std::move(d)) {}

Value LongProperty::getValue(const Value& obj) const {
  if (obj.isNumber()) return platform::value::numberValue(std::floor(obj.asDouble()));
  if (obj.isString())
    return platform::value::numberValue(
        std::floor(platform::value::stringToNumber(obj.asString())));
  // A missing or non-numeric default comes back as null and becomes 0 below.
  const Value d = defaultAsNumber();
  return platform::value::numberValue(d.isNumber() ? std::floor(d.asDouble()) : 0);
}

}  // namespace orvo::framework::db::proprety
