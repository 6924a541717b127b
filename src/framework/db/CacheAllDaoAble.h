#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/db/DaoAble.h"

namespace orvo::framework::db {

// The entity record that holds every stored field in a positional array, the record array
// without its joined fields: [stored fields in store order, auid]. The store indexes come
// from the record's DAO; the array is held as given, not copied.
//
// An entity class publishes its named members through a table (members()): getters of the
// stored fields it reads, converted to their kind, of the joined fields (the display values
// the server appends after the id, which the record takes off the end of the array in the
// order joinedFields() gives, the first being the last element) and of derived values. The
// joined fields are the record's writable members. Every record also has the member "auid".
class CacheAllDaoAble : public DaoAble {
 public:
  ~CacheAllDaoAble() override;

  int32_t auid() const override;
  Value getPropertyNoCopy(std::u16string_view field) const override;
  // Loose equality of a stored field's value; true for a field that is not stored.
  bool equals(std::u16string_view field, const Value& value) const override;
  // Takes the joined fields off the end of `arr`, then holds what is left.
  void setPropreties(const std::shared_ptr<platform::value::Array>& arr) override;
  // Refuses (with a trace line naming the class path and both lengths) an array whose length
  // is not the DAO's stored-field count + 1 + the joined count, or whose id is no whole
  // number.
  bool takeRecordArray(const std::shared_ptr<platform::value::Array>& arr) override;
  void setMapPropreties(const Value& map) override;
  bool setProperty(std::u16string_view field, Value value) override;
  std::shared_ptr<platform::value::Record> getData(bool hasAuid = false) const override;
  void _add(int32_t _auid, const Value& map) override;
  void _update(const Value& map) override;
  void _del() override;

  bool hasMember(std::u16string_view name) const override;
  Value getMember(std::u16string_view name) const override;
  // Sets a writable member; false when there is none of that name.
  bool setMember(std::u16string_view name, const Value& value);

  // The held record array (null for a new record).
  const std::shared_ptr<platform::value::Array>& array() const { return ps; }

  // Loose equality of field values: a number equals its decimal text ("" and blanks read as
  // 0), true and false count as 1 and 0, null equals only null or a missing value, NaN
  // equals nothing, and a list, map or other object equals only itself.
  static bool looselyEqual(const Value& a, const Value& b);

 protected:
  // How a member reads its value.
  enum class Read {
    Text,     // "" for none, a number as its text
    Integer,  // 0 for none or no number, cut toward zero
    Number,   // 0 for none or no number
    Copy,     // a deep copy
    Held,     // as held
    Derived,  // computed by `derive`
  };
  struct Member {
    std::u16string_view name;
    Read read;
    Value (*derive)(const CacheAllDaoAble&) = nullptr;
  };

  CacheAllDaoAble();

  Value _getProperty(std::u16string_view field) const override;
  // The class's members; none here.
  virtual std::span<const Member> members() const;
  // The joined fields in the order they are taken off the array; none here.
  virtual std::span<const std::u16string_view> joinedFields() const;

  // A stored or joined field's value as held; null when the record has none.
  Value held(std::u16string_view name) const;
  // The held value read as a member of that kind reads it.
  std::u16string text(std::u16string_view name) const;
  int32_t integer(std::u16string_view name) const;
  double number(std::u16string_view name) const;
  Value copy(std::u16string_view name) const;

  // The record array without joined fields.
  std::shared_ptr<platform::value::Array> ps;

 private:
  const Member* member(std::u16string_view name) const;
  bool isJoined(std::u16string_view name) const;
  // A field that is not stored goes to the writable member "_" + name, else `name`.
  void setUnstored(std::u16string_view name, const Value& value);

  std::shared_ptr<platform::value::Record> joined_;
};

}  // namespace orvo::framework::db
