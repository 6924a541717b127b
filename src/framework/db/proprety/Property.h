#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Instance.h"
#include "platform/value/Value.h"

namespace orvo::platform::value {
class Record;
}
namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::db::proprety {

// The descriptor of one entity field, made from the server's description of the field (its
// PropertyMap: "type", "name" and optional keys such as "chineseName", "store",
// "defaultValue", "minimum"). It answers the field's flags with their defaults, its query
// mode and limits, its place among the stored fields, a column description for list views
// (the GridHeadMap) and converts values to the field's kind. Each kind is a subclass;
// createProperty picks it by the type name.
//
// A flag "is on" when its value is set (not null, false, 0, NaN or "") and is not the text
// "false".
class Property : public platform::value::Instance {
 public:
  using Value = platform::value::Value;
  using PropertyPtr = std::shared_ptr<Property>;

  ~Property() override;

  // A descriptor of the kind `d`'s "type" names, at the two positions. Any other type name
  // raises IllegalOperationError "未识别的类型：" + the name.
  static PropertyPtr createProperty(int32_t storeIndex, int32_t allIndex, const Value& d);
  // The descriptors of a list of PropertyMaps (an ArrayList or an array), in order. A field
  // counts among the stored ones when its "store" is missing or on; its store index is the
  // number of stored fields before it, and a field that is not stored carries the index of
  // the last stored one before it (-1 for none). Empty for null.
  static std::vector<PropertyPtr> getProperties(const Value& properties);
  // A new list of getData() of each descriptor, in order.
  static std::shared_ptr<ArrayList> copyData(const std::vector<PropertyPtr>& ps);

  // The PropertyMap, held without copying.
  Value data;
  // The field's selection in a field list and in a data-grid view.
  bool selected = false;
  bool dataGridSelected = false;

  int32_t storeIndex() const { return _storeIndex; }
  int32_t allIndex() const { return _allIndex; }

  std::u16string type() const;
  std::u16string name() const;
  Value chineseName() const;
  // True when the key is missing, else whether it is on.
  bool store() const;
  // False for a field that is not stored; else true when missing, else whether it is on.
  bool editable() const;
  bool visible() const;
  // `visible` when missing.
  bool formVisible() const;
  // `editable` when missing.
  bool canAdd() const;
  // True when missing; a text is false only for "false"; another value its plain truth.
  bool quickQuery() const;
  // A text is true only for "true", a truth value itself, anything else false.
  bool required() const;
  // A deep copy of the default.
  Value defaultValue() const;
  // The condition operator a query on the field uses: the given text, or for none, ""
  // and "default" "=<>=" on the date and number types and "like" on the others.
  std::u16string queryMode() const;
  // The field's bounds: a time value (ms) for the date types, else a number raised (or
  // lowered) to the type's own limit.
  double minimum() const;
  double maximum() const;
  Value reg() const;
  Value explain() const;
  // Undefined when the key is missing.
  Value columnWidth() const;
  Value columnMinWidth() const;
  // Null for a missing key, null, "", 0 or false.
  Value decimalDigits() const;
  // Deep copies of the renderer maps ({classPath, args}); null when missing.
  Value itemRenderer() const;
  Value headRenderer() const;
  Value formItemRenderer() const;
  // The renderer maps as held.
  Value _itemRenderer() const;
  Value _headRenderer() const;
  Value _formItemRenderer() const;

  // A deep copy of the PropertyMap.
  Value getData() const;
  // A new column and form description of the field.
  virtual std::shared_ptr<platform::value::Record> toDataGridHeadProvider() const;
  // Whether the kind holds plain values (texts, numbers, truth values).
  virtual bool isSimpleType() const;
  // The value converted to the field's kind. The base raises "请重载".
  virtual Value getValue(const Value& obj) const;

 protected:
  Property(int32_t storeIndex, int32_t allIndex, Value d);

  // The default when it is of the kind, else null.
  Value defaultAsInteger() const;
  Value defaultAsNumber() const;
  Value defaultAsText() const;
  Value defaultAsBoolean() const;
  Value defaultAsList() const;
  // A number cut toward zero and wrapped to 32 bits; 0 for NaN and the infinities.
  static Value wrapToInteger(double d);
  // What the number kinds answer: a number itself, a text read as a number, else the default.
  Value numberOf(const Value& obj) const;

  Value raw(std::u16string_view key) const;
  bool has(std::u16string_view key) const;

 private:
  int32_t _storeIndex;
  int32_t _allIndex;
};

}  // namespace orvo::framework::db::proprety
