#pragma once

#include <memory>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::platform::value {
class Record;
}

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::tools {

// Static operations on values of any kind: the deep copy every layer uses before handing out
// stored values, merging of records, a field read that tolerates plain values, and conversion
// between typed values and their texts for the typed-value editor. Null is accepted everywhere.
class ObjectUtil {
 public:
  ObjectUtil() = delete;

  // A copy in which arrays, lists, records and the instances of registered classes are new at
  // every level. Texts, numbers, booleans, dates, functions, classes and components are shared;
  // byte buffers are copied; an instance whose class offers an operation `copy` answers what
  // `copy` answers; any other instance comes back as a fresh instance of its class (made by the
  // class's factory) with deep copies of its dynamic keys, or shared when its class cannot be
  // made without arguments. A value met again inside itself is copied once, so cycles come back
  // as cycles.
  static platform::value::Value deepCopy(const platform::value::Value& obj);

  // Writes every key of obj2 with its value into obj1 (records, or instances through their
  // dynamic keys); nothing when either is null.
  static void putAll(const platform::value::Value& obj1, const platform::value::Value& obj2);
  // Writes into obj1 only the keys of obj2 that obj1 does not hold (a key held with null counts
  // as held).
  static void putAll2(const platform::value::Value& obj1, const platform::value::Value& obj2);

  // The value under `field`; a text, number or boolean answers itself, null answers null.
  static platform::value::Value getField(const platform::value::Value& obj,
                                         std::u16string_view field);

  // Whether the value holds the key: one of a record's keys, or a property of an instance
  // (declared by its class or added at run time).
  static bool holdsKey(const platform::value::Value& obj, std::u16string_view key);

  // A new list of the typed-value editor's type names: "字符串", "整型", "十六进制", "数值",
  // "布尔型", "数组", "列表", "对象".
  static std::shared_ptr<ArrayList> types();

  // The value (normally a text) converted to the type named `type`. JSON types whose text does
  // not parse show the alert "'" + key + "'格式错误，无法解析" and answer null; an unknown type
  // name shows "类型错误：" + type and answers null. A null or undefined value answers null.
  static platform::value::Value getValueByType(std::u16string_view type,
                                               const platform::value::Value& v,
                                               std::u16string_view key = u"");

  // {type, value}: the value's type name for the typed-value editor and its form there.
  static std::shared_ptr<platform::value::Record> getTypeAndValueString(
      const platform::value::Value& v);
};

}  // namespace orvo::framework::tools
