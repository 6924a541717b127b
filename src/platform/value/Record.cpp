/*
 * Keeps a record's entries in one vector in insertion order and finds keys by a scan or, past the
 * threshold, through a lazily built hash index of vector positions. Reads and both setters go
 * through findSlot, which may build that index even on a const record. appendNew extends an index
 * that exists, while anything that moves or replaces entries drops it, so a later lookup starts
 * from the current positions.
 */
#include "platform/value/Record.h"

#include <bit>

namespace orvo::platform::value {

namespace {
// Records up to this many keys are searched in order; larger ones build a hash index.
constexpr size_t kIndexThreshold = 12;
constexpr size_t kMinSlots = 32;
}  // namespace

// Goes through set, so a key listed twice keeps its first position and takes its last value.
Record::Record(std::initializer_list<Entry> entries) {
  entries_.reserve(entries.size());
  for (const auto& e : entries) set(e.first, e.second);
}

Record::Record(const Record& other) : entries_(other.entries_), className_(other.className_) {}

Record& Record::operator=(const Record& other) {
  if (this != &other) {
    entries_ = other.entries_;
    className_ = other.className_;
    // The old index holds positions into the replaced entries and would lead lookups to wrong
    // keys.
    slots_.reset();
    slotMask_ = 0;
  }
  return *this;
}

Record::~Record() = default;

// The pointer stays good only until entries_ reallocates or loses an entry.
Value* Record::findSlot(std::u16string_view key) const {
  if (!slots_) {
    if (entries_.size() <= kIndexThreshold) {
      for (const auto& e : entries_)
        if (e.first.view() == key) return const_cast<Value*>(&e.second);
      return nullptr;
    }
    buildIndex();
  }
  const uint32_t h = SharedText::hashOf(key);
  // Linear probing ends because indexEntry keeps at least half of the slots free.
  for (uint32_t i = h & slotMask_;; i = (i + 1) & slotMask_) {
    const uint32_t slot = slots_[i];
    if (slot == 0) return nullptr;
    const Entry& e = entries_[slot - 1];
    if (e.first.hash() == h && e.first.view() == key) return const_cast<Value*>(&e.second);
  }
}

const Value* Record::find(std::u16string_view key) const { return findSlot(key); }

Value Record::get(std::u16string_view key) const {
  const Value* v = find(key);
  return v ? *v : Value();
}

void Record::set(std::u16string_view key, Value v) {
  if (Value* existing = findSlot(key)) {
    *existing = std::move(v);
    return;
  }
  appendNew(SharedText(key), std::move(v));
}

void Record::setShared(SharedText key, Value v) {
  if (Value* existing = findSlot(key)) {
    *existing = std::move(v);
    return;
  }
  appendNew(std::move(key), std::move(v));
}

bool Record::remove(std::u16string_view key) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].first.view() != key) continue;
    entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(i));
    slots_.reset();  // positions moved; the next lookup rebuilds it
    slotMask_ = 0;
    return true;
  }
  return false;
}

void Record::clear() {
  entries_.clear();
  slots_.reset();
  slotMask_ = 0;
}

std::vector<std::u16string> Record::keys() const {
  std::vector<std::u16string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.first.str());
  return out;
}

// For n = 100 the last table has 256 slots, so the answer is 2 * 256 * 4 = 2048 bytes; the tables
// of 32, 64, 128 and 256 slots take 1920.
size_t Record::indexBytes(size_t n) {
  if (n <= kIndexThreshold) return 0;
  // Each rebuild doubles the slots, so all of them together take less than twice the last.
  return 2 * std::max(kMinSlots, std::bit_ceil(n * 2)) * sizeof(uint32_t);
}

void Record::buildIndex() const {
  const size_t slots = std::max(kMinSlots, std::bit_ceil(entries_.size() * 2));
  slots_ = std::make_unique<uint32_t[]>(slots);
  // The slot count is a power of two, so this mask wraps a probe.
  slotMask_ = static_cast<uint32_t>(slots - 1);
  for (size_t pos = 0; pos < entries_.size(); ++pos) indexEntry(pos);
}

void Record::indexEntry(size_t pos) const {
  // With 32 slots, position 16 is the 17th entry and 34 > 32, so the table is rebuilt with 64.
  if ((pos + 1) * 2 > size_t{slotMask_} + 1) {
    buildIndex();  // grows to twice the entries, this one included
    return;
  }
  for (uint32_t i = entries_[pos].first.hash() & slotMask_;; i = (i + 1) & slotMask_) {
    if (slots_[i] == 0) {
      slots_[i] = static_cast<uint32_t>(pos + 1);
      return;
    }
  }
}

}  // namespace orvo::platform::value
