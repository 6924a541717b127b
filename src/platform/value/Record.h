#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/value/Value.h"

namespace orvo::platform::value {

// An insertion-ordered key-value map with text keys. A key held with null differs from a
// missing key. A record may carry the class name it was sent under (typed wire objects
// with no registered alias keep it so they go out again under the same name).
class Record {
 public:
  using Entry = std::pair<std::u16string, Value>;

  Record() = default;
  Record(std::initializer_list<Entry> entries);

  static std::shared_ptr<Record> make() { return std::make_shared<Record>(); }
  static std::shared_ptr<Record> make(std::initializer_list<Entry> entries) {
    return std::make_shared<Record>(entries);
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  bool has(std::u16string_view key) const { return find(key) != nullptr; }
  // The value under key; undefined when the key is missing.
  Value get(std::u16string_view key) const;
  // Pointer to the stored value, or null when the key is missing.
  const Value* find(std::u16string_view key) const;
  // Replaces the value of an existing key in place, or appends the key.
  void set(std::u16string_view key, Value v);
  // Removes the key; false when it was missing.
  bool remove(std::u16string_view key);
  void clear();

  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<std::u16string> keys() const;

  const std::u16string& className() const { return className_; }
  void setClassName(std::u16string name) { className_ = std::move(name); }

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
  };
  void reindexFrom(size_t pos);

  std::vector<Entry> entries_;
  // Built only once a record grows beyond a few keys; small records scan linearly.
  std::unordered_map<std::u16string, size_t, KeyHash, std::equal_to<>> index_;
  std::u16string className_;
};

}  // namespace orvo::platform::value
