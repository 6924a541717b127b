#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class Container;
class Label;
class PageTop;
}  // namespace orvo::framework::component

namespace orvo::teacher {
class Menu;
}

namespace orvo::teacher::manager::course {

class CourseAbility;
class CourseBaseInfo;
class CourseEducation;

// The course editor "课程管理" with the tabs "基本信息", "教育方式" and "提升能力". Its mode is
// fixed when it is built, by `data` (the course map, or null):
//   - a new course: "完成" adds it; the page goes and the catalogue below shows it first;
//   - a course not published: "修改" saves the change ("修改成功！") and "发布" publishes it;
//   - a published course: no right text; "取消发布" alone acts.
// A save validates the three tabs in order (only the first has required rows) and sends one
// record of the fields of all three; a state change sends `is_release` alone. After a change
// `updateComplete` gets the stored course's map (the catalogue pops the page then).
class CourseAdd : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.course.CourseAdd";

  CourseAdd();
  ~CourseAdd() override;
  std::u16string classPath() const override;

  std::function<void(const Value& map)> updateComplete;

  void refresh() override;
  void destory() override;

  // The title bar's right text: "完成" or "修改".
  void completeClick(const std::u16string& label);
  // The bottom button: "发布" or "取消发布".
  void changeState(const std::u16string& operation);
  // A tab: shows its form, hides the others.
  void menuClick(const std::u16string& label);

  const std::shared_ptr<Menu>& menu() const { return menu_; }
  const std::shared_ptr<CourseBaseInfo>& baseinfo() const { return baseinfo_; }
  const std::shared_ptr<CourseEducation>& education() const { return education_; }
  const std::shared_ptr<CourseAbility>& ability() const { return ability_; }
  const std::shared_ptr<framework::component::PageTop>& top() const { return top_; }
  const std::shared_ptr<framework::component::Label>& bottomButton() const { return bottom_; }

 private:
  std::shared_ptr<framework::component::PageTop> top_;
  std::shared_ptr<framework::component::Label> bottom_;
  std::shared_ptr<framework::component::Container> middle_;
  std::shared_ptr<Menu> menu_;
  std::shared_ptr<CourseBaseInfo> baseinfo_;
  std::shared_ptr<CourseEducation> education_;
  std::shared_ptr<CourseAbility> ability_;
};

}  // namespace orvo::teacher::manager::course
