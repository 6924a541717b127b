/*
 * Works on dynamically typed values: deep copies, merges, tolerant field reads, and conversion to
 * and from the type names of the typed-value editor. A deep copy runs in a DeepCopier made for
 * that one call, whose map of copies under construction lets a cycle close on the new objects.
 * Merging takes the source's entries as a separate vector before it writes to the target. The two
 * conversions mirror each other: getTypeAndValueString picks a type name and an editor form, and
 * getValueByType turns a type name and a text into a value.
 */
#include "framework/tools/ObjectUtil.h"

#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/reflect/Reflect.h"
#include "framework/system/Alert.h"
#include "framework/tools/MathUtil.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Instance.h"
#include "platform/value/Json.h"
#include "platform/value/NumberText.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::framework::tools {

using platform::value::Array;
using platform::value::ByteArray;
using platform::value::ClassRegistry;
using platform::value::Instance;
using platform::value::numberValue;
using platform::value::Record;
using platform::value::Value;

namespace {

// types() lists the names in this order. getValueByType checks against this table but then
// compares literals, so a name added only here would be accepted and fall through to its last
// branch, which answers the parsed JSON as it is.
const char16_t* const kTypeNames[] = {u"字符串", u"整型", u"十六进制", u"数值",
                                      u"布尔型", u"数组", u"列表",     u"对象"};

// One deep copy. Objects being copied are remembered until their copy is complete, so that a
// value found again inside itself refers to its copy instead of recursing for ever.
class DeepCopier {
 public:
  // The order of the checks matters. Functions and classes are references too, so they are let
  // through before anything looks inside them. The lookup in open_ has to come before the
  // container branches, or a value holding itself would recurse without end.
  Value copy(const Value& v) {
    if (!v.isReference() || v.isFunction() || v.isClass()) return v;
    if (auto bytes = v.asBytes()) return Value(ByteArray::make(bytes->bytes));
    if (reflect::Reflect::isComponent(v)) return v;
    auto open = open_.find(v.identity());
    if (open != open_.end()) return open->second;
    if (auto a = v.asArray()) return copyArray(*a, v);
    if (auto r = v.asRecord()) return copyRecord(*r, v);
    return copyInstance(v.asInstance(), v);
  }

 private:
  // Registers `copy` as the copy of `original` while `fill` runs.
  template <class F>
  Value building(const Value& original, Value copy, F fill) {
    // The copy is registered while still empty, so an inner reference to the original can already
    // point at it. The entry is erased afterwards, so only nesting is tracked: in [r, r] the
    // record r is copied twice, into two separate records.
    open_.emplace(original.identity(), copy);
    fill();
    open_.erase(original.identity());
    return copy;
  }

  std::vector<Value> copyItems(const std::vector<Value>& items) {
    std::vector<Value> out;
    out.reserve(items.size());
    for (const Value& item : items) out.push_back(copy(item));
    return out;
  }

  void copyEntries(const Record& from, Record& to) {
    // A copy of the entries: copying an item may not change the source, but it must not be
    // relied on while we iterate.
    const std::vector<Record::Entry> entries = from.entries();
    for (const auto& [key, value] : entries) to.set(key, copy(value));
  }

  Value copyArray(const Array& a, const Value& original) {
    auto out = Array::make();
    return building(original, Value(out), [&] {
      out->items = copyItems(a.items);
      if (a.named) {
        out->named = Record::make();
        copyEntries(*a.named, *out->named);
      }
    });
  }

  Value copyRecord(const Record& r, const Value& original) {
    auto out = Record::make();
    out->setClassName(r.className());
    return building(original, Value(out), [&] { copyEntries(r, *out); });
  }

  Value copyInstance(const std::shared_ptr<Instance>& inst, const Value& original) {
    // Lists are handled before the search for a `copy` operation, so a list is rebuilt item by
    // item whatever its class offers. A list without a source becomes one with no items.
    if (auto list = std::dynamic_pointer_cast<ArrayList>(inst)) {
      auto out = ArrayList::make();
      return building(original, Value(out), [&] {
        out->source()->items =
            list->source() ? copyItems(list->source()->items) : std::vector<Value>();
      });
    }
    const auto& registry = ClassRegistry::global();
    // A method registered for the class path wins over a function held in the property `copy`;
    // both win over the factory. Their answer is returned unchanged and does not pass through
    // building().
    if (const auto* m = registry.findMethod(inst->classPath(), u"copy")) return m->body(*inst, {});
    if (auto f = inst->getProperty(u"copy").asFunction()) return f->call({});
    auto info = registry.classOf(*inst);
    // Without a factory, or when the factory makes nothing, the original itself is shared instead
    // of the whole copy failing.
    if (!info || !info->factory) return original;
    auto out = info->factory();
    if (!out) return original;
    return building(original, Value(out), [&] {
      // Only the dynamic keys are carried over; other state of the new instance is whatever the
      // factory gave it.
      if (const auto& dynamic = inst->dynamicProperties()) {
        const std::vector<Record::Entry> entries = dynamic->entries();
        for (const auto& [key, value] : entries) out->setProperty(key, copy(value));
      }
    });
  }

