#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Instance.h"
#include "platform/value/Value.h"

namespace orvo::platform::value {
class Array;
class ClassInfo;
class Record;
}  // namespace orvo::platform::value
namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::db::proprety {
class Property;
}

namespace orvo::framework::db {

class DaoAble;
class IndexInfo;

// The data access object of one entity class. It loads the entity's field and index
// metadata from the server the first time a call needs it (Info's own fields, then the
// entity's Info record, each once per run unless a load fails), holds it for the rest of
// the run and sends the entity's calls: the generic data calls to "orvo.framework.db.Dao",
// with the entity class path first among their arguments, and the entity's own calls to the
// entity class path. Replies holding record arrays become entity records.
//
// Callbacks are function values called with as many of their arguments as they declare.
// Maps are records, lists ArrayLists (or arrays). No call passes an error callback: server
// errors end as the service bus's alert. Loads are not shared: every call made while the
// stored-field list is missing starts a load of its own and goes out when that load
// completes; a failed load drops its call.
//
// Each entity class owns one DAO, made with its class's statics at first use; the DAO
// enters itself in the registry under its entity class path.
class Dao : public platform::value::Instance {
 public:
  using Value = platform::value::Value;
  using ArrayPtr = std::shared_ptr<platform::value::Array>;
  using PropertyPtr = std::shared_ptr<proprety::Property>;
  using Properties = std::vector<PropertyPtr>;
  using Indexes = std::vector<std::shared_ptr<IndexInfo>>;
  // Makes an empty record of the entity class.
  using Factory = std::function<std::shared_ptr<DaoAble>()>;

  // The server class of every generic call.
  static constexpr std::u16string_view kClassPath = u"orvo.framework.db.Dao";
  // What an entity without metadata shows, followed by its class path.
  static constexpr std::u16string_view kMissing = u"该类不存在或未启用：";

  ~Dao() override;

  // The registry: entity class path to DAO.
  static const std::map<std::u16string, std::shared_ptr<Dao>, std::less<>>& daos();
  static std::shared_ptr<Dao> getDaoByDaoAbleClassPath(std::u16string_view daoAbleClassPath);
  // `complete(dao)` once the DAO's metadata is loaded (an entity class not yet used is found
  // by its path and has its statics set up), or `complete(null)` for no class or no DAO.
  static void getDaoByDaoAbleClassPath2(std::u16string_view daoAbleClassPath,
                                        const Value& complete);
  // `complete` gets the stored-field list, or the whole field list, after the load (a list of
  // Property values); an empty list when no DAO is found.
  static void loadStorePropertiesByDaoAbleClassPath(std::u16string_view daoAbleClassPath,
                                                    const Value& complete);
  static void loadAllPropertiesByDaoAbleClassPath(std::u16string_view daoAbleClassPath,
                                                  const Value& complete);

  std::u16string classPath() const override;

  // Readers of the metadata; before the load they answer as stated and never fail.
  bool addAndUpdateReturnData() const { return _addAndUpdateReturnData; }
  // The registered class of the entity; null when it is not registered.
  std::shared_ptr<const platform::value::ClassInfo> daoAbleClass() const;
  const std::u16string& daoAbleClassPath() const { return _daoAbleClassPath; }
  // The display name, or the class path while none is loaded.
  std::u16string name() const;
  bool inited() const;
  int32_t numProprety() const { return _numOfProprety; }
  // Nullopt before the load; the DAO of Info has no indexes.
  const std::optional<Properties>& storeProperties() const { return _storeProperties; }
  const std::optional<Properties>& allProperties() const { return _allProperties; }
  const std::optional<Indexes>& indexs() const { return _indexs; }
  // The store index of a stored field; -1 for any other name and before the load.
  int32_t getIndex(std::u16string_view field) const;
  // The field's descriptor, or null.
  PropertyPtr property(std::u16string_view field) const;
  // As a value: the field's descriptor, or null.
  Value getProperty(std::u16string_view field) const override;
  // Whether the metadata has the field, stored or not.
  bool hasProperty(std::u16string_view field) const override;
  std::shared_ptr<IndexInfo> getIndexInfoByName(std::u16string_view infoName) const;
  std::shared_ptr<IndexInfo> getIndexInfoByChineseName(std::u16string_view infoChineseName) const;
  std::shared_ptr<IndexInfo> getCascadeViewIndex() const;
  // Caption to field name (the later of two equal captions wins).
  std::shared_ptr<platform::value::Record> propertyChineseToEnglish() const;
  // Field name to a deep copy of its default, for defaults that are not null, "", 0 or false.
  std::shared_ptr<platform::value::Record> defaultValue() const;
  // The GridHeadMap of each field of a simple kind, or whose form item renderer or item
  // renderer names a component, in metadata order.
  std::shared_ptr<ArrayList> getDataGridHeadProvider() const;

  // Records from a record array, and from a field map; null for null. Subclasses supply them.
  virtual std::shared_ptr<DaoAble> getDaoAble(const Value& arr) const;
  virtual std::shared_ptr<DaoAble> getDaoAbleFromMap(const Value& map) const;

