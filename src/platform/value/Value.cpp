/*
 * Implements the parts of the tagged union that depend on which member is alive, then the
 * ECMAScript conversions, equality and property access, mostly by switching on the kind. The
 * conversions lean on each other: an array becomes a number through its text, the 32-bit forms go
 * through toNumber, and looseEquals rewrites its operands until strictEquals or a plain number
 * comparison can decide. Property reads and writes are forwarded to the shared object, so a write
 * through one Value is seen by the copies that refer to the same object.
 */
#include "platform/value/Value.h"

#include <cmath>
#include <limits>

#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Instance.h"
#include "platform/value/NumberText.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::platform::value {

namespace {
// An index further than this past the end is kept as a named entry, as a sparse array
// would, instead of allocating the gap.
constexpr double kMaxDenseGrowth = 1 << 20;
}  // namespace

// 2147483647 stays an Int, while 2147483648 becomes a Double, which holds each uint32_t exactly.
Value::Value(uint32_t u) {
  if (u <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
    *this = Value(static_cast<int32_t>(u));
  else
    *this = Value(static_cast<double>(u));
}

// Outside the 32-bit range the value becomes a Double, which rounds beyond 2^53: 9007199254740993
// is stored as 9007199254740992.
Value::Value(int64_t i) {
  if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
    *this = Value(static_cast<int32_t>(i));
  else
    *this = Value(static_cast<double>(i));
}

Value::Value(std::string_view utf8) : Value(SharedText(fromUtf8(utf8))) {}

namespace {
// Starts the life of `member` holding p and answers the kind it makes, null for no object.
template <class T>
Kind adopt(std::shared_ptr<T>& member, std::shared_ptr<T> p, Kind kind) {
  // No member is started here, so the zeroed storage needs no release. A reference kind therefore
  // never begins with an empty pointer, and the switches below dereference theirs without a test.
  if (!p) return Kind::Null;
  new (&member) std::shared_ptr<T>(std::move(p));
  return kind;
}
}  // namespace

// Relies on u_ being declared before kind_: the storage is already zeroed when adopt, run by the
// initializer of kind_, places the pointer in it. In the other order Storage() would overwrite the
// pointer.
Value::Value(std::shared_ptr<Record> r) : kind_(adopt(u_.record, std::move(r), Kind::Record)) {}
Value::Value(std::shared_ptr<Array> a) : kind_(adopt(u_.array, std::move(a), Kind::Array)) {}
Value::Value(std::shared_ptr<ByteArray> b) : kind_(adopt(u_.bytes, std::move(b), Kind::Bytes)) {}
Value::Value(std::shared_ptr<Function> f)
    : kind_(adopt(u_.function, std::move(f), Kind::Function)) {}
Value::Value(std::shared_ptr<const ClassInfo> c)
    : kind_(adopt(u_.classInfo, std::move(c), Kind::Class)) {}
Value::Value(std::shared_ptr<Instance> i)
    : kind_(adopt(u_.instance, std::move(i), Kind::Instance)) {}

// Expects kind_ to be set already and no live member in u_, hence placement new rather than
// assignment. Each copy takes its own reference; copying the bytes instead would leave two owners
// with one count. A new kind that owns something needs a case here, one in release, and to be
// covered by holdsReference.
void Value::copyShared(const Value& other) {
  switch (kind_) {
    case Kind::String:
      new (&u_.text) SharedText(other.u_.text);
      return;
    case Kind::Record:
      new (&u_.record) std::shared_ptr<Record>(other.u_.record);
      return;
    case Kind::Array:
      new (&u_.array) std::shared_ptr<Array>(other.u_.array);
      return;
    case Kind::Bytes:
      new (&u_.bytes) std::shared_ptr<ByteArray>(other.u_.bytes);
      return;
    case Kind::Function:
      new (&u_.function) std::shared_ptr<Function>(other.u_.function);
      return;
    case Kind::Class:
      new (&u_.classInfo) std::shared_ptr<const ClassInfo>(other.u_.classInfo);
      return;
    case Kind::Instance:
      new (&u_.instance) std::shared_ptr<Instance>(other.u_.instance);
      return;
    default:
      copyWords(other);
  }
}

// Ends the life of the member that kind_ names but leaves kind_ as it was; reset marks the value
// undefined afterwards, so the member is not destroyed twice.
void Value::release() noexcept {
  switch (kind_) {
    case Kind::String:
      u_.text.~SharedText();
      return;
    case Kind::Record:
      u_.record.~shared_ptr();
      return;
    case Kind::Array:
      u_.array.~shared_ptr();
      return;
    case Kind::Bytes:
      u_.bytes.~shared_ptr();
      return;
    case Kind::Function:
      u_.function.~shared_ptr();
      return;
    case Kind::Class:
      u_.classInfo.~shared_ptr();
      return;
    case Kind::Instance:
      u_.instance.~shared_ptr();
      return;
    default:
      return;
  }
}

// Constant initialization makes this ready before any dynamic initializer runs, so asText can hand
// out a reference to it even during startup.
constinit const SharedText Value::kNoText;

// These reads return a counted pointer, so the object stays alive even if this Value is
// overwritten while the caller uses it.
std::shared_ptr<Record> Value::asRecord() const { return isRecord() ? u_.record : nullptr; }
std::shared_ptr<Array> Value::asArray() const { return isArray() ? u_.array : nullptr; }
std::shared_ptr<ByteArray> Value::asBytes() const { return isBytes() ? u_.bytes : nullptr; }
std::shared_ptr<Function> Value::asFunction() const { return isFunction() ? u_.function : nullptr; }
std::shared_ptr<const ClassInfo> Value::asClass() const {
  return isClass() ? u_.classInfo : nullptr;
}
std::shared_ptr<Instance> Value::asInstance() const { return isInstance() ? u_.instance : nullptr; }

bool Value::toBoolean() const {
  switch (kind()) {
    case Kind::Undefined:
    case Kind::Null:
      return false;
    case Kind::Boolean:
      return boolWord();
    case Kind::Int:
      return intWord() != 0;
    case Kind::Double: {
      double d = doubleWord();
      return d != 0 && !std::isnan(d);
    }
    case Kind::String:
      return !u_.text.empty();
    // Dates and references are true whatever they hold: an empty array, an empty record and the
    // date at time 0 all count as true.
    default:
      return true;
  }
}

double Value::toNumber() const {
  switch (kind()) {
    case Kind::Undefined:
      return std::numeric_limits<double>::quiet_NaN();
    case Kind::Null:
      return 0;
    case Kind::Boolean:
      return boolWord() ? 1 : 0;
    case Kind::Int:
      return intWord();
    case Kind::Double:
      return doubleWord();
    case Kind::String:
      return stringToNumber(u_.text);
    case Kind::Date:
      return doubleWord();
    // An empty array gives "" and so 0, [5] gives 5, and [1,2] gives "1,2", which is NaN.
    case Kind::Array: {
      // ECMAScript: ToNumber(ToPrimitive(array)) = ToNumber(join(","))
      return stringToNumber(toString());
    }
    // Records, bytes, functions, classes and instances end here; an instance's own toString is not
    // consulted for a number.
    default:
      return std::numeric_limits<double>::quiet_NaN();
  }
}

int32_t Value::toInt32() const {
  if (isInt()) return intWord();
  // The qualifier is needed because the member of the same name hides the free function. A Double
  // of 3000000000 wraps to -1294967296.
  return value::toInt32(toNumber());
}

uint32_t Value::toUint32() const {
  // The cast wraps modulo 2^32 just as the free function does, so -1 gives 4294967295.
  if (isInt()) return static_cast<uint32_t>(intWord());
  return value::toUint32(toNumber());
}

std::u16string Value::toString() const {
  switch (kind()) {
    case Kind::Undefined:
      return u"undefined";
    case Kind::Null:
      return u"null";
    case Kind::Boolean:
      return boolWord() ? u"true" : u"false";
    case Kind::Int: {
      std::string s = std::to_string(intWord());
      return std::u16string(s.begin(), s.end());
    }
    case Kind::Double:
      return numberToString(doubleWord());
    case Kind::String:
      return u_.text.str();
    // The text is the millisecond count, not a calendar date; looseEquals depends on this form
    // when it compares a date with a number or a text.
    case Kind::Date:
      return numberToString(doubleWord());
    case Kind::Record:
      return u"[object Object]";
    case Kind::Array: {
      // Array.prototype.join(","): null and undefined items give "".
      std::u16string out;
      const auto& items = u_.array->items;
      for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += u',';
        // Nested arrays are flattened by the recursion: [1,null,[2,3]] gives "1,,2,3".
        if (!items[i].isNullish()) out += items[i].toString();
      }
      return out;
    }
    case Kind::Bytes:
      return u"[object ByteArray]";
    case Kind::Function:
      return u"function Function() {}";
    case Kind::Class:
      return u"[class " + u_.classInfo->name() + u"]";
    case Kind::Instance: {
      // A reference of its own keeps the instance alive through the call below, even if the called
      // function overwrites the Value that held it.
      auto inst = u_.instance;
      Value custom = inst->getProperty(u"toString");
      // A toString property that is not a function is passed over in favour of the class name. The
      // result of the call may be of any kind, so it is converted in turn.
      if (auto f = custom.asFunction()) return f->call({}).toString();
      std::u16string path = inst->classPath();
      // Keeps what follows the last dot. Without a dot, rfind gives npos, and npos + 1 wraps to 0,
      // which takes the whole path.
      return u"[object " + path.substr(path.rfind(u'.') + 1) + u"]";
    }
  }
  return {};
}

