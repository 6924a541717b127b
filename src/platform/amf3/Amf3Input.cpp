/*
 * Decodes AMF3 values by recursive descent over a byte span, with pos_ as the cursor. readItem
 * picks the reader by marker, and whatever can nest goes through readComplex, which counts the
 * depth. Strings, objects and traits each have a table filled in wire order and shared by all
 * values of one reader, so an entry missed or added out of turn shifts every later reference.
 * Counts are checked against the bytes left before room is reserved, while spend and charge draw
 * down the memory and text allowances. Failures throw DecodeError, and the outermost readValue
 * then empties the objects made so far.
 */
#include "platform/amf3/Amf3Input.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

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

using value::Record;
using value::SharedText;
using value::Value;

namespace {

// Text budget in UTF-16 units: a fixed allowance plus a multiple of the input size. Shared
// strings, member names and class names are charged each time a record uses them, so a
// reply legitimately counts more text than it carries; the budget stops only input built to
// multiply a long string through thousands of one-byte references.
constexpr size_t kTextBudgetBase = size_t{1} << 22;
// An input of 1000 bytes may thus decode to 4,194,304 + 64,000 = 4,258,304 units of text.
constexpr size_t kTextBudgetPerByte = 64;

// The parts of requestMemoryCap, in bytes: an input of 1000 bytes gets 1,048,576 + 16,000 =
// 1,064,576.
constexpr size_t kRequestCapPerByte = 16;
constexpr size_t kRequestCapBase = size_t{1} << 20;

// What one object made by make_shared costs: the object and its counted block.
template <class T>
constexpr size_t kShared = sizeof(T) + 2 * sizeof(void*);
// The allowance for an instance made through its class's factory, whose size the reader
// cannot see.
constexpr size_t kInstanceBytes = 512;
// A member set through an instance's own setter: its entry in the instance's record as that
// record grows, and the share of its key index.
constexpr size_t kSetMemberBytes = 4 * sizeof(Record::Entry) + 8 * sizeof(uint32_t);
// Up to this many names are compared pairwise for repeats; more go through a hash probe.
constexpr size_t kPairwiseNames = 8;
// Copies of a table text reserved at once: a name or text used over and over then costs
// one atomic count change per batch instead of one per use.
constexpr uint32_t kCopyBatch = 256;

// Longest piece of a wire name quoted in an error message.
constexpr size_t kQuoteLimit = 80;

// The name is cut before it is converted, so a name of any length costs and prints no more than
// kQuoteLimit units.
std::string quote(std::u16string_view name) {
  std::string text = value::toUtf8(name.substr(0, kQuoteLimit));
  if (name.size() > kQuoteLimit) text += "...";
  return "\"" + text + "\"";
}

// Cheapest test first: names taken from the same table entry share their text and need no
// comparison. Otherwise size and hash rule out most differences, but equal hashes prove nothing,
// so the texts are compared last.
bool sameName(const SharedText& a, const SharedText& b) {
  return a.sharesWith(b) || (a.size() == b.size() && a.hash() == b.hash() && a.view() == b.view());
}

}  // namespace

