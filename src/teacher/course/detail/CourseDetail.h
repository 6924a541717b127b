#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/Page.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class Label;
class Table;
class VGroup;
}  // namespace orvo::framework::component

namespace orvo::teacher::course::detail {

class Detail;
class DetailMiddle;
class StudentItem;

// "课程详情", the page of one lesson (`data`, its CoursePlan, set before the push): the
// header and the tabs, the lesson's pupils as a grid of tiles under the row "上课学生（N）",
// and one button that says what comes next: "表现录入" (performance entry), "布置作业"
// (choose the pupils for homework among those rated and without homework) and "下一步" (on to
// the homework chooser). The menu picture of the title bar offers "加学生" (enrolment) and
// "扫一扫" (no action yet).
//
// The pupils load once, when the page is pushed; then only the handlers of the pages it
// opens change tiles, flags and the button: performance recorded, homework given, pupils
// enrolled. The count follows the tiles.
class CourseDetail : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.course.detail.CourseDetail";
  static constexpr std::u16string_view kMenuImage = u"images/course/menu.png";
  static constexpr std::u16string_view kFinished = u"已上完";
  static constexpr uint32_t kDisabledColor = 0xB8B8B8;

  CourseDetail();
  ~CourseDetail() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The action button: its text and whether it takes taps.
  struct Button {
    std::u16string text;
    bool enabled = true;
    bool operator==(const Button&) const = default;
  };
  // What the button becomes after a change of the flags. A finished lesson: disabled while
  // every pupil has homework, else enabled, showing "表现录入" while nobody is rated and
  // "布置作业" once everybody is rated or absent (else as it was). Any other lesson:
  // disabled while everybody is rated or absent, else enabled as it was.
  static Button buttonRule(bool finished, Button current, bool allHasWork, bool allHasPerform,
                           bool allNoPerform);

  void refresh() override;
  void destory() override;

  // The lesson's pupils (LessonPupil), null until they came; pupils enrolled here are added.
  const std::shared_ptr<framework::ArrayList>& students() const { return students_; }
  // The pupils ticked for homework, in the order they were ticked; null after an assignment.
  const std::shared_ptr<framework::ArrayList>& selectedStudents() const {
    return selectedStudents_;
  }
  bool allHasWork() const { return allHasWork_; }
  bool allHasPerform() const { return allHasPerform_; }
  bool allNoPerform() const { return allNoPerform_; }

  // The action button's tap, by its text.
  void buttonClick();
  // Performance entry: the lesson record page without a record, else the register.
  void entry();
  // The menu of the title bar, and its entry "加学生".
  void openMenu();
  void addStudents();
  // The handlers of the pages this one opens, with the pupils concerned.
  void performed(const Value& pupils);
  void assigned(const Value& pupils);
  void enrolled(const Value& pupils);

  const std::shared_ptr<Detail>& detail() const { return detail_; }
  const std::shared_ptr<DetailMiddle>& middle() const { return middle_; }
  const std::shared_ptr<framework::component::Label>& countLabel() const { return count_; }
  const std::shared_ptr<framework::component::Label>& button() const { return button_; }
  const std::shared_ptr<framework::component::Table>& grid() const { return grid_; }
  std::vector<std::shared_ptr<StudentItem>> tiles() const;
  // The menu panel while it shows, else null.
  std::shared_ptr<framework::component::UIComponent> menuPanel() const { return menu_.lock(); }

 private:
  void pupilsCame(const Value& reply);
  void addTile(const Value& pupil);
  void tileClick(const std::shared_ptr<StudentItem>& tile);
  void tileToggled(const std::shared_ptr<StudentItem>& tile);
  void count(const Value& pupil);
  void applyRule();
  void push(const std::shared_ptr<framework::component::UIComponent>& page);
  bool finished() const;

  std::shared_ptr<framework::ArrayList> students_;
  std::shared_ptr<framework::ArrayList> selectedStudents_;
  bool allHasWork_ = true;
  bool allHasPerform_ = true;
  bool allNoPerform_ = true;
  std::shared_ptr<framework::component::VGroup> body_;
  std::shared_ptr<Detail> detail_;
  std::shared_ptr<DetailMiddle> middle_;
  std::shared_ptr<framework::component::Label> count_;
  std::shared_ptr<framework::component::Label> button_;
  std::shared_ptr<framework::component::Table> grid_;
  std::weak_ptr<framework::component::UIComponent> menu_;
};

}  // namespace orvo::teacher::course::detail
