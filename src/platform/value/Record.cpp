#include "platform/value/Record.h"

namespace orvo::platform::value {

namespace {
// Records up to this many keys are scanned linearly; larger ones keep a hash index.
constexpr size_t kIndexThreshold = 12;
}  // namespace

Record::Record(std::initializer_list<Entry> entries) {
  for (const auto& e : entries) set(e.first, e.second);
}

const Value* Record::find(std::u16string_view key) const {
  if (!index_.empty()) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  for (const auto& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

Value Record::get(std::u16string_view key) const {
  const Value* v = find(key);
  return v ? *v : Value();
}

void Record::set(std::u16string_view key, Value v) {
  if (const Value* existing = find(key)) {
    *const_cast<Value*>(existing) = std::move(v);
    return;
  }
  entries_.emplace_back(std::u16string(key), std::move(v));
  if (!index_.empty()) {
    index_.emplace(entries_.back().first, entries_.size() - 1);
  } else if (entries_.size() > kIndexThreshold) {
    reindexFrom(0);
  }
}

bool Record::remove(std::u16string_view key) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].first != key) continue;
    if (!index_.empty()) index_.erase(index_.find(key));
    entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(i));
    if (!index_.empty()) reindexFrom(i);
    return true;
  }
  return false;
}

void Record::clear() {
  entries_.clear();
  index_.clear();
}

std::vector<std::u16string> Record::keys() const {
  std::vector<std::u16string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.first);
  return out;
}

void Record::reindexFrom(size_t pos) {
  for (size_t i = pos; i < entries_.size(); ++i) index_[entries_[i].first] = i;
}

}  // namespace orvo::platform::value