// Holds one nesting level for as long as it lives, so the level is given back on a normal return
// and on an exception alike.
class Amf3Input::DepthGuard {
 public:
  explicit DepthGuard(Amf3Input& in) : in_(in) {
    if (++in_.depth_ > kMaxDepth) {
      // A constructor that throws gets no destructor call, so the level just taken must be given
      // back here. Otherwise depth_ would stay too high and a later readValue would take itself
      // for a nested one.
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

Amf3Input::Amf3Input(std::span<const uint8_t> bytes, size_t memoryCap) : Amf3Input(bytes) {
  memoryCap_ = memoryCap;
  memoryLeft_ = memoryCap;
}

Amf3Input::~Amf3Input() {
  // Gives back the copies each entry still has in reserve; a count left too high would keep the
  // text alive for good.
  for (const TableText& entry : strings_) entry.text.releaseCopies(entry.reserved);
}

size_t Amf3Input::requestMemoryCap(size_t inputSize) {
  return kRequestCapBase + kRequestCapPerByte * inputSize;
}

// The error carries the cursor as it stands, so a caller that wants an earlier byte reported moves
// pos_ back first.
void Amf3Input::fail(const std::string& message) const { throw DecodeError(message, pos_); }

void Amf3Input::failNeed(size_t n) const {
  fail("needs " + std::to_string(n) + " bytes, " + std::to_string(remaining()) + " remain");
}

void Amf3Input::failBudget() const { fail("decoded texts exceed the budget for this input size"); }

void Amf3Input::failMemory() const {
  fail("decoding would allocate more than the " + std::to_string(memoryCap_) +
       " bytes allowed for this input");
}

template <class T>
void Amf3Input::roomForOne(std::vector<T>& table) {
  // Capacity goes 16, 32, 64 and so on. Each new block is charged in full before it is reserved,
  // so a refusal comes before the allocation; growing from 16 to 32 entries charges 32 more.
  if (table.size() < table.capacity()) return;
  const size_t next = std::max<size_t>(16, table.capacity() * 2);
  spend(next * sizeof(T));
  table.reserve(next);
}

// Up to three bytes give 7 bits each, their high bit meaning that another follows, and a fourth
// gives all 8, which makes 29. The bytes 0x81 0x00 read as (1 << 7) | 0 = 128, and four bytes of
// 0xFF as 536,870,911.
uint32_t Amf3Input::readLongU29() {
  if (remaining() >= 4) {  // no need to check for the end byte by byte
    const uint8_t* p = bytes_.data() + pos_;
    uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
      if (p[i] < 0x80) {
        pos_ += static_cast<size_t>(i) + 1;
        return (v << 7) | p[i];
      }
      v = (v << 7) | (p[i] & 0x7Fu);
    }
    pos_ += 4;
    return (v << 8) | p[3];
  }
  // With fewer than four bytes left the number may still be complete, so it is read through readU8
  // one byte at a time, and a number that is cut short fails at the end of the input.
  uint32_t v = 0;
  for (int i = 0; i < 3; ++i) {
    uint8_t b = readU8();
    if (b < 0x80) return (v << 7) | b;
    v = (v << 7) | (b & 0x7Fu);
  }
  return (v << 8) | readU8();
}

double Amf3Input::readDouble() { return takeDouble(); }

[[gnu::always_inline]] inline double Amf3Input::takeDouble() {
  need(8);
  // The wire has the high byte first and at any alignment, so the bits are copied out and swapped
  // on a little-endian machine before they are taken as a double.
  uint64_t bits;
  std::memcpy(&bits, bytes_.data() + pos_, 8);
  if constexpr (std::endian::native == std::endian::little) bits = __builtin_bswap64(bits);
  pos_ += 8;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// The result is a view into the input, not a copy; it is usable only while the input bytes live.
std::span<const uint8_t> Amf3Input::readBytes(size_t n) {
  need(n);
  auto out = bytes_.subspan(pos_, n);
  pos_ += n;
  return out;
}

// Call this only when the reserve is used up: the count is set, not added to, so copies still in
// reserve would never be given back.
void Amf3Input::reserveCopies(TableText& entry) {
  entry.text.reserveCopies(kCopyBatch);
  entry.reserved = kCopyBatch;
}

// The low bit tells a new string from a reference and the rest is its length or index: 0x07
// announces 3 bytes of text, 0x06 refers to entry 3. A reference that gets this far is treated as
// out of range.
SharedText Amf3Input::readNewString(uint32_t header) {
  const uint32_t n = header >> 1;
  if ((header & 1) == 0) fail("string reference " + std::to_string(n) + " out of range");
  // The empty string takes no place in the table; entering it would shift the index of every
  // string after it.
  if (n == 0) return {};
  need(n);
  spend(SharedText::bytesFor(n));  // never more units than bytes
  roomForOne(strings_);
  SharedText text = SharedText::build(
      [&](std::u16string& units) { decodeWireText(bytes_.data() + pos_, n, units); });
  pos_ += n;
  strings_.push_back(TableText{text});
  return text;
}

std::u16string Amf3Input::readString() {
  SharedText s = readSharedString();
  charge(s.size());
  return s.str();
}

// The answer shares the object in the table, which may still be being filled. In the bytes 09 03
// 01 09 00 the outer array has one item, and that item is reference 0, the array itself.
Value Amf3Input::objectReference(uint32_t index) {
  if (index >= objects_.size()) fail("object reference " + std::to_string(index) + " out of range");
  const Value& v = objects_[index];
  if (v.isString()) charge(v.asString().size());  // XML text, counted as each string is
  return v;
}

Value Amf3Input::readValue() {
  // A call made while an object is being read, such as from a class's readExternal, leaves the
  // cleanup to the outermost call, because the objects around it are still in use.
  if (depth_ > 0) return readNested();
  // Only objects of this value are emptied on failure; those of values read earlier from the same
  // input stay whole. Without the emptying, objects that hold each other would never be freed.
  const size_t firstObject = objects_.size();
  try {
    return readNested();
  } catch (...) {
    releaseObjectsFrom(firstObject);
    throw;
  }
}

Value Amf3Input::readNested() { return readItem(); }

[[gnu::always_inline]] inline void Amf3Input::addObject(const Value& v) {
  if (objects_.size() == objects_.capacity()) [[unlikely]]
    roomForOne(objects_);
  objects_.push_back(v);
}

// The U29 0x1FFFFFFF becomes 536,870,911 - 536,870,912 = -1, while 0x0FFFFFFF has bit 28 clear and
// stays 268,435,455.
[[gnu::always_inline]] inline Value Amf3Input::readInteger() {
  uint32_t u = readU29();
  // Bit 28 is the sign of the 29-bit two's complement number.
  int32_t i = (u & 0x10000000u) ? static_cast<int32_t>(u) - (1 << 29) : static_cast<int32_t>(u);
  return Value(i);
}

[[gnu::always_inline]] inline Value Amf3Input::readDate() {
  uint32_t header = readU29();
  if ((header & 1) == 0) return objectReference(header >> 1);
  Value date(value::Date{takeDouble()});
  // A date holds nothing that could refer back to it, but it takes an object index all the same,
  // and later references count on that.
  addObject(date);
  return date;
}

[[gnu::always_inline]] inline Value Amf3Input::readItem() {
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
      return value::numberValue(takeDouble());
    case Marker::String: {
      SharedText s = readSharedString();
      // Charged at each use, not just when the string first appears, because a reference of one
      // byte can stand for a long text.
      charge(s.size());
      return Value(std::move(s));
    }
    case Marker::Date:
      return readDate();
    default:
      return readComplex(marker);
  }
}

Value Amf3Input::readComplex(Marker marker) {
  // Only what can hold other values nests; a scalar inside the deepest level is no level.
  DepthGuard guard(*this);
  switch (marker) {
    case Marker::XmlDocument:
    case Marker::Xml:
      return readXml();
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
    default:
      // The cursor is already past the marker; one step back makes the error name the marker's own
      // position.
      --pos_;
      fail("unknown type marker " + std::to_string(static_cast<unsigned>(marker)));
  }
}

// XML comes back as a plain string value, yet its index is in the object table and not in the
// string table. Unlike an empty string, an empty XML text takes an index too.
Value Amf3Input::readXml() {
  uint32_t header = readU29();
  if ((header & 1) == 0) return objectReference(header >> 1);
  uint32_t n = header >> 1;
  need(n);
  spend(SharedText::bytesFor(n));
  SharedText text = SharedText::build(
      [&](std::u16string& units) { decodeWireText(bytes_.data() + pos_, n, units); });
  pos_ += n;
  charge(text.size());
  Value result(std::move(text));
  addObject(result);
  return result;
}

Value Amf3Input::readArray() {
  uint32_t header = readU29();
  if ((header & 1) == 0) return objectReference(header >> 1);
  const uint32_t count = header >> 1;
  spend(kShared<value::Array>);
  auto array = value::Array::make();
  // Entered before its contents are read, so that an item can refer to the array around it and
  // objects inside it get the indexes that follow.
  addObject(Value(array));
  // Associative part: name-value pairs up to the empty name.
  for (;;) {
    SharedText key = readSharedString();
    if (key.empty()) break;
    charge(key.size());
    Value item = readNested();
    // The record is made at the first name only; a plain list keeps `named` null.
    if (!array->named) {
      spend(kShared<Record>);
      array->named = Record::make();
    }
    appendMember(*array->named, std::move(key), std::move(item));
  }
  if (array->named) dropRepeatedNames(*array->named);
  // Dense part: every item takes at least its marker byte.
  need(count);
  spend(size_t{count} * sizeof(Value));
  array->items.reserve(count);
  for (uint32_t i = 0; i < count; ++i) array->items.push_back(readItem());
  return Value(std::move(array));
}

// Whether no two of n names are equal. A few names are compared in pairs, at most 28 comparisons
// for 8. More go into a hash table whose size is a power of two and at least 2n, so 9 names ask
// for 32 slots. As it is never more than half full, each probe meets a free slot and ends. key(i)
// must return a reference that outlives the call.
template <class Key>
bool Amf3Input::distinct(size_t n, Key&& key) {
  if (n <= kPairwiseNames) {
    for (size_t i = 1; i < n; ++i)
      for (size_t j = 0; j < i; ++j)
        if (sameName(key(i), key(j))) return false;
    return true;
  }
  const size_t slots = std::bit_ceil(n * 2);
  // The table is kept from call to call and only grows, so its memory is charged just when a
  // larger one is needed.
  if (seen_.size() < slots) {
    spend(slots * sizeof(Seen));
    seen_.assign(slots, Seen{});
    generation_ = 0;
  }
  // A slot counts as taken only if it has the current stamp, so raising the stamp empties the
  // whole table without touching it.
  if (++generation_ == 0) {  // wrapped: stamps of long ago could pass for current
    std::fill(seen_.begin(), seen_.end(), Seen{});
    generation_ = 1;
  }
  const size_t mask = seen_.size() - 1;
  for (size_t i = 0; i < n; ++i) {
    const SharedText& name = key(i);
    // The search starts at the slot the hash gives and steps forward with wrap-around. It ends at
    // a free slot, which the name takes, or at an equal name.
    for (size_t s = name.hash() & mask;; s = (s + 1) & mask) {
      Seen& slot = seen_[s];
      if (slot.generation != generation_) {
        slot = Seen{generation_, static_cast<uint32_t>(i)};
        break;
      }
      if (sameName(key(slot.position), name)) return false;
    }
  }
  return true;
}

// Appends without looking for an earlier member of the same name, so whoever fills a record this
// way has to run dropRepeatedNames afterwards.
[[gnu::always_inline]] inline void Amf3Input::appendMember(Record& record, SharedText&& name,
                                                           Value&& v) {
  const auto& entries = record.entries();
  if (entries.size() == entries.capacity()) [[unlikely]]
    growMembers(record);
  record.appendNew(std::move(name), std::move(v));
}

void Amf3Input::growMembers(Record& record) {
  // Doubling from 4 keeps the regrowth of long records rare, and the new block is charged before
  // it is reserved.
  const size_t next = std::max<size_t>(4, record.entries().capacity() * 2);
  spend(next * sizeof(Record::Entry));
  record.reserve(next);
}

void Amf3Input::dropRepeatedNames(Record& record) {
  const auto& entries = record.entries();
  if (distinct(entries.size(), [&](size_t i) -> const SharedText& { return entries[i].first; }))
    return;
  // Rare: rebuilt through the record's own setter, which keeps the first place of a name
  // and gives it the last value.
  spend(entries.size() * sizeof(Record::Entry) + Record::indexBytes(entries.size()));
  // The members a=1, b=2, a=3 come out as a=3, b=2.
  Record merged;
  merged.reserve(entries.size());
  for (const auto& [name, v] : entries) merged.set(name, v);
  merged.setClassName(record.classNameText());
  // The contents are replaced inside the same record, so the object table and earlier references
  // to it see the merged members. The class name had to be copied first, or this assignment would
  // lose it.
  record = std::move(merged);
}

// Returns an index and not a reference, since the table may move as it grows. The header's bits
// from the lowest are: new object, new traits, externalizable, dynamic, and then the count of
// sealed names. So 0x23 means two sealed names and no dynamic members, 0x0B dynamic members only,
// and 0x05 the traits at index 1.
size_t Amf3Input::readTraits(uint32_t header) {
  if ((header & 2) == 0) {
    uint32_t index = header >> 2;
    if (index >= traits_.size())
      fail("traits reference " + std::to_string(index) + " out of range");
    return index;
  }
  static_assert(std::is_nothrow_move_constructible_v<Traits>,
                "a growing traits table must move the sealed names, not copy them");
  Traits traits;
  traits.externalizable = (header & 4) != 0;
  traits.className = readSharedString();
  charge(traits.className.size());
  if (!traits.externalizable) {
    traits.dynamic = (header & 8) != 0;
    const uint32_t count = header >> 4;
    need(count);  // every name takes at least one byte
    spend(size_t{count} * sizeof(SharedText));
    traits.sealed.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      SharedText name = readSharedString();
      charge(name.size());
      traits.sealed.push_back(std::move(name));
    }
    // Worked out once for the traits, so that objects with sealed members only need no name check
    // of their own.
    traits.sealedDistinct =
        distinct(count, [&](size_t i) -> const SharedText& { return traits.sealed[i]; });
  }
  if (!traits.className.empty()) {
    // The alias is looked up once and kept with the traits. An empty path sends objects of the
    // class to a plain record, or makes them fail if they are externalizable.
    traits.classPath = ClassAliases::global().classPathFor(traits.className);
    spend(SharedText::bytesFor(traits.classPath.size()));
  }
  roomForOne(traits_);
  traits_.push_back(std::move(traits));
  return traits_.size() - 1;
}

Value Amf3Input::readObject() {
  uint32_t header = readU29();
  if ((header & 1) == 0) return objectReference(header >> 1);
  const size_t traits = readTraits(header);
  // The flag is tested before the class path: an externalizable body has a layout known only to
  // its class, so without an alias it cannot even be skipped. An ordinary object without an alias
  // still becomes a record that keeps its wire class name.
  if (traits_[traits].externalizable) return readExternalizable(traits);
  if (!traits_[traits].classPath.empty()) return readTypedInstance(traits);
  spend(kShared<Record>);
  auto record = Record::make();
  if (const SharedText& className = traits_[traits].className; !className.empty()) {
    charge(className.size());
    record->setClassName(className);
  }
  addObject(Value(record));
  readRecordMembers(*record, traits);
  return Value(std::move(record));
}

void Amf3Input::readRecordMembers(Record& record, size_t traitsIndex) {
  // Reading a member may add traits and move the table's entries, but the names stay where
  // they are: a moved vector keeps its buffer.
  const Traits& traits = traits_[traitsIndex];
  const std::span<const SharedText> sealed(traits.sealed);
  // The flags lie in the table entry itself, which may move, so they are copied out before the
  // first member is read.
  const bool dynamic = traits.dynamic;
  const bool sealedDistinct = traits.sealedDistinct;
  // Every dynamic member takes at least two bytes, so the room for as many as the last
  // object had never exceeds what the rest of the input could fill.
  const size_t lastDynamic =
      traits.lastNames.size() > sealed.size() ? traits.lastNames.size() - sealed.size() : 0;
  // With 3 sealed names and 5 names in the last object, room is made for 3 + 2 members, or fewer
  // when under 4 bytes remain. It is only a guess; appendMember grows the record if more arrive.
  const size_t room = sealed.size() + (dynamic ? std::min(lastDynamic, remaining() / 2) : 0);
  spend(room * sizeof(Record::Entry));
  record.reserve(room);
  for (const SharedText& name : sealed) {
    charge(name.size());
    // The reserve above covers all the sealed members, so no growth check is needed here.
    record.appendNew(name, readItem());
  }
  if (!dynamic) {
    if (!sealedDistinct) dropRepeatedNames(record);
    return;
  }
  for (;;) {
    SharedText name = readSharedString();
    if (name.empty()) break;
    charge(name.size());
    Value member = readItem();
    appendMember(record, std::move(name), std::move(member));
  }
  const auto& entries = record.entries();
  // Fetched only now, because reading the members may have moved the table.
  std::vector<SharedText>& last = traits_[traitsIndex].lastNames;
  // lastNames holds a list already cleared of repeats, so an object with the same shared texts in
  // the same order cannot have any and skips the check. Equal names held in different texts miss
  // this shortcut, which costs the full check but changes no result.
  if (last.size() == entries.size() &&
      std::equal(last.begin(), last.end(), entries.begin(),
                 [](const SharedText& a, const Record::Entry& e) { return a.sharesWith(e.first); }))
    return;
  dropRepeatedNames(record);
  if (last.capacity() < entries.size()) {
    spend(entries.size() * sizeof(SharedText));
    last.reserve(entries.size());
  }
  last.clear();
  // Stored after the repeats are dropped; the shortcut above relies on these names being distinct.
  for (const auto& entry : entries) last.push_back(entry.first);
}

std::shared_ptr<value::Instance> Amf3Input::makeInstance(const std::u16string& classPath,
                                                         const SharedText& wireName) {
  auto info = value::ClassRegistry::global().find(classPath);
  if (!info || !info->factory)
    fail("class " + quote(classPath) + " of wire name " + quote(wireName) + " cannot be made");
  // Charged before the factory runs, so input that asks for instance after instance is stopped by
  // the allowance.
  spend(kInstanceBytes);
  std::shared_ptr<value::Instance> instance;
  try {
    instance = info->factory();
  } catch (const std::exception& e) {
    fail("making " + quote(classPath) + " failed: " + e.what());
  }
  if (!instance) fail("the factory of " + quote(classPath) + " made nothing");
  return instance;
}

// The class path is read again from the table after the body: reading may move its entries.
Value Amf3Input::readExternalizable(size_t traitsIndex) {
  {
    const Traits& traits = traits_[traitsIndex];
    if (traits.classPath.empty())
      fail("externalizable class " + quote(traits.className) + " has no alias");
  }
  auto instance = makeInstance(traits_[traitsIndex].classPath, traits_[traitsIndex].className);
  auto* external = dynamic_cast<Externalizable*>(instance.get());
  if (!external) fail("class " + quote(traits_[traitsIndex].classPath) + " is not externalizable");
  // From here `result` owns the instance, and `external` points into it. It is entered in the
  // table before its body is read, so the body can refer to it.
  Value result(std::move(instance));
  addObject(result);
  // A DecodeError passes through with its own message and position. Whatever else the class throws
  // is turned into one, so callers meet a single kind of failure for bad input.
  try {
    external->readExternal(*this);
  } catch (const DecodeError&) {
    throw;
  } catch (const std::exception& e) {
    fail("reading " + quote(traits_[traitsIndex].classPath) + " failed: " + e.what());
  }
  return result;
}

Value Amf3Input::readTypedInstance(size_t traitsIndex) {
  auto instance = makeInstance(traits_[traitsIndex].classPath, traits_[traitsIndex].className);
  Value result(instance);
  addObject(result);
  // Members go through the instance's own setter one by one in wire order, so a repeated name is
  // simply set twice and no repeat check is made here.
  auto set = [&](const SharedText& name, Value member) {
    charge(name.size());
    spend(kSetMemberBytes + SharedText::bytesFor(name.size()));
    instance->setProperty(name, std::move(member));
  };
  try {
    const Traits& traits = traits_[traitsIndex];
    const std::span<const SharedText> sealed(traits.sealed);
    const bool dynamic = traits.dynamic;
    for (const SharedText& name : sealed) set(name, readNested());
    // Without the dynamic flag no further names follow on the wire; reading one would consume
    // bytes of the next value.
    while (dynamic) {
      SharedText name = readSharedString();
      if (name.empty()) break;
      set(name, readNested());
    }
  } catch (const DecodeError&) {
    throw;
  } catch (const std::exception& e) {
    fail("setting a member of " + quote(traits_[traitsIndex].classPath) + " failed: " + e.what());
  }
  return result;
}

Value Amf3Input::readByteArray() {
  uint32_t header = readU29();
  if ((header & 1) == 0) return objectReference(header >> 1);
  // readBytes has checked the length against the input, so the copy below can be no larger than
  // what was sent.
  auto bytes = readBytes(header >> 1);
  spend(kShared<value::ByteArray> + bytes.size());
  Value result(value::ByteArray::make(std::vector<uint8_t>(bytes.begin(), bytes.end())));
  addObject(result);
  return result;
}

Value Amf3Input::readNumberVector(uint8_t marker) {
  uint32_t header = readU29();
  if ((header & 1) == 0) return objectReference(header >> 1);
  const uint32_t count = header >> 1;
  readU8();  // fixed-length flag: the model's arrays always grow
  const size_t width = marker == static_cast<uint8_t>(Marker::VectorDouble) ? 8 : 4;
  // The whole block is checked at once, 24 bytes for three doubles, which is why the loop may
  // index the integer bytes directly.
  need(size_t{count} * width);
  spend(kShared<value::Array> + size_t{count} * sizeof(Value));
  auto array = value::Array::make();
  addObject(Value(array));
  array->items.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (width == 8) {
      array->items.push_back(value::numberValue(readDouble()));
      continue;
    }
    // High byte first: 00 00 01 02 gives 258. Four bytes of 0xFF are -1 in a vector of int and
    // 4,294,967,295 in one of uint.
    uint32_t u = 0;
    for (int b = 0; b < 4; ++b) u = (u << 8) | bytes_[pos_ + b];
    pos_ += 4;
    if (marker == static_cast<uint8_t>(Marker::VectorInt))
      array->items.emplace_back(static_cast<int32_t>(u));
    else
      array->items.emplace_back(u);
  }
  return Value(std::move(array));
}

