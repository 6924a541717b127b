#pragma once

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace orvo::platform::value {

// An immutable UTF-16 text shared by reference: a copy shares the buffer of the original, and
// the buffer goes with the last copy. Reads give the std::u16string itself, so code taking a
// `const std::u16string&` or a view reads it in place. The empty text holds no buffer.
//
// The reference count is atomic, so copies of one text may live on several threads (the
// server reads requests on several); the text itself never changes once made.
class SharedText {
 public:
  SharedText() noexcept = default;
  SharedText(std::u16string text);
  SharedText(std::u16string_view text);
  SharedText(const char16_t* text) : SharedText(std::u16string_view(text)) {}
  SharedText(const SharedText& other) noexcept : node_(other.node_) { retain(); }
  SharedText(SharedText&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
  SharedText& operator=(const SharedText& other) noexcept {
    SharedText(other).swap(*this);
    return *this;
  }
  SharedText& operator=(SharedText&& other) noexcept {
    SharedText(std::move(other)).swap(*this);
    return *this;
  }
  ~SharedText() { release(); }
  void swap(SharedText& other) noexcept { std::swap(node_, other.node_); }

  // A text written by `fill(std::u16string&)` into the string that becomes its buffer, before
  // anything can share it: a decoder writes its units straight into the final storage.
  template <class Fill>
  static SharedText build(Fill&& fill) {
    SharedText text(new Node);
    fill(text.node_->text);
    if (text.node_->text.empty()) return SharedText();
    return text;
  }

  const std::u16string& str() const noexcept { return node_ ? node_->text : kEmpty; }
  operator const std::u16string&() const noexcept { return str(); }
  operator std::u16string_view() const noexcept { return str(); }
  std::u16string_view view() const noexcept { return str(); }

  bool empty() const noexcept { return node_ == nullptr; }
  size_t size() const noexcept { return str().size(); }
  size_t length() const noexcept { return str().size(); }
  const char16_t* data() const noexcept { return str().data(); }
  const char16_t* c_str() const noexcept { return str().c_str(); }
  std::u16string::const_iterator begin() const noexcept { return str().begin(); }
  std::u16string::const_iterator end() const noexcept { return str().end(); }
  char16_t operator[](size_t i) const noexcept { return str()[i]; }
  char16_t front() const noexcept { return str().front(); }
  char16_t back() const noexcept { return str().back(); }
  std::u16string substr(size_t pos = 0, size_t n = std::u16string::npos) const {
    return str().substr(pos, n);
  }
  size_t find(std::u16string_view s, size_t pos = 0) const noexcept { return view().find(s, pos); }
  size_t find(char16_t c, size_t pos = 0) const noexcept { return view().find(c, pos); }
  size_t rfind(std::u16string_view s, size_t pos = std::u16string::npos) const noexcept {
    return view().rfind(s, pos);
  }
  size_t rfind(char16_t c, size_t pos = std::u16string::npos) const noexcept {
    return view().rfind(c, pos);
  }
  bool starts_with(std::u16string_view s) const noexcept { return view().starts_with(s); }
  bool ends_with(std::u16string_view s) const noexcept { return view().ends_with(s); }
  int compare(std::u16string_view s) const noexcept { return view().compare(s); }

  // Copies in bulk, for a table that hands out one text many times over (a decoder's
  // strings): reserveCopies(n) takes n references in one step, each reservedCopy() spends one
  // of them without touching the shared count, and releaseCopies(n) gives back n unspent.
  // The caller keeps the tally; a reservedCopy() beyond what it reserved is an error.
  void reserveCopies(uint32_t n) const noexcept {
    if (node_) node_->refs.fetch_add(n, std::memory_order_relaxed);
  }
  SharedText reservedCopy() const noexcept { return SharedText(node_); }
  void releaseCopies(uint32_t n) const noexcept {
    if (node_) node_->refs.fetch_sub(n, std::memory_order_release);  // *this keeps one
  }

  // The address of the buffer, which copies share; null for the empty text.
  const void* identity() const noexcept { return node_; }
  // Whether both share one buffer, which means the same text without comparing it.
  bool sharesWith(const SharedText& other) const noexcept { return node_ == other.node_; }
  // hashOf(*this), worked out once per buffer.
  uint32_t hash() const noexcept;
  // A hash of a text's units; never 0.
  static uint32_t hashOf(std::u16string_view text) noexcept;

  // What one buffer of a text of `units` units costs in bytes, allocator bookkeeping aside.
  static size_t bytesFor(size_t units) noexcept;

  friend bool operator==(const SharedText& a, const SharedText& b) noexcept {
    return a.node_ == b.node_ || a.view() == b.view();
  }
  friend std::strong_ordering operator<=>(const SharedText& a, const SharedText& b) noexcept {
    return a.view() <=> b.view();
  }
  template <class T>
  requires(std::is_convertible_v<const T&, std::u16string_view> &&
           !std::is_same_v<T, SharedText>) friend bool
  operator==(const SharedText& a, const T& b) noexcept {
    return a.view() == std::u16string_view(b);
  }
  template <class T>
  requires(std::is_convertible_v<const T&, std::u16string_view> &&
           !std::is_same_v<T, SharedText>) friend std::strong_ordering
  operator<=>(const SharedText& a, const T& b) noexcept {
    return a.view() <=> std::u16string_view(b);
  }

 private:
  struct Node {
    std::atomic<uint32_t> refs{1};
    mutable std::atomic<uint32_t> hash{0};  // 0 until worked out
    std::u16string text;
  };
  static const std::u16string kEmpty;

  explicit SharedText(Node* node) noexcept : node_(node) {}
  // Makes this the text `text`, sharing a recent equal one of this thread or else filling a
  // new buffer with fill(std::u16string&).
  template <class Fill>
  void make(std::u16string_view text, Fill&& fill);
  // The set (two slots) of the thread's recent texts for a short text of that hash; null for a
  // long one.
  static SharedText* recent(std::u16string_view text, uint32_t hash);
  void retain() const noexcept {
    if (node_) node_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  void release() noexcept {
    if (node_ && node_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node_;
  }

  Node* node_ = nullptr;
};

std::u16string operator+(std::u16string_view a, const SharedText& b);
std::u16string operator+(const SharedText& a, std::u16string_view b);

}  // namespace orvo::platform::value

template <>
struct std::hash<orvo::platform::value::SharedText> {
  size_t operator()(const orvo::platform::value::SharedText& t) const noexcept { return t.hash(); }
};
