#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/value/Instance.h"
#include "platform/value/Value.h"

namespace orvo::platform::value {
class Array;
class Record;
}  // namespace orvo::platform::value

namespace orvo::framework::db {

// The abstract entity record of the data-access layer: a record of the server's tables as
// the screens and the value binding of components see it. Field access lives in the
// subclasses; the operations below marked "subclasses supply" raise IllegalOperationError
// "请重载" when a class does not supply them.
//
// Two kinds of names can be read from a record: its fields (the stored fields of its
// metadata, held by the subclass) and its declared members (the getters an entity class
// publishes by name through hasMember/getMember, such as the display values the server
// joins to a record). getProperty answers either, as a copy; the value binding of
// components asks for the members first.
//
// As a value instance, a record's named property access (Instance::getProperty and
// setProperty) is the record's own field access below.
class DaoAble : public platform::value::Instance {
 public:
  using Value = platform::value::Value;

  static constexpr std::u16string_view kClassPath = u"orvo.framework.db.DaoAble";

  ~DaoAble() override;

  // The record's selection, group level and group value in a data-grid view.
  bool dataGridSelected = false;
  int32_t dataGridGroupLevel = -1;
  Value dataGridGroupValue = Value::null();

  // The record id. Subclasses supply it.
  virtual int32_t auid() const;
  // The value of `field` as the record holds it (not copied): a stored field, else the
  // declared member of that name, else null. Subclasses supply it.
  virtual Value getPropertyNoCopy(std::u16string_view field) const;
  // A deep copy of _getValueByExpression, which no record class supplies.
  Value getValueByExpression(const Value& expression) const;
  // Whether the record holds `value` for `field`. Subclasses supply it.
  virtual bool equals(std::u16string_view field, const Value& value) const;
  // Takes a record array (the wire form). Subclasses supply it.
  virtual void setPropreties(const std::shared_ptr<platform::value::Array>& arr);
  // Takes a field map. Subclasses supply it.
  virtual void setMapPropreties(const Value& map);
  // Sets a stored field. Subclasses supply it; answers true.
  bool setProperty(std::u16string_view field, Value value) override;
  // A deep copy (ObjectUtil::deepCopy) of getPropertyNoCopy(field); null for a field the
  // record does not hold.
  Value getProperty(std::u16string_view field) const override;
  // The declared member of that name when there is one (not copied), else getProperty.
  Value getProperty2(std::u16string_view field) const;
  // The record as a new field map (with "auid" when hasAuid). Subclasses supply it.
  virtual std::shared_ptr<platform::value::Record> getData(bool hasAuid = false) const;

  // The declared members, by name: whether the class publishes a readable member of that
  // name, and its value (null when none). The base has none.
  virtual bool hasMember(std::u16string_view name) const;
  virtual Value getMember(std::u16string_view name) const;

 protected:
  DaoAble();

  // A stored field's value as held (null for other names). Subclasses supply it.
  virtual Value _getProperty(std::u16string_view field) const;
  // No record class supplies it.
  virtual Value _getValueByExpression(const Value& expression) const;
};

}  // namespace orvo::framework::db
