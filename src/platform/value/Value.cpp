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
const std::u16string kEmpty;
// An index further than this past the end is kept as a named entry, as a sparse array
// would, instead of allocating the gap.
constexpr double kMaxDenseGrowth = 1 << 20;
}  // namespace

Value::Value(uint32_t u) {
  if (u <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
    v_ = static_cast<int32_t>(u);
  else
    v_ = static_cast<double>(u);
}

Value::Value(int64_t i) {
  if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
    v_ = static_cast<int32_t>(i);
  else
    v_ = static_cast<double>(i);
}

Value::Value(std::string_view utf8) : v_(fromUtf8(utf8)) {}

Value::Value(std::shared_ptr<Record> r) {
  if (r) v_ = std::move(r); else v_ = NullTag{};
}
Value::Value(std::shared_ptr<Array> a) {
  if (a) v_ = std::move(a); else v_ = NullTag{};
}
Value::Value(std::shared_ptr<ByteArray> b) {
  if (b) v_ = std::move(b); else v_ = NullTag{};
}
Value::Value(std::shared_ptr<Function> f) {
  if (f) v_ = std::move(f); else v_ = NullTag{};
}
Value::Value(std::shared_ptr<const ClassInfo> c) {
  if (c) v_ = std::move(c); else v_ = NullTag{};
}
Value::Value(std::shared_ptr<Instance> i) {
  if (i) v_ = std::move(i); else v_ = NullTag{};
}

bool Value::asBool() const { return isBool() && std::get<bool>(v_); }
double Value::asDouble() const {
  if (isInt()) return std::get<int32_t>(v_);
  if (isDouble()) return std::get<double>(v_);
  return 0;
}
int32_t Value::asInt() const { return isInt() ? std::get<int32_t>(v_) : 0; }
Date Value::asDate() const {
  return isDate() ? std::get<Date>(v_) : Date{std::numeric_limits<double>::quiet_NaN()};
}
const std::u16string& Value::asString() const {
  return isString() ? std::get<std::u16string>(v_) : kEmpty;
}
std::shared_ptr<Record> Value::asRecord() const {
  return isRecord() ? std::get<std::shared_ptr<Record>>(v_) : nullptr;
}
std::shared_ptr<Array> Value::asArray() const {
  return isArray() ? std::get<std::shared_ptr<Array>>(v_) : nullptr;
}
std::shared_ptr<ByteArray> Value::asBytes() const {
  return isBytes() ? std::get<std::shared_ptr<ByteArray>>(v_) : nullptr;
}
std::shared_ptr<Function> Value::asFunction() const {
  return isFunction() ? std::get<std::shared_ptr<Function>>(v_) : nullptr;
}
std::shared_ptr<const ClassInfo> Value::asClass() const {
  return isClass() ? std::get<std::shared_ptr<const ClassInfo>>(v_) : nullptr;
}
std::shared_ptr<Instance> Value::asInstance() const {
  return isInstance() ? std::get<std::shared_ptr<Instance>>(v_) : nullptr;
}

bool Value::toBoolean() const {
  switch (kind()) {
    case Kind::Undefined:
    case Kind::Null:
      return false;
    case Kind::Boolean:
      return std::get<bool>(v_);
    case Kind::Int:
      return std::get<int32_t>(v_) != 0;
    case Kind::Double: {
      double d = std::get<double>(v_);
      return d != 0 && !std::isnan(d);
    }
    case Kind::String:
      return !std::get<std::u16string>(v_).empty();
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
      return std::get<bool>(v_) ? 1 : 0;
    case Kind::Int:
      return std::get<int32_t>(v_);
    case Kind::Double:
      return std::get<double>(v_);
    case Kind::String:
      return stringToNumber(std::get<std::u16string>(v_));
    case Kind::Date:
      return std::get<Date>(v_).time;
    case Kind::Array: {
      // ECMAScript: ToNumber(ToPrimitive(array)) = ToNumber(join(","))
      return stringToNumber(toString());
    }
    default:
      return std::numeric_limits<double>::quiet_NaN();
  }
}

int32_t Value::toInt32() const {
  if (isInt()) return std::get<int32_t>(v_);
  return value::toInt32(toNumber());
}

uint32_t Value::toUint32() const {
  if (isInt()) return static_cast<uint32_t>(std::get<int32_t>(v_));
  return value::toUint32(toNumber());
}

std::u16string Value::toString() const {
  switch (kind()) {
    case Kind::Undefined:
      return u"undefined";
    case Kind::Null:
      return u"null";
    case Kind::Boolean:
      return std::get<bool>(v_) ? u"true" : u"false";
    case Kind::Int: {
      std::string s = std::to_string(std::get<int32_t>(v_));
      return std::u16string(s.begin(), s.end());
    }
    case Kind::Double:
      return numberToString(std::get<double>(v_));
    case Kind::String:
      return std::get<std::u16string>(v_);
    case Kind::Date:
      return numberToString(std::get<Date>(v_).time);
    case Kind::Record:
      return u"[object Object]";
    case Kind::Array: {
      // Array.prototype.join(","): null and undefined items give "".
      std::u16string out;
      const auto& items = std::get<std::shared_ptr<Array>>(v_)->items;
      for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += u',';
        if (!items[i].isNullish()) out += items[i].toString();
      }
      return out;
    }
    case Kind::Bytes:
      return u"[object ByteArray]";
    case Kind::Function:
      return u"function Function() {}";
    case Kind::Class:
      return u"[class " + std::get<std::shared_ptr<const ClassInfo>>(v_)->name() + u"]";
    case Kind::Instance: {
      auto inst = std::get<std::shared_ptr<Instance>>(v_);
      Value custom = inst->getProperty(u"toString");
      if (auto f = custom.asFunction()) return f->call({}).toString();
      std::u16string path = inst->classPath();
      return u"[object " + path.substr(path.rfind(u'.') + 1) + u"]";
    }
  }
  return {};
}