std::string Value::toUtf8() const { return value::toUtf8(toString()); }

// Numbers are handled before the kinds are compared, since Int 1 and Double 1.0 differ in kind yet
// must be equal.
bool Value::strictEquals(const Value& o) const {
  if (isNumber() && o.isNumber()) {
    if (isInt() && o.isInt()) return asInt() == o.asInt();
    return asDouble() == o.asDouble();  // NaN != NaN
  }
  if (kind() != o.kind()) return false;
  switch (kind()) {
    case Kind::Undefined:
    case Kind::Null:
      return true;
    case Kind::Boolean:
      return asBool() == o.asBool();
    case Kind::String:
      return asString() == o.asString();
    case Kind::Date:
      // Compared as doubles, so an invalid date, whose time is NaN, does not even equal itself.
      return asDate().time == o.asDate().time;
    default:
      // Two records with the same contents are different unless they are one object.
      return identity() == o.identity();
  }
}

// Each rewriting step turns one operand into a simpler kind or swaps the two, so the recursion
// ends. For true == "1", the boolean becomes Int 1, then "1" is read as the number 1, and they
// match.
bool Value::looseEquals(const Value& o) const {
  if (kind() == o.kind() || (isNumber() && o.isNumber())) return strictEquals(o);
  if (isNullish() && o.isNullish()) return true;
  // Must come before the conversions below: null converts to 0, so without this null == false
  // would hold.
  if (isNullish() || o.isNullish()) return false;
  // Booleans compare as 0/1.
  if (isBool()) return Value(asBool() ? 1 : 0).looseEquals(o);
  if (o.isBool()) return looseEquals(Value(o.asBool() ? 1 : 0));
  if (isNumber() && o.isString()) return asDouble() == o.toNumber();
  if (isString() && o.isNumber()) return toNumber() == o.asDouble();
  // A reference against a scalar compares through its primitive value.
  if (isReference() && !o.isReference()) {
    // [5] == 5 becomes "5" == 5, which is true. The other reference kinds equal no scalar.
    if (isArray() || isInstance()) return Value(toString()).looseEquals(o);
    return false;
  }
  if (!isReference() && o.isReference()) return o.looseEquals(*this);
  // A date of 1000 equals both 1000 and "1000", but not "1e3", because two texts are compared unit
  // by unit.
  if (isDate() && (o.isNumber() || o.isString())) return Value(toString()).looseEquals(o);
  if (o.isDate() && (isNumber() || isString())) return o.looseEquals(*this);
  return false;
}

