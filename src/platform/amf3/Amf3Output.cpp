#include "platform/amf3/Amf3Output.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/amf3/Amf3Format.h"
#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/EncodeError.h"
#include "platform/amf3/Externalizable.h"
#include "platform/amf3/WireText.h"
#include "platform/value/Array.h"
#include "platform/value/Instance.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::platform::amf3 {

using value::Kind;
using value::Value;

namespace {

// Reference indexes are written shifted by one flag bit (two for traits).
constexpr uint32_t kMaxReferenceIndex = kU29Max >> 1;
constexpr uint32_t kMaxTraitsIndex = kU29Max >> 2;
constexpr uint32_t kMaxLength = kU29Max >> 1;
constexpr uint32_t kMaxSealedCount = kU29Max >> 4;

// Appends a traits-key component whose length is spelled out, so that no two different
// member lists give the same key.
void appendCounted(std::u16string& key, std::u16string_view part) {
  key.push_back(static_cast<char16_t>(part.size() >> 16));
  key.push_back(static_cast<char16_t>(part.size() & 0xFFFF));
  key.append(part);
}

std::string describe(std::u16string_view name) { return "\"" + value::toUtf8(name) + "\""; }

// The dynamic part cannot carry a member of empty name; such an object goes out sealed.
bool hasEmptyName(const std::vector<value::Record::Entry>& entries) {
  return std::any_of(entries.begin(), entries.end(),
                     [](const value::Record::Entry& e) { return e.first.empty(); });
}

}  // namespace

class Amf3Output::DepthGuard {
 public:
  explicit DepthGuard(Amf3Output& out) : out_(out) {
    if (++out_.depth_ > kMaxDepth) {
      --out_.depth_;
      throw EncodeError("values nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
  }
  ~DepthGuard() { --out_.depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  Amf3Output& out_;
};

namespace {

constexpr size_t kFirstSlots = 256;  // a power of two

size_t addressHash(const void* id) {
  // Allocations are aligned, so the low bits say little; the multiply spreads the rest.
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(id) >> 4) * 0x9E3779B97F4A7C15ull >> 20);
}

}  // namespace

Amf3Output::TextTable::TextTable(int recentBits)
    : slots_(kFirstSlots),
      recent_(recentBits ? size_t{1} << recentBits : 0),
      recentShift_(64 - recentBits) {}

const uint32_t* Amf3Output::TextTable::findShared(const value::SharedText& text, uint32_t& hint) {
  if (hit(hint, text)) return &hint;
  const uint32_t* index = find(text.view(), text.hash(), &text);
  if (index) hint = *index;
  return index;
}

namespace {
// Text equality by bytes: the char16_t traits compare unit by unit.
bool sameUnits(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}
}  // namespace

const uint32_t* Amf3Output::TextTable::find(std::u16string_view text, uint32_t hash,
                                            const value::SharedText* shared) {
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.index == 0) return nullptr;
    if (slot.hash != hash) continue;
    value::SharedText& held = texts_[slot.index - 1];
    if (shared && held.sharesWith(*shared)) return &slot.index;
    if (sameUnits(held.view(), text)) {
      // Holding the caller's buffer from now on, the next lookup of it compares no units.
      if (shared) held = *shared;
      return &slot.index;
    }
  }
}

void Amf3Output::TextTable::add(value::SharedText text, uint32_t hash) {
  if ((texts_.size() + 1) * 2 > slots_.size()) grow();
  texts_.push_back(std::move(text));
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i].index != 0) i = (i + 1) & mask;
  slots_[i] = Slot{hash, static_cast<uint32_t>(texts_.size())};
}

void Amf3Output::TextTable::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.index == 0) continue;
    size_t i = slot.hash & mask;
    while (slots_[i].index != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

Amf3Output::IdentityTable::IdentityTable() : slots_(kFirstSlots) {}

const uint32_t* Amf3Output::IdentityTable::findOrAdd(const void* id, uint32_t index, bool add) {
  if ((used_ + 1) * 2 > slots_.size()) grow();
  const size_t mask = slots_.size() - 1;
  for (size_t i = addressHash(id) & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.id == id) return &slot.index;
    if (slot.id == nullptr) {
      if (add) {
        slot = Slot{id, index};
        ++used_;
      }
      return nullptr;
    }
  }
}

