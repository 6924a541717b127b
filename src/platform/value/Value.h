#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "platform/value/SharedText.h"

namespace orvo::platform::value {

class Record;
class Array;
class ByteArray;
class Function;
class ClassInfo;
class Instance;

// A point in time: milliseconds since 1970-01-01 00:00 UTC. NaN is the invalid date.
struct Date {
  double time = 0;
  bool operator==(const Date&) const = default;
};

enum class Kind : uint8_t {
  Undefined,
  Null,
  Boolean,
  Int,
  Double,
  String,
  Date,
  Record,
  Array,
  Bytes,
  Function,
  Class,
  Instance,
};

// The one dynamic value of the system. Scalars are held by value, texts as an immutable
// SharedText (a copy shares the text's buffer, which nothing can change); records, arrays,
// byte arrays, functions, classes and instances are shared references: copying a Value never
// copies what it refers to.
class Value {
 public:
  Value() noexcept {}  // undefined
  Value(std::nullptr_t) noexcept : kind_(Kind::Null) {}
  Value(bool b) noexcept : kind_(Kind::Boolean) { setWord(b ? 1 : 0); }
  Value(int32_t i) noexcept : kind_(Kind::Int) { setWord(static_cast<uint32_t>(i)); }
  Value(uint32_t u);
  Value(int64_t i);
  Value(double d) noexcept : kind_(Kind::Double) { setWord(std::bit_cast<uint64_t>(d)); }
  Value(std::u16string s) : Value(SharedText(std::move(s))) {}
  Value(std::u16string_view s) : Value(SharedText(s)) {}
  Value(const char16_t* s) : Value(SharedText(s)) {}
  Value(SharedText s) noexcept : kind_(Kind::String) { new (&u_.text) SharedText(std::move(s)); }
  // UTF-8 text; invalid sequences become U+FFFD.
  Value(std::string_view utf8);
  Value(const char* utf8) : Value(std::string_view(utf8)) {}
  Value(Date d) noexcept : kind_(Kind::Date) { setWord(std::bit_cast<uint64_t>(d.time)); }
  Value(std::shared_ptr<Record> r);
  Value(std::shared_ptr<Array> a);
  Value(std::shared_ptr<ByteArray> b);
  Value(std::shared_ptr<Function> f);
  Value(std::shared_ptr<const ClassInfo> c);
  Value(std::shared_ptr<Instance> i);
  template <class T>
  requires std::is_base_of_v<Instance, T> Value(std::shared_ptr<T> i)
      : Value(std::static_pointer_cast<Instance>(std::move(i))) {}

  Value(const Value& other) : kind_(other.kind_) {
    if (other.holdsReference())
      copyShared(other);
    else
      copyWords(other);
  }
  // Leaves other undefined.
  Value(Value&& other) noexcept : kind_(other.kind_) { take(other); }
  Value& operator=(const Value& other) {
    if (this != &other) Value(other).swap(*this);
    return *this;
  }
  Value& operator=(Value&& other) noexcept {
    if (this != &other) {
      reset();
      kind_ = other.kind_;
      take(other);
    }
    return *this;
  }
  ~Value() { reset(); }
  void swap(Value& other) noexcept {
    Value held(std::move(other));
    other = std::move(*this);
    *this = std::move(held);
  }

  static Value undefined() { return Value(); }
  static Value null() { return Value(nullptr); }

  Kind kind() const { return kind_; }
  bool isUndefined() const { return kind() == Kind::Undefined; }
  bool isNull() const { return kind() == Kind::Null; }
  // null or undefined
  bool isNullish() const { return kind() <= Kind::Null; }
  bool isBool() const { return kind() == Kind::Boolean; }
  bool isInt() const { return kind() == Kind::Int; }
  bool isDouble() const { return kind() == Kind::Double; }
  bool isNumber() const { return isInt() || isDouble(); }
  bool isString() const { return kind() == Kind::String; }
  bool isDate() const { return kind() == Kind::Date; }
  bool isRecord() const { return kind() == Kind::Record; }
  bool isArray() const { return kind() == Kind::Array; }
  bool isBytes() const { return kind() == Kind::Bytes; }
  bool isFunction() const { return kind() == Kind::Function; }
  bool isClass() const { return kind() == Kind::Class; }
  bool isInstance() const { return kind() == Kind::Instance; }
  // Whether the value refers to a shared object (record, array, bytes, function, class,
  // instance).
  bool isReference() const { return kind() >= Kind::Record; }

