#include "platform/amf3/Amf3Input.h"

#include <cstring>

#include "platform/amf3/Amf3Format.h"
#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/DecodeError.h"
#include "platform/amf3/Externalizable.h"
#include "platform/amf3/WireText.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Instance.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::platform::amf3 {

using value::Value;

namespace {

// Text budget in UTF-16 units: a fixed allowance plus a multiple of the input size. Shared
// strings, member names and class names are copied into every record that uses them, so a
// reply legitimately makes more text than it carries; the budget stops only input built to
// multiply a long string through thousands of one-byte references.
constexpr size_t kTextBudgetBase = size_t{1} << 22;
constexpr size_t kTextBudgetPerByte = 64;

// Longest piece of a wire name quoted in an error message.
constexpr size_t kQuoteLimit = 80;

std::string quote(std::u16string_view name) {
  std::string text = value::toUtf8(name.substr(0, kQuoteLimit));
  if (name.size() > kQuoteLimit) text += "...";
  return "\"" + text + "\"";
}

// A dictionary key as a record key: texts stay, other scalars take their ECMAScript text.
bool dictionaryKeyText(const Value& key, std::u16string& text) {
  if (key.isReference()) return false;
  text = key.isString() ? key.asString() : key.toString();
  return true;
}

}  // namespace