void Amf3Output::IdentityTable::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.id == nullptr) continue;
    size_t i = addressHash(slot.id) & mask;
    while (slots_[i].id != nullptr) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

namespace {

// Prefetching works in two steps, as the buffer of an object's items is found in the object.
void prefetchObject(const Value& v) {
  if (const void* object = v.identity()) __builtin_prefetch(object);
}

void prefetchContents(const Value& v) {
  auto lines = [](const void* data, size_t bytes) {
    const auto* p = static_cast<const char*>(data);
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(p + at);
  };
  if (const value::Record* record = v.recordPointer())
    lines(record->entries().data(), record->size() * sizeof(value::Record::Entry));
  else if (const value::Array* array = v.arrayPointer())
    lines(array->items.data(), array->items.size() * sizeof(Value));
}

}  // namespace

Amf3Output::Amf3Output() = default;

Amf3Output::~Amf3Output() = default;

namespace {

size_t u29Size(uint32_t v) { return v < 0x80 ? 1 : v < 0x4000 ? 2 : v < 0x200000 ? 3 : 4; }

uint8_t* putBigEndianDouble(uint8_t* p, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  if constexpr (std::endian::native == std::endian::little) bits = __builtin_bswap64(bits);
  std::memcpy(p, &bits, 8);
  return p + 8;
}

}  // namespace

// The writing of items below is the codec's hot path: these are inlined into it.
[[gnu::always_inline]] inline uint8_t* Amf3Output::putU29(uint8_t* p, uint32_t v) {
  if (v < 0x80) [[likely]] {
    p[0] = static_cast<uint8_t>(v);
    return p + 1;
  }
  if (v < 0x4000) {
    p[0] = static_cast<uint8_t>(0x80 | (v >> 7));
    p[1] = static_cast<uint8_t>(v & 0x7F);
    return p + 2;
  }
  if (v < 0x200000) {
    p[0] = static_cast<uint8_t>(0x80 | (v >> 14));
    p[1] = static_cast<uint8_t>(0x80 | ((v >> 7) & 0x7F));
    p[2] = static_cast<uint8_t>(v & 0x7F);
    return p + 3;
  }
  p[0] = static_cast<uint8_t>(0x80 | (v >> 22));
  p[1] = static_cast<uint8_t>(0x80 | ((v >> 15) & 0x7F));
  p[2] = static_cast<uint8_t>(0x80 | ((v >> 8) & 0x7F));
  p[3] = static_cast<uint8_t>(v & 0xFF);
  return p + 4;
}

[[gnu::always_inline]] inline uint8_t* Amf3Output::putKnownText(uint8_t* p,
                                                                const value::SharedText& s,
                                                                const TextTable::Known& known) {
  const uint32_t index = known.find(s);
  return index == ~uint32_t{0} ? nullptr : putU29(p, index << 1);
}

[[gnu::always_inline]] inline uint8_t* Amf3Output::putSimple(uint8_t* p, const Value& v,
                                                             const TextTable::Known& known,
                                                             uint32_t& dates) {
  switch (v.kind()) {
    case Kind::Undefined:
      *p = static_cast<uint8_t>(Marker::Undefined);
      return p + 1;
    case Kind::Null:
      *p = static_cast<uint8_t>(Marker::Null);
      return p + 1;
    case Kind::Boolean:
      *p = static_cast<uint8_t>(v.asBool() ? Marker::True : Marker::False);
      return p + 1;
    case Kind::Int: {
      const int32_t i = v.asInt();
      if (i < kIntegerMin || i > kIntegerMax) {
        *p = static_cast<uint8_t>(Marker::Double);
        return putBigEndianDouble(p + 1, i);
      }
      *p = static_cast<uint8_t>(Marker::Integer);
      return putU29(p + 1, static_cast<uint32_t>(i) & kU29Max);
    }
    case Kind::Double:
      *p = static_cast<uint8_t>(Marker::Double);
      return putBigEndianDouble(p + 1, v.asDouble());
    case Kind::Date:
      // Occupies an object table slot on the reading side, though it is never referred to
      // here (the model's dates have no identity).
      ++dates;
      p[0] = static_cast<uint8_t>(Marker::Date);
      p[1] = 1;
      return putBigEndianDouble(p + 2, v.asDate().time);
    case Kind::String: {
      const value::SharedText& text = v.asText();
      p[0] = static_cast<uint8_t>(Marker::String);
      if (text.empty()) {
        p[1] = 1;
        return p + 2;
      }
      return putKnownText(p + 1, text, known);
    }
    default:
      return nullptr;
  }
}

