/*
 * Binds the classroom record to the shared entity machinery: queries go to Replies with the
 * class's dao, while members() and joinedFields() describe the record for the base class. The
 * registration object at the end enters the class in the registry at start-up.
 */
#include "backstage/course/Classroom.h"

#include "backstage/course/Replies.h"
#include "framework/db/CacheAllDao.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::plim::backstage::course {

using framework::db::CacheAllDao;
using platform::value::Array;
using platform::value::Value;

Classroom::Classroom() = default;

const std::shared_ptr<CacheAllDao>& Classroom::dao() { return Replies::entityDao<Classroom>(); }

std::u16string Classroom::classPath() const { return std::u16string(kClassPath); }

std::shared_ptr<framework::db::Dao> Classroom::getDao() const { return dao(); }

void Classroom::queryAll(const Value& condition, const Value& queryMethod, const Value& args,
                         const Value& resultHander, const Value& ioErrorHander) {
  Replies::queryAll(dao(), condition, queryMethod, args, resultHander, ioErrorHander);
}

void Classroom::queryFromIndex(const Value& indexName, const Value& condition,
                               const Value& queryMethod, const Value& args,
                               const Value& resultHander) {
  Replies::queryFromIndex(dao(), indexName, condition, queryMethod, args, resultHander);
}

std::span<const Classroom::Member> Classroom::members() const {
  // Static because the returned span only points at the array; a local one would be gone after the
  // return. The two joined names appear here as well as in joinedFields().
  static constexpr Member kMembers[] = {
      {u"name", Read::Text},     {u"configure", Read::Text},  {u"tools", Read::Text},
      {u"profile", Read::Text},  {u"useTime", Read::Text},    {u"org_id", Read::Text},
      {u"creator", Read::Text},  {u"createTime", Read::Text}, {u"creatorName", Read::Text},
      {u"org_name", Read::Text},
  };
  return kMembers;
}

std::span<const std::u16string_view> Classroom::joinedFields() const {
  // The order is the one in which values come off the end of the record array: creatorName is its
  // last value, org_name the one before it.
  static constexpr std::u16string_view kJoined[] = {u"creatorName", u"org_name"};
  return kJoined;
}

namespace {
const platform::value::ClassRegistration registration{
    [] { return Replies::entityClass<Classroom>(); }};
}  // namespace

}  // namespace orvo::plim::backstage::course
