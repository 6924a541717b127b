#pragma once

#include "framework/db/proprety/Property.h"

namespace orvo::framework::db::proprety {

// A field of the type "布尔型".
class BooleanProperty : public Property {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.db.proprety.BooleanProperty";

  BooleanProperty(int32_t storeIndex, int32_t allIndex, Value d);

  std::u16string classPath() const override { return std::u16string(kClassPath); }
  // Without an item renderer of its own the column shows a check box that cannot be changed.
  std::shared_ptr<platform::value::Record> toDataGridHeadProvider() const override;
  bool isSimpleType() const override { return true; }
  // A truth value itself; a number whether it is above 0; a text whether it is "true"; anything
  // else the default as a truth value.
  Value getValue(const Value& obj) const override;
};

}  // namespace orvo::framework::db::proprety