// Each batch takes what it reads of the writer into locals first: the bytes it stores could
// otherwise be members for all the compiler knows, which it would read again after each.
template <class At>
void Amf3Output::writeValues(size_t n, At&& at) {
  size_t i = 0;
  while (i < n) {
    const size_t end = std::min(n, i + kBatch);
    uint8_t* p = room((end - i) * kMostSimpleBytes);
    const TextTable::Known known = strings_.known();
    uint32_t dates = 0;
    for (; i < end; ++i) {
      uint8_t* next = putSimple(p, at(i), known, dates);
      if (!next) break;
      p = next;
    }
    commit(p);
    objectCount_ += dates;
    if (i == end) continue;
    // A list of records or rows is read from memory the cache has not seen: asking for the
    // next items early lets those reads overlap the writing of this one.
    if (i + 2 < n) prefetchObject(at(i + 2));
    if (i + 1 < n) prefetchContents(at(i + 1));
    writeValue(at(i++));
  }
}

void Amf3Output::writeDynamicMembers(const std::vector<value::Record::Entry>& entries) {
  const value::Record::Entry* entry = entries.data();
  const size_t n = entries.size();
  size_t i = 0;
  while (i < n) {
    const size_t end = std::min(n, i + kBatch);
    uint8_t* p = room((end - i) * (kMostReferenceBytes + kMostSimpleBytes));
    const TextTable::Known known = strings_.known();
    uint32_t dates = 0;
    bool named = false;  // the name of entry i is written, its value not
    for (; i < end; ++i) {
      uint8_t* next = putKnownText(p, entry[i].first, known);
      if (!next) break;
      p = next;
      next = putSimple(p, entry[i].second, known, dates);
      if (!next) {
        named = true;
        break;
      }
      p = next;
    }
    commit(p);
    objectCount_ += dates;
    if (i == end) continue;
    if (!named) writeText(entry[i].first);
    writeValue(entry[i].second);
    ++i;
  }
  writeU8(1);  // the empty name ends the dynamic members
}

void Amf3Output::grow(size_t n) {
  out_.resize(std::max({out_.size() * 2, size_ + n, size_t{4096}}));
}

std::vector<uint8_t> Amf3Output::take() {
  out_.resize(size_);
  size_ = 0;
  return std::move(out_);
}

void Amf3Output::writeLongU29(uint32_t v) {
  if (v > kU29Max) throw EncodeError("U29 value " + std::to_string(v) + " out of range");
  putU29(extend(u29Size(v)), v);
}

void Amf3Output::writeDouble(double d) { putBigEndianDouble(extend(8), d); }

void Amf3Output::writeBytes(std::span<const uint8_t> bytes) {
  if (!bytes.empty()) std::memcpy(extend(bytes.size()), bytes.data(), bytes.size());
}

void Amf3Output::writeString(std::u16string_view s) {
  if (s.empty()) {
    writeU8(1);
    return;
  }
  const uint32_t hash = value::SharedText::hashOf(s);
  if (const uint32_t* index = strings_.find(s, hash)) {
    writeU29((*index - 1) << 1);
    return;
  }
  writeNewText(s, hash, [&] { return value::SharedText(s); });
}

void Amf3Output::writeTextByContent(const value::SharedText& s, uint32_t& hint) {
  if (const uint32_t* index = strings_.findShared(s, hint)) {
    writeU29((*index - 1) << 1);
    return;
  }
  writeNewText(s.view(), s.hash(), [&] { return s; });
}