Value Amf3Input::readObjectVector() {
  uint32_t header = readU29();
  if ((header & 1) == 0) return objectReference(header >> 1);
  const uint32_t count = header >> 1;
  readU8();            // fixed-length flag
  // The name must be read as a string although it is not used, because a new one takes an index in
  // the string table.
  readSharedString();  // the item type's class name; the model's arrays are untyped
  need(count);
  spend(kShared<value::Array> + size_t{count} * sizeof(Value));
  auto array = value::Array::make();
  addObject(Value(array));
  array->items.reserve(count);
  for (uint32_t i = 0; i < count; ++i) array->items.push_back(readNested());
  return Value(std::move(array));
}

Value Amf3Input::readDictionary() {
  uint32_t header = readU29();
  if ((header & 1) == 0) return objectReference(header >> 1);
  const uint32_t count = header >> 1;
  readU8();  // weak-keys flag
  // Each entry is a key and a value of at least one marker byte each.
  need(size_t{count} * 2);
  spend(kShared<Record> + size_t{count} * sizeof(Record::Entry));
  auto record = Record::make();
  addObject(Value(record));
  record->reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    // A key as a record key: a text as it is, another scalar as its ECMAScript text.
    Value key = readNested();
    if (key.isReference()) fail("a dictionary key that is an object");
    SharedText name = key.asText();
    // Only a key that is not text has its text built and paid for here. The integer key 5 becomes
    // "5", the same name as a text key "5", and of the two the later value is kept.
    if (!key.isString()) {
      std::u16string text = key.toString();
      spend(SharedText::bytesFor(text.size()));
      name = SharedText(std::move(text));
    }
    charge(name.size());
    record->appendNew(std::move(name), readNested());
  }
  dropRepeatedNames(*record);
  return Value(std::move(record));
}

// Empties the containers from index `first` on to break cycles between them. Anyone still holding
// one of these objects sees it empty afterwards.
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
  // Shortened only after the walk: while the table holds every object, clearing one container
  // cannot destroy another that is still to be visited.
  objects_.resize(first);
}

}  // namespace orvo::platform::amf3
