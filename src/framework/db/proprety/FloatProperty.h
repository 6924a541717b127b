#pragma once

#include "framework/db/proprety/Property.h"

namespace orvo::framework::db::proprety {

// A field of the type "浮点型".
class FloatProperty : public Property {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.db.proprety.FloatProperty";

  FloatProperty(int32_t storeIndex, int32_t allIndex, Value d);

  std::u16string classPath() const override { return std::u16string(kClassPath); }
  bool isSimpleType() const override { return true; }
  // As the double kind.
  Value getValue(const Value& obj) const override;
};

}  // namespace orvo::framework::db::proprety
