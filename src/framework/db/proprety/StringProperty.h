#pragma once

#include "framework/db/proprety/Property.h"

namespace orvo::framework::db::proprety {

// A field of the type "字符串", "长字符串", the date and time types, "地址", "地址(短)", "部门",
// "岗位".
class StringProperty : public Property {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.db.proprety.StringProperty";

  StringProperty(int32_t storeIndex, int32_t allIndex, Value d);

  std::u16string classPath() const override { return std::u16string(kClassPath); }
  bool isSimpleType() const override { return true; }
  // A text itself, a number its decimal text, anything else (null included) the default as a text.
  Value getValue(const Value& obj) const override;
};

}  // namespace orvo::framework::db::proprety
