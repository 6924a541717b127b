#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/value/ClassRegistry.h"
#include "platform/value/Value.h"

namespace orvo::platform::value {
class Array;
}  // namespace orvo::platform::value
namespace orvo::framework::db {
class CacheAllDao;
class DaoAble;
}  // namespace orvo::framework::db

namespace orvo::plim::backstage::course {

// What the entity records share in their calls: the defaults of query arguments, the
// reading of replies into records and the registration of their classes.
class Replies {
 public:
  using Value = platform::value::Value;

  Replies() = delete;

  // Null for a null reply; otherwise a list of the records made of its record arrays, in
  // reply order, entries that make no record dropped.
  static Value records(const framework::db::CacheAllDao& dao, const Value& reply);
  // A record array answers the record made of it (null when it makes none); any other reply
  // is answered as it came.
  static Value recordOr(const framework::db::CacheAllDao& dao, const Value& reply);
  // A list answers records(); any other reply is answered as it came.
  static Value recordsOr(const framework::db::CacheAllDao& dao, const Value& reply);
  // A callback running `then` with the reply read by `read`.
  static Value reading(Value (*read)(const framework::db::CacheAllDao&, const Value&),
                       const std::shared_ptr<framework::db::CacheAllDao>& dao,
                       const Value& resultHander);
  // Calls `f` (a function value; anything else is none) with `v`.
  static void answer(const Value& f, const Value& v);

  // An empty list for null, "" for null, an empty array for null.
  static Value condition(const Value& v);
  static Value method(const Value& v);
  static Value arguments(const Value& v);

  // The signed-in user's field (null when nobody is signed in).
  static Value userField(std::u16string_view key);

  // The entity call "queryAll" [condition, method, args] (with `trailingFalse` a fourth
  // argument false): a list of records, or null for a null reply.
  static void queryAll(const std::shared_ptr<framework::db::CacheAllDao>& dao,
                       const Value& condition, const Value& queryMethod, const Value& args,
                       const Value& resultHander, const Value& ioErrorHander,
                       bool trailingFalse = false);
  // The entity call "queryFromIndex" [index, condition, method, args (, false)], answered as
  // queryAll.
  static void queryFromIndex(const std::shared_ptr<framework::db::CacheAllDao>& dao,
                             const Value& indexName, const Value& condition,
                             const Value& queryMethod, const Value& args, const Value& resultHander,
                             bool trailingFalse = false);

  // The DAO of entity class T, made at its first use; adds and updates return the stored
  // data.
  template <class T>
  static const std::shared_ptr<framework::db::CacheAllDao>& entityDao() {
    static const auto dao = makeDao(T::kClassPath, [] { return std::make_shared<T>(); });
    return dao;
  }
  // The class of entity class T by its path: made empty, with the static "dao" answering
  // its DAO (made at the first lookup).
  template <class T>
  static platform::value::ClassInfo entityClass() {
    return entityClass(
        T::kClassPath, [] { return std::make_shared<T>(); }, &T::dao);
  }

 private:
  static std::shared_ptr<framework::db::CacheAllDao> makeDao(
      std::u16string_view path, std::function<std::shared_ptr<framework::db::DaoAble>()> factory);
  static platform::value::ClassInfo entityClass(
      std::u16string_view path, std::function<std::shared_ptr<platform::value::Instance>()> factory,
      const std::shared_ptr<framework::db::CacheAllDao>& (*dao)());
};

}  // namespace orvo::plim::backstage::course
