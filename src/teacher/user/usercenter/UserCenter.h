#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/component/VGroup.h"

namespace orvo::framework::component {
class Label;
}
namespace orvo::framework::icon {
class Icon;
}

namespace orvo::teacher::user::usercenter {

// "我的": the signed-in user's own menu, pushed by the home page's portrait. A vertical group
// without title bar on one solid colour: the portrait with the name and "个人资料" (the own
// profile), the current institution's name (its detail page) and, for a user who may manage
// it, the view toggle "【离开店铺】"/"【进入店铺】"; then the entries of the view in force
// (UserService::isManager), and "使用帮助" in the manager view. Everything it opens is pushed
// onto its own page stack. Built once, from the role flags of that moment; only the portrait
// and name follow later changes (updateUserInfo).
//
// The management lists, the homework library and the guide are screens of other folders,
// made by class path; an entry whose class is not there does nothing (a trace line says so).
class UserCenter : public framework::component::VGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.user.usercenter.UserCenter";
  static constexpr std::u16string_view kMyTaskPath = u"orvo.teacher.resource.MyTask";
  static constexpr std::u16string_view kClazzsPath = u"orvo.teacher.manager.clazz.Clazzs";
  static constexpr std::u16string_view kStudentsPath = u"orvo.teacher.manager.student.Students";
  static constexpr std::u16string_view kCoursesPath = u"orvo.teacher.manager.course.Courses";
  static constexpr std::u16string_view kClassRoomsPath =
      u"orvo.teacher.manager.classroom.ClassRooms";
  static constexpr std::u16string_view kTeachersPath = u"orvo.teacher.manager.teacher.Teachers";
  static constexpr std::u16string_view kHelpPath = u"orvo.teacher.help.Help";
  // The one colour behind everything; the texts on it are white.
  static constexpr uint32_t kColor = 0x2BA8E0;

  // Becomes `current`.
  UserCenter();
  ~UserCenter() override;
  std::u16string classPath() const override;

  // The user centre on screen, or null.
  static std::shared_ptr<UserCenter> current();
  // Shows the signed-in user's portrait and name again; nothing without a user centre.
  static void updateUserInfo();
  void _updateUserInfo();

  // Folder of the entry pictures.
  std::u16string img = u"images/left/";

  void refresh() override;
  void destory() override;

  // The view toggle's tap.
  void toggleView();
  // The institution line's tap: its detail page, "编辑" for its manager in the manager view.
  void openOrganizationDetail();
  // "我的评分": pushed once the rating has come.
  void openRating();
  // "使用帮助": the guide's page at once, the guide filled when the summary comes.
  void openHelp();

  const std::shared_ptr<framework::icon::Icon>& userIcon() const { return userIcon_; }
  const std::shared_ptr<framework::component::Label>& orgNameLab() const { return orgNameLab_; }
  // Null for a user who may not manage the institution.
  const std::shared_ptr<framework::component::Label>& roleToggle() const { return roleToggle_; }
  // The entries in order, by their texts ("使用帮助" last when shown).
  const std::vector<std::pair<std::u16string, std::shared_ptr<framework::component::UIComponent>>>&
  entries() const {
    return entries_;
  }
  std::shared_ptr<framework::component::UIComponent> entry(std::u16string_view text) const;

 private:
  void addEntry(const std::u16string& text, std::u16string_view picture,
                const std::function<void()>& action);
  // Pushes `page` onto this group's stack.
  void push(const std::shared_ptr<framework::component::UIComponent>& page);
  // Pushes a new instance of the screen registered under `path`.
  void pushByPath(std::u16string_view path);

  std::shared_ptr<framework::icon::Icon> userIcon_;
  std::shared_ptr<framework::component::Label> orgNameLab_;
  std::shared_ptr<framework::component::Label> roleToggle_;
  std::vector<std::pair<std::u16string, std::shared_ptr<framework::component::UIComponent>>>
      entries_;
};

}  // namespace orvo::teacher::user::usercenter
