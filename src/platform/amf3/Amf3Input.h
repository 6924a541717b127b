#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "platform/amf3/Amf3Format.h"
#include "platform/value/SharedText.h"
#include "platform/value/Value.h"

namespace orvo::platform::value {
class Record;
}

namespace orvo::platform::amf3 {

// Reads AMF3 values from a byte span that outlives the reader. One reader keeps the three
// reference tables (strings, objects, traits) of one stream; an externalizable class reads
// its body through the same reader so that its references resolve.
//
// Every error throws DecodeError. The reader never trusts a claimed length or count: each is
// checked against the bytes that remain before anything is allocated for it. Nesting is
// limited to kMaxDepth, and the texts a reply makes to a budget proportional to the input:
// every text, member name, class name and sealed name is charged each time it is used, so
// neither deep nor self-multiplying input exhausts the machine. A string reference shares
// the text it refers to; nothing is copied for it.
//
// A reader may also be given a memory cap: it then counts what it allocates for the values it
// makes and for its own tables, and fails before it would go beyond the cap. Made through a
// registered factory, an instance counts a fixed allowance.
//
// What each type becomes: undefined, null, booleans; integers as Int; doubles as
// numberValue() (a whole number in the 32-bit range comes out as Int, like the rest of the
// app expects); strings and both XML types as text; dates as Date; arrays as Array (the
// associative part in Array::named); anonymous and unaliased typed objects as Record (the
// wire class name kept in Record::className); typed objects with a registered alias as an
// instance of that class; byte arrays as ByteArray; the four vectors as Array; a dictionary
// as a Record keyed by the text of each key (object keys are refused). A name that comes twice
// in one object keeps its first place and its last value.
class Amf3Input {
 public:
  explicit Amf3Input(std::span<const uint8_t> bytes);
  // Reads at most `memoryCap` bytes of allocations, all values and tables together.
  Amf3Input(std::span<const uint8_t> bytes, size_t memoryCap);
  Amf3Input(const Amf3Input&) = delete;
  Amf3Input& operator=(const Amf3Input&) = delete;
  ~Amf3Input();

  // The memory cap of a request the server reads: 16 bytes for each byte of it and 1 MiB.
  static size_t requestMemoryCap(size_t inputSize);

  // One value, type marker first. When an error ends the outermost value, what it had
  // built so far is released (see releaseObjects) before the error propagates.
  value::Value readValue();

  uint8_t readU8() {
    need(1);
    return bytes_[pos_++];
  }
  // The format's variable-length 29-bit unsigned integer (1 to 4 bytes).
  uint32_t readU29() {
    if (pos_ < bytes_.size() && bytes_[pos_] < 0x80) [[likely]]
      return bytes_[pos_++];
    return readLongU29();
  }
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
    value::SharedText className;
    std::vector<value::SharedText> sealed;
    std::u16string classPath;  // of the registered alias of className, if any
    bool dynamic = false;
    bool externalizable = false;
    bool sealedDistinct = true;
    // The names of the last object of these traits with dynamic members, all distinct: the
    // next object is likely to have the same, and then needs no search for repeats.
    std::vector<value::SharedText> lastNames;
  };
  // A text of the string table with the copies of it reserved and not yet handed out.
  struct TableText {
    value::SharedText text;
    uint32_t reserved = 0;
  };
  static void reserveCopies(TableText& entry);
  class DepthGuard;

  value::Value readNested();
  // What readNested reads, inlined into the loops over the items of arrays and the members
  // of objects: scalars there, the rest through readComplex.
  value::Value readItem();
  // The kinds that hold other values (and XML, byte arrays, unknown markers), one level
  // deeper.
  value::Value readComplex(Marker marker);
  value::Value readInteger();
  // readDouble, inlined into the reading of items.
  double takeDouble();
  value::Value readXml();
  value::Value readDate();
  value::Value readArray();
  value::Value readObject();
  value::Value readExternalizable(size_t traits);
  value::Value readTypedInstance(size_t traits);
  void readRecordMembers(value::Record& record, size_t traits);
  value::Value readByteArray();
  value::Value readNumberVector(uint8_t marker);
  value::Value readObjectVector();
  value::Value readDictionary();
  // The traits of an object header, read inline or by reference; answers their index.
  size_t readTraits(uint32_t header);
  std::shared_ptr<value::Instance> makeInstance(const std::u16string& classPath,
                                                const value::SharedText& wireName);

  // A string read into the table, or the table's text for a reference.
  value::SharedText readSharedString() {
    const uint32_t header = readU29();
    const uint32_t n = header >> 1;
    if ((header & 1) != 0 || n >= strings_.size()) return readNewString(header);
    TableText& entry = strings_[n];
    if (entry.reserved == 0) [[unlikely]]
      reserveCopies(entry);
    --entry.reserved;
    return entry.text.reservedCopy();
  }
  // The rest of readSharedString: an inline string, the empty one, or a bad reference.
  value::SharedText readNewString(uint32_t header);
  uint32_t readLongU29();
  // The object table entry for a reference, or an error when out of range.
  value::Value objectReference(uint32_t index);
  void addObject(const value::Value& v);
  // Appends a member whose name may repeat; dropRepeatedNames settles that once the
  // record's members are all read.
  void appendMember(value::Record& record, value::SharedText&& name, value::Value&& v);
  // The rest of appendMember: room for more members.
  void growMembers(value::Record& record);
  void dropRepeatedNames(value::Record& record);
  // Whether the n texts key(0) ... key(n - 1) all differ.
  template <class Key>
  bool distinct(size_t n, Key&& key);

  // Throws unless n more bytes remain.
  void need(size_t n) const {
    if (n > remaining()) [[unlikely]]
      failNeed(n);
  }
  [[noreturn]] void failNeed(size_t n) const;
  // Charges text units against the budget; throws once it is spent.
  void charge(size_t units) {
    if (units > textBudget_) [[unlikely]]
      failBudget();
    textBudget_ -= units;
  }
  [[noreturn]] void failBudget() const;
  // Counts bytes about to be allocated against the memory cap; throws once it is reached.
  void spend(size_t bytes) {
    if (bytes > memoryLeft_) [[unlikely]]
      failMemory();
    memoryLeft_ -= bytes;
  }
  [[noreturn]] void failMemory() const;
  // Makes room for one more item in a table of the reader, counting what that allocates.
  template <class T>
  void roomForOne(std::vector<T>& table);
  [[noreturn]] void fail(const std::string& message) const;
  void releaseObjectsFrom(size_t first);

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  int depth_ = 0;
  size_t textBudget_;
  size_t memoryCap_ = std::numeric_limits<size_t>::max();
  size_t memoryLeft_ = std::numeric_limits<size_t>::max();
  std::vector<TableText> strings_;
  std::vector<value::Value> objects_;
  std::vector<Traits> traits_;
  // Open-addressing scratch for finding repeated names: slots stamped with the generation
  // of the search that filled them, so a new search needs no clearing.
  struct Seen {
    uint32_t generation = 0;
    uint32_t position = 0;
  };
  std::vector<Seen> seen_;
  uint32_t generation_ = 0;
};

}  // namespace orvo::platform::amf3
