#include "framework/db/DaoAble.h"

#include "framework/tools/ObjectUtil.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Record.h"

namespace orvo::framework::db {

using platform::value::IllegalOperationError;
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

Value DaoAble::getValueByExpression(const Value& expression) const {
  return tools::ObjectUtil::deepCopy(_getValueByExpression(expression));
}

bool DaoAble::equals(std::u16string_view, const Value&) const { overrideMe(); }

void DaoAble::setPropreties(const std::shared_ptr<platform::value::Array>&) { overrideMe(); }

void DaoAble::setMapPropreties(const Value&) { overrideMe(); }

bool DaoAble::setProperty(std::u16string_view, Value) { overrideMe(); }

Value DaoAble::getProperty(std::u16string_view field) const {
  return tools::ObjectUtil::deepCopy(getPropertyNoCopy(field));
}

Value DaoAble::getProperty2(std::u16string_view field) const {
  if (hasMember(field)) return getMember(field);
  return getProperty(field);
}

std::shared_ptr<platform::value::Record> DaoAble::getData(bool) const { overrideMe(); }

bool DaoAble::hasMember(std::u16string_view) const { return false; }

Value DaoAble::getMember(std::u16string_view) const { return Value::null(); }

namespace {
// Known by path, so that class paths naming it resolve; it cannot be made.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(DaoAble::kClassPath);
  return c;
}};
}  // namespace

}  // namespace orvo::framework::db
