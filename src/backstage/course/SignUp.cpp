/*
 * Sends the sign-up calls through a DAO of its own and describes the fields of a sign-up record.
 * myAdd and getStudentsByOrgId hand the reply to the caller as it came, while queryFromIndex goes
 * through Replies and answers SignUp records. The two tables at the end drive the reading of those
 * records.
 */
#include "backstage/course/SignUp.h"

#include "backstage/course/Replies.h"
#include "framework/db/CacheAllDao.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::plim::backstage::course {

using framework::db::CacheAllDao;
using platform::value::Array;
using platform::value::Value;

SignUp::SignUp() = default;

const std::shared_ptr<CacheAllDao>& SignUp::dao() { return Replies::entityDao<SignUp>(); }

std::u16string SignUp::classPath() const { return std::u16string(kClassPath); }

std::shared_ptr<framework::db::Dao> SignUp::getDao() const { return dao(); }

// Adds a fixed true after the map. Unlike CoursePlan::add, it fills in no creator or institution,
// so the map must already hold what the call needs.
void SignUp::myAdd(const Value& map, const Value& resultHander) {
  dao()->sendToDaoAble(Value(0), u"myAdd", Array::of({map, Value(true)}), resultHander);
}

// The institution is the signed-in user's, and null is sent when nobody is signed in.
// Replies::method is used here only for its default: a null bname goes out as an empty text.
void SignUp::getStudentsByOrgId(const Value& bname, const Value& resultHander,
                                const Value& ioErrorHander) {
  dao()->sendToDaoAble(Value(0), u"getStudentsByOrgId",
                       Array::of({Replies::userField(u"org_id"), Replies::method(bname)}),
                       resultHander, ioErrorHander);
}

// Leaves out the trailing false that CoursePlan asks for, so four arguments are sent here and five
// there.
void SignUp::queryFromIndex(const Value& indexName, const Value& condition,
                            const Value& queryMethod, const Value& args,
                            const Value& resultHander) {
  Replies::queryFromIndex(dao(), indexName, condition, queryMethod, args, resultHander);
}

// Read kinds are set per class: clazz_id is Text here but Integer in CoursePlan, so entries cannot
// be copied between the tables unchecked. The two money fields are read as Number, not Integer.
std::span<const SignUp::Member> SignUp::members() const {
  static constexpr Member kMembers[] = {
      {u"baby_id", Read::Integer},    {u"baby_name", Read::Text},
      {u"baby_age", Read::Integer},   {u"baby_portrait", Read::Text},
      {u"user_id", Read::Integer},    {u"user_name", Read::Text},
      {u"user_phone", Read::Text},    {u"clazz_id", Read::Text},
      {u"course_id", Read::Copy},     {u"organization_id", Read::Text},
      {u"operate_id", Read::Integer}, {u"type", Read::Text},
      {u"src", Read::Text},           {u"marketer", Read::Integer},
      {u"fork_money", Read::Number},  {u"total_money", Read::Number},
      {u"create_time", Read::Text},   {u"organization_name", Read::Text},
      {u"operate_name", Read::Text},  {u"course_name", Read::Text},
      {u"type_name", Read::Text},     {u"course_num", Read::Integer},
      {u"clazz_name", Read::Text},
  };
  return kMembers;
}

// These six names stand in the same order as the last six entries of members(); keep both in step
// when a joined value is added.
std::span<const std::u16string_view> SignUp::joinedFields() const {
  static constexpr std::u16string_view kJoined[] = {u"organization_name", u"operate_name",
                                                    u"course_name",       u"type_name",
                                                    u"course_num",        u"clazz_name"};
  return kJoined;
}

namespace {
// Registers the class through its construction alone, by the path in kClassPath.
const platform::value::ClassRegistration registration{
    [] { return Replies::entityClass<SignUp>(); }};
}  // namespace

}  // namespace orvo::plim::backstage::course
