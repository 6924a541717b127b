/*
 * Reads labels and values out of mixed items, compares values and prepares provider lists for the
 * choice groups. label and value first ask isRecord, then look fields up through field, whose
 * empty answer starts their fallbacks.
 */
#include "framework/component/ChoiceItem.h"

#include <algorithm>

#include "framework/ArrayList.h"
#include "framework/tools/ObjectUtil.h"
#include "platform/value/Instance.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::value::Value;

bool ChoiceItem::isRecord(const Value& item) {
  return !item.isString() && !item.isNumber() && !item.isBool();
}

// A field that exists but holds null comes back as a null value, not as nullopt; callers rely on
// the difference.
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
  // Presence decides, not content: a record with label "A" and value null gives null, while one
  // with no value field gives "A".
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

// A list is passed on as the same object, so the group and the caller share it.
std::shared_ptr<ArrayList> ChoiceItem::toList(const Value& v) {
  if (auto list = v.as<ArrayList>()) return list;
  if (v.isArray()) return ArrayList::make(v);
  return nullptr;
}

std::shared_ptr<ArrayList> ChoiceItem::resized(const std::shared_ptr<ArrayList>& list, int32_t n,
                                               std::u16string_view caption, int32_t maxItems) {
  // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
  // its bounds cross.
  n = std::clamp(n, 0, std::max(maxItems, 0));
  std::shared_ptr<ArrayList> out;
  // Copying first leaves the caller's list and its records untouched by the resize.
  if (list) out = tools::ObjectUtil::deepCopy(Value(list)).as<ArrayList>();
  if (!out) out = ArrayList::make();
  while (out->length() < n)
    out->addItem(Value(std::u16string(caption) + Value(out->length() + 1).toString()));
  while (out->length() > n) out->removeItemAt(out->length() - 1);
  return out;
}

}  // namespace orvo::framework::component
