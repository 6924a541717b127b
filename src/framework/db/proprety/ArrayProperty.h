#pragma once

#include "framework/db/proprety/Property.h"

namespace orvo::framework::db::proprety {

// A field of the type "数组".
class ArrayProperty : public Property {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.db.proprety.ArrayProperty";

  ArrayProperty(int32_t storeIndex, int32_t allIndex, Value d);

  std::u16string classPath() const override { return std::u16string(kClassPath); }
  // Null for null; a plain array itself; a list a new plain array of its items; anything else
  // the default, whatever it is.
  Value getValue(const Value& obj) const override;
};

}  // namespace orvo::framework::db::proprety
