#include "platform/amf3/Amf3Output.h"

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

const uint32_t* Amf3Output::TextTable::find(std::u16string_view text) const {
  auto it = index.find(text);
  return it == index.end() ? nullptr : &it->second;
}

void Amf3Output::TextTable::add(std::u16string_view text, uint32_t value) {
  index.emplace(owned.emplace_back(text), value);
}

void Amf3Output::writeU29(uint32_t v) {
  if (v > kU29Max) throw EncodeError("U29 value " + std::to_string(v) + " out of range");
  if (v < 0x80) {
    out_.push_back(static_cast<uint8_t>(v));
  } else if (v < 0x4000) {
    const uint8_t b[] = {static_cast<uint8_t>(0x80 | (v >> 7)), static_cast<uint8_t>(v & 0x7F)};
    out_.insert(out_.end(), b, b + 2);
  } else if (v < 0x200000) {
    const uint8_t b[] = {static_cast<uint8_t>(0x80 | (v >> 14)),
                         static_cast<uint8_t>(0x80 | ((v >> 7) & 0x7F)),
                         static_cast<uint8_t>(v & 0x7F)};
    out_.insert(out_.end(), b, b + 3);
  } else {
    const uint8_t b[] = {
        static_cast<uint8_t>(0x80 | (v >> 22)), static_cast<uint8_t>(0x80 | ((v >> 15) & 0x7F)),
        static_cast<uint8_t>(0x80 | ((v >> 8) & 0x7F)), static_cast<uint8_t>(v & 0xFF)};
    out_.insert(out_.end(), b, b + 4);
  }
}

void Amf3Output::writeDouble(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  if constexpr (std::endian::native == std::endian::little) bits = __builtin_bswap64(bits);
  const size_t at = out_.size();
  out_.resize(at + 8);
  std::memcpy(out_.data() + at, &bits, 8);
}

void Amf3Output::writeBytes(std::span<const uint8_t> bytes) {
  out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void Amf3Output::writeString(std::u16string_view s) {
  if (s.empty()) {
    writeU29(1);
    return;
  }
  if (const uint32_t* index = strings_.find(s)) {
    writeU29(*index << 1);
    return;
  }
  const size_t length = wireTextLength(s);
  if (length > kMaxLength)
    throw EncodeError("a text of " + std::to_string(length) + " bytes exceeds the format's limit");
  // The reader enters every inline non-empty string; past the indexes a reference can name,
  // the writer only stops offering them.
  if (stringCount_ <= kMaxReferenceIndex) strings_.add(s, stringCount_);
  ++stringCount_;
  writeU29(static_cast<uint32_t>(length << 1) | 1);
  const size_t at = out_.size();
  out_.resize(at + length);
  encodeWireText(s, out_.data() + at);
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
      writeU8(static_cast<uint8_t>(Marker::Double));
      writeDouble(v.asDouble());
      return;
    case Kind::String:
      writeU8(static_cast<uint8_t>(Marker::String));
      writeString(v.asString());
      return;
    case Kind::Date:
      writeDate(v);
      return;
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
  }
}

void Amf3Output::writeInteger(int32_t i) {
  if (i < kIntegerMin || i > kIntegerMax) {
    writeU8(static_cast<uint8_t>(Marker::Double));
    writeDouble(i);
    return;
  }
  writeU8(static_cast<uint8_t>(Marker::Integer));
  writeU29(static_cast<uint32_t>(i) & kU29Max);
}

void Amf3Output::writeDate(const Value& v) {
  writeU8(static_cast<uint8_t>(Marker::Date));
  // Occupies an object table slot on the reading side, though it is never referred to here.
  ++objectCount_;
  writeU29(1);
  writeDouble(v.asDate().time);
}

bool Amf3Output::writeObjectReference(const Value& v) {
  const void* id = v.identity();
  auto found = objects_.find(id);
  if (found != objects_.end()) {
    writeU29(found->second << 1);
    return true;
  }
  if (objectCount_ <= kMaxReferenceIndex) {
    objects_.emplace(id, objectCount_);
    written_.push_back(v);
  }
  ++objectCount_;
  return false;
}

bool Amf3Output::writeTraitsReference() {
  if (const uint32_t* index = traits_.find(traitKey_)) {
    writeU29((*index << 2) | 1);
    return true;
  }
  const auto index = static_cast<uint32_t>(traits_.index.size());
  if (index <= kMaxTraitsIndex) traits_.add(traitKey_, index);
  return false;
}

void Amf3Output::writeArray(const Value& v) {
  writeU8(static_cast<uint8_t>(Marker::Array));
  if (writeObjectReference(v)) return;
  auto array = v.asArray();
  if (array->items.size() > kMaxLength) throw EncodeError("an array too long for the format");
  writeU29(static_cast<uint32_t>(array->items.size() << 1) | 1);
  if (array->named) {
    for (const auto& [key, item] : array->named->entries()) {
      // The empty name ends the associative part, so an entry under it cannot be written.
      if (key.empty()) throw EncodeError("an array entry with an empty name");
      writeString(key);
      writeValue(item);
    }
  }
  writeString(u"");
  for (const Value& item : array->items) writeValue(item);
}

void Amf3Output::writeRecord(const Value& v) {
  writeU8(static_cast<uint8_t>(Marker::Object));
  if (writeObjectReference(v)) return;
  auto record = v.asRecord();
  const bool sealed = !record->className().empty() || record->has(u"");
  writeMembers(record->className(), record->entries(), sealed);
}

void Amf3Output::writeInstance(const Value& v) {
  auto instance = v.asInstance();
  const std::u16string wireName = ClassAliases::global().wireNameFor(instance->classPath());
  const auto* external = dynamic_cast<const Externalizable*>(instance.get());
  if (external && wireName.empty())
    throw EncodeError("externalizable class " + describe(instance->classPath()) +
                      " has no class alias");
  writeU8(static_cast<uint8_t>(Marker::Object));
  if (writeObjectReference(v)) return;
  if (external) {
    traitKey_.assign(1, u'E');
    appendCounted(traitKey_, wireName);
    if (!writeTraitsReference()) {
      writeU29(0x07);
      writeString(wireName);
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
  writeMembers(wireName, entries, dynamic && dynamic->has(u""));
}

void Amf3Output::writeMembers(std::u16string_view className,
                              const std::vector<value::Record::Entry>& entries, bool sealed) {
  traitKey_.assign(1, sealed ? u'S' : u'D');
  appendCounted(traitKey_, className);
  if (sealed) {
    if (entries.size() > kMaxSealedCount) throw EncodeError("too many members for the format");
    for (const auto& entry : entries) appendCounted(traitKey_, entry.first);
  }
  if (!writeTraitsReference()) {
    // Traits header: bit 0 inline object, bit 1 inline traits, bit 2 externalizable (clear),
    // bit 3 dynamic, then the sealed member count.
    if (sealed) {
      writeU29(static_cast<uint32_t>(entries.size() << 4) | 0x03);
      writeString(className);
      for (const auto& entry : entries) writeString(entry.first);
    } else {
      writeU29(0x0B);
      writeString(className);
    }
  }
  if (sealed) {
    for (const auto& entry : entries) writeValue(entry.second);
    return;
  }
  for (const auto& [key, member] : entries) {
    writeString(key);
    writeValue(member);
  }
  writeString(u"");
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
