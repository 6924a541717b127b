#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/amf3/Externalizable.h"
#include "platform/value/Instance.h"
#include "platform/value/Value.h"

namespace orvo::platform::value {
class Array;
class Record;
}  // namespace orvo::platform::value

namespace orvo::framework {

// The list type of the framework: a view over one shared array of items of any kind (nulls
// allowed). It owns no copy: a list made from an array or from another list shares that array,
// so changes through either are seen by both, until the list is given another array
// (`removeAll`, setting `source`). Dynamic code reads it through the properties "source",
// "length" and the index texts "0", "1", ...
//
// On the wire it is the client side of the server's collection: an externalizable object named
// "flex.messaging.io.ArrayCollection" whose body is the wrapped array as one AMF3 value.
//
// Indices are 32-bit. Misuse raises IllegalOperationError with the system's message.
class ArrayList : public platform::value::Instance, public platform::amf3::Externalizable {
 public:
  using ArrayPtr = std::shared_ptr<platform::value::Array>;
  using Value = platform::value::Value;

  static constexpr std::u16string_view kClassPath = u"orvo.framework.ArrayList";
  static constexpr std::u16string_view kWireName = u"flex.messaging.io.ArrayCollection";

  // Gives the class its wire name; the root calls it at start-up.
  static void registerClassAlias();

  // Null gives a new empty array; an array is wrapped itself; an ArrayList gives that list's
  // array; any other value with a length and indexed items gives a new array of its items.
  explicit ArrayList(const Value& src = Value::null());
  static std::shared_ptr<ArrayList> make(const Value& src = Value::null());

  std::u16string classPath() const override;
  Value getProperty(std::u16string_view name) const override;
  bool setProperty(std::u16string_view name, Value v) override;
  bool hasProperty(std::u16string_view name) const override;

  // The body is one value: an array, which becomes the wrapped array (null counts as an empty
  // one); anything else fails the decoding. An unwrapped list goes out as an empty array.
  void readExternal(platform::amf3::Amf3Input& in) override;
  void writeExternal(platform::amf3::Amf3Output& out) const override;

  // The wrapped array; null only after null was set as the source.
  const ArrayPtr& source() const { return source_; }
  void setSource(ArrayPtr source) { source_ = std::move(source); }
  // The wrapped array, wrapping a new empty one first when there is none.
  const ArrayPtr& ensureSource();

  // Number of items; 0 when no array is wrapped.
  int32_t length() const;
  // Cuts the list or extends it with undefined items.
  void setLength(int32_t length);

  // The item at index; null past the end (and before the start).
  Value getItemAt(int32_t index) const;
  // Puts the item at index; an index past the end extends the list.
  void setItemAt(Value item, int32_t index);
  int32_t getItemIndex(const Value& item) const;
  // Index of the first item identical (strict equality) to `item` from fromIndex on, or -1.
  int32_t indexOf(const Value& item, int32_t fromIndex = 0) const;
  int32_t lastIndexOf(const Value& item) const;
  // Index of the first item from fromIndex on holding `field` with a value loosely equal to
  // `value`, or -1.
  int32_t indexOfByPro(std::u16string_view field, const Value& value, int32_t fromIndex = 0) const;
  // The first item holding `field` with a value loosely equal to `value`; null when none.
  Value getItemByField(std::u16string_view field, const Value& value) const;
  // A new list of the value of `field` of every item holding it, in order.
  std::shared_ptr<ArrayList> getListByField(std::u16string_view field) const;
  // The items' texts ("null" for a null item) joined by the separator.
  std::u16string join(std::u16string_view separator) const;
  // Whether the list begins with the given items (an array or a list), compared loosely; true
  // for null or empty.
  bool startWith(const Value& startarray) const;
  // {min, max} of the numeric items, or of the numeric values of the field.
  std::shared_ptr<platform::value::Record> getMinAndMax() const;
  std::shared_ptr<platform::value::Record> getMinAndMaxByField(std::u16string_view field) const;

  void addItem(Value item);
  void push(Value item);
  // Inserts before position index; index = length appends.
  void addItemAt(Value item, int32_t index);
  // Appends the items of an array, a list or another sequence in order; null adds nothing.
  void addAll(const Value& arr);
  void addAllAt(const Value& arr, int32_t index);
  // Inserts the item before the first item e for which compareFunction(item, e) is above 0,
  // else appends it (also when compareFunction is not a function); answers its position.
  int32_t addItemBySortField(Value item, const Value& compareFunction);
  // Puts the item first; answers the new length.
  int32_t unshift(Value item);

  // Removes the first identical item and answers it, or null when there is none. A null item
  // fails with "item不能為null!".
  Value removeItem(const Value& item);
  // Removes and answers the item at index; outside 0 .. length - 1 fails with
  // "索引超出范围：" and the index.
  Value removeItemAt(int32_t index);
  // For each item of the array or list `arr`, removes the first identical item, if any.
  void removeItems(const Value& arr);
  // Wraps a new empty array; an array shared with others keeps its items.
  void removeAll();
  void moveElement(int32_t fromIndex, int32_t toIndex);
  void swapItem(int32_t index1, int32_t index2);
  // Reverses in place; answers the list itself.
  ArrayList& reverse();

  // Sort the items in place (see tools::Sort): by `compareFunction` (the default comparison
  // when none), or by the field specs `fields` (a key, a record {name, descending,
  // compareFunction, type} or an array of them). sortOn throws what the field specs throw,
  // before anything moves.
  void sort(bool descending = false, const Value& compareFunction = Value::null());
  void sortOn(const Value& fields, bool descending = false,
              const Value& compareFunction = Value::null());

  std::shared_ptr<ArrayList> reverse2() const;
  std::shared_ptr<ArrayList> subarray(int32_t startIndex, int32_t endIndex) const;
  // A new list over a new array with the same (shared) items.
  std::shared_ptr<ArrayList> copy() const;

  // Calls `fun` for the items, last to first, or first to last when `ascending`; a function
  // declaring two parameters gets (item, index), any other (item). Stops at the first call that
  // answers true. The ascending walk reads the length before each step; the descending walk may
  // remove the item it is given.
  void loopExecute(const Value& fun, bool ascending = false);

 private:
  void checkInsertIndex(int32_t index) const;

  ArrayPtr source_;
};

}  // namespace orvo::framework
