#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class RadioButton;
class VGroup;
}  // namespace orvo::framework::component

namespace orvo::teacher::user::register_ {

// "角色选择": whether the registering user manages a store ("我是店长", chosen at first) or
// teaches ("我是老师"). "下一步" writes "is_manager" ("1" or "0") into the record it was
// given (`data`: a new account's record, or the login reply of an account without a teacher
// record; no copy), makes sure the dictionary is loaded and opens the profile form with it.
class RoleSelect : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.user.register.RoleSelect";

  // Titled "角色选择".
  RoleSelect();
  ~RoleSelect() override;
  std::u16string classPath() const override;

  void refresh() override;
  void destory() override;

  // "下一步".
  void next();

  const std::shared_ptr<framework::component::VGroup>& pm() const { return pm_; }
  const std::shared_ptr<framework::component::RadioButton>& managerRadio() const {
    return managerRadio_;
  }
  const std::shared_ptr<framework::component::RadioButton>& teacherRadio() const {
    return teacherRadio_;
  }

 private:
  // The other button goes off when one is chosen.
  void roleChanged(const framework::component::RadioButton& chosen);

  std::shared_ptr<framework::component::VGroup> pm_;
  std::shared_ptr<framework::component::RadioButton> managerRadio_;
  std::shared_ptr<framework::component::RadioButton> teacherRadio_;
};

}  // namespace orvo::teacher::user::register_
