#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/value/Record.h"
#include "platform/value/Value.h"

namespace orvo::platform::amf3 {

// Writes AMF3 values into a byte vector it owns. One writer keeps the three reference
// tables of one stream: objects by identity (so shared and cyclic graphs go out once and
// terminate), strings by text (the empty string is never entered) and traits by class name
// and member list. An externalizable class writes its body through the same writer.
//
// Every error throws EncodeError; the bytes written so far are then of no use.
//
// What each kind becomes: undefined, null, booleans; an Int in the 29-bit range as integer,
// any other number as double; texts as string; Date as date (the model's dates have no
// identity, so each is written out); Array as array, its named entries as the associative
// part; an anonymous Record as a dynamic anonymous object; a Record with a class name as a
// typed object whose keys are its sealed members, in order (a record whose keys include the
// empty name, which the dynamic part cannot carry, goes out sealed too); ByteArray as byte
// array; an instance whose class has a wire name as an externalizable object when it is
// Externalizable, else as a dynamic object of that name with its dynamic properties; an
// instance without a wire name as an anonymous dynamic object of its dynamic properties.
// Functions, classes and externalizable instances without a wire name cannot travel.
class Amf3Output {
 public:
  Amf3Output() = default;
  Amf3Output(const Amf3Output&) = delete;
  Amf3Output& operator=(const Amf3Output&) = delete;

  // One value, type marker first. Nesting is limited to kMaxDepth.
  void writeValue(const value::Value& v);

  void writeU8(uint8_t b) { out_.push_back(b); }
  // The format's variable-length 29-bit unsigned integer; above 2^29 - 1 is an error.
  void writeU29(uint32_t v);
  // An 8-byte big-endian IEEE 754 double.
  void writeDouble(double d);
  // A string as the format writes names and texts (UTF-8-vr), through the string table.
  // Lone surrogates go out as U+FFFD.
  void writeString(std::u16string_view s);
  void writeBytes(std::span<const uint8_t> bytes);

  const std::vector<uint8_t>& bytes() const { return out_; }
  std::vector<uint8_t> take() { return std::move(out_); }

 private:
  // Texts to table indexes. The keys view texts owned by `owned` (a deque, so they never
  // move); plain view keys let lookups compare the cached hash before the text.
  struct TextTable {
    std::unordered_map<std::u16string_view, uint32_t> index;
    std::deque<std::u16string> owned;
    const uint32_t* find(std::u16string_view text) const;
    void add(std::u16string_view text, uint32_t value);
  };
  class DepthGuard;

  void writeInteger(int32_t i);
  void writeDate(const value::Value& v);
  void writeArray(const value::Value& v);
  void writeRecord(const value::Value& v);
  void writeInstance(const value::Value& v);
  void writeByteArray(const value::Value& v);
  // Writes the object reference and answers true when v went out before; otherwise enters
  // it in the object table and answers false.
  bool writeObjectReference(const value::Value& v);
  // An object's traits and members under className; sealed lists every key as a sealed
  // member, else they go out as dynamic members.
  void writeMembers(std::u16string_view className, const std::vector<value::Record::Entry>& entries,
                    bool sealed);
  // Writes the traits reference and answers true when traits_ holds the key built in
  // traitKey_; otherwise enters it and answers false.
  bool writeTraitsReference();

  std::vector<uint8_t> out_;
  int depth_ = 0;
  TextTable strings_;
  uint32_t stringCount_ = 0;
  std::unordered_map<const void*, uint32_t> objects_;
  uint32_t objectCount_ = 0;
  // What the object table refers to stays alive while the writer does, so that an address
  // freed by an externalizable body cannot come back as a false reference.
  std::vector<value::Value> written_;
  TextTable traits_;
  std::u16string traitKey_;
};

}  // namespace orvo::platform::amf3
