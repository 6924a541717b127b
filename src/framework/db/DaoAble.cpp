/*
 * Gives entity records their shared behaviour: copied reads, change detection, and remote update
 * and delete calls. Methods that depend on the entity's own fields throw until a subclass
 * overrides them. An update first strips its map down to the changed fields, then goes through
 * executeRemoteMethod to the record's DAO, which loads its metadata if needed and sends the call.
 * The reply returns to the record through takeRecordArray or _update, depending on the DAO's
 * return-data flag. A record must be owned by a shared pointer before update or del is called.
 */
#include "framework/db/DaoAble.h"

#include "framework/db/Dao.h"
#include "framework/tools/ObjectUtil.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Record.h"

namespace orvo::framework::db {

using platform::value::Array;
using platform::value::IllegalOperationError;
using platform::value::makeFunction;
using platform::value::Value;

namespace {

[[noreturn]] void overrideMe() { throw IllegalOperationError(u"请重载"); }

}  // namespace

DaoAble::DaoAble() = default;

DaoAble::~DaoAble() = default;

int32_t DaoAble::auid() const { overrideMe(); }

Value DaoAble::getPropertyNoCopy(std::u16string_view) const { overrideMe(); }

Value DaoAble::_getProperty(std::u16string_view) const { overrideMe(); }

Value DaoAble::_getValueByExpression(const Value&) const { overrideMe(); }

// The deep copy keeps a caller from changing the record through an array or map it was given.
Value DaoAble::getValueByExpression(const Value& expression) const {
  return tools::ObjectUtil::deepCopy(_getValueByExpression(expression));
}

bool DaoAble::equals(std::u16string_view, const Value&) const { overrideMe(); }

void DaoAble::setPropreties(const std::shared_ptr<platform::value::Array>&) { overrideMe(); }

// A null array leaves the record untouched and answers false, which update passes on as a failure.
bool DaoAble::takeRecordArray(const std::shared_ptr<Array>& arr) {
  if (!arr) return false;
  setPropreties(arr);
  return true;
}

void DaoAble::setMapPropreties(const Value&) { overrideMe(); }

bool DaoAble::setProperty(std::u16string_view, Value) { overrideMe(); }

Value DaoAble::getProperty(std::u16string_view field) const {
  return tools::ObjectUtil::deepCopy(getPropertyNoCopy(field));
}

// A member hides a field of the same name, and its value is returned without the deep copy that
// getProperty makes.
Value DaoAble::getProperty2(std::u16string_view field) const {
  if (hasMember(field)) return getMember(field);
  return getProperty(field);
}

std::shared_ptr<platform::value::Record> DaoAble::getData(bool) const { overrideMe(); }

std::shared_ptr<Dao> DaoAble::getDao() const { overrideMe(); }

bool DaoAble::hasProperty(std::u16string_view field) const {
  return hasMember(field) || getDao()->hasProperty(field);
}

int32_t DaoAble::length() const { return getDao()->numProprety(); }

bool DaoAble::hasMember(std::u16string_view) const { return false; }

Value DaoAble::getMember(std::u16string_view) const { return Value::null(); }

// Edits the caller's map in place. If the record holds name "A" and age 3, {auid: 7, name: "A",
// age: 4} becomes {auid: 7, age: 4} and the answer is true. auid stays but does not count as a
// change, so a map left with only auid answers false.
bool DaoAble::_beginUpdate(const Value& map) const {
  auto r = map.asRecord();
  if (!r) return false;
  const auto dao = getDao();
  bool changed = false;
  for (const std::u16string& key : r->keys()) {
    if (key == u"auid") continue;
    if (!dao->hasProperty(key) || equals(key, r->get(key))) {
      r->remove(key);
    } else {
      changed = true;
    }
  }
  return changed;
}

void DaoAble::update(const Value& map, const Value& resultHander) {
  auto answer = [resultHander](bool ok) {
    if (auto f = resultHander.asFunction()) f->call({Value(ok)});
  };
  // Nothing differs, so success is answered at once without a server call.
  if (!_beginUpdate(map)) {
    answer(true);
    return;
  }
  auto self = std::static_pointer_cast<DaoAble>(shared_from_this());
  if (getDao()->addAndUpdateReturnData()) {
    executeRemoteMethod(u"updateReturnData", Array::of({map}),
                        Value(makeFunction([self, answer](Value reply) {
                          answer(!reply.isNullish() && self->takeRecordArray(reply.asArray()));
                        })));
    return;
  }
  executeRemoteMethod(u"update", Array::of({map}),
                      Value(makeFunction([self, map, resultHander](Value reply) {
                        // Only a Boolean true copies the sent map into the record. The callback
                        // gets the reply as it came, after the record has changed.
                        if (reply.isBool() && reply.asBool()) self->_update(map);
                        if (auto f = resultHander.asFunction()) f->call({reply});
                      })));
}

void DaoAble::_add(int32_t, const Value&) { overrideMe(); }

void DaoAble::_update(const Value&) { overrideMe(); }

void DaoAble::_del() { overrideMe(); }

void DaoAble::del(const Value& resultHander) {
  getDao()->delDaoAble(std::static_pointer_cast<DaoAble>(shared_from_this()), resultHander);
}

// The record's auid is read now, not when a pending metadata load ends.
void DaoAble::executeRemoteMethod(std::u16string_view methodName,
                                  const std::shared_ptr<Array>& args, const Value& resultHander,
                                  const Value&, const Value&, const Value&) {
  getDao()->sendToDaoAble(Value(auid()), methodName, args, resultHander);
}

namespace {
// Known by path, so that class paths naming it resolve; it cannot be made.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(DaoAble::kClassPath);
  return c;
}};
}  // namespace

}  // namespace orvo::framework::db