  // Holds only the originals whose copies are being filled right now, keyed by identity and not by
  // content.
  std::unordered_map<const void*, Value> open_;
};

// The keys and values obj2 offers for merging: a record's entries, an instance's dynamic keys.
std::vector<Record::Entry> mergeEntries(const Value& obj) {
  if (auto r = obj.asRecord()) return r->entries();
  if (auto inst = obj.asInstance())
    if (const auto& dynamic = inst->dynamicProperties()) return dynamic->entries();
  return {};
}

bool mergeable(const Value& obj) { return obj.isRecord() || obj.isInstance(); }

// The text read as JSON; nullopt after the alert when it is not JSON.
std::optional<Value> readJson(const Value& v, std::u16string_view key) {
  // Parsing works on the text form, so a value that is not a text is converted first. The alert
  // names only the key; the parser's own message goes to the trace.
  std::string error;
  auto parsed = platform::value::parseJson(v.toString(), &error);
  if (!parsed) {
    system::Alert::show(Value(u"'" + std::u16string(key) + u"'格式错误，无法解析"));
    platform::debug::Trace::write("ObjectUtil.getValueByType: " + error);
  }
  return parsed;
}

// The isfinite test is needed because truncating infinity gives infinity again, which would pass
// as whole.
bool isWhole(double d) { return std::isfinite(d) && std::trunc(d) == d; }

}  // namespace

Value ObjectUtil::deepCopy(const Value& obj) { return DeepCopier().copy(obj); }

void ObjectUtil::putAll(const Value& obj1, const Value& obj2) {
  if (!mergeable(obj1) || !mergeable(obj2)) return;
  // With obj1 {a: 1} and obj2 {a: 2, b: 3} this leaves {a: 2, b: 3}, while putAll2 leaves {a: 1,
  // b: 3}.
  for (auto& [key, value] : mergeEntries(obj2)) obj1.set(key, value);
}

void ObjectUtil::putAll2(const Value& obj1, const Value& obj2) {
  if (!mergeable(obj1) || !mergeable(obj2)) return;
  for (auto& [key, value] : mergeEntries(obj2))
    if (!holdsKey(obj1, key)) obj1.set(key, value);
}

Value ObjectUtil::getField(const Value& obj, std::u16string_view field) {
  if (obj.isNullish()) return Value::null();
  if (obj.isString() || obj.isNumber() || obj.isBool()) return obj;
  return obj.get(field);
}

bool ObjectUtil::holdsKey(const Value& obj, std::u16string_view key) {
  if (auto r = obj.asRecord()) return r->has(key);
  if (auto inst = obj.asInstance()) return inst->hasProperty(key);
  return false;
}

std::shared_ptr<ArrayList> ObjectUtil::types() {
  auto list = ArrayList::make();
  for (const char16_t* name : kTypeNames) list->addItem(Value(name));
  return list;
}

Value ObjectUtil::getValueByType(std::u16string_view type, const Value& v,
                                 std::u16string_view key) {
  bool known = false;
  // The name is checked before the value, so an unknown type shows its alert even when the value
  // is null.
  for (const char16_t* name : kTypeNames) known = known || type == name;
  if (!known) {
    system::Alert::show(Value(u"类型错误：" + std::u16string(type)));
    return Value::null();
  }
  if (v.isNullish()) return Value::null();

  if (type == u"字符串") return Value(v.toString());
  if (type == u"布尔型") {
    const std::u16string text = v.toString();
    // The comparison is exact: "True" and "1" both give false.
    return Value(text == u"true" || text == u"是" || text == u"对");
  }
  // The three numeric types share this conversion, and a text that is no number becomes 0 in each
  // of them.
  const double d = v.toNumber();
  if (type == u"整型") return Value(std::isnan(d) ? 0 : platform::value::toInt32(d));
  if (type == u"十六进制") return Value(std::isnan(d) ? 0u : platform::value::toUint32(d));
  if (type == u"数值") return numberValue(std::isnan(d) ? 0 : d);

  auto parsed = readJson(v, key);
  if (!parsed) return Value::null();
  // JSON of the wrong kind raises no alert: an array type answers null, a list type answers an
  // empty list, and the object type accepts whatever was parsed.
  if (type == u"数组") return parsed->isArray() ? *parsed : Value::null();
  if (type == u"列表")
    return Value(parsed->isArray() ? ArrayList::make(*parsed) : ArrayList::make());
  return *parsed;  // 对象
}

std::shared_ptr<Record> ObjectUtil::getTypeAndValueString(const Value& v) {
  auto answer = [](const char16_t* type, Value value) {
    return Record::make({{u"type", Value(type)}, {u"value", std::move(value)}});
  };
  if (v.isString()) return answer(u"字符串", v);
  if (v.isBool()) return answer(u"布尔型", v);
  if (v.isNumber()) {
    const double d = v.asDouble();
    // Whole numbers too large for a signed 32-bit integer but within an unsigned one are shown as
    // hexadecimal. So 2147483647 is an integer, 2147483648 is hexadecimal, and 4294967296 and 1.5
    // are plain numbers. The range test also keeps the cast to uint32_t well defined.
    if (isWhole(d) && d >= 2147483648.0 && d <= 4294967295.0)
      return answer(u"十六进制", Value(MathUtil::byteToHEX2(static_cast<uint32_t>(d))));
    if (isWhole(d) && d >= -2147483648.0 && d <= 2147483647.0) return answer(u"整型", v);
    return answer(u"数值", v);
  }
  // Arrays and lists have to be tested before the last return, which takes everything left, null
  // included. A list is written as the JSON of its source array, the form from which
  // getValueByType builds a list.
  if (v.isArray()) return answer(u"数组", Value(platform::value::toJson(v)));
  if (auto list = v.as<ArrayList>())
    return answer(
        u"列表",
        Value(platform::value::toJson(Value(list->source() ? list->source() : Array::make()))));
  return answer(u"对象", Value(platform::value::toJson(v)));
}

}  // namespace orvo::framework::tools
