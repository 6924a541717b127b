/*
 * Converts values through the same numberOf as the double kind, with no rounding to single
 * precision.
 */
#include "framework/db/proprety/FloatProperty.h"

namespace orvo::framework::db::proprety {

using platform::value::Value;

FloatProperty::FloatProperty(int32_t storeIndex, int32_t allIndex, Value d)
    : Property(storeIndex, allIndex, std::move(d)) {}

Value FloatProperty::getValue(const Value& obj) const { return numberOf(obj); }

}  // namespace orvo::framework::db::proprety
