#pragma once

#include <memory>
#include <string_view>

#include "teacher/manager/ListPage.h"

namespace orvo::teacher::manager::course {

// The course-type picker "课程分类": once pushed it asks the server for the institution's
// course types ("loadCourseType") and lists them in the order of the answer, 80 design pixels
// a row, the current type (setValue with its auid) marked; a tap hands the type's record
// {auid, name} to clickComplete. The opener pops it.
class CourseType : public ListPage {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.course.CourseType";
  static constexpr std::u16string_view kServerPath = u"orvo.plim.backstage.course.CourseType";

  CourseType();
  ~CourseType() override;
  std::u16string classPath() const override;

  void refresh() override;
  // Takes the server's answer (a list of types; anything else shows none).
  void loadCourseType(const Value& list);

 private:
  bool asked_ = false;
};

}  // namespace orvo::teacher::manager::course