  // Typed reads; a value of another kind gives the neutral result (false, 0, "", null pointer).
  bool asBool() const { return isBool() && boolWord(); }
  // Int or Double
  double asDouble() const { return isInt() ? intWord() : isDouble() ? doubleWord() : 0; }
  int32_t asInt() const { return isInt() ? intWord() : 0; }  // Int only; a Double gives 0
  // NaN: none
  Date asDate() const { return isDate() ? Date{doubleWord()} : Date{__builtin_nan("")}; }
  const std::u16string& asString() const { return asText().str(); }  // "" for a non-text
  // The text itself, to share it; the empty text for a non-text.
  const SharedText& asText() const { return isString() ? u_.text : kNoText; }
  std::shared_ptr<Record> asRecord() const;
  std::shared_ptr<Array> asArray() const;
  // The record or array itself, not shared (null for another kind): valid while the value
  // holds it. For code that only reads it, which needs no count of its own.
  Record* recordPointer() const { return isRecord() ? u_.record.get() : nullptr; }
  Array* arrayPointer() const { return isArray() ? u_.array.get() : nullptr; }
  std::shared_ptr<ByteArray> asBytes() const;
  std::shared_ptr<Function> asFunction() const;
  std::shared_ptr<const ClassInfo> asClass() const;
  std::shared_ptr<Instance> asInstance() const;
  template <class T>
  std::shared_ptr<T> as() const {
    return std::dynamic_pointer_cast<T>(asInstance());
  }

  // ECMAScript conversions.
  bool toBoolean() const;
  double toNumber() const;
  int32_t toInt32() const;
  uint32_t toUint32() const;
  std::u16string toString() const;
  std::string toUtf8() const;

  // ECMAScript `===`: same kind family (numbers compare as numbers, NaN never equal),
  // references by identity.
  bool strictEquals(const Value& other) const;
  // ECMAScript `==`: null == undefined, numbers against their texts, booleans as 0/1.
  bool looseEquals(const Value& other) const;

  // Property read: a record's field, an array's item (by index or "length"), an instance's
  // property, a text's "length"; undefined otherwise.
  Value get(std::u16string_view key) const;
  Value at(size_t index) const;
  // Property write on a record, array or instance; false when the value holds none.
  bool set(std::u16string_view key, Value v) const;

  // The identity of a referenced object (null for scalars).
  const void* identity() const {
    switch (kind_) {
      case Kind::Record:
        return u_.record.get();
      case Kind::Array:
        return u_.array.get();
      case Kind::Bytes:
        return u_.bytes.get();
      case Kind::Function:
        return u_.function.get();
      case Kind::Class:
        return u_.classInfo.get();
      case Kind::Instance:
        return u_.instance.get();
      default:
        return nullptr;
    }
  }

 private:
  // One member per kind that carries something; kind_ names the one alive. The text and the
  // shared pointers all hold a reference, which copies share and moves hand over.
  union Storage {
    Storage() noexcept : bits{} {}
    ~Storage() {}
    // A scalar or date: its bits in the low word (a boolean as 0 or 1, an Int zero-extended,
    // a double's or date's IEEE bits), the high word 0.
    struct {
      uint64_t low, high;
    } bits;
    SharedText text;
    std::shared_ptr<Record> record;
    std::shared_ptr<Array> array;
    std::shared_ptr<ByteArray> bytes;
    std::shared_ptr<Function> function;
    std::shared_ptr<const ClassInfo> classInfo;
    std::shared_ptr<Instance> instance;
  };

  bool holdsReference() const { return kind_ == Kind::String || kind_ >= Kind::Record; }
  void copyShared(const Value& other);
  // Moves other's member into this one, whose kind_ is already other's, by its bytes: every
  // member is a scalar, a text handle or a shared pointer, each of which moves by copying its
  // bytes and forgetting the original. other becomes undefined, so its member is never
  // destroyed.
  //
  // The member is copied a word at a time, as every constructor stores it: a value is moved
  // right after it is made (into a list, a record, a return slot), and a wider load of
  // narrower stores still in flight would wait for them to reach the cache.
  void take(Value& other) noexcept {
    copyWords(other);
    other.kind_ = Kind::Undefined;
  }
  void copyWords(const Value& other) noexcept {
    static_assert(sizeof u_ == 2 * sizeof(uint64_t));
    uint64_t low, high;
    std::memcpy(&low, static_cast<const void*>(&other.u_), sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&other.u_) + sizeof low, sizeof high);
    // Keeps the compiler from joining the two words into one wide load or store.
    asm("" : "+r"(low), "+r"(high));
    std::memcpy(static_cast<void*>(&u_), &low, sizeof low);
    std::memcpy(reinterpret_cast<char*>(&u_) + sizeof low, &high, sizeof high);
  }
  void setWord(uint64_t low) noexcept { u_.bits = {low, 0}; }
  bool boolWord() const { return u_.bits.low != 0; }
  int32_t intWord() const { return static_cast<int32_t>(static_cast<uint32_t>(u_.bits.low)); }
  double doubleWord() const { return std::bit_cast<double>(u_.bits.low); }
  void reset() noexcept {
    if (holdsReference()) release();
    kind_ = Kind::Undefined;
  }
  void release() noexcept;

  static const SharedText kNoText;

  Storage u_;
  Kind kind_ = Kind::Undefined;
};

// Shorthand for a number value that is an Int when the double is a whole number in the
// 32-bit signed range (as the wire and the utilities prefer), a Double otherwise.
inline Value numberValue(double d) {
  // NaN and the infinities fail the range test; -0 is kept a double.
  if (d >= -2147483648.0 && d <= 2147483647.0) {
    const auto i = static_cast<int32_t>(d);
    if (i == d && !(i == 0 && std::signbit(d))) return Value(i);
  }
  return Value(d);
}

}  // namespace orvo::platform::value
