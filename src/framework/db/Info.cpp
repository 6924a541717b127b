/*
 * Gives typed access to an entity's metadata record and sends the calls of the metadata tools. The
 * static calls go through the one DAO shared by all Info records, except loadProperties, which
 * sends by the ESB directly. The getters read the held fields through _getProperty with a check of
 * their type, and members() publishes a part of them by name for the value binding.
 */
#include "framework/db/Info.h"

#include "framework/ArrayList.h"
#include "framework/db/CacheAllDao.h"
#include "framework/esb/ESB.h"
#include "framework/tools/ObjectUtil.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::framework::db {

using platform::value::Array;
using platform::value::Value;

Info::Info() = default;

const std::shared_ptr<CacheAllDao>& Info::dao() {
  // A local static is built on the first call and only once, so the DAO does not depend on the
  // start-up order of other files. The lambda gives the DAO its way of making blank Info records.
  static const std::shared_ptr<CacheAllDao> d = CacheAllDao::make(
      std::u16string(kClassPath), [] { return std::make_shared<Info>(); }, false);
  return d;
}

std::u16string Info::classPath() const { return std::u16string(kClassPath); }

std::shared_ptr<Dao> Info::getDao() const { return dao(); }

// Each call builds a new list, so a caller may change its copy without affecting others.
std::shared_ptr<ArrayList> Info::propertyTypes() {
  auto list = ArrayList::make();
  for (const char16_t* type :
       {u"字符串", u"长字符串", u"整型", u"长整型", u"字节", u"双精度型", u"浮点型", u"布尔型",
        u"日期型", u"日期型(短)", u"日期型(年)", u"时间", u"对象", u"列表", u"数组", u"地址",
        u"地址(短)", u"部门", u"岗位"})
    list->addItem(Value(type));
  return list;
}

void Info::loadProperties(std::u16string_view daoableclsspath, const Value& resultHander) {
  esb::ESB::send(Value(0), kClassPath, u"getPropertiesByClassPathForFlash",
                 Array::of({Value(daoableclsspath)}), resultHander);
}

// The arguments travel by position in one array, so their order is part of the contract with the
// server method.
void Info::createCode(const Value& infoIds, const Value& baseClassPath,
                      const Value& createServerClass, const Value& createClientClass,
                      const Value& cover, const Value& exportPath, const Value& usePropertyName,
                      const Value& resultHander) {
  dao()->sendToDaoAble(Value(0), u"createCode",
                       Array::of({infoIds, baseClassPath, createServerClass, createClientClass,
                                  cover, exportPath, usePropertyName}),
                       resultHander);
}

void Info::getAllChildClass(const Value& parentClassPath, const Value& resultHander) {
  dao()->sendToDaoAble(Value(0), u"getAllChildClass", Array::of({parentClassPath}), resultHander);
}

void Info::getAllDaoAbleClass(const Value& hasRealFileType, const Value& complete) {
  dao()->sendToDaoAble(Value(0), u"getAllClass", Array::of({hasRealFileType}), complete);
}

// The load functions fix the argument of a general call and drop the component, so they can be
// used wherever a (component, completion) pair is expected.
void Info::workflowClassLoadFunction(const Value&, const Value& complete) {
  getAllChildClass(Value(u"orvo.framework.workflowengine.WorkflowBase"), complete);
}

void Info::classLoadFunction(const Value&, const Value& complete) {
  getAllChildClass(Value(u""), complete);
}

void Info::daoableClassLoadFunction(const Value&, const Value& complete) {
  getAllDaoAbleClass(Value(false), complete);
}

void Info::daoableClassLoadFunctionHasRealFileType(const Value&, const Value& complete) {
  getAllDaoAbleClass(Value(true), complete);
}

// A held value of another kind, such as a number, is answered as null and not converted to text.
Value Info::textField(std::u16string_view field) const {
  const Value v = _getProperty(field);
  return v.isString() ? v : Value::null();
}

// Accepts just a real Boolean: the number 1 or the text "true" gives false, unlike the flags of
// IndexInfo, which are converted with toBoolean.
bool Info::flag(std::u16string_view field) const {
  const Value v = _getProperty(field);
  return v.isBool() && v.asBool();
}

Value Info::name() const { return textField(u"name"); }

Value Info::daoAbleClassPath() const { return textField(u"daoAbleClassPath"); }

// Copied at each call, so changes made to the answer do not reach the list held by the record;
// repeated reads in a loop pay for a copy each time.
Value Info::indexs() const { return tools::ObjectUtil::deepCopy(_getProperty(u"indexs")); }

Value Info::properties() const { return tools::ObjectUtil::deepCopy(_getProperty(u"properties")); }

bool Info::enabled() const { return flag(u"enabled"); }

bool Info::editable() const { return flag(u"editable"); }

bool Info::loggerEnabled() const { return flag(u"loggerEnabled"); }

// Runs on this record, so its id goes along, unlike the static calls above.
void Info::changeToNewConfig(const Value& complete) {
  executeRemoteMethod(u"changeToNewConfig", Array::make(), complete);
}

// The table by which getters can be read by name. loggerEnabled is not in it, so it is reachable
// from C++ only as a method. The casts to Info rely on the rows being used with Info records
// alone.
std::span<const CacheAllDaoAble::Member> Info::members() const {
  // Static storage keeps the returned span valid after the method ends.
  static constexpr Member kMembers[] = {
      {u"name", Read::Derived,
       [](const CacheAllDaoAble& r) { return static_cast<const Info&>(r).name(); }},
      {u"daoAbleClassPath", Read::Derived,
       [](const CacheAllDaoAble& r) { return static_cast<const Info&>(r).daoAbleClassPath(); }},
      {u"indexs", Read::Derived,
       [](const CacheAllDaoAble& r) { return static_cast<const Info&>(r).indexs(); }},
      {u"properties", Read::Derived,
       [](const CacheAllDaoAble& r) { return static_cast<const Info&>(r).properties(); }},
      {u"enabled", Read::Derived,
       [](const CacheAllDaoAble& r) { return Value(static_cast<const Info&>(r).enabled()); }},
      {u"editable", Read::Derived,
       [](const CacheAllDaoAble& r) { return Value(static_cast<const Info&>(r).editable()); }},
  };
  return kMembers;
}

namespace {
// Runs during static initialisation and makes the class known by its path, with a factory for
// blank records.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(Info::kClassPath);
  c.basePath = std::u16string(DaoAble::kClassPath);
  c.factory = [] { return std::make_shared<Info>(); };
  // Registered as a function and not as the DAO itself, so registering does not create the DAO;
  // the first call does.
  c.statics[u"dao"] = Value(platform::value::makeFunction([]() { return Value(Info::dao()); }));
  return c;
}};
}  // namespace

}  // namespace orvo::framework::db
