#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/VGroup.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class Label;
}

namespace orvo::teacher::course {

// The tab "课堂" of the teacher's home page: today's lessons of the signed-in teacher
// (CourseService.queryCurrentCourse), one at a time with arrows to step through them, the
// lesson's teaching content below, and a footer fixed at the bottom. A tap on the lesson (not
// on an arrow) opens its page "课程详情"; without lessons a placeholder offers "查看课表".
//
// refresh() loads again; the position survives a reload while the reply still has a lesson
// there, else the first lesson shows. `currentCoursePlan` is the lesson shown, and null while
// a placeholder shows (no lesson, no network). A network failure of refresh() shows the
// no-network placeholder; one of a pull down only the bus's alert.
class CurrentCourse : public framework::component::VGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.course.CurrentCourse";
  static constexpr double kFooterHeight = 110;  // design pixels

  CurrentCourse();
  ~CurrentCourse() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  Value getProperty(std::u16string_view name) const override;

  // Today's lessons as the last reply gave them; null before the first.
  std::shared_ptr<framework::ArrayList> currentCourses;
  int32_t currentIndex = 0;
  Value currentCoursePlan = Value::null();

  // The footer, the base refresh, then a load that shows the no-network placeholder on a
  // network failure.
  void refresh() override;
  // The base refresh only (no footer, no request): the home page calls it when it hides the
  // tab.
  void superRefresh();
  // The base layout; the footer stays on the bottom edge.
  void layout() override;

  // The first line of the lesson box: the date, three spaces, the weekday, two spaces, the
  // start; the weekday left out when the time does not read as "yyyy-MM-dd HH:mm".
  static std::u16string firstLine(const Value& attendTime);

  void load(bool withNetworkPlaceholder);
  void previous();
  void next();
  // The lesson page of the lesson shown, and the course table.
  void openLesson();
  void openTable();
  // A tap on the lesson box at x (the box's own pixels): an arrow's zone steps, the rest opens.
  void boxClick(double x);

  const std::shared_ptr<framework::component::UIComponent>& box() const { return box_; }
  // The two lines of the lesson box (HTML), or null.
  const std::shared_ptr<framework::component::Label>& boxLabel() const { return boxLabel_; }
  const std::shared_ptr<framework::component::UIComponent>& footer() const { return footer_; }

 private:
  void show();
  void placeholder(const std::shared_ptr<framework::component::UIComponent>& panel);
  void push(const std::shared_ptr<framework::component::UIComponent>& page);

  std::shared_ptr<framework::component::UIComponent> box_;
  std::shared_ptr<framework::component::Label> boxLabel_;
  std::shared_ptr<framework::component::UIComponent> footer_;
};

}  // namespace orvo::teacher::course
