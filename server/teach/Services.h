#pragma once

#include <string_view>

namespace orvo::server::teach {

// The server classes of the teacher's two remote-call facades, whose teaching methods this
// folder holds.
struct Services {
  static constexpr std::u16string_view kCourseService = u"orvo.teacher.course.CourseService";
  static constexpr std::u16string_view kClassService = u"orvo.teacher.perform.ClassService";
};

}  // namespace orvo::server::teach
