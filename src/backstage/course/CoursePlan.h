#pragma once

#include <cstdint>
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
}

namespace orvo::plim::backstage::course {

// A scheduled lesson: which course (`class_id`) is taught to which class (`clazz_id`), by
// which teachers, in which classroom, from when to when ("yyyy-MM-dd HH:mm"), and whether it
// is published to the teachers (`is_release` "1"). Its calls go to the class path below once
// the lesson metadata is loaded. Its record array carries sixteen joined values after the id,
// which it takes off the end in this order: teacher_name, teacher2_name, class_title,
// creator_name, org_id, org_name, org_logo, org_location, state, teach_content, train_id,
// signUpNum, registerdNum, clazz_name, clazzroom_name, attend_date.
//
// The month-week calendar of the schedule is MonthWeek; the statics below of the same names
// answer what it answers.
class CoursePlan : public framework::db::CacheAllDaoAble {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.plim.backstage.course.CoursePlan";
  // The picture shown for an institution without a logo.
  static constexpr std::u16string_view kDefaultLogo = u"images/course/defaultlogo.png";

  CoursePlan();

  // The lessons' DAO, made at first use; adds and updates return the stored data.
  static const std::shared_ptr<framework::db::CacheAllDao>& dao();

  // The lessons that meet the condition (a list of [field, operator, value]) and the query
  // method ("" or "queryCurrentCourse" with [user id]); null for a null reply. Sends
  // "queryAll" [condition or [], method or "", args or [], false].
  static void queryAll(const Value& condition, const Value& queryMethod, const Value& args,
                       const Value& resultHander, const Value& ioErrorHander = Value::null());
  static void queryFromIndex(const Value& indexName, const Value& condition,
                             const Value& queryMethod, const Value& args,
                             const Value& resultHander);
  // Replies handed on unchanged.
  static void getCourses(const Value& dates, const Value& resultHander,
                         const Value& ioErrorHander = Value::null());
  // One DayCourseMark {time, hasCourse} per date, for the teacher's published lessons.
  static void getCoursesForTeacher(const Value& dates, const Value& org_id, const Value& teacher_id,
                                   const Value& resultHander,
                                   const Value& ioErrorHander = Value::null());
  // A new lesson; `creator` and `org_id` become the signed-in user's id and institution (as
  // texts). A record array answers the new CoursePlan, any other reply (a refusal text,
  // null) goes on unchanged.
  static void add(const Value& map, const Value& resultHander);
  // "_update" [map] on the lesson's id, answered as `add`.
  static void update(const Value& auid, const Value& map, const Value& resultHander);
  // Several new lessons at once: a list answers CoursePlans, anything else goes on unchanged.
  static void adds(const Value& list, const Value& resultHander);
  // The lessons of the signed-in user's institution from startDate to endDate as a
  // WeekLessons record (weekday character to the lessons' maps as new unpublished lessons,
  // by date), or null when there are none.
  static void queryCopyCoursePlans(const Value& startDate, const Value& endDate,
                                   const Value& resultHander);

  // The calendar (MonthWeek).
  static std::shared_ptr<platform::value::Array> getCurrentYearAndMonthWeek();
  static std::shared_ptr<framework::ArrayList> getWeeksOfMonth(int32_t year, int32_t month);
  static std::shared_ptr<framework::ArrayList> getDates(int32_t year, int32_t month, int32_t week);
  static std::shared_ptr<framework::ArrayList> getDatesForDay(int32_t year, int32_t month,
                                                              int32_t week);
  static std::u16string getYearMonthStr(int32_t year, int32_t month);
  static std::u16string getWeek(const Value& d);

  std::u16string classPath() const override;
  std::shared_ptr<framework::db::Dao> getDao() const override;

  // Stored fields.
  std::u16string attend_time() const { return text(u"attend_time"); }
  std::u16string finish_time() const { return text(u"finish_time"); }
  int32_t clazz_id() const { return integer(u"clazz_id"); }
  int32_t class_id() const { return integer(u"class_id"); }
  int32_t teacher_id() const { return integer(u"teacher_id"); }
  int32_t teacher2_id() const { return integer(u"teacher2_id"); }
  int32_t clazzroom_id() const { return integer(u"clazzroom_id"); }
  std::u16string is_release() const { return text(u"is_release"); }
  std::u16string creator() const { return text(u"creator"); }
  // Joined fields.
  std::u16string teacher_name() const { return text(u"teacher_name"); }
  std::u16string teacher2_name() const { return text(u"teacher2_name"); }
  std::u16string class_title() const { return text(u"class_title"); }
  std::u16string creator_name() const { return text(u"creator_name"); }
  std::u16string org_id() const { return text(u"org_id"); }
  std::u16string org_name() const { return text(u"org_name"); }
  int32_t org_logo() const { return integer(u"org_logo"); }
  std::u16string org_location() const { return text(u"org_location"); }
  // "未上课", "上课中" or "已上完".
  std::u16string state() const { return text(u"state"); }
  Value teach_content() const { return held(u"teach_content"); }
  std::u16string train_id() const { return text(u"train_id"); }
  int32_t signUpNum() const { return integer(u"signUpNum"); }
  int32_t registerdNum() const { return integer(u"registerdNum"); }
  std::u16string clazz_name() const { return text(u"clazz_name"); }
  std::u16string clazzroom_name() const { return text(u"clazzroom_name"); }
  std::u16string attend_date() const { return text(u"attend_date"); }
  // Derived values: the weekday character of attend_time; "HH:mm-HH:mm" (both times from
  // their twelfth character on); the logo's file id, or kDefaultLogo for none.
  std::u16string week() const;
  std::u16string attendAndFinishTime() const;
  Value org_logo2() const;

 protected:
  std::span<const Member> members() const override;
  std::span<const std::u16string_view> joinedFields() const override;
};

}  // namespace orvo::plim::backstage::course
