#include "framework/tools/Sort.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tools/StringUtil.h"
#include "platform/locale/Collator.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Instance.h"
#include "platform/value/Record.h"

namespace orvo::framework::tools {

using platform::value::Array;
using platform::value::Function;
using platform::value::Record;
using platform::value::Value;

namespace {

// The comparisons of this class as function values, made once: field records hold them, and
// a sort recognises them by identity to call them without the detour through a value call.
enum class Builtin { None, Compare, Number, String, StringNumber };

const std::shared_ptr<Function>& builtinFunction(Builtin b) {
  using platform::value::makeFunction;
  static const std::shared_ptr<Function> compare =
      makeFunction([](Value a, Value b) { return static_cast<int32_t>(Sort::compare(a, b)); });
  static const std::shared_ptr<Function> number = makeFunction(
      [](Value a, Value b) { return static_cast<int32_t>(Sort::numberCompare(a, b)); });
  static const std::shared_ptr<Function> string = makeFunction(
      [](Value a, Value b) { return static_cast<int32_t>(Sort::stringCompare(a, b)); });
  static const std::shared_ptr<Function> stringNumber = makeFunction(
      [](Value a, Value b) { return static_cast<int32_t>(Sort::stringNumberCompare(a, b)); });
  switch (b) {
    case Builtin::Number:
      return number;
    case Builtin::String:
      return string;
    case Builtin::StringNumber:
      return stringNumber;
    default:
      return compare;
  }
}

int sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

std::u16string textOf(const Value& v) {
  if (v.isNullish()) return std::u16string();
  if (v.isString()) return v.asString();
  return v.toString();
}

// Numeric order; with `total`, NaN goes after every other number, so that a NaN among the
// items cannot keep the numbers on either side of it out of order.
int numberOrder(double x, double y, bool total) {
  if (x < y) return -1;
  if (x > y) return 1;
  if (total) {
    const bool nx = std::isnan(x);
    const bool ny = std::isnan(y);
    if (nx != ny) return nx ? 1 : -1;
  }
  return 0;
}

// One comparison as a sort applies it.
struct Comparison {
  Builtin builtin = Builtin::Compare;
  std::shared_ptr<Function> function;  // set when builtin is None

