#pragma once

#include "framework/db/proprety/Property.h"

namespace orvo::framework::db::proprety {

// A field of the type "列表".
class ListProperty : public Property {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.db.proprety.ListProperty";

  ListProperty(int32_t storeIndex, int32_t allIndex, Value d);

  std::u16string classPath() const override { return std::u16string(kClassPath); }
  // A list (ArrayList) itself, anything else the default as a list.
  Value getValue(const Value& obj) const override;
};

}  // namespace orvo::framework::db::proprety
