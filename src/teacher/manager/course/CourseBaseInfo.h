#pragma once

#include <memory>
#include <string_view>

#include "teacher/manager/course/CourseForm.h"

namespace orvo::framework::component {
class FormItem;
}

namespace orvo::teacher::manager::course {

// The course editor's tab "基本信息": type, name, teachers, counts, dates, ages, fee and brief,
// one row each, 80 design pixels high, the label ("课程分类：") 190 wide. Picker rows (type,
// teachers, dates, brief) show a text that cannot be typed and an arrow; a tap on the row
// opens the picker, whose choice goes into the row's text and its `data` (the type's auid,
// the teachers' ids, the brief). The number rows take only what the "number" pattern allows.
// Type, name and both dates are required: a failed check shows the label + "不允许为空！".
//
// `data` (the course map, or null) is set before the first refresh; each row's data starts
// as the map's value of its key.
class CourseBaseInfo : public CourseForm {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.course.CourseBaseInfo";
  static constexpr std::u16string_view kTeacherService = u"orvo.plim.BaseInfo";

  CourseBaseInfo();
  ~CourseBaseInfo() override;
  std::u16string classPath() const override;

  void refresh() override;

  // Every row shows the map's value of its key (a null map counts as empty); then the type
  // row shows typeName, the teacher row teacher_name and the brief row nothing. The rows'
  // data stay.
  void setValue(const Value& map, bool oneLevel = true) override;
  // The rows' texts by key into `record` (a new map when null), then type_id, teacher_id
  // and brief from the rows' data and teacher_name from the teacher row's text.
  Value getValue(const Value& record = Value::null(), bool oneLevel = true) const override;

  void courseTypeClick(const std::shared_ptr<framework::component::FormItem>& row);
  void teacherClick(const std::shared_ptr<framework::component::FormItem>& row);
  void dateClick(const std::shared_ptr<framework::component::FormItem>& row);
  void profileClick(const std::shared_ptr<framework::component::FormItem>& row);

 private:
  void push(const std::shared_ptr<framework::component::UIComponent>& page);
};

}  // namespace orvo::teacher::manager::course
