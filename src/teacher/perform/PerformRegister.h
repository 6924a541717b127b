#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::teacher::perform {

class PerformSelect;
class StudentSelect;

// "表现录入": the teacher rates the pupils of one lesson a group at a time, or marks them
// absent. The pupil column (StudentSelect) stands at the left, the rating panel
// (PerformSelect) at its right. "录入" sends the panel's entry for the ticked pupils, "缺勤"
// their absence; after a true reply those pupils leave the column, the panel is cleared (its
// pictures stay), `addComplete` runs with them, and the page closes once nobody is left. A
// false reply changes nothing ("录入失败！", "操作失败！").
//
// Set before the push: `data` (the lesson, a CoursePlan), `classPerform` (its LessonRecord)
// and `addComplete` (may be null). Built once, when pushed; the column loads at that moment.
class PerformRegister : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.perform.PerformRegister";

  PerformRegister();
  ~PerformRegister() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  Value getProperty(std::u16string_view name) const override;
  bool setProperty(std::u16string_view name, Value v) override;

  Value classPerform = Value::null();
  // Run with the list of the pupils of each successful entry or absence.
  Value addComplete = Value::null();

  void refresh() override;
  void destory() override;

  // The panel's buttons, by the tapped label's text: "录入" or "缺勤".
  void buttonClick(const Value& ui);

  const std::shared_ptr<StudentSelect>& studentSelect() const { return column_; }
  const std::shared_ptr<PerformSelect>& performSelect() const { return panel_; }

 private:
  // The ticked pupils, or null after "请选择学生！".
  Value tickedPupils();
  void entry();
  void absence();
  // A true reply for `sent`: they leave the column, the panel is cleared, addComplete runs.
  void recorded(const Value& sent);

  std::shared_ptr<StudentSelect> column_;
  std::shared_ptr<PerformSelect> panel_;
  std::shared_ptr<framework::ArrayList> currentStudents_;
};

}  // namespace orvo::teacher::perform
