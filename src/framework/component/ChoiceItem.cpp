#include "framework/component/ChoiceItem.h"

#include "platform/value/Instance.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::value::Value;

bool ChoiceItem::isRecord(const Value& item) {
  return !item.isString() && !item.isNumber() && !item.isBool();
}

std::optional<Value> ChoiceItem::field(const Value& item, std::u16string_view name) {
  if (auto r = item.asRecord()) {
    if (const Value* v = r->find(name)) return *v;
    return std::nullopt;
  }
  if (auto i = item.asInstance()) {
    if (i->hasProperty(name)) return i->getProperty(name);
  }
  return std::nullopt;
}

Value ChoiceItem::value(const Value& item, std::u16string_view valueField,
                        std::u16string_view labelField) {
  if (!isRecord(item)) return item;
  if (auto v = field(item, valueField)) return *v;
  if (auto l = field(item, labelField)) return *l;
  return Value::null();
}

std::u16string ChoiceItem::label(const Value& item, std::u16string_view labelField) {
  if (!isRecord(item)) return item.toString();
  if (auto l = field(item, labelField)) return l->isNullish() ? std::u16string() : l->toString();
  return std::u16string();
}

bool ChoiceItem::equals(const Value& a, const Value& b) {
  if (a.isNullish() || b.isNullish()) return a.isNullish() && b.isNullish();
  return a.looseEquals(b);
}

}  // namespace orvo::framework::component
