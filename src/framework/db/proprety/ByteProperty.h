#pragma once

#include "framework/db/proprety/Property.h"

namespace orvo::framework::db::proprety {

// A field of the type "字节".
class ByteProperty : public Property {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.db.proprety.ByteProperty";

  ByteProperty(int32_t storeIndex, int32_t allIndex, Value d);

  std::u16string classPath() const override { return std::u16string(kClassPath); }
  bool isSimpleType() const override { return true; }
  // A 32-bit integer itself; another number cut toward zero and wrapped to 32 bits; anything
  // else, a text included, the default as an integer.
  Value getValue(const Value& obj) const override;
};

}  // namespace orvo::framework::db::proprety
