#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::platform::value {
class Array;
}

namespace orvo::framework::tools {

// Static operations on plain arrays. Null arrays are accepted everywhere and give the empty or
// neutral result. "Identical" means strict equality (no conversion of kinds, objects by
// identity); "loosely equal" means ECMAScript `==` (a number equals its text).
class ArrayUtil {
 public:
  using ArrayPtr = std::shared_ptr<platform::value::Array>;

  ArrayUtil() = delete;

  // Null gives a new empty array, an array itself, an ArrayList its own item array (not a
  // copy: changing it changes the list); anything else goes through vectorToArray.
  static ArrayPtr toArray(const platform::value::Value& obj);
  // A new array of the items of any value with a length and indexed items (an array, a list, an
  // instance or record with "length" and "0", "1", ...), in order; a new empty array for
  // anything else, null included.
  static ArrayPtr vectorToArray(const platform::value::Value& vector);

  // Index of the first item of `source` identical to `item`, or -1.
  static int32_t getItemIndex(const platform::value::Value& item, const ArrayPtr& source);
  // Whether `array` begins with the items of `startarray`, compared loosely. A null
  // `startarray` gives true; an empty one gives true unless `array` is null.
  static bool startWith(const ArrayPtr& array, const ArrayPtr& startarray);

  // A new array of the items from startIndex up to, not including, endIndex (cut to the length;
  // a negative startIndex counts as 0). Empty for a null or empty array, a startIndex beyond the
  // length, an endIndex of 0 or less or one not above startIndex.
  static ArrayPtr subarray(const ArrayPtr& arr, int32_t startIndex, int32_t endIndex);
  // Removes the items subarray would answer from `arr` and answers them.
  static ArrayPtr subarray2(const ArrayPtr& arr, int32_t startIndex, int32_t endIndex);

  // For each item of arr2 in order, removes the first item of arr1 identical to it.
  static void removeAll(const ArrayPtr& arr1, const ArrayPtr& arr2);
  // Null for a null array; otherwise each item's text ("null" for a null item) joined by `sp`.
  static platform::value::Value toString(const ArrayPtr& arr, std::u16string_view sp);
  // Takes the item out at fromIndex and puts it back at toIndex, counted after the removal (the
  // length puts it last). Nothing for equal or negative indices, a fromIndex beyond the last
  // item or a toIndex beyond the length.
  static void moveElement(const ArrayPtr& array, int32_t fromIndex, int32_t toIndex);
  // Appends the items of arr2 to arr1 in order (an array appended to itself doubles once).
  static void pushAll(const ArrayPtr& arr1, const ArrayPtr& arr2);
  // Index of the first item from fromIndex on that holds `pro` with a value loosely equal to
  // `searchElement`, or -1; items that hold no such key (null among them) are passed over.
  static int32_t indexOfByPro(const ArrayPtr& arr, std::u16string_view pro,
                              const platform::value::Value& searchElement, int32_t fromIndex = 0);
  // A new array with the same items (shallow); a new empty array for null.
  static ArrayPtr copy(const ArrayPtr& arr);
};

}  // namespace orvo::framework::tools