std::string Value::toUtf8() const { return value::toUtf8(toString()); }

const void* Value::identity() const {
  switch (kind()) {
    case Kind::Record:
      return std::get<std::shared_ptr<Record>>(v_).get();
    case Kind::Array:
      return std::get<std::shared_ptr<Array>>(v_).get();
    case Kind::Bytes:
      return std::get<std::shared_ptr<ByteArray>>(v_).get();
    case Kind::Function:
      return std::get<std::shared_ptr<Function>>(v_).get();
    case Kind::Class:
      return std::get<std::shared_ptr<const ClassInfo>>(v_).get();
    case Kind::Instance:
      return std::get<std::shared_ptr<Instance>>(v_).get();
    default:
      return nullptr;
  }
}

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
      return asDate().time == o.asDate().time;
    default:
      return identity() == o.identity();
  }
}

bool Value::looseEquals(const Value& o) const {
  if (kind() == o.kind() || (isNumber() && o.isNumber())) return strictEquals(o);
  if (isNullish() && o.isNullish()) return true;
  if (isNullish() || o.isNullish()) return false;
  // Booleans compare as 0/1.
  if (isBool()) return Value(asBool() ? 1 : 0).looseEquals(o);
  if (o.isBool()) return looseEquals(Value(o.asBool() ? 1 : 0));
  if (isNumber() && o.isString()) return asDouble() == o.toNumber();
  if (isString() && o.isNumber()) return toNumber() == o.asDouble();
  // A reference against a scalar compares through its primitive value.
  if (isReference() && !o.isReference()) {
    if (isArray() || isInstance()) return Value(toString()).looseEquals(o);
    return false;
  }
  if (!isReference() && o.isReference()) return o.looseEquals(*this);
  if (isDate() && (o.isNumber() || o.isString())) return Value(toString()).looseEquals(o);
  if (o.isDate() && (isNumber() || isString())) return o.looseEquals(*this);
  return false;
}

Value Value::get(std::u16string_view key) const {
  switch (kind()) {
    case Kind::Record:
      return std::get<std::shared_ptr<Record>>(v_)->get(key);
    case Kind::Array: {
      const auto& a = *std::get<std::shared_ptr<Array>>(v_);
      if (key == u"length") return Value(static_cast<int64_t>(a.items.size()));
      double idx = stringToNumber(key);
      if (!key.empty() && idx >= 0 && idx < static_cast<double>(a.items.size()) &&
          std::floor(idx) == idx && numberToString(idx) == key)
        return a.items[static_cast<size_t>(idx)];
      return a.named ? a.named->get(key) : Value();
    }
    case Kind::String:
      if (key == u"length")
        return Value(static_cast<int64_t>(std::get<std::u16string>(v_).size()));
      return Value();
    case Kind::Instance:
      return std::get<std::shared_ptr<Instance>>(v_)->getProperty(key);
    case Kind::Class: {
      const auto& c = std::get<std::shared_ptr<const ClassInfo>>(v_);
      return ClassRegistry::global().findStatic(c->path, key);
    }
    default:
      return Value();
  }
}

Value Value::at(size_t index) const {
  if (auto a = asArray()) return a->at(index);
  if (isInstance()) {
    std::string s = std::to_string(index);
    return get(std::u16string(s.begin(), s.end()));
  }
  return Value();
}

bool Value::set(std::u16string_view key, Value v) const {
  switch (kind()) {
    case Kind::Record:
      std::get<std::shared_ptr<Record>>(v_)->set(key, std::move(v));
      return true;
    case Kind::Array: {
      auto& a = *std::get<std::shared_ptr<Array>>(v_);
      double idx = stringToNumber(key);
      if (!key.empty() && idx >= 0 && std::floor(idx) == idx && idx < 4294967295.0 &&
          idx < static_cast<double>(a.items.size()) + kMaxDenseGrowth &&
          numberToString(idx) == key) {
        size_t i = static_cast<size_t>(idx);
        if (i >= a.items.size()) a.items.resize(i + 1);
        a.items[i] = std::move(v);
        return true;
      }
      if (!a.named) a.named = Record::make();
      a.named->set(key, std::move(v));
      return true;
    }
    case Kind::Instance:
      return std::get<std::shared_ptr<Instance>>(v_)->setProperty(key, std::move(v));
    default:
      return false;
  }
}

Value numberValue(double d) {
  if (std::isfinite(d) && std::trunc(d) == d && d >= -2147483648.0 && d <= 2147483647.0 &&
      !(d == 0 && std::signbit(d)))
    return Value(static_cast<int32_t>(d));
  return Value(d);
}

}  // namespace orvo::platform::value
