#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/db/CacheAllDaoAble.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::db {

class CacheAllDao;

// The server's description of one entity class: its display name, class path, fields (a
// list of PropertyMaps), indexes (a list of IndexMaps) and three flags. It is itself an
// entity record with a DAO of its own, whose fields are Info's own fields as the server
// lists them, every one counted as stored. The DAO layer reads an entity's Info record
// through the unique index "daoAbleClassPath" the first time the entity is used.
class Info : public CacheAllDaoAble {
 public:
  // Its class path and server class path.
  static constexpr std::u16string_view kClassPath = u"orvo.framework.db.Info";
  // The unique index by which an entity's Info record is read.
  static constexpr std::u16string_view kDaoAbleClassPathIndex = u"daoAbleClassPath";

  Info();

  // The DAO of Info, made at first use; it adds and updates without returned data.
  static const std::shared_ptr<CacheAllDao>& dao();
  // A new list of the nineteen field type names.
  static std::shared_ptr<ArrayList> propertyTypes();
  // Asks the server for the fields of the class `daoableclsspath` ("getPropertiesByClassPath
  // ForFlash" on Info's class path): `resultHander` gets the list of PropertyMaps or null.
  static void loadProperties(std::u16string_view daoableclsspath, const Value& resultHander);

  // Calls of a metadata tool, answered as they come.
  static void createCode(const Value& infoIds, const Value& baseClassPath,
                         const Value& createServerClass, const Value& createClientClass,
                         const Value& cover, const Value& exportPath, const Value& usePropertyName,
                         const Value& resultHander);
  static void getAllChildClass(const Value& parentClassPath, const Value& resultHander);
  static void getAllDaoAbleClass(const Value& hasRealFileType, const Value& complete);
  // Load functions of the form (component, completion); the component is not used.
  static void workflowClassLoadFunction(const Value& ui, const Value& complete);
  static void classLoadFunction(const Value& ui, const Value& complete);
  static void daoableClassLoadFunction(const Value& ui, const Value& complete);
  static void daoableClassLoadFunctionHasRealFileType(const Value& ui, const Value& complete);

  std::u16string classPath() const override;
  std::shared_ptr<Dao> getDao() const override;

  // A text, else null.
  Value name() const;
  Value daoAbleClassPath() const;
  // Deep copies of the held lists.
  Value indexs() const;
  Value properties() const;
  // A truth value, else false.
  bool enabled() const;
  bool editable() const;
  bool loggerEnabled() const;

  // The call "changeToNewConfig" on the record.
  void changeToNewConfig(const Value& complete);

 protected:
  std::span<const Member> members() const override;

 private:
  Value textField(std::u16string_view field) const;
  bool flag(std::u16string_view field) const;
};

}  // namespace orvo::framework::db
