// The DAO's registry, metadata, loading and reply conversions; the generic calls are in
// DaoCalls.cpp.
#include "framework/db/Dao.h"

#include "framework/ArrayList.h"
#include "framework/db/CacheAllDao.h"
#include "framework/db/DaoAble.h"
#include "framework/db/IndexInfo.h"
#include "framework/db/Info.h"
#include "framework/db/proprety/Property.h"
#include "framework/esb/ESB.h"
#include "framework/reflect/Reflect.h"
#include "framework/system/Alert.h"
#include "framework/tools/ArrayUtil.h"
#include "framework/tools/ObjectUtil.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Record.h"

namespace orvo::framework::db {

using platform::value::Array;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

namespace {

using Registry = std::map<std::u16string, std::shared_ptr<Dao>, std::less<>>;

// The map is built on the first call, so a DAO that enters itself while another file's statics are
// still being set up already finds it there.
Registry& registry() {
  static Registry daos;
  return daos;
}

// Each call copies the pointers into a new list, so a caller that adds or removes items leaves the
// DAO's own vector alone, though both share the Property objects. Nullopt gives an empty list, not
// null.
std::shared_ptr<ArrayList> listOf(const std::optional<Dao::Properties>& ps) {
  auto list = ArrayList::make();
  if (ps)
    for (const auto& p : *ps) list->addItem(Value(p));
  return list;
}

// Tests only that the key is present, whatever its value. The record test comes first, so a null
// renderer gives false.
bool namesComponent(const Value& renderer) {
  return renderer.isRecord() && renderer.asRecord()->has(u"classPath");
}

}  // namespace

Dao::Dao(std::u16string daoAbleClassPath, Factory factory, bool addAndUpdate_ReturnData)
    : _addAndUpdateReturnData(addAndUpdate_ReturnData),
      _daoAbleClassPath(std::move(daoAbleClassPath)),
      _factory(std::move(factory)) {}

Dao::~Dao() = default;

std::u16string Dao::classPath() const { return std::u16string(kClassPath); }

std::shared_ptr<Dao> Dao::enter(std::shared_ptr<Dao> dao) {
  registry()[dao->_daoAbleClassPath] = dao;
  return dao;
}

const std::map<std::u16string, std::shared_ptr<Dao>, std::less<>>& Dao::daos() {
  return registry();
}

std::shared_ptr<Dao> Dao::getDaoByDaoAbleClassPath(std::u16string_view daoAbleClassPath) {
  const auto found = registry().find(daoAbleClassPath);
  return found == registry().end() ? nullptr : found->second;
}

// Looks in the registry first and falls back to the class's `dao` static. The answer waits for
// loadInfo: it comes before this returns when the DAO is already inited, and not at all when the
// load fails.
void Dao::getDaoByDaoAbleClassPath2(std::u16string_view daoAbleClassPath, const Value& complete) {
  auto answer = [complete](const Value& dao) {
    if (auto f = complete.asFunction()) f->call({dao});
  };
  std::shared_ptr<Dao> dao = getDaoByDaoAbleClassPath(daoAbleClassPath);
  if (!dao) {
    const auto cls = reflect::Reflect::getClassByClassPath(daoAbleClassPath);
    if (!cls) {
      answer(Value::null());
      return;
    }
    // Setting up the class's statics makes its DAO.
    if (auto setUp = platform::value::ClassRegistry::global().findStatic(cls->path, u"dao");
        auto f = setUp.asFunction())
      f->call({});
    // The static's own result is not used. The DAO counts as made only if it has entered itself
    // under the path of the class found; otherwise the answer is null.
    dao = getDaoByDaoAbleClassPath(cls->path);
    if (!dao) {
      answer(Value::null());
      return;
    }
  }
  dao->loadInfo(Value(makeFunction([dao, answer]() { answer(Value(dao)); })));
}

void Dao::loadStorePropertiesByDaoAbleClassPath(std::u16string_view daoAbleClassPath,
                                                const Value& complete) {
  getDaoByDaoAbleClassPath2(
      daoAbleClassPath, Value(makeFunction([complete](Value found) {
        auto dao = found.as<Dao>();
        if (auto f = complete.asFunction())
          f->call({Value(listOf(dao ? dao->_storeProperties : std::optional<Properties>()))});
      })));
}

void Dao::loadAllPropertiesByDaoAbleClassPath(std::u16string_view daoAbleClassPath,
                                              const Value& complete) {
  getDaoByDaoAbleClassPath2(
      daoAbleClassPath, Value(makeFunction([complete](Value found) {
        auto dao = found.as<Dao>();
        if (auto f = complete.asFunction())
          f->call({Value(listOf(dao ? dao->_allProperties : std::optional<Properties>()))});
      })));
}

// Callbacks hold this pointer so that the DAO outlives a pending load. It needs a DAO already
// owned by a shared pointer, so it cannot be called from the constructor. The const cast is there
// because shared_from_this() gives a pointer to const in a const method.
std::shared_ptr<Dao> Dao::self() const {
  return std::static_pointer_cast<Dao>(std::const_pointer_cast<Instance>(shared_from_this()));
}

std::shared_ptr<const platform::value::ClassInfo> Dao::daoAbleClass() const {
  return platform::value::ClassRegistry::global().find(_daoAbleClassPath);
}

std::u16string Dao::name() const {
  return _name.isNullish() ? _daoAbleClassPath : _name.toString();
}

// Goes by the display name alone, while whenLoaded goes by the stored-field list. A load sets
// both, and unload clears both.
bool Dao::inited() const { return !_name.isNullish() && !_name.toString().empty(); }

int32_t Dao::getIndex(std::u16string_view field) const {
  const auto found = _propretiesIndex.find(field);
  return found == _propretiesIndex.end() ? -1 : found->second;
}

Dao::PropertyPtr Dao::property(std::u16string_view field) const {
  const auto found = _propertyMap.find(field);
  return found == _propertyMap.end() ? nullptr : found->second;
}

Value Dao::getProperty(std::u16string_view field) const {
  auto p = property(field);
  return p ? Value(p) : Value::null();
}

bool Dao::hasProperty(std::u16string_view field) const {
  return _propertyMap.find(field) != _propertyMap.end();
}

std::shared_ptr<IndexInfo> Dao::getIndexInfoByName(std::u16string_view infoName) const {
  if (_indexs)
    for (const auto& index : *_indexs)
      if (index->name() == infoName) return index;
  return nullptr;
}

std::shared_ptr<IndexInfo> Dao::getIndexInfoByChineseName(
    std::u16string_view infoChineseName) const {
  // The string test comes before asString, so an index whose Chinese name is null or of another
  // type is passed over. The first match wins.
  if (_indexs)
    for (const auto& index : *_indexs)
      if (index->chineseName().isString() && index->chineseName().asString() == infoChineseName)
        return index;
  return nullptr;
}

std::shared_ptr<IndexInfo> Dao::getCascadeViewIndex() const {
  if (_indexs)
    for (const auto& index : *_indexs)
      if (index->cascadeView()) return index;
  return nullptr;
}

std::shared_ptr<Record> Dao::propertyChineseToEnglish() const {
  auto out = Record::make();
  if (_allProperties)
    for (const auto& p : *_allProperties) out->set(p->chineseName().toString(), Value(p->name()));
  return out;
}

std::shared_ptr<Record> Dao::defaultValue() const {
  auto out = Record::make();
  if (_allProperties)
    for (const auto& p : *_allProperties) {
      Value d = p->defaultValue();
      if (d.toBoolean()) out->set(p->name(), std::move(d));
    }
  return out;
}

std::shared_ptr<ArrayList> Dao::getDataGridHeadProvider() const {
  auto list = ArrayList::make();
  if (_allProperties)
    for (const auto& p : *_allProperties)
      if (p->isSimpleType() || namesComponent(p->_formItemRenderer()) ||
          namesComponent(p->_itemRenderer()))
        list->addItem(Value(p->toDataGridHeadProvider()));
  return list;
}

// The base has no field layout to build from, so this throws until a subclass overrides it.
// flashDataToDaoAble reaches it for the first item that is an array; a null or empty list never
// does.
std::shared_ptr<DaoAble> Dao::getDaoAble(const Value&) const {
  throw platform::value::IllegalOperationError(u"请重载");
}

std::shared_ptr<DaoAble> Dao::getDaoAbleFromMap(const Value&) const {
  throw platform::value::IllegalOperationError(u"请重载");
}

std::shared_ptr<DaoAble> Dao::makeRecord() const { return _factory ? _factory() : nullptr; }

// With hasError the output keeps one entry per input item, so positions still match the rows sent:
// [[1, "a"], null] gives [record, null]. Without it the same input gives [record]. A null from
// getDaoAble is treated like an item that is not an array.
std::shared_ptr<ArrayList> Dao::flashDataToDaoAble(const Value& list, bool hasError) const {
  auto out = ArrayList::make();
  if (list.isNullish()) return out;
  for (const Value& item : tools::ArrayUtil::toArray(list)->items) {
    std::shared_ptr<DaoAble> record = item.isArray() ? getDaoAble(item) : nullptr;
    if (record)
      out->addItem(Value(record));
    else if (hasError)
      out->addItem(Value::null());
  }
  return out;
}

// Only null items are skipped; what getDaoAbleFromMap answers goes into the list untested.
std::shared_ptr<ArrayList> Dao::mapDataToDaoAble(const Value& list) const {
  auto out = ArrayList::make();
  if (list.isNullish()) return out;
  for (const Value& item : tools::ArrayUtil::toArray(list)->items)
    if (!item.isNullish()) out->addItem(Value(getDaoAbleFromMap(item)));
  return out;
}

// Items that are not records are left out, so the result can be shorter than the input and
// positions need not match.
std::shared_ptr<ArrayList> Dao::daoAbleToMapData(const Value& daoablelist) const {
  auto out = ArrayList::make();
  if (daoablelist.isNullish()) return out;
  for (const Value& item : tools::ArrayUtil::toArray(daoablelist)->items)
    if (auto record = item.as<DaoAble>()) out->addItem(Value(record->getData()));
  return out;
}

void Dao::loadInfo(const Value& complete) {
  auto done = [complete] {
    if (auto f = complete.asFunction()) f->call({});
  };
  if (inited()) {
    done();
    return;
  }
  // Info's DAO takes its fields from loadOwnFields, because loadFromInfo queries through that same
  // DAO and would need those fields first.
  if (_daoAbleClassPath == Info::kClassPath)
    loadOwnFields(done);
  else
    loadFromInfo(done);
}

// The registry entry, factory and return-data flag stay, so the DAO remains usable. The name and
// the stored-field list must go together, since loadInfo tests one and whenLoaded the other. A
// load still waiting for its reply fills everything in again when it completes.
void Dao::unload() {
  _name = Value::null();
  _storeProperties.reset();
  _allProperties.reset();
  _indexs.reset();
  _propretiesIndex.clear();
  _propertyMap.clear();
  _numOfProprety = 0;
}

void Dao::loadAllProperties(const Value& complete) {
  auto done = [this, complete] {
    if (auto f = complete.asFunction()) f->call({Value(listOf(_allProperties))});
  };
  // Testing the stored list is enough for the whole list too, because a load sets both in the same
  // callback.
  if (_storeProperties) {
    done();
    return;
  }
  // `done` holds a bare `this`, so `keep` inside the callback is what keeps the DAO alive until
  // the load answers.
  auto keep = self();
  loadInfo(Value(makeFunction([keep, done]() { done(); })));
}

void Dao::loadStoreProperties(const Value& complete) {
  auto done = [this, complete] {
    if (auto f = complete.asFunction()) f->call({Value(listOf(_storeProperties))});
  };
  if (_storeProperties) {
    done();
    return;
  }
  auto keep = self();
  loadInfo(Value(makeFunction([keep, done]() { done(); })));
}

// The test is whether the list exists, not whether it has items, so an entity with no stored
// fields does not load again for each call. `send` may run before this returns or later from a
// reply, so it must own whatever it uses.
void Dao::whenLoaded(std::function<void()> send) {
  if (_storeProperties) {
    send();
    return;
  }
  if (_daoAbleClassPath == Info::kClassPath)
    loadOwnFields(std::move(send));
  else
    loadFromInfo(std::move(send));
}

void Dao::loadOwnFields(std::function<void()> complete) {
  auto keep = self();
  Info::loadProperties(
      Info::kClassPath, Value(makeFunction([keep, complete](Value list) {
        if (list.isNullish())
          system::Alert::show(Value(std::u16string(kMissing) + std::u16string(Info::kClassPath)));
        // Built aside: a field of an unknown type ends the load here.
        Properties all = proprety::Property::getProperties(list);
        // Every field counts as stored here, so a field's position in the full list is also its
        // store index. Of two fields with the same name, the later one wins in both maps.
        std::map<std::u16string, int32_t, std::less<>> index;
        std::map<std::u16string, PropertyPtr, std::less<>> byName;
        for (size_t i = 0; i < all.size(); ++i) {
          index[all[i]->name()] = static_cast<int32_t>(i);
          byName[all[i]->name()] = all[i];
        }
        keep->_numOfProprety = static_cast<int32_t>(all.size());
        // The stored list takes a copy before the next line moves `all` away; swapping the two
        // would leave it without the fields.
        keep->_storeProperties = all;
        keep->_allProperties = std::move(all);
        keep->_propretiesIndex = std::move(index);
        keep->_propertyMap = std::move(byName);
        // There is no Info record to read a name from, so it is fixed here. Setting it makes
        // inited true before `complete` runs.
        keep->_name = Value(u"数据库信息");
        complete();
      })));
}

// Fetches the entity's Info record by its class path, the single key of a unique index, and turns
// it into the field lists, lookup maps and indexes. `complete` runs only after all of them are
// set, so a waiting call sees the metadata whole.
void Dao::loadFromInfo(std::function<void()> complete) {
  auto keep = self();
  Info::dao()->getUnique_Array(
      Info::kDaoAbleClassPathIndex, Value(Array::of({Value(_daoAbleClassPath)})),
      Value(makeFunction([keep, complete](Value found) {
        // Without Info's own fields its records carry nothing readable.
        if (Info::dao()->numProprety() == 0) return;
        // A reply that is not an Info record ends the load with an alert. `complete` is not
        // called, so the waiting call is dropped and the DAO stays as it was.
        auto info = found.as<Info>();
        if (!info) {
          system::Alert::show(Value(std::u16string(kMissing) + keep->_daoAbleClassPath));
          return;
        }
        // Built aside: a field of an unknown type ends the load here, nothing set.
        Properties all = proprety::Property::getProperties(info->properties());
        Properties stored;
        std::map<std::u16string, int32_t, std::less<>> index;
        std::map<std::u16string, PropertyPtr, std::less<>> byName;
        // Every field is found by name, but only stored ones get an index, counted without the
        // others. With fields a (stored), b (not stored) and c (stored), a gets 0, c gets 1, b has
        // no index, and numProprety becomes 2.
        for (const auto& p : all) {
          byName[p->name()] = p;
          if (!p->store()) continue;
          index[p->name()] = static_cast<int32_t>(stored.size());
          stored.push_back(p);
        }
        // Built after the loop because each IndexInfo is given the finished name map, and before
        // that map is moved into the DAO. A null index list gives an empty vector, not nullopt.
        Indexes indexes;
        const Value indexMaps = info->indexs();
        if (!indexMaps.isNullish())
          for (const Value& m : tools::ArrayUtil::toArray(indexMaps)->items)
            indexes.push_back(std::make_shared<IndexInfo>(m, byName));
        // The count is read before the next line moves `stored` away.
        keep->_numOfProprety = static_cast<int32_t>(stored.size());
        keep->_storeProperties = std::move(stored);
        keep->_allProperties = std::move(all);
        keep->_propretiesIndex = std::move(index);
        keep->_propertyMap = std::move(byName);
        keep->_indexs = std::move(indexes);
        keep->_name = info->name();
        complete();
      })));
}

// For example, withPath({Value(7)}) gives [path, 7]. Each call makes a new array.
Dao::ArrayPtr Dao::withPath(std::initializer_list<Value> rest) const {
  auto args = Array::make();
  args->push(Value(_daoAbleClassPath));
  for (const Value& v : rest) args->push(v);
  return args;
}

void Dao::sendToDaoAble(const Value& auid, std::u16string_view methodName, const ArrayPtr& args,
                        const Value& resultHander, const Value& ioErrorHander, const Value&,
                        const Value&, const Value&) {
  auto keep = self();
  // Copied because the send may wait for a load, by which time the caller's view may no longer be
  // valid. `args` is held by pointer, so changes made to it while waiting go out too.
  std::u16string method(methodName);
  whenLoaded([keep, auid, method, args, resultHander, ioErrorHander] {
    esb::ESB::send3(auid, keep->_daoAbleClassPath, method, args, resultHander, Value::null(),
                    ioErrorHander);
  });
}

// Goes to the DAO server class with id 0, so the entity is known only from the class path that
// withPath puts first in `args`. The lambda uses nothing of this DAO and so needs no `keep`.
void Dao::sendToDao(std::u16string_view methodName, const ArrayPtr& args, const Value& resultHander,
                    const Value& ioErrorHander) {
  std::u16string method(methodName);
  whenLoaded([method, args, resultHander, ioErrorHander] {
    esb::ESB::send3(Value(0), kClassPath, method, args, resultHander, Value::null(), ioErrorHander);
  });
}

}  // namespace orvo::framework::db