template <class Keep>
void Amf3Output::writeNewText(std::u16string_view s, uint32_t hash, Keep&& keep) {
  // Encoded in place behind room for the longest header it could need, then moved up to the
  // header its real length takes: one pass over the text instead of two, unless the text is
  // so long that the bound of 3 bytes a unit is beyond the format.
  size_t bound = s.size() * 3;  // 3 bytes for a unit, 4 for a pair of two
  if (bound > kMaxLength) bound = wireTextLength(s);
  if (bound > kMaxLength)
    throw EncodeError("a text of " + std::to_string(bound) + " bytes exceeds the format's limit");
  // The reader enters every inline non-empty string; past the indexes a reference can name,
  // the writer only stops offering them.
  if (stringCount_ <= kMaxReferenceIndex) strings_.add(keep(), hash);
  ++stringCount_;
  const size_t roomForHeader = u29Size(static_cast<uint32_t>(bound << 1) | 1);
  uint8_t* p = room(roomForHeader + bound);
  const size_t length =
      static_cast<size_t>(encodeWireText(s, p + roomForHeader) - (p + roomForHeader));
  const auto header = static_cast<uint32_t>(length << 1) | 1;
  const size_t headerSize = u29Size(header);
  if (headerSize < roomForHeader) std::memmove(p + headerSize, p + roomForHeader, length);
  putU29(p, header);
  size_ += headerSize + length;
}

void Amf3Output::writeValue(const Value& v) {
  switch (v.kind()) {
    case Kind::Undefined:
      writeU8(static_cast<uint8_t>(Marker::Undefined));
      return;
    case Kind::Null:
      writeU8(static_cast<uint8_t>(Marker::Null));
      return;
    case Kind::Boolean:
      writeU8(static_cast<uint8_t>(v.asBool() ? Marker::True : Marker::False));
      return;
    case Kind::Int:
      writeInteger(v.asInt());
      return;
    case Kind::Double:
      writeNumber(v.asDouble());
      return;
    case Kind::String:
      writeU8(static_cast<uint8_t>(Marker::String));
      writeText(v.asText());
      return;
    case Kind::Date:
      writeDate(v);
      return;
    default:
      writeObject(v);
  }
}

void Amf3Output::writeObject(const Value& v) {
  switch (v.kind()) {
    case Kind::Record: {
      DepthGuard guard(*this);
      writeRecord(v);
      return;
    }
    case Kind::Array: {
      DepthGuard guard(*this);
      writeArray(v);
      return;
    }
    case Kind::Bytes:
      writeByteArray(v);
      return;
    case Kind::Instance: {
      DepthGuard guard(*this);
      writeInstance(v);
      return;
    }
    case Kind::Function:
      throw EncodeError("a function cannot be written");
    case Kind::Class:
      throw EncodeError("a class cannot be written");
    default:
      return;  // scalars go through writeValue
  }
}

void Amf3Output::writeNumber(double d) {
  uint8_t* p = extend(9);
  p[0] = static_cast<uint8_t>(Marker::Double);
  putBigEndianDouble(p + 1, d);
}

void Amf3Output::writeInteger(int32_t i) {
  if (i < kIntegerMin || i > kIntegerMax) {
    writeNumber(i);
    return;
  }
  const uint32_t u = static_cast<uint32_t>(i) & kU29Max;
  uint8_t* p = extend(1 + u29Size(u));
  p[0] = static_cast<uint8_t>(Marker::Integer);
  putU29(p + 1, u);
}

void Amf3Output::writeDate(const Value& v) {
  writeU8(static_cast<uint8_t>(Marker::Date));
  // Occupies an object table slot on the reading side, though it is never referred to here.
  ++objectCount_;
  writeU29(1);
  writeDouble(v.asDate().time);
}

bool Amf3Output::writeObjectReference(const Value& v) {
  // Past the indexes a reference can name, objects are no longer entered; the reader still
  // counts them.
  const bool enter = objectCount_ <= kMaxReferenceIndex;
  if (const uint32_t* index = objects_.findOrAdd(v.identity(), objectCount_, enter)) {
    writeU29(*index << 1);
    return true;
  }
  if (enter) written_.push_back(v);
  ++objectCount_;
  return false;
}

bool Amf3Output::writeTraitsReference(uint32_t& index) {
  const uint32_t hash = value::SharedText::hashOf(traitKey_);
  if (const uint32_t* found = traits_.find(traitKey_, hash)) {
    index = *found - 1;
    writeU29((index << 2) | 1);
    return true;
  }
  index = kNoIndex;
  if (traits_.size() <= kMaxTraitsIndex) {
    index = traits_.size();
    traits_.add(value::SharedText(traitKey_), hash);
  }
  return false;
}

