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

class Dao;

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
// As a value instance, a record's named property access (Instance::getProperty,
// setProperty and hasProperty) is the record's own field access below.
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
  // Whether the record holds `value` for `field`, a field of its metadata. Subclasses
  // supply it.
  virtual bool equals(std::u16string_view field, const Value& value) const;
  // Takes a record array (the wire form). Subclasses supply it.
  virtual void setPropreties(const std::shared_ptr<platform::value::Array>& arr);
  // Takes a record array that came from the server: false (the record unchanged) for an
  // array the record cannot hold. The base takes every array.
  virtual bool takeRecordArray(const std::shared_ptr<platform::value::Array>& arr);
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
  // The record's DAO. Subclasses supply it (each entity class answers its own).
  virtual std::shared_ptr<Dao> getDao() const;
  // Whether the record has a declared member of that name or its DAO's metadata has the
  // field (stored or not).
  bool hasProperty(std::u16string_view field) const override;
  // The DAO's number of stored fields.
  int32_t length() const;

  // The declared members, by name: whether the class publishes a readable member of that
  // name, and its value (null when none). The base has none.
  virtual bool hasMember(std::u16string_view name) const;
  virtual Value getMember(std::u16string_view name) const;

  // Stores the changed fields of `map` (a record): _beginUpdate strips it in place; with no
  // change left `resultHander` gets true at once and nothing is sent. Otherwise, when the
  // DAO adds and updates with returned data, the entity call "updateReturnData" [map] on
  // the record's id: a null answer, or one the record cannot take, gives false (the record
  // unchanged), a record array is taken and gives true; else the call "update" [map],
  // whose Boolean answer is passed on, the record applying the map itself on true.
  void update(const Value& map, const Value& resultHander);
  // Change detection: removes from `map`, in place, every key but "auid" that names no field
  // of the DAO or whose value equals the record's; answers whether a change remains.
  bool _beginUpdate(const Value& map) const;
  // Fills a new record from a map and a new id (additions that return no data). Subclasses
  // supply it.
  virtual void _add(int32_t _auid, const Value& map);
  // Applies a map after a store that returned no data. Subclasses supply it.
  virtual void _update(const Value& map);
  // Marks the record deleted. Subclasses supply it.
  virtual void _del();
  // Deletes the record through its DAO (the generic call "delete" [path, auid]); on true the
  // record is marked deleted. `resultHander` gets the answer.
  void del(const Value& resultHander);
  // A call on the entity's own server class with the record's id, after the DAO's metadata
  // load when that has not happened. `timeOut`, `compress` and `adress` are accepted and not
  // used.
  void executeRemoteMethod(std::u16string_view methodName,
                           const std::shared_ptr<platform::value::Array>& args,
                           const Value& resultHander, const Value& timeOut = Value(15),
                           const Value& compress = Value::null(),
                           const Value& adress = Value::null());

 protected:
  DaoAble();

  // A stored field's value as held (null for other names). Subclasses supply it.
  virtual Value _getProperty(std::u16string_view field) const;
  // No record class supplies it.
  virtual Value _getValueByExpression(const Value& expression) const;
};

}  // namespace orvo::framework::db
