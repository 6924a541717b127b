/*
 * Reads a field's value as a truth value and adds a disabled check box to the column description
 * that the base class builds.
 */
#include "framework/db/proprety/BooleanProperty.h"

#include "platform/value/Record.h"

namespace orvo::framework::db::proprety {

using platform::value::Value;

BooleanProperty::BooleanProperty(int32_t storeIndex, int32_t allIndex, Value d)
    : Property(storeIndex, allIndex, std::move(d)) {}

std::shared_ptr<platform::value::Record> BooleanProperty::toDataGridHeadProvider() const {
  auto head = Property::toDataGridHeadProvider();
  // has() tests the key alone, so an "itemRenderer" that is present but null also keeps the check
  // box out.
  if (!has(u"itemRenderer"))
    head->set(u"itemRenderer",
              Value(platform::value::Record::make(
                  {{u"classPath", u"CheckBox"},
                   {u"args", platform::value::Record::make({{u"enabled", false}})}})));
  return head;
}

Value BooleanProperty::getValue(const Value& obj) const {
  if (obj.isBool()) return obj;
  if (obj.isNumber()) return Value(obj.asDouble() > 0);
  // Only the exact text counts: "TRUE" and "1" give false, not the default.
  if (obj.isString()) return Value(obj.asString() == u"true");
  return defaultAsBoolean();
}

}  // namespace orvo::framework::db::proprety
