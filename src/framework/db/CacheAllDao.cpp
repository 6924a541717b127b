/*
 * Turns reply arrays and field maps into new records, each made by makeRecord() and then filled by
 * the record itself. A null result means there was no input or no usable record.
 */
#include "framework/db/CacheAllDao.h"

#include "framework/db/DaoAble.h"
#include "platform/value/Array.h"

namespace orvo::framework::db {

using platform::value::Value;

CacheAllDao::CacheAllDao(std::u16string daoAbleClassPath, Factory factory,
                         bool addAndUpdate_ReturnData)
    : Dao(std::move(daoAbleClassPath), std::move(factory), addAndUpdate_ReturnData) {}

std::shared_ptr<CacheAllDao> CacheAllDao::make(std::u16string daoAbleClassPath, Factory factory,
                                               bool addAndUpdate_ReturnData) {
  // The constructor is private, which rules out make_shared; the shared pointer must exist before
  // enter() takes it.
  std::shared_ptr<CacheAllDao> dao(
      new CacheAllDao(std::move(daoAbleClassPath), std::move(factory), addAndUpdate_ReturnData));
  enter(dao);
  return dao;
}

std::u16string CacheAllDao::classPath() const { return std::u16string(kCacheAllDaoPath); }

std::shared_ptr<DaoAble> CacheAllDao::getDaoAble(const Value& arr) const {
  if (arr.isNullish()) return nullptr;
  auto record = makeRecord();
  // The record checks the array itself; a refused one is dropped together with the half-made
  // record.
  if (!record || !record->takeRecordArray(arr.asArray())) return nullptr;
  return record;
}

std::shared_ptr<DaoAble> CacheAllDao::getDaoAbleFromMap(const Value& map) const {
  if (map.isNullish()) return nullptr;
  auto record = makeRecord();
  if (record) record->setMapPropreties(map);
  return record;
}

}  // namespace orvo::framework::db
