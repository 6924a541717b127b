#pragma once

#include <memory>
#include <vector>

#include "platform/value/Record.h"
#include "platform/value/Value.h"

namespace orvo::platform::value {

// A dense array of values. Like an ECMAScript array it may also carry named entries
// (the associative part of a wire array); most code never sees them.
class Array {
 public:
  Array() = default;
  explicit Array(std::vector<Value> items) : items(std::move(items)) {}
  Array(std::initializer_list<Value> items) : items(items) {}

  static std::shared_ptr<Array> make() { return std::make_shared<Array>(); }
  static std::shared_ptr<Array> make(std::vector<Value> items) {
    return std::make_shared<Array>(std::move(items));
  }
  static std::shared_ptr<Array> of(std::initializer_list<Value> items) {
    return std::make_shared<Array>(items);
  }

  size_t size() const { return items.size(); }
  bool empty() const { return items.empty(); }
  // The item at index; undefined past the end.
  Value at(size_t index) const { return index < items.size() ? items[index] : Value(); }
  void push(Value v) { items.push_back(std::move(v)); }

  std::vector<Value> items;
  // Named entries; null until the first one is set.
  std::shared_ptr<Record> named;
};

// A shared buffer of bytes.
class ByteArray {
 public:
  ByteArray() = default;
  explicit ByteArray(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) {}
  static std::shared_ptr<ByteArray> make(std::vector<uint8_t> bytes = {}) {
    return std::make_shared<ByteArray>(std::move(bytes));
  }
  size_t size() const { return bytes.size(); }

  std::vector<uint8_t> bytes;
};

}  // namespace orvo::platform::value
