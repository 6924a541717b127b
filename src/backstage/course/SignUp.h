#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/db/CacheAllDaoAble.h"

namespace orvo::framework::db {
class CacheAllDao;
}

namespace orvo::plim::backstage::course {

// The enrolment of one child in one class. Taking a pupil out of a class sets its "tag" to
// "1" (the data access object's update); the record is kept. Its record array carries six
// joined values, taken off the end in this order: organization_name, operate_name,
// course_name, type_name, course_num, clazz_name.
class SignUp : public framework::db::CacheAllDaoAble {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.plim.backstage.course.SignUp";

  SignUp();

  static const std::shared_ptr<framework::db::CacheAllDao>& dao();

  // Signs a child up from a SignUpForm: "myAdd" [form, true]; the reply (the student map,
  // or a refusal text) goes on unchanged.
  static void myAdd(const Value& map, const Value& resultHander);
  // The institution's pupils (StudentRow maps) whose pet name holds `bname` ("" for all).
  static void getStudentsByOrgId(const Value& bname, const Value& resultHander,
                                 const Value& ioErrorHander = Value::null());
  static void queryFromIndex(const Value& indexName, const Value& condition,
                             const Value& queryMethod, const Value& args,
                             const Value& resultHander);

  std::u16string classPath() const override;
  std::shared_ptr<framework::db::Dao> getDao() const override;

  int32_t baby_id() const { return integer(u"baby_id"); }
  std::u16string baby_name() const { return text(u"baby_name"); }
  int32_t user_id() const { return integer(u"user_id"); }
  std::u16string user_phone() const { return text(u"user_phone"); }
  std::u16string clazz_id() const { return text(u"clazz_id"); }
  Value course_id() const { return copy(u"course_id"); }
  std::u16string organization_id() const { return text(u"organization_id"); }
  std::u16string clazz_name() const { return text(u"clazz_name"); }
  std::u16string course_name() const { return text(u"course_name"); }
  int32_t course_num() const { return integer(u"course_num"); }
  std::u16string operate_name() const { return text(u"operate_name"); }

 protected:
  std::span<const Member> members() const override;
  std::span<const std::u16string_view> joinedFields() const override;
};

}  // namespace orvo::plim::backstage::course
