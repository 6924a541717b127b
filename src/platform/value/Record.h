#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/value/SharedText.h"
#include "platform/value/Value.h"

namespace orvo::platform::value {

// An insertion-ordered key-value map with text keys. A key held with null differs from a
// missing key. A record may carry the class name it was sent under (typed wire objects
// with no registered alias keep it so they go out again under the same name).
//
// Keys are shared texts: a record made from another's keys (a decoded list of records, a
// copy) holds no copy of them. Records of a few keys are searched in order; a larger one
// builds a hash index of its keys at its first lookup, so a record only ever read front to
// back (a reply on its way out) never pays for one. Because a lookup may build that index, a
// record is used by one thread at a time, like the rest of a value graph.
class Record {
 public:
  using Entry = std::pair<SharedText, Value>;

  Record() = default;
  Record(std::initializer_list<Entry> entries);
  // Copies the entries and the class name (sharing their texts); the index is not copied.
  Record(const Record& other);
  Record& operator=(const Record& other);
  Record(Record&& other) noexcept = default;
  Record& operator=(Record&& other) noexcept = default;
  ~Record();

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
  // The same for a key that is already a shared text: a new key shares it.
  template <class K>
  requires std::same_as<std::remove_cvref_t<K>, SharedText>
  void set(K&& key, Value v) { setShared(SharedText(std::forward<K>(key)), std::move(v)); }
  // Appends a key the caller knows is not in the record (a decoder whose names were checked),
  // without looking for it.
  void appendNew(SharedText key, Value v) {
    entries_.emplace_back(std::move(key), std::move(v));
    if (slots_) indexEntry(entries_.size() - 1);
  }
  // Makes room for n entries in all.
  void reserve(size_t n) { entries_.reserve(n); }
  // Removes the key; false when it was missing.
  bool remove(std::u16string_view key);
  void clear();

  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<std::u16string> keys() const;

  const std::u16string& className() const { return className_.str(); }
  const SharedText& classNameText() const { return className_; }
  void setClassName(SharedText name) { className_ = std::move(name); }

  // The most the key index of a record grown to n entries allocates over its growth, in bytes.
  static size_t indexBytes(size_t n);

 private:
  void setShared(SharedText key, Value v);
  Value* findSlot(std::u16string_view key) const;
  // The index: open addressing over entry positions plus one (0 is a free slot), at least
  // twice as many slots as entries. Null until a lookup needs it, dropped by a removal.
  void buildIndex() const;
  void indexEntry(size_t pos) const;

  std::vector<Entry> entries_;
  mutable std::unique_ptr<uint32_t[]> slots_;
  mutable uint32_t slotMask_ = 0;
  SharedText className_;
};

}  // namespace orvo::platform::value