  // A new list of records, one per array element (others left out, or null with hasError).
  std::shared_ptr<ArrayList> flashDataToDaoAble(const Value& list, bool hasError = false) const;
  std::shared_ptr<ArrayList> mapDataToDaoAble(const Value& list) const;
  std::shared_ptr<ArrayList> daoAbleToMapData(const Value& daoablelist) const;

  // `complete()` once loaded (at once when `inited`).
  void loadInfo(const Value& complete);
  // Forgets the loaded metadata, as at the start of a run: the next call loads it again.
  void unload();
  // `complete(list)` with the whole or the stored field list, at once when loaded.
  void loadAllProperties(const Value& complete);
  void loadStoreProperties(const Value& complete);

  // A call on the entity's own server class, after the metadata load when needed.
  void sendToDaoAble(const Value& auid, std::u16string_view methodName, const ArrayPtr& args,
                     const Value& resultHander, const Value& ioErrorHander = Value::null(),
                     const Value& timeOut = Value(15), const Value& compress = Value::null(),
                     const Value& adress = Value::null());

  // The generic calls; "on" means addAndUpdateReturnData.
  // add: "addReturnData" answering the record (null for null) when on; else "add"
  // answering the new id (0 gives null, another id a record built from `map`).
  void add(const Value& map, const Value& resultHander);
  void adds(const Value& list, const Value& resultHander, bool hasError = false,
            const Value& ioErrorHander = Value::null());
  void dels(const Value& list, const Value& resultHander);
  void delDaoAbles(const Value& list, const Value& resultHander);
  void del(const Value& auid, const Value& resultHander);
  void delDaoAble(const std::shared_ptr<DaoAble>& daoable, const Value& resultHander);
  // On: "updateReturnMapData"; false for a null answer, else the answered keys are copied
  // into `map` and the callback gets true. Off: "update", answered as it comes.
  void update(const Value& auid, const Value& map, const Value& resultHander);
  // On: null when every row was stored (each row's answer merged into its map), else one
  // Boolean per row; a null answer counts as every row failed. Off: the answer.
  void updates(const Value& list, const Value& resultHander);
  void updateDaoAbles(const Value& daobalelist, const Value& list, const Value& resultHander);
  void get(const Value& auid, const Value& resultHander);
  void gets(const Value& list, const Value& resultHander, bool removeNull = true);
  void getUnique_Array(std::u16string_view uniqueIndexName, const Value& arr,
                       const Value& resultHander);
  void getUnique_Map(std::u16string_view uniqueIndexName, const Value& map,
                     const Value& resultHander);
  void getAll(const Value& resultHander);
  void queryFromIndex(const Value& indexName, const Value& condition, const Value& queryMethod,
                      const Value& args, const Value& resultHander);
  void queryAll(const Value& condition, const Value& queryMethod, const Value& args,
                const Value& resultHander, const Value& ioErrorHander = Value::null());
  void queryGroupBy(const Value& indexName, const Value& lastGroupByField, const Value& group,
                    const Value& condition, const Value& queryMethod, const Value& args,
                    const Value& resultHander, bool hasBlankGroup = true);
  void queryAllGroup(const Value& group, const Value& condition, const Value& queryMethod,
                     const Value& args, const Value& resultHander);
  void queryAllGroupBy(const Value& groupby, const Value& group, const Value& condition,
                       const Value& queryMethod, const Value& args, const Value& resultHander,
                       bool hasBlankGroup = true);
  void queryAllGroupBy2(const Value& groupby, const Value& group, const Value& condition,
                        const Value& queryMethod, const Value& args, const Value& resultHander,
                        bool hasBlankGroup = true);
  void getUniqueDataByIndex(const Value& indexName, const Value& arr, const Value& resultHander);
  void fuzzySearch(const Value& txt, const Value& resultHander, const Value& timeOut = Value(15),
                   const Value& compress = Value::null(), const Value& adress = Value::null());

 protected:
  Dao(std::u16string daoAbleClassPath, Factory factory, bool addAndUpdate_ReturnData);
  // Enters a new DAO in the registry (replacing one of the same path) and answers it.
  static std::shared_ptr<Dao> enter(std::shared_ptr<Dao> dao);

  // A generic call, after the metadata load when needed.
  void sendToDao(std::u16string_view methodName, const ArrayPtr& args, const Value& resultHander,
                 const Value& ioErrorHander = Value::null());

  // A new empty record of the entity class.
  std::shared_ptr<DaoAble> makeRecord() const;

 private:
  std::shared_ptr<Dao> self() const;
  // Runs `send` now when the stored-field list exists, else after a load of its own.
  void whenLoaded(std::function<void()> send);
  void loadOwnFields(std::function<void()> complete);
  void loadFromInfo(std::function<void()> complete);
  // The argument array [path, ...rest].
  ArrayPtr withPath(std::initializer_list<Value> rest) const;

  bool _addAndUpdateReturnData;
  std::u16string _daoAbleClassPath;
  Factory _factory;
  Value _name = Value::null();
  std::optional<Properties> _storeProperties;
  std::optional<Properties> _allProperties;
  std::optional<Indexes> _indexs;
  std::map<std::u16string, int32_t, std::less<>> _propretiesIndex;
  std::map<std::u16string, PropertyPtr, std::less<>> _propertyMap;
  int32_t _numOfProprety = 0;
};

}  // namespace orvo::framework::db
