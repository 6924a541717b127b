#pragma once

#include "framework/db/proprety/Property.h"

namespace orvo::framework::db::proprety {

// A field of the type "双精度型".
class DoubleProperty : public Property {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.db.proprety.DoubleProperty";

  DoubleProperty(int32_t storeIndex, int32_t allIndex, Value d);

  std::u16string classPath() const override { return std::u16string(kClassPath); }
  bool isSimpleType() const override { return true; }
  // A number itself, a text read as a number (NaN for no number, 0 for ""), anything else the
  // default as a number.
  Value getValue(const Value& obj) const override;
};

}  // namespace orvo::framework::db::proprety