  int operator()(const Value& a, const Value& b, bool total) const {
    switch (builtin) {
      case Builtin::None:
        return sign(function->call({a, b}).toNumber());
      case Builtin::Number:
        return numberOrder(a.toNumber(), b.toNumber(), total);
      case Builtin::String:
        return Sort::stringCompare(a, b);
      case Builtin::StringNumber:
        return Sort::stringNumberCompare(a, b);
      case Builtin::Compare:
        if (a.isNumber() && b.isNumber()) return numberOrder(a.asDouble(), b.asDouble(), total);
        return Sort::compare(a, b);
    }
    return 0;
  }
};

// The comparison a value names: one of the built-in ones, another function, or (for
// anything but a function) `fallback`.
Comparison comparisonOf(const Value& f, Builtin fallback = Builtin::Compare) {
  std::shared_ptr<Function> fn = f.asFunction();
  if (!fn) return {fallback, nullptr};
  for (Builtin b : {Builtin::Compare, Builtin::Number, Builtin::String, Builtin::StringNumber}) {
    if (fn == builtinFunction(b)) return {b, nullptr};
  }
  return {Builtin::None, std::move(fn)};
}

// The array an argument stands for: itself, or the "source" array of an instance (the list
// type); null for anything else.
std::shared_ptr<Array> arrayOf(const Value& v) {
  if (v.isArray()) return v.asArray();
  if (v.isInstance()) return v.get(u"source").asArray();
  return nullptr;
}

// The entries of a list argument: the items of an array (or list), nothing for null, and
// any other value as the one entry.
std::vector<Value> entriesOf(const Value& v) {
  if (v.isNullish()) return {};
  if (std::shared_ptr<Array> a = arrayOf(v)) return a->items;
  return {v};
}

// Whether a record (or instance) holds `key`, with any value.
bool holds(const Value& v, std::u16string_view key) {
  if (std::shared_ptr<Record> r = v.asRecord()) return r->has(key);
  if (std::shared_ptr<platform::value::Instance> i = v.asInstance()) return i->hasProperty(key);
  return false;
}

Builtin builtinForType(const Value& type) {
  if (!type.isString()) return Builtin::None;
  const std::u16string& t = type.asString();
  if (t == u"Number" || t == u"int" || t == u"整型" || t == u"浮点型" || t == u"双精度型")
    return Builtin::Number;
  if (t == u"String" || t == u"字符串") return Builtin::String;
  if (t == u"StringNumber") return Builtin::StringNumber;
  return Builtin::None;
}

// A field record prepared for sorting.
struct Field {
  bool hasKey = false;
  std::u16string key;
  bool descending = false;
  Comparison comparison;
};

std::vector<Field> prepare(const Value& fieldRecords) {
  std::vector<Field> fields;
  for (const Value& record : entriesOf(fieldRecords)) {
    Field f;
    Value name = record.get(u"name");
    // A field record without a key reads no value from any item: every item ties on it.
    f.hasKey = !name.isNullish();
    if (f.hasKey) f.key = textOf(name);
    f.descending = record.get(u"descending").toBoolean();
    f.comparison = comparisonOf(record.get(u"compareFunction"));
    fields.push_back(std::move(f));
  }
  return fields;
}

// The fields' values of one item, in the order of the fields.
void readFields(const Value& item, const std::vector<Field>& fields, Value* out) {
  for (size_t j = 0; j < fields.size(); ++j) {
    out[j] = fields[j].hasKey ? item.get(fields[j].key) : Value();
  }
}

int compareFields(const Value* a, const Value* b, const std::vector<Field>& fields, bool total) {
  for (size_t j = 0; j < fields.size(); ++j) {
    const bool missingA = a[j].isNullish();
    const bool missingB = b[j].isNullish();
    if (missingA && missingB) continue;
    int r = missingA ? -1 : missingB ? 1 : fields[j].comparison(a[j], b[j], total);
    if (r != 0) return fields[j].descending ? -r : r;
  }
  return 0;
}

// The positions 0..n-1 in a stable sorted order by `cmp(i, j)` (negative: i first). A
// bottom-up merge: every merge step advances by one position whatever `cmp` answers, so any
// comparison, consistent or not, ends after O(n log n) calls with a permutation.
template <class Cmp>
std::vector<size_t> stableOrder(size_t n, const Cmp& cmp) {
  std::vector<size_t> from(n);
  std::iota(from.begin(), from.end(), size_t(0));
  std::vector<size_t> to(n);
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(lo + width, n);
      const size_t hi = std::min(lo + 2 * width, n);
      size_t i = lo;
      size_t j = mid;
      size_t k = lo;
      // The right run's item moves first only when it sorts strictly before: ties keep
      // their order.
      while (i < mid && j < hi) to[k++] = cmp(from[j], from[i]) < 0 ? from[j++] : from[i++];
      while (i < mid) to[k++] = from[i++];
      while (j < hi) to[k++] = from[j++];
    }
    from.swap(to);
  }
  return from;
}

// Replaces the array's items by the snapshot's in `order`.
void writeBack(Array& array, std::vector<Value>& snapshot, const std::vector<size_t>& order) {
  std::vector<Value> sorted;
  sorted.reserve(order.size());
  for (size_t i : order) sorted.push_back(std::move(snapshot[i]));
  array.items = std::move(sorted);
}

void sortRecords(Array& array, const std::vector<Field>& fields) {
  std::vector<Value> snapshot = array.items;
  const size_t n = snapshot.size();
  const size_t f = fields.size();
  // Each item's field values, read once.
  std::vector<Value> values(n * f);
  for (size_t i = 0; i < n; ++i) readFields(snapshot[i], fields, &values[i * f]);
  std::vector<size_t> order = stableOrder(n, [&](size_t x, size_t y) {
    return compareFields(&values[x * f], &values[y * f], fields, true);
  });
  writeBack(array, snapshot, order);
}

const platform::value::ClassRegistration registration{[] {
  using platform::value::makeFunction;
  platform::value::ClassInfo c;
  c.path = Sort::kClassPath;
  c.statics[u"compare"] = Value(builtinFunction(Builtin::Compare));
  c.statics[u"numberCompare"] = Value(builtinFunction(Builtin::Number));
  c.statics[u"stringCompare"] = Value(builtinFunction(Builtin::String));
  c.statics[u"stringNumberCompare"] = Value(builtinFunction(Builtin::StringNumber));
  c.statics[u"convertString"] = makeFunction([](Value s) { return Sort::convertString(s); });
  c.statics[u"sort"] = makeFunction(
      [](Value arr, Value descending, Value f) { Sort::sort(arr, descending.toBoolean(), f); });
  c.statics[u"sortOn2"] = makeFunction([](Value arr, Value f) { Sort::sortOn2(arr, f); });
  c.statics[u"createSortFields"] = makeFunction([](Value fields, Value descending, Value f) {
    return Sort::createSortFields(fields, descending.toBoolean(), f);
  });
  return c;
}};

}  // namespace

