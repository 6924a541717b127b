/*
 * Converts values for the double kind through the base class's numberOf, which hands an integer
 * back as it is.
 */
#include "framework/db/proprety/DoubleProperty.h"

namespace orvo::framework::db::proprety {

using platform::value::Value;

DoubleProperty::DoubleProperty(int32_t storeIndex, int32_t allIndex, Value d)
    : Property(storeIndex, allIndex, std::move(d)) {}

Value DoubleProperty::getValue(const Value& obj) const { return numberOf(obj); }

}  // namespace orvo::framework::db::proprety
