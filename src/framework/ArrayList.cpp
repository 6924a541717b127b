/*
 * Implements a list over an array held by shared pointer, both for C++ callers and for dynamic
 * callers that go by name. The pointer may be null: length() then counts 0, and the calls that add
 * items go through ensureSource, which puts an empty array in place first. Searching by field,
 * slicing and sorting are handed to the tools helpers, which receive the shared array itself.
 * Property access maps index texts to items, and the registration at the end binds method names to
 * lambdas that unpack the arguments and call the same C++ methods, so both kinds of caller meet
 * the same checks.
 */
#include "framework/ArrayList.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/tools/ArrayUtil.h"
#include "framework/tools/MathUtil.h"
#include "framework/tools/ObjectUtil.h"
#include "framework/tools/Sort.h"
#include "platform/amf3/Amf3Input.h"
#include "platform/amf3/Amf3Output.h"
#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/DecodeError.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Record.h"

namespace orvo::framework {

using platform::value::Array;
using platform::value::ClassInfo;
using platform::value::IllegalOperationError;
using platform::value::Instance;
using platform::value::Method;
using platform::value::Record;
using platform::value::Value;
using tools::ArrayUtil;

namespace {

// How far past the end one write may extend the list; as for arrays, a larger gap is refused
// rather than allocated.
constexpr int64_t kMaxGrowth = 1 << 20;

// Widens char by char, which is enough because std::to_string yields nothing but ASCII digits and
// a minus sign.
std::u16string indexText(int64_t index) {
  std::string s = std::to_string(index);
  return std::u16string(s.begin(), s.end());
}

// Marked noreturn so that callers can use it as a plain guard: the code after the check may rely
// on the index being in range.
[[noreturn]] void outOfRange(int64_t index) {
  throw IllegalOperationError(u"索引超出范围：" + indexText(index));
}

// The index a canonical index text ("0", "17", not "01" or "1.0") names.
std::optional<int32_t> parseIndex(std::u16string_view name) {
  // Ten characters are enough for 2147483647, and the cap also keeps the 64-bit sum below from
  // overflowing. "0" passes, while "007" is refused so that one item has just one name.
  if (name.empty() || name.size() > 10 || (name.size() > 1 && name[0] == u'0')) return std::nullopt;
  int64_t n = 0;
  for (char16_t c : name) {
    if (c < u'0' || c > u'9') return std::nullopt;
    n = n * 10 + (c - u'0');
  }
  // Ten digits can still exceed 32 bits: "2147483648" is refused here, and the caller then treats
  // it as an ordinary property name.
  if (n > 2147483647) return std::nullopt;
  return static_cast<int32_t>(n);
}

}  // namespace

// Wrapping another list takes the pointer that list holds now, which may be null, so a new list
// can start without an array too.
ArrayList::ArrayList(const Value& src) {
  if (src.isNullish())
    source_ = Array::make();
  else if (auto a = src.asArray())
    source_ = a;
  else if (auto list = src.as<ArrayList>())
    source_ = list->source_;
  else
    source_ = ArrayUtil::vectorToArray(src);
}

std::shared_ptr<ArrayList> ArrayList::make(const Value& src) {
  return std::make_shared<ArrayList>(src);
}

std::u16string ArrayList::classPath() const { return std::u16string(kClassPath); }

void ArrayList::registerClassAlias() {
  platform::amf3::ClassAliases::global().registerClassAlias(std::u16string(kWireName),
                                                            std::u16string(kClassPath));
}

// The value is read in full before its kind is checked, and source_ is assigned only in the
// accepted branches, so a failed decoding leaves the list with the array it had.
void ArrayList::readExternal(platform::amf3::Amf3Input& in) {
  Value body = in.readValue();
  if (auto a = body.asArray())
    source_ = std::move(a);
  else if (body.isNullish())
    source_ = Array::make();
  else
    throw platform::amf3::DecodeError("the body of a list is no array", in.position());
}

void ArrayList::writeExternal(platform::amf3::Amf3Output& out) const {
  // A null array is written as an empty one, so the body stays an array for whoever reads it.
  out.writeValue(source_ ? Value(source_) : Value(Array::make()));
}

Value ArrayList::getProperty(std::u16string_view name) const {
  if (name == u"source") return Value(source_);
  if (name == u"length") return Value(length());
  // An index text at or past the end answers undefined and does not fall through to the base
  // class. getItemAt differs: it answers null there.
  if (auto index = parseIndex(name)) {
    if (source_ && *index < length()) return source_->items[*index];
    return Value();
  }
  return Instance::getProperty(name);
}

// Answers false when "source" or "length" gets an unfit value, leaving the list as it was. A whole
// length or an index that is too far past the end throws instead, from setLength or setItemAt.
bool ArrayList::setProperty(std::u16string_view name, Value v) {
  if (name == u"source") {
    if (v.isNullish())
      source_ = nullptr;
    else if (auto a = v.asArray())
      source_ = a;
    else if (auto list = v.as<ArrayList>())
      source_ = list->source_;
    else
      return false;
    return true;
  }
  if (name == u"length") {
    double d = v.toNumber();
    // The test is written as a negation so that NaN, for which every comparison is false, is
    // refused. The range is checked before the cast, because casting an out-of-range double to
    // int32_t is undefined. 3 passes; 2.5 and -1 do not.
    if (!(d >= 0 && d <= 2147483647.0 && d == static_cast<int32_t>(d))) return false;
    setLength(static_cast<int32_t>(d));
    return true;
  }
  if (auto index = parseIndex(name)) {
    setItemAt(std::move(v), *index);
    return true;
  }
  return Instance::setProperty(name, std::move(v));
}

// Index texts count as present just below the current length: with two items "1" is held and "2"
// is not, although writing "2" would succeed.
bool ArrayList::hasProperty(std::u16string_view name) const {
  if (name == u"source" || name == u"length") return true;
  if (auto index = parseIndex(name)) return *index < length();
  return Instance::hasProperty(name);
}

// Answers a reference to the member, so it follows later changes of the wrapped array; copy the
// pointer to keep hold of the present one.
const ArrayList::ArrayPtr& ArrayList::ensureSource() {
  if (!source_) source_ = Array::make();
  return source_;
}

int32_t ArrayList::length() const {
  return source_ ? static_cast<int32_t>(source_->items.size()) : 0;
}

void ArrayList::setLength(int32_t newLength) {
  // The sum is 64-bit because kMaxGrowth is, so a long list cannot overflow it. With 10 items the
  // largest accepted length is 10 + 1048576 = 1048586.
  if (newLength < 0 || newLength > length() + kMaxGrowth) outOfRange(newLength);
  ensureSource()->items.resize(static_cast<size_t>(newLength));
}

Value ArrayList::getItemAt(int32_t index) const {
  if (index < 0 || index >= length()) return Value::null();
  return source_->items[index];
}

void ArrayList::setItemAt(Value item, int32_t index) {
  // The highest accepted index is one below the sum, which matches the limit in setLength: an
  // empty list takes index 1048575 and grows to 1048576 items.
  if (index < 0 || index >= length() + kMaxGrowth) outOfRange(index);
  auto& items = ensureSource()->items;
  // Positions between the old end and index become undefined items. Writing index 5 into a list of
  // 2 resizes it to 6 and leaves 2, 3 and 4 undefined.
  if (static_cast<size_t>(index) >= items.size()) items.resize(static_cast<size_t>(index) + 1);
  items[index] = std::move(item);
}

int32_t ArrayList::getItemIndex(const Value& item) const { return indexOf(item); }

int32_t ArrayList::indexOf(const Value& item, int32_t fromIndex) const {
  // A negative start is raised to 0, not counted from the end. A null array has length 0, so the
  // loop never touches source_ and the answer is -1.
  for (int32_t i = std::max(fromIndex, 0); i < length(); ++i)
    if (source_->items[i].strictEquals(item)) return i;
  return -1;
}

int32_t ArrayList::lastIndexOf(const Value& item) const {
  for (int32_t i = length() - 1; i >= 0; --i)
    if (source_->items[i].strictEquals(item)) return i;
  return -1;
}

int32_t ArrayList::indexOfByPro(std::u16string_view field, const Value& value,
                                int32_t fromIndex) const {
  return ArrayUtil::indexOfByPro(source_, field, value, fromIndex);
}

Value ArrayList::getItemByField(std::u16string_view field, const Value& value) const {
  int32_t i = indexOfByPro(field, value);
  return i < 0 ? Value::null() : source_->items[i];
}

std::shared_ptr<ArrayList> ArrayList::getListByField(std::u16string_view field) const {
  auto out = Array::make();
  for (int32_t i = 0; i < length(); ++i) {
    const Value& item = source_->items[i];
    // Items without the key are skipped, not filled in, so positions in the result need not match
    // this list: three items of which two hold the field give a list of 2.
    if (tools::ObjectUtil::holdsKey(item, field)) out->push(item.get(field));
  }
  return make(Value(out));
}

std::u16string ArrayList::join(std::u16string_view separator) const {
  return ArrayUtil::toString(source_ ? source_ : Array::make(), separator).asString();
}

bool ArrayList::startWith(const Value& startarray) const {
  if (startarray.isNullish()) return true;
  return ArrayUtil::startWith(source_ ? source_ : Array::make(), ArrayUtil::toArray(startarray));
}

std::shared_ptr<Record> ArrayList::getMinAndMax() const {
  return tools::MathUtil::getMinAndMax(Value(source_));
}

std::shared_ptr<Record> ArrayList::getMinAndMaxByField(std::u16string_view field) const {
  return tools::MathUtil::getMinAndMaxByField(Value(source_), field);
}

void ArrayList::addItem(Value item) { ensureSource()->push(std::move(item)); }

void ArrayList::push(Value item) { addItem(std::move(item)); }

// Accepts index == length, the append position, which removeItemAt refuses. Inserting callers run
// it before touching the array, so a refused index changes nothing.
void ArrayList::checkInsertIndex(int32_t index) const {
  if (index < 0 || index > length()) outOfRange(index);
}

void ArrayList::addItemAt(Value item, int32_t index) {
  checkInsertIndex(index);
  auto& items = ensureSource()->items;
  items.insert(items.begin() + index, std::move(item));
}

void ArrayList::addAll(const Value& arr) {
  if (arr.isNullish()) return;
  ArrayUtil::pushAll(ensureSource(), ArrayUtil::toArray(arr));
}

void ArrayList::addAllAt(const Value& arr, int32_t index) {
  // Null returns before the index is checked, so adding nothing at a bad index does not throw.
  if (arr.isNullish()) return;
  checkInsertIndex(index);
  // A copy of the items, as `arr` may be this list's own array.
  const std::vector<Value> add = ArrayUtil::toArray(arr)->items;
  auto& items = ensureSource()->items;
  items.insert(items.begin() + index, add.begin(), add.end());
}

// With compare(a, b) = a - b, inserting 5 into [9, 7, 3] gives -4, -2, then 2, so it lands at 2
// and the list becomes [9, 7, 5, 3]. An equal item gives 0 and the walk goes on, so the new item
// follows its equals.
int32_t ArrayList::addItemBySortField(Value item, const Value& compareFunction) {
  auto compare = compareFunction.asFunction();
  int32_t at = length();
  if (compare) {
    // The comparison may change the list; each step reads it again.
    for (int32_t i = 0; i < length(); ++i) {
      if (compare->call({item, source_->items[i]}).toNumber() > 0) {
        at = i;
        break;
      }
    }
  }
  // A comparison that shortened the list may leave `at` past the end, where an insert would be
  // undefined; it is pulled back to an append.
  at = std::min(at, length());
  auto& items = ensureSource()->items;
  items.insert(items.begin() + at, std::move(item));
  return at;
}

int32_t ArrayList::unshift(Value item) {
  auto& items = ensureSource()->items;
  items.insert(items.begin(), std::move(item));
  return length();
}

Value ArrayList::removeItem(const Value& item) {
  // Null and undefined are refused although the list may hold them; such items are removed by
  // position with removeItemAt.
  if (item.isNullish()) throw IllegalOperationError(u"item不能為null!");
  int32_t i = indexOf(item);
  if (i < 0) return Value::null();
  return removeItemAt(i);
}

Value ArrayList::removeItemAt(int32_t index) {
  // For an empty or null array length() - 1 is -1, so any index throws and source_ is not
  // dereferenced below.
  if (index < 0 || index > length() - 1) outOfRange(index);
  auto& items = source_->items;
  // Moved out before the erase, which shifts the later items down over this slot.
  Value item = std::move(items[index]);
  items.erase(items.begin() + index);
  return item;
}

void ArrayList::removeItems(const Value& arr) {
  // Stricter than addAll, which passes any non-null value to toArray: anything but an array or a
  // list is ignored here.
  if (!arr.isArray() && !arr.as<ArrayList>()) return;
  ArrayUtil::removeAll(source_, ArrayUtil::toArray(arr));
}

void ArrayList::removeAll() { source_ = Array::make(); }

void ArrayList::moveElement(int32_t fromIndex, int32_t toIndex) {
  ArrayUtil::moveElement(source_, fromIndex, toIndex);
}

void ArrayList::swapItem(int32_t index1, int32_t index2) {
  const int32_t n = length();
  // Bad or equal indices are ignored without an error. With a null array n is 0, so this check
  // also guards the access below.
  if (index1 < 0 || index2 < 0 || index1 >= n || index2 >= n || index1 == index2) return;
  std::swap(source_->items[index1], source_->items[index2]);
}

ArrayList& ArrayList::reverse() {
  if (source_) std::reverse(source_->items.begin(), source_->items.end());
  return *this;
}

// Sorts the shared array itself, so other lists wrapping it see the new order as well.
void ArrayList::sort(bool descending, const Value& compareFunction) {
  tools::Sort::sort(Value(source_), descending, compareFunction);
}

void ArrayList::sortOn(const Value& fields, bool descending, const Value& compareFunction) {
  tools::Sort::sortOn(Value(source_), fields, descending, compareFunction);
}

// Reverses a copy, so unlike reverse() it leaves this list and those sharing its array in their
// order.
std::shared_ptr<ArrayList> ArrayList::reverse2() const {
  auto out = ArrayUtil::copy(source_);
  std::reverse(out->items.begin(), out->items.end());
  return make(Value(out));
}

std::shared_ptr<ArrayList> ArrayList::subarray(int32_t startIndex, int32_t endIndex) const {
  return make(Value(ArrayUtil::subarray(source_, startIndex, endIndex)));
}

std::shared_ptr<ArrayList> ArrayList::copy() const { return make(Value(ArrayUtil::copy(source_))); }

void ArrayList::loopExecute(const Value& fun, bool ascending) {
  auto f = fun.asFunction();
  if (!f) return;
  // The index is passed for exactly two declared parameters; a function declaring three gets the
  // item alone.
  const bool withIndex = f->arity() == 2;
  auto visit = [&](int32_t i) {
    // Held by value because the callback may change the array, which would leave a reference into
    // it dangling.
    Value item = source_->items[i];
    Value answer = withIndex ? f->call({item, Value(i)}) : f->call({item});
    // Only a real boolean true stops the walk; a truthy answer such as 1 or a text does not.
    return answer.isBool() && answer.asBool();
  };
  if (ascending) {
    for (int32_t i = 0; i < length(); ++i)
      if (visit(i)) return;
  } else {
    // Removing item i shifts just the items after it, which this walk has already passed, so none
    // is skipped.
    for (int32_t i = length() - 1; i >= 0; --i) {
      // The callback may have removed more than its own item.
      i = std::min(i, length() - 1);
      // If the callback emptied the list, the clamp above gives -1 and the walk ends before visit
      // reads an item.
      if (i < 0 || visit(i)) return;
    }
  }
}

namespace {

using Args = std::span<const Value>;

// A missing argument reads as undefined instead of running past the span, so a dynamic caller may
// pass fewer arguments than declared.
Value arg(Args args, size_t i) { return i < args.size() ? args[i] : Value(); }
int32_t intArg(Args args, size_t i) { return arg(args, i).toInt32(); }
std::u16string textArg(Args args, size_t i) { return arg(args, i).toString(); }

// The registry hands over a plain Instance, so the cast is checked; a receiver of another class
// raises an error naming its class path.
ArrayList& self(Instance& instance) {
  auto* list = dynamic_cast<ArrayList*>(&instance);
  if (!list) throw IllegalOperationError(u"不是ArrayList：" + instance.classPath());
  return *list;
}

// Turns a body written for ArrayList into the registry's form. The body is captured by value
// because the Method outlives this call.
template <class F>
Method method(int arity, F body) {
  return Method{arity,
                [body](Instance& instance, Args args) { return body(self(instance), args); }};
}

const platform::value::ClassRegistration registration{[] {
  ClassInfo c;
  c.path = std::u16string(ArrayList::kClassPath);
  c.factory = [] { return ArrayList::make(); };
  auto& m = c.methods;
  // The first number is the declared parameter count. Methods without a result return Value(),
  // which is undefined.
  m[u"getItemAt"] = method(1, [](ArrayList& l, Args a) { return l.getItemAt(intArg(a, 0)); });
  m[u"setItemAt"] = method(2, [](ArrayList& l, Args a) {
    l.setItemAt(arg(a, 0), intArg(a, 1));
    return Value();
  });
  m[u"getItemIndex"] =
      method(1, [](ArrayList& l, Args a) { return Value(l.getItemIndex(arg(a, 0))); });
  // The start index is always passed on explicitly, so the C++ default of fromIndex plays no part
  // for dynamic callers.
  m[u"indexOf"] =
      method(2, [](ArrayList& l, Args a) { return Value(l.indexOf(arg(a, 0), intArg(a, 1))); });
  m[u"lastIndexOf"] =
      method(1, [](ArrayList& l, Args a) { return Value(l.lastIndexOf(arg(a, 0))); });
  m[u"indexOfByPro"] = method(3, [](ArrayList& l, Args a) {
    return Value(l.indexOfByPro(textArg(a, 0), arg(a, 1), intArg(a, 2)));
  });
  m[u"getItemByField"] =
      method(2, [](ArrayList& l, Args a) { return l.getItemByField(textArg(a, 0), arg(a, 1)); });
  m[u"getListByField"] =
      method(1, [](ArrayList& l, Args a) { return Value(l.getListByField(textArg(a, 0))); });
  m[u"join"] = method(1, [](ArrayList& l, Args a) { return Value(l.join(textArg(a, 0))); });
  m[u"startWith"] = method(1, [](ArrayList& l, Args a) { return Value(l.startWith(arg(a, 0))); });
  m[u"getMinAndMax"] = method(0, [](ArrayList& l, Args) { return Value(l.getMinAndMax()); });
  m[u"getMinAndMaxByField"] =
      method(1, [](ArrayList& l, Args a) { return Value(l.getMinAndMaxByField(textArg(a, 0))); });
  m[u"addItem"] = method(1, [](ArrayList& l, Args a) {
    l.addItem(arg(a, 0));
    return Value();
  });
  m[u"push"] = method(1, [](ArrayList& l, Args a) {
    l.push(arg(a, 0));
    return Value();
  });
  m[u"addItemAt"] = method(2, [](ArrayList& l, Args a) {
    l.addItemAt(arg(a, 0), intArg(a, 1));
    return Value();
  });
  m[u"addAll"] = method(1, [](ArrayList& l, Args a) {
    l.addAll(arg(a, 0));
    return Value();
  });
  m[u"addAllAt"] = method(2, [](ArrayList& l, Args a) {
    l.addAllAt(arg(a, 0), intArg(a, 1));
    return Value();
  });
  m[u"addItemBySortField"] = method(
      2, [](ArrayList& l, Args a) { return Value(l.addItemBySortField(arg(a, 0), arg(a, 1))); });
  m[u"unshift"] = method(1, [](ArrayList& l, Args a) { return Value(l.unshift(arg(a, 0))); });
  m[u"removeItem"] = method(1, [](ArrayList& l, Args a) { return l.removeItem(arg(a, 0)); });
  m[u"removeItemAt"] = method(1, [](ArrayList& l, Args a) { return l.removeItemAt(intArg(a, 0)); });
  m[u"removeItems"] = method(1, [](ArrayList& l, Args a) {
    l.removeItems(arg(a, 0));
    return Value();
  });
  m[u"removeAll"] = method(0, [](ArrayList& l, Args) {
    l.removeAll();
    return Value();
  });
  m[u"moveElement"] = method(2, [](ArrayList& l, Args a) {
    l.moveElement(intArg(a, 0), intArg(a, 1));
    return Value();
  });
  m[u"swapItem"] = method(2, [](ArrayList& l, Args a) {
    l.swapItem(intArg(a, 0), intArg(a, 1));
    return Value();
  });
  // shared_from_this returns the very same list, not a copy. It needs a list owned by a
  // shared_ptr, which the factory's make() provides.
  m[u"reverse"] =
      method(0, [](ArrayList& l, Args) { return Value(l.reverse().shared_from_this()); });
  m[u"sort"] = method(2, [](ArrayList& l, Args a) {
    l.sort(arg(a, 0).toBoolean(), arg(a, 1));
    return Value();
  });
  m[u"sortOn"] = method(3, [](ArrayList& l, Args a) {
    l.sortOn(arg(a, 0), arg(a, 1).toBoolean(), arg(a, 2));
    return Value();
  });
  m[u"reverse2"] = method(0, [](ArrayList& l, Args) { return Value(l.reverse2()); });
  m[u"subarray"] =
      method(2, [](ArrayList& l, Args a) { return Value(l.subarray(intArg(a, 0), intArg(a, 1))); });
  m[u"copy"] = method(0, [](ArrayList& l, Args) { return Value(l.copy()); });
  m[u"loopExecute"] = method(2, [](ArrayList& l, Args a) {
    l.loopExecute(arg(a, 0), arg(a, 1).toBoolean());
    return Value();
  });
  return c;
}};

}  // namespace

}  // namespace orvo::framework
