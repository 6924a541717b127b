#pragma once

#include "framework/db/proprety/Property.h"

namespace orvo::framework::db::proprety {

// A field of the type "整型".
class IntegerProperty : public Property {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.db.proprety.IntegerProperty";

  IntegerProperty(int32_t storeIndex, int32_t allIndex, Value d);

  std::u16string classPath() const override { return std::u16string(kClassPath); }
  bool isSimpleType() const override { return true; }
  // A 32-bit integer itself; another number, or a text read as a number (0 for no number), cut
  // toward zero and wrapped to 32 bits; null and anything else the default as an integer.
  Value getValue(const Value& obj) const override;
};

}  // namespace orvo::framework::db::proprety