void Amf3Output::writeArray(const Value& v) {
  writeU8(static_cast<uint8_t>(Marker::Array));
  if (writeObjectReference(v)) return;
  const value::Array* array = v.arrayPointer();
  if (array->items.size() > kMaxLength) throw EncodeError("an array too long for the format");
  writeU29(static_cast<uint32_t>(array->items.size() << 1) | 1);
  if (array->named) {
    for (const auto& [key, item] : array->named->entries()) {
      // The empty name ends the associative part, so an entry under it cannot be written.
      if (key.empty()) throw EncodeError("an array entry with an empty name");
      writeText(key);
      writeValue(item);
    }
  }
  writeU8(1);  // the empty name ends the associative part
  const Value* items = array->items.data();
  writeValues(array->items.size(), [items](size_t i) -> const Value& { return items[i]; });
}

void Amf3Output::writeRecord(const Value& v) {
  writeU8(static_cast<uint8_t>(Marker::Object));
  if (writeObjectReference(v)) return;
  const value::Record* record = v.recordPointer();
  const auto& entries = record->entries();
  writeMembers(record->classNameText(), entries,
               !record->className().empty() || hasEmptyName(entries));
}

void Amf3Output::writeInstance(const Value& v) {
  auto instance = v.asInstance();
  const value::SharedText wireName(ClassAliases::global().wireNameFor(instance->classPath()));
  const auto* external = dynamic_cast<const Externalizable*>(instance.get());
  if (external && wireName.empty())
    throw EncodeError("externalizable class " + describe(instance->classPath()) +
                      " has no class alias");
  writeU8(static_cast<uint8_t>(Marker::Object));
  if (writeObjectReference(v)) return;
  if (external) {
    traitKey_.assign(1, u'E');
    appendCounted(traitKey_, wireName);
    uint32_t index;
    if (!writeTraitsReference(index)) {
      writeU29(0x07);
      writeText(wireName);
    }
    try {
      external->writeExternal(*this);
    } catch (const EncodeError&) {
      throw;
    } catch (const std::exception& e) {
      throw EncodeError("writing " + describe(instance->classPath()) + " failed: " + e.what());
    }
    return;
  }
  static const std::vector<value::Record::Entry> kNone;
  const auto& dynamic = instance->dynamicProperties();
  const auto& entries = dynamic ? dynamic->entries() : kNone;
  writeMembers(wireName, entries, hasEmptyName(entries));
}

void Amf3Output::writeMembers(const value::SharedText& className,
                              const std::vector<value::Record::Entry>& entries, bool sealed) {
  if (!sealed && lastDynamicTraits_ != kNoIndex && lastDynamicClass_.sharesWith(className)) {
    writeU29((lastDynamicTraits_ << 2) | 1);
  } else {
    traitKey_.assign(1, sealed ? u'S' : u'D');
    appendCounted(traitKey_, className);
    if (sealed) {
      if (entries.size() > kMaxSealedCount) throw EncodeError("too many members for the format");
      for (const auto& entry : entries) appendCounted(traitKey_, entry.first);
    }
    uint32_t index;
    if (!writeTraitsReference(index)) {
      // Traits header: bit 0 inline object, bit 1 inline traits, bit 2 externalizable (clear),
      // bit 3 dynamic, then the sealed member count.
      if (sealed) {
        writeU29(static_cast<uint32_t>(entries.size() << 4) | 0x03);
        writeText(className);
        for (const auto& entry : entries) writeText(entry.first);
      } else {
        writeU29(0x0B);
        writeText(className);
      }
    }
    if (!sealed) {
      lastDynamicClass_ = className;
      lastDynamicTraits_ = index;
    }
  }
  if (sealed) {
    writeValues(entries.size(), [&entries](size_t i) -> const Value& { return entries[i].second; });
    return;
  }
  writeDynamicMembers(entries);
}

void Amf3Output::writeByteArray(const Value& v) {
  writeU8(static_cast<uint8_t>(Marker::ByteArray));
  if (writeObjectReference(v)) return;
  const auto& bytes = v.asBytes()->bytes;
  if (bytes.size() > kMaxLength) throw EncodeError("a byte array too long for the format");
  writeU29(static_cast<uint32_t>(bytes.size() << 1) | 1);
  writeBytes(bytes);
}

}  // namespace orvo::platform::amf3
