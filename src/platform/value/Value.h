#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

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

enum class Kind {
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

// The one dynamic value of the system. Scalars and texts are held by value;
// records, arrays, byte arrays, functions, classes and instances are shared
// references: copying a Value never copies what it refers to.
class Value {
 public:
  Value() = default;  // undefined
  Value(std::nullptr_t) : v_(NullTag{}) {}
  Value(bool b) : v_(b) {}
  Value(int32_t i) : v_(i) {}
  Value(uint32_t u);
  Value(int64_t i);
  Value(double d) : v_(d) {}
  Value(std::u16string s) : v_(std::move(s)) {}
  Value(std::u16string_view s) : v_(std::u16string(s)) {}
  Value(const char16_t* s) : v_(std::u16string(s)) {}
  // UTF-8 text; invalid sequences become U+FFFD.
  Value(std::string_view utf8);
  Value(const char* utf8) : Value(std::string_view(utf8)) {}
  Value(Date d) : v_(d) {}
  Value(std::shared_ptr<Record> r);
  Value(std::shared_ptr<Array> a);
  Value(std::shared_ptr<ByteArray> b);
  Value(std::shared_ptr<Function> f);
  Value(std::shared_ptr<const ClassInfo> c);
  Value(std::shared_ptr<Instance> i);
  template <class T>
    requires std::is_base_of_v<Instance, T>
  Value(std::shared_ptr<T> i) : Value(std::static_pointer_cast<Instance>(std::move(i))) {}

  static Value undefined() { return Value(); }
  static Value null() { return Value(nullptr); }

  Kind kind() const { return static_cast<Kind>(v_.index()); }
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
  bool asBool() const;
  double asDouble() const;  // Int or Double
  int32_t asInt() const;    // Int only; a Double gives 0
  Date asDate() const;
  const std::u16string& asString() const;  // "" for a non-text
  std::shared_ptr<Record> asRecord() const;
  std::shared_ptr<Array> asArray() const;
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
  const void* identity() const;

 private:
  struct NullTag {
    bool operator==(const NullTag&) const = default;
  };
  std::variant<std::monostate, NullTag, bool, int32_t, double, std::u16string, Date,
               std::shared_ptr<Record>, std::shared_ptr<Array>, std::shared_ptr<ByteArray>,
               std::shared_ptr<Function>, std::shared_ptr<const ClassInfo>,
               std::shared_ptr<Instance>>
      v_;
};

// Shorthand for a number value that is an Int when the double is a whole number in the
// 32-bit signed range (as the wire and the utilities prefer), a Double otherwise.
Value numberValue(double d);

}  // namespace orvo::platform::value