Sort::Sort(const Value& fields, bool descending, const Value& compareFunction)
    : sortFields_(fields.isNullish() ? Value::null()
                                     : createSortFields(fields, descending, compareFunction)) {}

int Sort::sortCompare(const Value& a, const Value& b) const {
  const std::vector<Field> fields = prepare(sortFields_);
  std::vector<Value> values(2 * fields.size());
  readFields(a, fields, values.data());
  readFields(b, fields, values.data() + fields.size());
  return compareFields(values.data(), values.data() + fields.size(), fields, false);
}

void Sort::sort(const Value& arr, bool descending, const Value& compareFunction) {
  std::shared_ptr<Array> array = arrayOf(arr);
  if (!array || array->size() < 2) return;
  const Comparison comparison = comparisonOf(compareFunction);
  std::vector<Value> snapshot = array->items;
  std::vector<size_t> present;
  std::vector<size_t> missing;
  for (size_t i = 0; i < snapshot.size(); ++i) {
    (snapshot[i].isNullish() ? missing : present).push_back(i);
  }
  std::vector<size_t> order = stableOrder(present.size(), [&](size_t x, size_t y) {
    int r = comparison(snapshot[present[x]], snapshot[present[y]], true);
    return descending ? -r : r;
  });
  for (size_t& i : order) i = present[i];
  order.insert(descending ? order.end() : order.begin(), missing.begin(), missing.end());
  writeBack(*array, snapshot, order);
}

void Sort::sortOn(const Value& arr, const Value& fields, bool descending,
                  const Value& compareFunction) {
  Value records = createSortFields(fields, descending, compareFunction);
  sortOn2(arr, records);
}

void Sort::sortOn2(const Value& arr, const Value& sortfields) {
  std::shared_ptr<Array> array = arrayOf(arr);
  if (!array || array->size() < 2) return;
  const std::vector<Field> fields = prepare(sortfields);
  if (fields.empty()) return;
  sortRecords(*array, fields);
}

Value Sort::createSortFields(const Value& fields, bool descending, const Value& compareFunction) {
  const Value defaultFunction =
      compareFunction.isFunction() ? compareFunction : Value(builtinFunction(Builtin::Compare));
  std::shared_ptr<Array> records = Array::make();
  const std::vector<Value> specs = entriesOf(fields);
  for (size_t i = 0; i < specs.size(); ++i) {
    const Value& spec = specs[i];
    std::shared_ptr<Record> record = Record::make();
    if (spec.isString() || spec.isNumber()) {
      record->set(u"name", spec);
      record->set(u"descending", descending);
      record->set(u"compareFunction", defaultFunction);
    } else if ((spec.isRecord() || spec.isInstance()) && !spec.get(u"name").isNullish()) {
      record->set(u"name", spec.get(u"name"));
      record->set(u"descending",
                  holds(spec, u"descending") ? spec.get(u"descending").toBoolean() : descending);
      Value given = spec.get(u"compareFunction");
      if (given.isFunction()) {
        record->set(u"compareFunction", given);
      } else {
        Builtin b = builtinForType(spec.get(u"type"));
        record->set(u"compareFunction",
                    b == Builtin::None ? defaultFunction : Value(builtinFunction(b)));
      }
    } else {
      const std::string index = std::to_string(i);
      throw platform::value::IllegalOperationError(u"必须制定排序字段：" +
                                                   std::u16string(index.begin(), index.end()));
    }
    records->push(Value(std::move(record)));
  }
  return Value(std::move(records));
}

int Sort::compare(const Value& obj1, const Value& obj2) {
  if (obj1.isNumber() && obj2.isNumber())
    return numberOrder(obj1.asDouble(), obj2.asDouble(), false);
  return stringCompare(obj1, obj2);
}

int Sort::numberCompare(const Value& number1, const Value& number2) {
  return numberOrder(number1.toNumber(), number2.toNumber(), false);
}

int Sort::stringCompare(const Value& str1, const Value& str2) {
  return platform::locale::Collator::sorting().compare(textOf(str1), textOf(str2));
}

int Sort::stringNumberCompare(const Value& str1, const Value& str2) {
  const std::u16string a = textOf(str1);
  const std::u16string b = textOf(str2);
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : a.empty() ? -1 : 1;
  const double x = Value(a).toNumber();
  const double y = Value(b).toNumber();
  if (!std::isnan(x) && !std::isnan(y)) return numberOrder(x, y, false);
  return platform::locale::Collator::sorting().compare(a, b);
}

Value Sort::convertString(const Value& chineseString) {
  if (chineseString.isNullish()) return Value::null();
  return Value(StringUtil::convertStringToPinyin(chineseString));
}

}  // namespace orvo::framework::tools
