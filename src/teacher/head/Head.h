#pragma once

#include <memory>
#include <string>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class Group;
class PageTop;
}  // namespace orvo::framework::component

namespace orvo::teacher::head {

// The home page: the first page of the stack a completed sign-in opens. Its view is fixed
// when it is built, by UserService::isManager:
//   - manager: the institution's week schedule, "添加课程" at the bottom and "编辑"/"完成" at
//     the right of the title bar for its edit mode;
//   - teacher: the tabs "课堂" (today's lessons) and "学生" (the pupils), the course table
//     behind the picture at the right and "录入表现" at the bottom.
// In both the signed-in user's portrait at the left of the title bar opens the user centre.
// The screens it places live in other folders and are made by class path; one that is not
// there leaves its place empty (a trace line says so).
class Head : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.head.Head";
  static constexpr std::u16string_view kCoursePlansPath =
      u"orvo.teacher.manager.courseplan.CoursePlans";
  static constexpr std::u16string_view kCoursePlanAddPath =
      u"orvo.teacher.manager.courseplan.CoursePlanAdd";
  static constexpr std::u16string_view kCurrentCoursePath = u"orvo.teacher.course.CurrentCourse";
  static constexpr std::u16string_view kStudentsPath = u"orvo.teacher.student.Students";
  static constexpr std::u16string_view kCourseTablePath = u"orvo.teacher.course.table.CourseTable";
  static constexpr std::u16string_view kClassServicePath = u"orvo.teacher.perform.ClassService";
  static constexpr std::u16string_view kClassPerformPath = u"orvo.teacher.perform.ClassPerform";
  static constexpr std::u16string_view kPerformRegisterPath =
      u"orvo.teacher.perform.PerformRegister";
  static constexpr std::u16string_view kUserCenterPath = u"orvo.teacher.user.usercenter.UserCenter";
  static constexpr std::u16string_view kTableImage = u"images/course/table.png";
  static constexpr uint32_t kGroupColor = 0xF0F0F0;

  // Becomes `current`.
  Head();
  ~Head() override;
  std::u16string classPath() const override;

  // The home page built last, while it lives; null once it is destroyed.
  static std::shared_ptr<Head> current();
  // Puts the signed-in user's portrait into the title bar of the current home page; nothing
  // without one.
  static void updatePortrait();

  // The picture at the right of the title bar in the teacher view ("" in the manager view).
  std::u16string rightImg = std::u16string(kTableImage);

  void refresh() override;
  void destory() override;

  // The right zone of the title bar, by the value of the tapped item.
  void clickRight(const Value& item);
  // The bottom button, by its caption.
  void bottomClick(const std::u16string& label);
  // The teacher view's tab switch, by the tapped segment's text.
  void changePage(const std::u16string& segment);

  const std::shared_ptr<framework::component::Group>& group() const { return group_; }
  const std::shared_ptr<framework::component::UIComponent>& currentCourse() const {
    return currentCourse_;
  }
  const std::shared_ptr<framework::component::UIComponent>& students() const { return students_; }
  const std::shared_ptr<framework::component::PageTop>& top() const { return top_; }

 private:
  void push(const std::shared_ptr<framework::component::UIComponent>& page);
  void openLessonRecord(const Value& lesson, const Value& record);

  std::shared_ptr<framework::component::PageTop> top_;
  std::shared_ptr<framework::component::Group> group_;
  std::shared_ptr<framework::component::UIComponent> currentCourse_;
  std::shared_ptr<framework::component::UIComponent> students_;
  std::shared_ptr<framework::component::UIComponent> coursePlans_;
};

}  // namespace orvo::teacher::head
