#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace orvo::platform::amf3 {

// Reads AMF3 values from a byte span that outlives the reader. One reader keeps the three
// reference tables (strings, objects, traits) of one stream; an externalizable class reads
// its body through the same reader so that its references resolve.
//
// Every error throws DecodeError. The reader never trusts a claimed length or count: each is
// checked against the bytes that remain before anything is allocated for it. Nesting is
// limited to kMaxDepth, and the texts a reply makes (reference copies included) to a budget
// proportional to the input, so neither deep nor self-multiplying input exhausts the machine.
//
// What each type becomes: undefined, null, booleans; integers as Int; doubles as
// numberValue() (a whole number in the 32-bit range comes out as Int, like the rest of the
// app expects); strings and both XML types as text; dates as Date; arrays as Array (the
// associative part in Array::named); anonymous and unaliased typed objects as Record (the
// wire class name kept in Record::className); typed objects with a registered alias as an
// instance of that class; byte arrays as ByteArray; the four vectors as Array; a dictionary
// as a Record keyed by the text of each key (object keys are refused).
class Amf3Input {
 public:
  explicit Amf3Input(std::span<const uint8_t> bytes);
  Amf3Input(const Amf3Input&) = delete;
  Amf3Input& operator=(const Amf3Input&) = delete;

  // One value, type marker first. When an error ends the outermost value, what it had
  // built so far is released (see releaseObjects) before the error propagates.
  value::Value readValue();

  uint8_t readU8() {
    need(1);
    return bytes_[pos_++];
  }
  // The format's variable-length 29-bit unsigned integer (1 to 4 bytes).
  uint32_t readU29();
  // An 8-byte big-endian IEEE 754 double.
  double readDouble();
  // A string as the format writes names and texts (UTF-8-vr): inline, entering the string
  // table, or a reference into it. The empty string is never entered.
  std::u16string readString();
  // The next n bytes, unread by anything else; valid as long as the input span.
  std::span<const uint8_t> readBytes(size_t n);

  size_t position() const { return pos_; }
  size_t remaining() const { return bytes_.size() - pos_; }
  bool atEnd() const { return pos_ == bytes_.size(); }

  // Empties every record, array, byte array and instance's dynamic members this reader has
  // made, so that a graph which refers to itself can be freed. For callers that drop a
  // decoded graph they cannot otherwise take apart (and for failed reads, done here).
  void releaseObjects() { releaseObjectsFrom(0); }

 private:
  struct Traits {
    std::u16string className;
    std::vector<std::u16string> sealed;
    bool dynamic = false;
    bool externalizable = false;
  };
  class DepthGuard;

  value::Value readNested();
  value::Value readInteger();
  value::Value readText();
  value::Value readDate();
  value::Value readArray();
  value::Value readObject();
  value::Value readExternalizable(const Traits& traits);
  value::Value readTypedInstance(const Traits& traits, const std::u16string& classPath);
  // Reads the sealed members, then the dynamic ones, handing each (name, value) to `set`.
  template <class Set>
  void readMembers(const Traits& traits, Set&& set);
  value::Value readByteArray();
  value::Value readNumberVector(uint8_t marker);
  value::Value readObjectVector();
  value::Value readDictionary();
  const Traits& readTraits(uint32_t header);
  std::shared_ptr<value::Instance> makeInstance(const std::u16string& classPath,
                                                const std::u16string& wireName);

  // A string read into the table; the reference stays valid for the reader's lifetime.
  const std::u16string& readStringRef();
  // The object table entry for a reference, or an error when out of range.
  value::Value objectReference(uint32_t index);
  // Throws unless n more bytes remain.
  void need(size_t n) const {
    if (n > remaining()) [[unlikely]]
      failNeed(n);
  }
  [[noreturn]] void failNeed(size_t n) const;
  // Charges text units against the budget; throws once it is spent.
  void charge(size_t units);
  [[noreturn]] void fail(const std::string& message) const;
  void releaseObjectsFrom(size_t first);

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  int depth_ = 0;
  size_t textBudget_;
  // A deque so that references handed out by readStringRef survive later additions.
  std::deque<std::u16string> strings_;
  std::vector<value::Value> objects_;
  std::deque<Traits> traits_;
};

}  // namespace orvo::platform::amf3
