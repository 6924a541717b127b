#pragma once

#include <memory>
#include <string_view>

#include "teacher/manager/course/CourseForm.h"

namespace orvo::framework::component {
class FormItem;
}

namespace orvo::teacher::manager::course {

// The course editor's tab "教育方式": the goal text ("目标内容", typed) and three choices of
// the server dictionary, each picked on a check-box page: "培养智力" (two a line), "教育模式"
// (dictionary "教学模式") and "学习类型" (a line under each). A picker row keeps the ids
// joined by "," in its data and shows "已填" once something is chosen. Its validation never
// fails.
//
// `data` (the course map, or null) is set before the first refresh; each row's data starts
// as the map's value of its key.
class CourseEducation : public CourseForm {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.course.CourseEducation";

  CourseEducation();
  ~CourseEducation() override;
  std::u16string classPath() const override;

  void refresh() override;
  // Every row shows the map's value of its key; then a picker row whose value is neither null
  // nor "" shows "已填", the others nothing.
  void setValue(const Value& map, bool oneLevel = true) override;
  // The rows' texts by key into `record`, then intelligence, train_id and studyType from the
  // picker rows' data.
  Value getValue(const Value& record = Value::null(), bool oneLevel = true) const override;
  bool validate(bool = true) override { return true; }

  void intelligenceClick(const std::shared_ptr<framework::component::FormItem>& row);
  void modelClick(const std::shared_ptr<framework::component::FormItem>& row);
  void learnTypeClick(const std::shared_ptr<framework::component::FormItem>& row);

 private:
  // The check-box page of a dictionary for a picker row.
  void pick(const std::shared_ptr<framework::component::FormItem>& row, const char16_t* title,
            const char16_t* dictionary, int32_t perLine, bool lines);
};

}  // namespace orvo::teacher::manager::course