class Amf3Input::DepthGuard {
 public:
  explicit DepthGuard(Amf3Input& in) : in_(in) {
    if (++in_.depth_ > kMaxDepth) {
      --in_.depth_;
      in_.fail("values nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
  }
  ~DepthGuard() { --in_.depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  Amf3Input& in_;
};

Amf3Input::Amf3Input(std::span<const uint8_t> bytes)
    : bytes_(bytes), textBudget_(kTextBudgetBase + kTextBudgetPerByte * bytes.size()) {}

void Amf3Input::fail(const std::string& message) const { throw DecodeError(message, pos_); }

void Amf3Input::failNeed(size_t n) const {
  fail("needs " + std::to_string(n) + " bytes, " + std::to_string(remaining()) + " remain");
}

void Amf3Input::charge(size_t units) {
  if (units > textBudget_) fail("decoded texts exceed the budget for this input size");
  textBudget_ -= units;
}

uint32_t Amf3Input::readU29() {
  if (pos_ < bytes_.size() && bytes_[pos_] < 0x80) return bytes_[pos_++];
  uint32_t v = 0;
  for (int i = 0; i < 3; ++i) {
    uint8_t b = readU8();
    if (b < 0x80) return (v << 7) | b;
    v = (v << 7) | (b & 0x7Fu);
  }
  return (v << 8) | readU8();
}

double Amf3Input::readDouble() {
  need(8);
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = (bits << 8) | bytes_[pos_ + i];
  pos_ += 8;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

std::span<const uint8_t> Amf3Input::readBytes(size_t n) {
  need(n);
  auto out = bytes_.subspan(pos_, n);
  pos_ += n;
  return out;
}

const std::u16string& Amf3Input::readStringRef() {
  static const std::u16string kEmpty;
  uint32_t header = readU29();
  uint32_t n = header >> 1;
  if ((header & 1) == 0) {
    if (n >= strings_.size()) fail("string reference " + std::to_string(n) + " out of range");
    return strings_[n];
  }
  if (n == 0) return kEmpty;
  need(n);
  std::u16string& text = strings_.emplace_back();
  decodeWireText(bytes_.data() + pos_, n, text);
  pos_ += n;
  return text;
}

std::u16string Amf3Input::readString() {
  const std::u16string& s = readStringRef();
  charge(s.size());
  return s;
}

Value Amf3Input::objectReference(uint32_t index) {
  if (index >= objects_.size()) fail("object reference " + std::to_string(index) + " out of range");
  const Value& v = objects_[index];
  if (v.isString()) charge(v.asString().size());  // XML text is copied, not shared
  return v;
}

Value Amf3Input::readValue() {
  if (depth_ > 0) return readNested();
  const size_t firstObject = objects_.size();
  try {
    return readNested();
  } catch (...) {
    releaseObjectsFrom(firstObject);
    throw;
  }
}

Value Amf3Input::readNested() {
  DepthGuard guard(*this);
  const auto marker = static_cast<Marker>(readU8());
  switch (marker) {
    case Marker::Undefined:
      return Value();
    case Marker::Null:
      return Value(nullptr);
    case Marker::False:
      return Value(false);
    case Marker::True:
      return Value(true);
    case Marker::Integer:
      return readInteger();
    case Marker::Double:
      return value::numberValue(readDouble());
    case Marker::String: {
      const std::u16string& s = readStringRef();
      charge(s.size());
      return Value(s);
    }
    case Marker::XmlDocument:
    case Marker::Xml:
      return readText();
    case Marker::Date:
      return readDate();
    case Marker::Array:
      return readArray();
    case Marker::Object:
      return readObject();
    case Marker::ByteArray:
      return readByteArray();
    case Marker::VectorInt:
    case Marker::VectorUint:
    case Marker::VectorDouble:
      return readNumberVector(static_cast<uint8_t>(marker));
    case Marker::VectorObject:
      return readObjectVector();
    case Marker::Dictionary:
      return readDictionary();
  }
  --pos_;
  fail("unknown type marker " + std::to_string(static_cast<unsigned>(marker)));
}

Value Amf3Input::readInteger() {
  uint32_t u = readU29();
  // Bit 28 is the sign of the 29-bit two's complement number.
  int32_t i = (u & 0x10000000u) ? static_cast<int32_t>(u) - (1 << 29) : static_cast<int32_t>(u);
  return Value(i);
}

Value Amf3Input::readText() {
  uint32_t header = readU29();
  if ((header & 1) == 0) return objectReference(header >> 1);
  uint32_t n = header >> 1;
  need(n);
  std::u16string text;
  decodeWireText(bytes_.data() + pos_, n, text);
  pos_ += n;
  charge(text.size());
  Value result{std::u16string_view(text)};
  objects_.push_back(result);
  return result;
}

Value Amf3Input::readDate() {
  uint32_t header = readU29();
  if ((header & 1) == 0) return objectReference(header >> 1);
  Value date(value::Date{readDouble()});
  objects_.push_back(date);
  return date;
}

Value Amf3Input::readArray() {
  uint32_t header = readU29();
  if ((header & 1) == 0) return objectReference(header >> 1);
  const uint32_t count = header >> 1;
  auto array = value::Array::make();
  Value result(array);
  objects_.push_back(result);
  // Associative part: name-value pairs up to the empty name.
  for (;;) {
    const std::u16string& key = readStringRef();
    if (key.empty()) break;
    charge(key.size());
    Value item = readNested();
    if (!array->named) array->named = value::Record::make();
    array->named->set(key, std::move(item));
  }
  // Dense part: every item takes at least its marker byte.
  need(count);
  array->items.reserve(count);
  for (uint32_t i = 0; i < count; ++i) array->items.push_back(readNested());
  return result;
}

const Amf3Input::Traits& Amf3Input::readTraits(uint32_t header) {
  if ((header & 2) == 0) {
    uint32_t index = header >> 2;
    if (index >= traits_.size())
      fail("traits reference " + std::to_string(index) + " out of range");
    return traits_[index];
  }
  Traits traits;
  traits.externalizable = (header & 4) != 0;
  traits.className = readStringRef();
  if (!traits.externalizable) {
    traits.dynamic = (header & 8) != 0;
    const uint32_t count = header >> 4;
    need(count);  // every name takes at least one byte
    traits.sealed.reserve(count);
    for (uint32_t i = 0; i < count; ++i) traits.sealed.push_back(readStringRef());
  }
  return traits_.emplace_back(std::move(traits));
}

Value Amf3Input::readObject() {
  uint32_t header = readU29();
  if ((header & 1) == 0) return objectReference(header >> 1);
  const Traits& traits = readTraits(header);
  if (traits.externalizable) return readExternalizable(traits);
  if (!traits.className.empty()) {
    std::u16string classPath = ClassAliases::global().classPathFor(traits.className);
    if (!classPath.empty()) return readTypedInstance(traits, classPath);
  }
  auto record = value::Record::make();
  Value result(record);
  if (!traits.className.empty()) {
    charge(traits.className.size());
    record->setClassName(traits.className);
  }
  objects_.push_back(result);
  readMembers(traits, [&](const std::u16string& name, Value member) {
    record->set(name, std::move(member));
  });
  return result;
}

template <class Set>
void Amf3Input::readMembers(const Traits& traits, Set&& set) {
  for (const std::u16string& name : traits.sealed) {
    charge(name.size());
    set(name, readNested());
  }
  if (!traits.dynamic) return;
  for (;;) {
    const std::u16string& name = readStringRef();
    if (name.empty()) break;
    charge(name.size());
    set(name, readNested());
  }
}

std::shared_ptr<value::Instance> Amf3Input::makeInstance(const std::u16string& classPath,
                                                         const std::u16string& wireName) {
  auto info = value::ClassRegistry::global().find(classPath);
  if (!info || !info->factory)
    fail("class " + quote(classPath) + " of wire name " + quote(wireName) + " cannot be made");
  std::shared_ptr<value::Instance> instance;
  try {
    instance = info->factory();
  } catch (const std::exception& e) {
    fail("making " + quote(classPath) + " failed: " + e.what());
  }
  if (!instance) fail("the factory of " + quote(classPath) + " made nothing");
  return instance;
}

Value Amf3Input::readExternalizable(const Traits& traits) {
  std::u16string classPath = ClassAliases::global().classPathFor(traits.className);
  if (classPath.empty()) fail("externalizable class " + quote(traits.className) + " has no alias");
  auto instance = makeInstance(classPath, traits.className);
  auto* external = dynamic_cast<Externalizable*>(instance.get());
  if (!external) fail("class " + quote(classPath) + " is not externalizable");
  Value result(instance);
  objects_.push_back(result);
  try {
    external->readExternal(*this);
  } catch (const DecodeError&) {
    throw;
  } catch (const std::exception& e) {
    fail("reading " + quote(classPath) + " failed: " + e.what());
  }
  return result;
}

Value Amf3Input::readTypedInstance(const Traits& traits, const std::u16string& classPath) {
  auto instance = makeInstance(classPath, traits.className);
  Value result(instance);
  objects_.push_back(result);
  try {
    readMembers(traits, [&](const std::u16string& name, Value member) {
      instance->setProperty(name, std::move(member));
    });
  } catch (const DecodeError&) {
    throw;
  } catch (const std::exception& e) {
    fail("setting a member of " + quote(classPath) + " failed: " + e.what());
  }
  return result;
}

Value Amf3Input::readByteArray() {
  uint32_t header = readU29();
  if ((header & 1) == 0) return objectReference(header >> 1);
  auto bytes = readBytes(header >> 1);
  Value result(value::ByteArray::make(std::vector<uint8_t>(bytes.begin(), bytes.end())));
  objects_.push_back(result);
  return result;
}

Value Amf3Input::readNumberVector(uint8_t marker) {
  uint32_t header = readU29();
  if ((header & 1) == 0) return objectReference(header >> 1);
  const uint32_t count = header >> 1;
  readU8();  // fixed-length flag: the model's arrays always grow
  const size_t width = marker == static_cast<uint8_t>(Marker::VectorDouble) ? 8 : 4;
  need(size_t{count} * width);
  auto array = value::Array::make();
  Value result(array);
  objects_.push_back(result);
  array->items.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (width == 8) {
      array->items.push_back(value::numberValue(readDouble()));
      continue;
    }
    uint32_t u = 0;
    for (int b = 0; b < 4; ++b) u = (u << 8) | bytes_[pos_ + b];
    pos_ += 4;
    if (marker == static_cast<uint8_t>(Marker::VectorInt))
      array->items.emplace_back(static_cast<int32_t>(u));
    else
      array->items.emplace_back(u);
  }
  return result;
}

Value Amf3Input::readObjectVector() {
  uint32_t header = readU29();
  if ((header & 1) == 0) return objectReference(header >> 1);
  const uint32_t count = header >> 1;
  readU8();         // fixed-length flag
  readStringRef();  // the item type's class name; the model's arrays are untyped
  need(count);
  auto array = value::Array::make();
  Value result(array);
  objects_.push_back(result);
  array->items.reserve(count);
  for (uint32_t i = 0; i < count; ++i) array->items.push_back(readNested());
  return result;
}

Value Amf3Input::readDictionary() {
  uint32_t header = readU29();
  if ((header & 1) == 0) return objectReference(header >> 1);
  const uint32_t count = header >> 1;
  readU8();  // weak-keys flag
  need(size_t{count} * 2);
  auto record = value::Record::make();
  Value result(record);
  objects_.push_back(result);
  std::u16string keyText;
  for (uint32_t i = 0; i < count; ++i) {
    Value key = readNested();
    if (!dictionaryKeyText(key, keyText)) fail("a dictionary key that is an object");
    charge(keyText.size());
    Value item = readNested();
    record->set(keyText, std::move(item));
  }
  return result;
}

void Amf3Input::releaseObjectsFrom(size_t first) {
  for (size_t i = first; i < objects_.size(); ++i) {
    const Value& v = objects_[i];
    if (auto record = v.asRecord()) {
      record->clear();
    } else if (auto array = v.asArray()) {
      array->items.clear();
      array->named.reset();
    } else if (auto bytes = v.asBytes()) {
      bytes->bytes.clear();
    } else if (auto instance = v.asInstance()) {
      if (const auto& dynamic = instance->dynamicProperties()) dynamic->clear();
    }
  }
  objects_.resize(first);
}

}  // namespace orvo::platform::amf3
