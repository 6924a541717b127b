#include "platform/value/SharedText.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace orvo::platform::value {

namespace {
// Units a std::u16string holds without a buffer of its own.
const size_t kInlineUnits = std::u16string().capacity();
// Texts up to this long are made through a small cache per thread: one made again soon after
// (a key of every record of a list, a name in every row of a table) shares the buffer of the
// first instead of taking one of its own.
constexpr size_t kRecentUnits = 16;
constexpr size_t kRecentSlots = 512;  // a power of two, in sets of two
}  // namespace

// Made before the statics of other files, whose empty texts may be read while they are made.
const std::u16string SharedText::kEmpty __attribute__((init_priority(101)));

SharedText* SharedText::recent(std::u16string_view text, uint32_t hash) {
  if (text.size() > kRecentUnits) return nullptr;
  thread_local std::array<SharedText, kRecentSlots> slots;
  // Two ways to a set, the later text first: texts that meet in a set take turns no more.
  return &slots[hash & (kRecentSlots - 2)];
}

template <class Fill>
void SharedText::make(std::u16string_view text, Fill&& fill) {
  if (text.empty()) return;
  const uint32_t h = text.size() <= kRecentUnits ? hashOf(text) : 0;
  SharedText* set = h ? recent(text, h) : nullptr;
  if (set) {
    for (int way = 0; way < 2; ++way) {
      const Node* held = set[way].node_;
      if (held && held->hash.load(std::memory_order_relaxed) == h && set[way].view() == text) {
        if (way == 1) set[0].swap(set[1]);
        node_ = set[0].node_;
        retain();
        return;
      }
    }
  }
  node_ = new Node;
  fill(node_->text);
  node_->hash.store(h, std::memory_order_relaxed);
  if (set) {
    set[0].swap(set[1]);
    set[0] = *this;
  }
}

SharedText::SharedText(std::u16string text) {
  const std::u16string_view view(text);
  make(view, [&](std::u16string& into) { into = std::move(text); });
}

SharedText::SharedText(std::u16string_view text) {
  make(text, [&](std::u16string& into) { into.assign(text); });
}

uint32_t SharedText::hash() const noexcept {
  if (!node_) return hashOf({});
  uint32_t h = node_->hash.load(std::memory_order_relaxed);
  if (h == 0) {
    h = hashOf(node_->text);
    node_->hash.store(h, std::memory_order_relaxed);
  }
  return h;
}

uint32_t SharedText::hashOf(std::u16string_view text) noexcept {
  // Eight bytes at a time, each word folded in by a multiply; the tail word holds the length,
  // so texts that differ only by trailing NULs differ.
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size() * sizeof(char16_t);
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
  }
  uint64_t tail = static_cast<uint64_t>(text.size()) << 48;
  std::memcpy(&tail, p, n);  // n < 8: at most three units, below the length bits
  h = (h ^ tail) * 0x94D049BB133111EBull;
  h ^= h >> 32;
  const auto folded = static_cast<uint32_t>(h);
  return folded ? folded : 1;
}

size_t SharedText::bytesFor(size_t units) noexcept {
  if (units <= kInlineUnits) return sizeof(Node);
  // A string leaving its inline room takes at least twice that room.
  return sizeof(Node) + (std::max(units, 2 * kInlineUnits) + 1) * sizeof(char16_t);
}

std::u16string operator+(std::u16string_view a, const SharedText& b) {
  std::u16string out;
  out.reserve(a.size() + b.size());
  out.append(a).append(b.view());
  return out;
}

std::u16string operator+(const SharedText& a, std::u16string_view b) {
  std::u16string out;
  out.reserve(a.size() + b.size());
  out.append(a.view()).append(b);
  return out;
}

}  // namespace orvo::platform::value
