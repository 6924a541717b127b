#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Record.h"
#include "platform/value/SharedText.h"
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
  Amf3Output();
  Amf3Output(const Amf3Output&) = delete;
  Amf3Output& operator=(const Amf3Output&) = delete;
  ~Amf3Output();

  // One value, type marker first. Nesting is limited to kMaxDepth.
  void writeValue(const value::Value& v);

  void writeU8(uint8_t b) { *extend(1) = b; }
  // The format's variable-length 29-bit unsigned integer; above 2^29 - 1 is an error.
  void writeU29(uint32_t v) {
    if (v < 0x80) [[likely]]
      writeU8(static_cast<uint8_t>(v));
    else
      writeLongU29(v);
  }
  // An 8-byte big-endian IEEE 754 double.
  void writeDouble(double d);
  // A string as the format writes names and texts (UTF-8-vr), through the string table.
  // Lone surrogates go out as U+FFFD.
  void writeString(std::u16string_view s);
  void writeBytes(std::span<const uint8_t> bytes);

  std::span<const uint8_t> bytes() const { return {out_.data(), size_}; }
  // The bytes written; the writer is left empty.
  std::vector<uint8_t> take();

 private:
  // Texts to their indexes, which are their places in the order of entry. Open addressing on
  // the texts' hashes, which the slots keep, so growing never hashes a text again; the table
  // holds the texts it was given, so no entry outlives its text.
  class TextTable {
   public:
    // `recentBits`: log2 of the slots for texts found lately (see findShared), 0 for none.
    explicit TextTable(int recentBits);
    // The index of text (whose hash is `hash`; `shared`, when given, is the same text as a
    // shared one, which the table may hold instead of its equal), or null.
    const uint32_t* find(std::u16string_view text, uint32_t hash,
                         const value::SharedText* shared = nullptr);
    // The same for a shared text, first looked for by its buffer among the texts found
    // lately (the names of a list's records come again and again): `hint` is its slot there,
    // from hintFor, which a hit leaves as it is and a find updates.
    const uint32_t* findShared(const value::SharedText& text, uint32_t& hint);
    uint32_t& hintFor(const value::SharedText& text) {
      const auto address = reinterpret_cast<uintptr_t>(text.identity());
      return recent_[(address >> 4) * 0x9E3779B97F4A7C15ull >> recentShift_];
    }
    // Whether the hint names the entry that holds this very buffer.
    bool hit(uint32_t hint, const value::SharedText& text) const {
      return hint != 0 && texts_[hint - 1].sharesWith(text);
    }
    // What findKnown reads, taken once for a batch of lookups: it stays valid until a text is
    // added.
    struct Known {
      const uint32_t* recent;
      int shift;
      const value::SharedText* texts;
      // The index of text when the table holds that very buffer and the hints say so, else
      // ~0. Only a hit: a text found otherwise goes through findShared.
      uint32_t find(const value::SharedText& text) const {
        const auto address = reinterpret_cast<uintptr_t>(text.identity());
        const uint32_t hint = recent[(address >> 4) * 0x9E3779B97F4A7C15ull >> shift];
        return hint != 0 && texts[hint - 1].sharesWith(text) ? hint - 1 : ~uint32_t{0};
      }
    };
    Known known() const { return {recent_.data(), recentShift_, texts_.data()}; }
    // Enters text under the next index.
    void add(value::SharedText text, uint32_t hash);
    uint32_t size() const { return static_cast<uint32_t>(texts_.size()); }

   private:
    struct Slot {
      uint32_t hash = 0;
      uint32_t index = 0;  // plus one; 0 is a free slot
    };
    void grow();
    std::vector<Slot> slots_;
    std::vector<value::SharedText> texts_;
    // Indexes (plus one) of texts found lately, by the address of their buffer. A hint counts
    // only while the table holds that very buffer under it, so a freed and reused address
    // never passes for the text that was there.
    std::vector<uint32_t> recent_;
    int recentShift_;
  };
  // Object identities to their indexes, open addressing on the address.
  class IdentityTable {
   public:
    IdentityTable();
    // The index of id; else null, after entering id under `index` when `add` is set.
    const uint32_t* findOrAdd(const void* id, uint32_t index, bool add);

   private:
    struct Slot {
      const void* id = nullptr;
      uint32_t index = 0;
    };
    void grow();
    std::vector<Slot> slots_;
    size_t used_ = 0;
  };
  class DepthGuard;

  // A text of the value model: the string table shares it instead of copying it.
  void writeText(const value::SharedText& s) {
    if (s.empty()) {
      writeU8(1);
      return;
    }
    uint32_t& hint = strings_.hintFor(s);
    if (strings_.hit(hint, s)) {
      writeU29((hint - 1) << 1);
      return;
    }
    writeTextByContent(s, hint);
  }
  // The rest of writeText: the text looked for by content, and written when new.
  void writeTextByContent(const value::SharedText& s, uint32_t& hint);
  // Writes a text not yet in the table, entering it under the next index while indexes last.
  template <class Keep>
  void writeNewText(std::u16string_view s, uint32_t hash, Keep&& keep);
  // The members and items of records and arrays are written through a cursor into room made
  // for a batch of them at once: the scalars, and the texts the string table holds by their
  // very buffer, go out without a check of the room each; whatever needs more (a new text, an
  // object) goes the general way between batches.
  //
  // Most bytes of one simple item: a date (marker, header, 8 bytes); a string reference.
  static constexpr size_t kMostSimpleBytes = 10;
  static constexpr size_t kMostReferenceBytes = 4;
  // Items per batch, so that a long list of objects makes no room it then leaves unused.
  static constexpr size_t kBatch = 64;
  // Writes v at p when it is simple (undefined, null, a boolean, a number, a date, the empty
  // text or one the table holds by its buffer); answers the end, or null for anything else.
  // `known` is the string table's view for the batch; dates count into `dates`.
  static uint8_t* putSimple(uint8_t* p, const value::Value& v, const TextTable::Known& known,
                            uint32_t& dates);
  // Writes the reference of a text the table holds by its very buffer; null when it holds
  // none such.
  static uint8_t* putKnownText(uint8_t* p, const value::SharedText& s,
                               const TextTable::Known& known);
  // Writes v (at most kU29Max) at p; answers the end.
  static uint8_t* putU29(uint8_t* p, uint32_t v);
  // Values at(0) ... at(n - 1), one after the other.
  template <class At>
  void writeValues(size_t n, At&& at);
  // The dynamic members of an object (no name empty), and the empty name that ends them.
  void writeDynamicMembers(const std::vector<value::Record::Entry>& entries);
  void writeLongU29(uint32_t v);
  void writeInteger(int32_t i);
  // A double with its marker.
  void writeNumber(double d);
  // Records, arrays, byte arrays and instances, and the kinds that cannot be written.
  void writeObject(const value::Value& v);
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
  void writeMembers(const value::SharedText& className,
                    const std::vector<value::Record::Entry>& entries, bool sealed);
  // Writes the traits reference and answers true when traits_ holds the key built in
  // traitKey_; otherwise enters it and answers false. `index` is then the key's index, or
  // kNoIndex when the table is full.
  bool writeTraitsReference(uint32_t& index);
  static constexpr uint32_t kNoIndex = ~uint32_t{0};

  // n more bytes at the end of what is written, for the caller to fill.
  uint8_t* extend(size_t n) {
    if (out_.size() - size_ < n) [[unlikely]]
      grow(n);
    uint8_t* p = out_.data() + size_;
    size_ += n;
    return p;
  }
  void grow(size_t n);
  // Room for n more bytes at the end of what is written, not yet counted as written.
  uint8_t* room(size_t n) {
    if (out_.size() - size_ < n) [[unlikely]]
      grow(n);
    return out_.data() + size_;
  }
  // Counts what was written through a cursor into room, up to `end`.
  void commit(const uint8_t* end) { size_ = static_cast<size_t>(end - out_.data()); }

  // The bytes written are the first size_ of out_; the rest is room.
  std::vector<uint8_t> out_;
  size_t size_ = 0;
  int depth_ = 0;
  TextTable strings_{10};
  uint32_t stringCount_ = 0;
  IdentityTable objects_;
  uint32_t objectCount_ = 0;
  // What the object table refers to stays alive while the writer does, so that an address
  // freed by an externalizable body cannot come back as a false reference.
  std::vector<value::Value> written_;
  TextTable traits_{0};
  std::u16string traitKey_;
  // The traits of the last dynamic object: a list of records reuses them without a key.
  value::SharedText lastDynamicClass_;
  uint32_t lastDynamicTraits_ = kNoIndex;
};

}  // namespace orvo::platform::amf3