Value Value::get(std::u16string_view key) const {
  switch (kind()) {
    case Kind::Record:
      return u_.record->get(key);
    case Kind::Array: {
      const auto& a = *u_.array;
      if (key == u"length") return Value(static_cast<int64_t>(a.items.size()));
      double idx = stringToNumber(key);
      // Only the canonical spelling of an index reaches the items: "01" and "1.0" both parse to 1,
      // but their text differs from "1", so they are looked up among the named entries. The range
      // test also rejects NaN and comes before the cast to size_t.
      if (!key.empty() && idx >= 0 && idx < static_cast<double>(a.items.size()) &&
          std::floor(idx) == idx && numberToString(idx) == key)
        return a.items[static_cast<size_t>(idx)];
      return a.named ? a.named->get(key) : Value();
    }
    case Kind::String:
      if (key == u"length") return Value(static_cast<int64_t>(u_.text.size()));
      return Value();
    case Kind::Instance:
      return u_.instance->getProperty(key);
    case Kind::Class: {
      const auto& c = u_.classInfo;
      return ClassRegistry::global().findStatic(c->path, key);
    }
    default:
      return Value();
  }
}

Value Value::at(size_t index) const {
  if (auto a = asArray()) return a->at(index);
  if (isInstance()) {
    // The index becomes a property name, so at(3) reads the property "3". A record gives undefined
    // here even if it has such a key.
    std::string s = std::to_string(index);
    return get(std::u16string(s.begin(), s.end()));
  }
  return Value();
}

// Const because the write changes the shared object and not this handle.
bool Value::set(std::u16string_view key, Value v) const {
  switch (kind()) {
    case Kind::Record:
      u_.record->set(key, std::move(v));
      return true;
    case Kind::Array: {
      auto& a = *u_.array;
      double idx = stringToNumber(key);
      // Same spelling rule as in get, but the index may lie past the end. With no items, 1048575
      // is accepted and grows the array, while 1048576 goes to the named entries.
      if (!key.empty() && idx >= 0 && std::floor(idx) == idx && idx < 4294967295.0 &&
          idx < static_cast<double>(a.items.size()) + kMaxDenseGrowth &&
          numberToString(idx) == key) {
        size_t i = static_cast<size_t>(idx);
        // Writing index 5 of a three-item array makes it six long, with 3 and 4 left undefined.
        if (i >= a.items.size()) a.items.resize(i + 1);
        a.items[i] = std::move(v);
        return true;
      }
      // The named record is made at the first such write, which is why get tests for its absence.
      if (!a.named) a.named = Record::make();
      a.named->set(key, std::move(v));
      return true;
    }
    case Kind::Instance:
      return u_.instance->setProperty(key, std::move(v));
    default:
      return false;
  }
}

}  // namespace orvo::platform::value
