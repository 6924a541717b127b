/*
 * Gives the entity classes one way to send queries and read the answers. A query fills in defaults
 * for null arguments, goes out through the DAO, and comes back through a callback from reading,
 * which applies one of the three readers before calling the handler. The readers differ in what
 * they do with a reply that is not record data. makeDao and entityClass serve the templates that
 * give each entity its DAO and its class description.
 */
#include "backstage/course/Replies.h"

#include "framework/ArrayList.h"
#include "framework/db/CacheAllDao.h"
#include "framework/db/DaoAble.h"
#include "framework/tools/ArrayUtil.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/user/UserService.h"

namespace orvo::plim::backstage::course {

using framework::ArrayList;
using platform::value::Array;
using platform::value::Value;

Value Replies::records(const framework::db::CacheAllDao& dao, const Value& reply) {
  if (reply.isNullish()) return Value::null();
  return Value(dao.flashDataToDaoAble(reply));
}

// Only an Array counts as a record here; an ArrayList goes on as it came, whereas recordsOr reads
// both kinds. A null answer can therefore mean a null reply or an array that made no record.
Value Replies::recordOr(const framework::db::CacheAllDao& dao, const Value& reply) {
  if (!reply.isArray()) return reply;
  const auto record = dao.getDaoAble(reply);
  return record ? Value(record) : Value::null();
}

Value Replies::recordsOr(const framework::db::CacheAllDao& dao, const Value& reply) {
  if (!reply.as<ArrayList>() && !reply.isArray()) return reply;
  return records(dao, reply);
}

// The callback holds its own copies of the handler and the shared DAO pointer, so both still exist
// if the reply comes after the caller has returned. The reply is read even when the handler is no
// function.
Value Replies::reading(Value (*read)(const framework::db::CacheAllDao&, const Value&),
                       const std::shared_ptr<framework::db::CacheAllDao>& dao,
                       const Value& resultHander) {
  return Value(platform::value::makeFunction(
      [read, dao, resultHander](Value reply) { answer(resultHander, read(*dao, reply)); }));
}

// Handlers are optional: a null one simply drops the answer.
void Replies::answer(const Value& f, const Value& v) {
  if (auto fn = f.asFunction()) fn->call({v});
}

// Like the two defaults below, replaces only null or undefined; an empty text or false goes
// through as given. A new list is made for each call, so no two queries share one.
Value Replies::condition(const Value& v) { return v.isNullish() ? Value(ArrayList::make()) : v; }

Value Replies::method(const Value& v) { return v.isNullish() ? Value(u"") : v; }

Value Replies::arguments(const Value& v) { return v.isNullish() ? Value(Array::make()) : v; }

// Looks the user up at the moment of the call, so a callback that asks later sees whoever is
// signed in then.
Value Replies::userField(std::u16string_view key) {
  const Value& user = teacher::user::UserService::currentUser;
  return user.isRecord() ? user.get(key) : Value::null();
}

void Replies::queryAll(const std::shared_ptr<framework::db::CacheAllDao>& dao,
                       const Value& condition, const Value& queryMethod, const Value& args,
                       const Value& resultHander, const Value& ioErrorHander, bool trailingFalse) {
  // The qualified name is needed because the parameter condition hides the function of that name.
  // The false is pushed last so that the first three arguments keep their places.
  auto sent = Array::of({Replies::condition(condition), method(queryMethod), arguments(args)});
  if (trailingFalse) sent->push(Value(false));
  dao->sendToDaoAble(Value(0), u"queryAll", sent, reading(&records, dao, resultHander),
                     ioErrorHander);
}

void Replies::queryFromIndex(const std::shared_ptr<framework::db::CacheAllDao>& dao,
                             const Value& indexName, const Value& condition,
                             const Value& queryMethod, const Value& args, const Value& resultHander,
                             bool trailingFalse) {
  // The index name goes first and moves the query arguments one place on. Unlike queryAll, this
  // call passes no error handler.
  auto sent =
      Array::of({indexName, Replies::condition(condition), method(queryMethod), arguments(args)});
  if (trailingFalse) sent->push(Value(false));
  dao->sendToDaoAble(Value(0), u"queryFromIndex", sent, reading(&records, dao, resultHander));
}

// Makes a new DAO each time; the static in entityDao is what keeps it to one per entity class.
std::shared_ptr<framework::db::CacheAllDao> Replies::makeDao(
    std::u16string_view path, std::function<std::shared_ptr<framework::db::DaoAble>()> factory) {
  return framework::db::CacheAllDao::make(std::u16string(path), std::move(factory), true);
}

platform::value::ClassInfo Replies::entityClass(
    std::u16string_view path, std::function<std::shared_ptr<platform::value::Instance>()> factory,
    const std::shared_ptr<framework::db::CacheAllDao>& (*dao)()) {
  platform::value::ClassInfo c;
  c.path = std::u16string(path);
  c.basePath = std::u16string(framework::db::DaoAble::kClassPath);
  c.factory = std::move(factory);
  // Wraps the DAO getter instead of its result, so describing a class does not yet create its DAO.
  c.statics[u"dao"] = Value(platform::value::makeFunction([dao]() { return Value(dao()); }));
  return c;
}

}  // namespace orvo::plim::backstage::course
