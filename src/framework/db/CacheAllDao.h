#pragma once

#include <memory>
#include <string>

#include "framework/db/Dao.h"

namespace orvo::framework::db {

// The DAO of the records that hold every stored field in a record array (CacheAllDaoAble):
// it makes them from the record arrays of replies and from field maps.
class CacheAllDao : public Dao {
 public:
  static constexpr std::u16string_view kCacheAllDaoPath = u"orvo.framework.db.CacheAllDao";

  // Makes the DAO of the entity class at `daoAbleClassPath` and enters it in the registry.
  static std::shared_ptr<CacheAllDao> make(std::u16string daoAbleClassPath, Factory factory,
                                           bool addAndUpdate_ReturnData = false);

  std::u16string classPath() const override;

  // Null for null, and for an array the record cannot take (see CacheAllDaoAble); else a
  // new record holding the array.
  std::shared_ptr<DaoAble> getDaoAble(const Value& arr) const override;
  // Null for null; else a new record that took the map.
  std::shared_ptr<DaoAble> getDaoAbleFromMap(const Value& map) const override;

 private:
  CacheAllDao(std::u16string daoAbleClassPath, Factory factory, bool addAndUpdate_ReturnData);
};

}  // namespace orvo::framework::db
