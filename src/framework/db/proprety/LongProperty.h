#pragma once

#include "framework/db/proprety/Property.h"

namespace orvo::framework::db::proprety {

// A field of the type "长整型".
class LongProperty : public Property {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.db.proprety.LongProperty";

  LongProperty(int32_t storeIndex, int32_t allIndex, Value d);

  std::u16string classPath() const override { return std::u16string(kClassPath); }
  bool isSimpleType() const override { return true; }
  // The largest whole number not above the number, or the text read as a number (NaN for no
  // number); null and anything else give that of the default (0 when it is no number).
  Value getValue(const Value& obj) const override;
};

}  // namespace orvo::framework::db::proprety
