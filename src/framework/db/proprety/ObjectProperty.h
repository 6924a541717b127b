#pragma once

#include "framework/db/proprety/Property.h"

namespace orvo::framework::db::proprety {

// A field of the type "对象".
class ObjectProperty : public Property {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.db.proprety.ObjectProperty";

  ObjectProperty(int32_t storeIndex, int32_t allIndex, Value d);

  std::u16string classPath() const override { return std::u16string(kClassPath); }
  // The default for null, anything else itself.
  Value getValue(const Value& obj) const override;
};

}  // namespace orvo::framework::db::proprety
