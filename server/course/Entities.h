#pragma once

#include <string_view>

namespace orvo::server::course {

// The class paths of the app's entity records, whose descriptions, tables and methods this
// folder holds.
struct Entities {
  static constexpr std::u16string_view kCoursePlan = u"orvo.plim.backstage.course.CoursePlan";
  static constexpr std::u16string_view kCourse = u"orvo.plim.backstage.course.Course";
  static constexpr std::u16string_view kClazz = u"orvo.plim.backstage.course.Clazz";
  static constexpr std::u16string_view kClassroom = u"orvo.plim.backstage.course.Classroom";
  static constexpr std::u16string_view kSignUp = u"orvo.plim.backstage.course.SignUp";
};

}  // namespace orvo::server::course
