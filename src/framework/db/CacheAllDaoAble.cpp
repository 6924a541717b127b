/*
 * Keeps an entity's stored values in one positional array, with the id in the slot right after
 * them, and the joined values in a separate record. The DAO translates field names to slots, so
 * access by name starts with getDao(). Arrays enter through takeRecordArray() or setPropreties(),
 * maps through setMapPropreties(), _add() and _update(). The named members read through held(),
 * which looks in the joined values or the array and leaves the conversion to its callers.
 */
#include "framework/db/CacheAllDaoAble.h"

#include <cmath>
#include <string>

#include "framework/db/Dao.h"
#include "framework/db/proprety/Property.h"
#include "framework/tools/ObjectUtil.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/NumberText.h"
#include "platform/value/Record.h"

namespace orvo::framework::db {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using tools::ObjectUtil;

namespace {

std::u16string count(size_t n) { return platform::value::numberToString(static_cast<double>(n)); }

// A whole number that fits the record id.
bool isRecordId(const Value& v) {
  if (v.isInt()) return true;
  if (!v.isDouble()) return false;
  const double d = v.asDouble();
  // 7.0 passes and 7.5 does not; NaN fails the first comparison and the infinities fail the range.
  return std::trunc(d) == d && d >= -2147483648.0 && d <= 2147483647.0;
}

}  // namespace

CacheAllDaoAble::CacheAllDaoAble() = default;

CacheAllDaoAble::~CacheAllDaoAble() = default;

bool CacheAllDaoAble::looselyEqual(const Value& a, const Value& b) {
  if (a.isReference() || b.isReference()) return a.identity() == b.identity();
  return a.looseEquals(b);
}

std::span<const CacheAllDaoAble::Member> CacheAllDaoAble::members() const { return {}; }

std::span<const std::u16string_view> CacheAllDaoAble::joinedFields() const { return {}; }

int32_t CacheAllDaoAble::auid() const {
  const auto dao = getDao();
  if (!ps) return 0;
  // The id follows the stored fields: with 3 of them it is slot 3. No array, or a slot without a
  // number, reads as 0, the value _del() writes too.
  const Value id = ps->at(static_cast<size_t>(dao->numProprety()));
  return id.isNumber() ? id.toInt32() : 0;
}

Value CacheAllDaoAble::_getProperty(std::u16string_view field) const {
  const int32_t index = getDao()->getIndex(field);
  if (index < 0 || !ps) return Value::null();
  const Value v = ps->at(static_cast<size_t>(index));
  // A slot never filled reads as null, so callers need to test for one kind of absence.
  return v.isUndefined() ? Value::null() : v;
}

Value CacheAllDaoAble::getPropertyNoCopy(std::u16string_view field) const {
  // A stored field wins over a member of the same name and comes back unconverted, without the
  // deep copy getData() makes.
  if (getDao()->getIndex(field) >= 0) return _getProperty(field);
  return getMember(field);
}

bool CacheAllDaoAble::equals(std::u16string_view field, const Value& value) const {
  if (getDao()->getIndex(field) < 0) return true;
  return looselyEqual(_getProperty(field), value);
}

bool CacheAllDaoAble::isJoined(std::u16string_view name) const {
  for (std::u16string_view j : joinedFields())
    if (j == name) return true;
  return false;
}

const CacheAllDaoAble::Member* CacheAllDaoAble::member(std::u16string_view name) const {
  for (const Member& m : members())
    if (m.name == name) return &m;
  return nullptr;
}

void CacheAllDaoAble::setPropreties(const std::shared_ptr<Array>& arr) {
  if (!arr) {
    // Only the array is dropped; joined values taken earlier stay.
    ps = arr;
    return;
  }
  // Shortens the caller's own array. With joined fields a, b and the array [x, y, 7, B, A], a
  // takes A, b takes B, and [x, y, 7] is held. Handing over the same array twice would strip the
  // id and stored values. When the array runs out, the remaining joined fields become null.
  for (std::u16string_view name : joinedFields()) {
    Value v = arr->items.empty() ? Value::null() : arr->items.back();
    if (!arr->items.empty()) arr->items.pop_back();
    if (!joined_) joined_ = Record::make();
    joined_->set(name, std::move(v));
  }
  ps = arr;
}

bool CacheAllDaoAble::takeRecordArray(const std::shared_ptr<Array>& arr) {
  if (!arr) return false;
  const size_t n = static_cast<size_t>(std::max(getDao()->numProprety(), 0));
  // With 3 stored and 2 joined fields, 6 values are expected and the id is items[3], reported as
  // value 4. Both checks come before setPropreties(), so a refused array is left whole and the
  // record unchanged.
  const size_t expected = n + 1 + joinedFields().size();
  if (arr->size() != expected) {
    platform::debug::Trace::write(u"记录数组长度不符：" + classPath() + u" 收到" +
                                  count(arr->size()) + u"个值，应为" + count(expected) + u"个");
    return false;
  }
  if (!isRecordId(arr->items[n])) {
    platform::debug::Trace::write(u"记录数组的id不是整数：" + classPath() + u" 第" + count(n + 1) +
                                  u"个值");
    return false;
  }
  setPropreties(arr);
  return true;
}

void CacheAllDaoAble::setUnstored(std::u16string_view name, const Value& value) {
  // setMember() accepts joined fields alone, so a value whose name is joined in neither form is
  // dropped.
  if (setMember(u"_" + std::u16string(name), value)) return;
  setMember(name, value);
}

void CacheAllDaoAble::setMapPropreties(const Value& map) {
  const auto dao = getDao();
  const size_t n = static_cast<size_t>(std::max(dao->numProprety(), 0));
  auto r = map.asRecord();
  // The id is taken from the map only when the array is made here; a record that already has one
  // keeps its id whatever the map says.
  if (!ps) {
    ps = Array::make(std::vector<Value>(n + 1, Value()));
    if (r) {
      const Value id = r->get(u"auid");
      if (isRecordId(id)) ps->items[n] = Value(id.toInt32());
    }
  }
  if (!r || !dao->allProperties()) return;
  for (const auto& p : *dao->allProperties()) {
    const std::u16string name = p->name();
    const Value* v = r->find(name);
    // A field missing from the map keeps its present value, while one present with null is
    // overwritten.
    if (!v) continue;
    const int32_t index = dao->getIndex(name);
    if (index >= 0) {
      // Stored as it comes, without the property's getValue() conversion that _add() and _update()
      // apply.
      ps->items[static_cast<size_t>(index)] = *v;
    } else {
      setUnstored(name, *v);
    }
  }
}

bool CacheAllDaoAble::setProperty(std::u16string_view field, Value value) {
  const int32_t index = getDao()->getIndex(field);
  // Without an array there is no slot to write, and none is made here.
  if (index < 0 || !ps || static_cast<size_t>(index) >= ps->size()) return false;
  ps->items[static_cast<size_t>(index)] = std::move(value);
  return true;
}

std::shared_ptr<Record> CacheAllDaoAble::getData(bool hasAuid) const {
  const auto dao = getDao();
  auto out = Record::make();
  if (dao->allProperties()) {
    for (const auto& p : *dao->allProperties()) {
      const std::u16string name = p->name();
      // A member takes precedence, so the output has its converted form. A property that is
      // neither member nor stored is left out.
      if (hasMember(name)) {
        out->set(name, getMember(name));
      } else if (dao->getIndex(name) >= 0) {
        out->set(name, ObjectUtil::deepCopy(_getProperty(name)));
      }
    }
  }
  if (hasAuid) out->set(u"auid", Value(auid()));
  return out;
}

void CacheAllDaoAble::_add(int32_t _auid, const Value& map) {
  const auto dao = getDao();
  const size_t n = static_cast<size_t>(std::max(dao->numProprety(), 0));
  // A fresh array replaces the old one, so stored fields absent from the map do not keep earlier
  // values.
  ps = Array::make(std::vector<Value>(n + 1, Value()));
  ps->items[n] = Value(_auid);
  auto r = map.asRecord();
  if (!r || !dao->storeProperties()) return;
  for (const auto& p : *dao->storeProperties()) {
    const std::u16string name = p->name();
    const Value* v = r->find(name);
    const int32_t index = dao->getIndex(name);
    if (v && index >= 0) ps->items[static_cast<size_t>(index)] = p->getValue(*v);
  }
}

void CacheAllDaoAble::_update(const Value& map) {
  const auto dao = getDao();
  auto r = map.asRecord();
  if (!r) return;
  for (const auto& [key, v] : r->entries()) {
    const auto p = dao->property(key);
    if (!p) continue;
    // Copied before conversion, so later changes to a list in the caller's map do not reach the
    // record.
    const Value converted = p->getValue(ObjectUtil::deepCopy(v));
    const int32_t index = dao->getIndex(key);
    if (index >= 0) {
      // An array made here has no id yet, so auid() gives 0.
      if (!ps) ps = Array::make(std::vector<Value>(static_cast<size_t>(dao->numProprety()) + 1));
      ps->items[static_cast<size_t>(index)] = converted;
    } else {
      setUnstored(key, converted);
    }
  }
}

void CacheAllDaoAble::_del() {
  const size_t n = static_cast<size_t>(std::max(getDao()->numProprety(), 0));
  if (!ps) return;
  // The id slot must exist before it is written: 3 stored fields and a 3-value array are grown to
  // 4. The field values stay readable after the delete.
  if (ps->size() <= n) ps->items.resize(n + 1);
  ps->items[n] = Value(0);
}

bool CacheAllDaoAble::hasMember(std::u16string_view name) const {
  return name == u"auid" || member(name) != nullptr;
}

Value CacheAllDaoAble::getMember(std::u16string_view name) const {
  if (name == u"auid") return Value(auid());
  const Member* m = member(name);
  if (!m) return Value::null();
  switch (m->read) {
    case Read::Text:
      return Value(text(name));
    case Read::Integer:
      return Value(integer(name));
    case Read::Number:
      return platform::value::numberValue(number(name));
    case Read::Copy:
      return copy(name);
    case Read::Held:
      return held(name);
    case Read::Derived:
      return m->derive ? m->derive(*this) : Value::null();
  }
  return Value::null();
}

bool CacheAllDaoAble::setMember(std::u16string_view name, const Value& value) {
  if (!isJoined(name)) return false;
  if (!joined_) joined_ = Record::make();
  joined_->set(name, value);
  return true;
}

Value CacheAllDaoAble::held(std::u16string_view name) const {
  // Joined names are looked up first, so one that is also stored hides the stored value.
  if (isJoined(name)) {
    const Value v = joined_ ? joined_->get(name) : Value::null();
    return v.isUndefined() ? Value::null() : v;
  }
  return _getProperty(name);
}

std::u16string CacheAllDaoAble::text(std::u16string_view name) const {
  const Value v = held(name);
  return v.isNullish() ? std::u16string() : v.toString();
}

int32_t CacheAllDaoAble::integer(std::u16string_view name) const {
  const double d = number(name);
  // number() has already turned NaN into 0; this test catches the infinities.
  return std::isfinite(d) ? platform::value::toInt32(d) : 0;
}

double CacheAllDaoAble::number(std::u16string_view name) const {
  const Value v = held(name);
  if (v.isNullish()) return 0;
  const double d = v.toNumber();
  // Text that is no number, such as "abc", becomes NaN and then 0.
  return std::isnan(d) ? 0 : d;
}

Value CacheAllDaoAble::copy(std::u16string_view name) const {
  return ObjectUtil::deepCopy(held(name));
}

}  // namespace orvo::framework::db
