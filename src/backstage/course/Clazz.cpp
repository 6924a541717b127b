/*
 * Adds to the class record what its stored fields do not hold directly: the number of its courses
 * and their ids as one text, both worked out from course_ids at each call. The member table
 * exposes these through small functions, and getData2 adds the course and pupil counts to the row
 * map. Queries go through the class's dao, either by way of Replies or, for courses and students,
 * as a message for one record id.
 */
#include "backstage/course/Clazz.h"

#include "backstage/course/Replies.h"
#include "framework/ArrayList.h"
#include "framework/db/CacheAllDao.h"
#include "framework/tools/ArrayUtil.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"

namespace orvo::plim::backstage::course {

using framework::db::CacheAllDao;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

namespace {

// An unchecked cast: it holds because the table in members() belongs to Clazz, so the functions
// there must be given Clazz records.
const Clazz& clazz(const framework::db::CacheAllDaoAble& r) { return static_cast<const Clazz&>(r); }

}  // namespace

Clazz::Clazz() = default;

const std::shared_ptr<CacheAllDao>& Clazz::dao() { return Replies::entityDao<Clazz>(); }

std::u16string Clazz::classPath() const { return std::u16string(kClassPath); }

std::shared_ptr<framework::db::Dao> Clazz::getDao() const { return dao(); }

void Clazz::queryAll(const Value& condition, const Value& queryMethod, const Value& args,
                     const Value& resultHander, const Value& ioErrorHander) {
  Replies::queryAll(dao(), condition, queryMethod, args, resultHander, ioErrorHander);
}

void Clazz::getCoursesAndStudents(const Value& auid, const Value& resultHander) {
  dao()->sendToDaoAble(auid, u"getCoursesAndStudents", Array::make(), resultHander);
}

std::u16string Clazz::getCouresIds(const Value& list) {
  if (list.isNullish()) return u"";
  std::u16string out;
  // The comma depends on what out already holds, so none leads the text: ids 3, 7 and 12 give
  // "3,7,12".
  for (const Value& id : framework::tools::ArrayUtil::toArray(list)->items)
    out += (out.empty() ? u"" : u",") + id.toString();
  return out;
}

int32_t Clazz::courseNum() const {
  const Value ids = _course_ids();
  // No list counts as no courses, matching the "" that course_ids2 gives for it.
  if (ids.isNullish()) return 0;
  return static_cast<int32_t>(framework::tools::ArrayUtil::toArray(ids)->size());
}

std::u16string Clazz::course_ids2() const { return getCouresIds(_course_ids()); }

std::shared_ptr<Record> Clazz::getData2() const {
  auto row = getData(true);
  // Set after getData(true), so these values replace any the map already has under the same names.
  row->set(u"courseNum", Value(courseNum()));
  row->set(u"stuNum", Value(stuNum()));
  return row;
}

std::span<const Clazz::Member> Clazz::members() const {
  static constexpr Member kMembers[] = {
      {u"name", Read::Text},
      {u"org_id", Read::Text},
      {u"num", Read::Integer},
      {u"course_ids", Read::Copy},
      {u"_course_ids", Read::Derived,
       [](const CacheAllDaoAble& r) { return clazz(r)._course_ids(); }},
      {u"creator", Read::Text},
      {u"createTime", Read::Text},
      {u"org_name", Read::Text},
      {u"stuNum", Read::Integer},
      {u"courseNum", Read::Derived,
       [](const CacheAllDaoAble& r) { return Value(clazz(r).courseNum()); }},
      {u"course_ids2", Read::Derived,
       [](const CacheAllDaoAble& r) { return Value(clazz(r).course_ids2()); }},
  };
  return kMembers;
}

std::span<const std::u16string_view> Clazz::joinedFields() const {
  // org_name is the record's last value, stuNum the one before it; swapping the names would swap
  // the values.
  static constexpr std::u16string_view kJoined[] = {u"org_name", u"stuNum"};
  return kJoined;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Replies::entityClass<Clazz>(); }};
}  // namespace

}  // namespace orvo::plim::backstage::course
