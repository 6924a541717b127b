/*
 * Converts values to arrays, then searches, cuts and edits them. toArray can hand back storage
 * that its owner still uses, whereas vectorToArray builds a new array each time, so the choice
 * decides whether later edits reach the source. subarray and subarray2 take their limits from
 * clampRange, and removeAll finds its items through getItemIndex. The editing methods change the
 * array behind the caller's pointer, so other holders of it see the change.
 */
#include "framework/tools/ArrayUtil.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/tools/ObjectUtil.h"
#include "platform/value/Array.h"
#include "platform/value/Instance.h"
#include "platform/value/Record.h"

namespace orvo::framework::tools {

using platform::value::Array;
using platform::value::Value;

namespace {

// A value that is not an array may claim any length; beyond this it is not taken as a sequence,
// so that a stray "length" field cannot make us allocate without bound.
constexpr double kMaxSequenceLength = 1 << 24;

// A signed length lets index arguments be compared without a negative one turning into a huge
// unsigned number.
int32_t sizeOf(const Array& a) { return static_cast<int32_t>(a.items.size()); }

// Decimal digits are ASCII, so widening each char gives the right UTF-16 text, such as 12 to "12".
std::u16string indexText(size_t i) {
  std::string s = std::to_string(i);
  return std::u16string(s.begin(), s.end());
}

// The [begin, end) range subarray and subarray2 work on; false when it is empty.
bool clampRange(const ArrayUtil::ArrayPtr& arr, int32_t startIndex, int32_t endIndex, size_t& begin,
                size_t& end) {
  // `begin` and `end` are written only when the answer is true; callers must not read them
  // otherwise.
  if (!arr || arr->items.empty()) return false;
  const int32_t length = sizeOf(*arr);
  if (startIndex > length || endIndex <= 0) return false;
  // With 5 items, -2 and 9 become 0 and 5. A startIndex of 5 passes the test above but ends here
  // with from and to both 5, so the range is empty.
  const int32_t from = std::max(startIndex, 0);
  const int32_t to = std::min(endIndex, length);
  if (to <= from) return false;
  begin = static_cast<size_t>(from);
  end = static_cast<size_t>(to);
  return true;
}

}  // namespace

ArrayUtil::ArrayPtr ArrayUtil::toArray(const Value& obj) {
  if (obj.isNullish()) return Array::make();
  if (auto a = obj.asArray()) return a;
  // The returned array belongs to the list, and ensureSource is used so that there is one to
  // return.
  if (auto list = obj.as<ArrayList>()) return list->ensureSource();
  return vectorToArray(obj);
}

ArrayUtil::ArrayPtr ArrayUtil::vectorToArray(const Value& vector) {
  if (auto a = vector.asArray()) return Array::make(a->items);
  if (auto list = vector.as<ArrayList>())
    return list->source() ? Array::make(list->source()->items) : Array::make();
  auto out = Array::make();
  if (!vector.isRecord() && !vector.isInstance()) return out;
  const double length = vector.get(u"length").toNumber();
  // NaN fails the first comparison and 2.5 fails the trunc test. Both are refused before the cast
  // to size_t, which would be undefined for NaN or a negative length.
  if (!(length >= 0 && length <= kMaxSequenceLength && std::trunc(length) == length)) return out;
  const size_t n = static_cast<size_t>(length);
  out->items.reserve(n);
  for (size_t i = 0; i < n; ++i) out->items.push_back(vector.get(indexText(i)));
  return out;
}

int32_t ArrayUtil::getItemIndex(const Value& item, const ArrayPtr& source) {
  if (!source) return -1;
  // With duplicates the lowest index wins, which is what makes removeAll take the first match.
  for (size_t i = 0; i < source->items.size(); ++i)
    if (source->items[i].strictEquals(item)) return static_cast<int32_t>(i);
  return -1;
}

bool ArrayUtil::startWith(const ArrayPtr& array, const ArrayPtr& startarray) {
  if (!startarray) return true;
  if (!array) return false;
  // This check keeps the loop's index inside `array` as well.
  if (array->items.size() < startarray->items.size()) return false;
  for (size_t i = 0; i < startarray->items.size(); ++i)
    if (!startarray->items[i].looseEquals(array->items[i])) return false;
  return true;
}

ArrayUtil::ArrayPtr ArrayUtil::subarray(const ArrayPtr& arr, int32_t startIndex, int32_t endIndex) {
  size_t begin, end;
  if (!clampRange(arr, startIndex, endIndex, begin, end)) return Array::make();
  return Array::make(std::vector<Value>(arr->items.begin() + begin, arr->items.begin() + end));
}

ArrayUtil::ArrayPtr ArrayUtil::subarray2(const ArrayPtr& arr, int32_t startIndex,
                                         int32_t endIndex) {
  size_t begin, end;
  if (!clampRange(arr, startIndex, endIndex, begin, end)) return Array::make();
  auto first = arr->items.begin() + begin, last = arr->items.begin() + end;
  // The items are copied before the erase, which shifts the later ones down. From [a, b, c, d]
  // with 1 and 3 the answer is [b, c] and `arr` keeps [a, d].
  auto out = Array::make(std::vector<Value>(first, last));
  arr->items.erase(first, last);
  return out;
}

void ArrayUtil::removeAll(const ArrayPtr& arr1, const ArrayPtr& arr2) {
  if (!arr1 || !arr2) return;
  // A copy, as arr2 may be arr1 itself.
  const std::vector<Value> remove = arr2->items;
  // Each entry removes at most one item: [a, a, b] less [a] leaves [a, b]. The index is looked up
  // anew each time because an erase shifts the items behind it.
  for (const Value& item : remove) {
    int32_t i = getItemIndex(item, arr1);
    if (i >= 0) arr1->items.erase(arr1->items.begin() + i);
  }
}

Value ArrayUtil::toString(const ArrayPtr& arr, std::u16string_view sp) {
  if (!arr) return Value::null();
  std::u16string out;
  // The separator goes before each item but the first, so one item gets none and an empty array
  // gives an empty text, not null.
  for (size_t i = 0; i < arr->items.size(); ++i) {
    if (i) out += sp;
    out += arr->items[i].toString();
  }
  return Value(std::move(out));
}

void ArrayUtil::moveElement(const ArrayPtr& array, int32_t fromIndex, int32_t toIndex) {
  if (!array || fromIndex == toIndex || fromIndex < 0 || toIndex < 0) return;
  const int32_t length = sizeOf(*array);
  // toIndex may equal the length but fromIndex may not, since an item must exist there; an empty
  // array stops here too.
  if (fromIndex > length - 1 || toIndex > length) return;
  Value item = std::move(array->items[fromIndex]);
  array->items.erase(array->items.begin() + fromIndex);
  // After the removal the array is one shorter: a toIndex of the old length puts it last.
  const size_t at = std::min(static_cast<size_t>(toIndex), array->items.size());
  // From [a, b, c, d], moving 0 to 2 gives [b, c, a, d]. Moving 0 to 4 is cut to 3 and gives [b,
  // c, d, a], the same as moving it to 3.
  array->items.insert(array->items.begin() + at, std::move(item));
}

void ArrayUtil::pushAll(const ArrayPtr& arr1, const ArrayPtr& arr2) {
  if (!arr1 || !arr2) return;
  // The copy is needed when both pointers name one array: inserting a vector's own range into
  // itself is undefined, as growth can invalidate the iterators.
  const std::vector<Value> add = arr2->items;
  arr1->items.insert(arr1->items.end(), add.begin(), add.end());
}

int32_t ArrayUtil::indexOfByPro(const ArrayPtr& arr, std::u16string_view pro,
                                const Value& searchElement, int32_t fromIndex) {
  if (!arr) return -1;
  // A negative fromIndex is raised to 0 before the cast, which would otherwise make it huge and
  // skip the whole array.
  for (size_t i = static_cast<size_t>(std::max(fromIndex, 0)); i < arr->items.size(); ++i) {
    const Value& item = arr->items[i];
    // The key is tested before the value is read, so an item lacking `pro` is kept apart from one
    // that holds it with a null value.
    if (ObjectUtil::holdsKey(item, pro) && item.get(pro).looseEquals(searchElement))
      return static_cast<int32_t>(i);
  }
  return -1;
}

ArrayUtil::ArrayPtr ArrayUtil::copy(const ArrayPtr& arr) {
  // Adding or removing items in the copy leaves `arr` as it was.
  return arr ? Array::make(arr->items) : Array::make();
}

}  // namespace orvo::framework::tools
