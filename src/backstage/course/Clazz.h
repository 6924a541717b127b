#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/db/CacheAllDaoAble.h"

namespace orvo::platform::value {
class Record;
}
namespace orvo::framework::db {
class CacheAllDao;
}

namespace orvo::plim::backstage::course {

// A class: a named group of pupils (its name unique within the institution) with a capacity
// and the courses it follows. Its record array carries two joined values, taken off the end
// in this order: org_name, stuNum (the pupils signed up and not taken out).
class Clazz : public framework::db::CacheAllDaoAble {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.plim.backstage.course.Clazz";

  Clazz();

  static const std::shared_ptr<framework::db::CacheAllDao>& dao();

  // The classes that meet the condition; null for a null reply.
  static void queryAll(const Value& condition, const Value& queryMethod, const Value& args,
                       const Value& resultHander, const Value& ioErrorHander = Value::null());
  // [course maps, student maps] of the class with that record id, as the server answers;
  // a student map's "auid" is the id of the pupil's sign-up.
  static void getCoursesAndStudents(const Value& auid, const Value& resultHander);
  // The ids joined by ","; "" for null or an empty list.
  static std::u16string getCouresIds(const Value& list);

  std::u16string classPath() const override;
  std::shared_ptr<framework::db::Dao> getDao() const override;

  // The class row map: getData(true) with courseNum and stuNum.
  std::shared_ptr<platform::value::Record> getData2() const;

  std::u16string name() const { return text(u"name"); }
  std::u16string org_id() const { return text(u"org_id"); }
  int32_t num() const { return integer(u"num"); }
  Value course_ids() const { return copy(u"course_ids"); }
  Value _course_ids() const { return held(u"course_ids"); }
  std::u16string org_name() const { return text(u"org_name"); }
  int32_t stuNum() const { return integer(u"stuNum"); }
  // The number of course ids (0 for none), and the ids joined by ",".
  int32_t courseNum() const;
  std::u16string course_ids2() const;

 protected:
  std::span<const Member> members() const override;
  std::span<const std::u16string_view> joinedFields() const override;
};

}  // namespace orvo::plim::backstage::course
