#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class FormItem;
class VGroup;
}  // namespace orvo::framework::component

namespace orvo::teacher::user::usercenter {

// "设置": the version page, the about page, the password reset (the mobile number step in
// its reset mode) and sign-out ("退出", asking nothing).
class Setting : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.user.usercenter.Setting";

  Setting();
  ~Setting() override;
  std::u16string classPath() const override;

  void refresh() override;
  void destory() override;

  // Appends an entry: `lab` at the left, the arrow at the right, `clickFun` on a tap.
  std::shared_ptr<framework::component::FormItem> createFormItem(const std::u16string& lab,
                                                                 const Value& clickFun,
                                                                 bool needBottomLine = true);

  const std::shared_ptr<framework::component::VGroup>& pm() const { return pm_; }
  // The entry `lab`, or null.
  std::shared_ptr<framework::component::FormItem> entry(std::u16string_view lab) const;

 private:
  // Pushes a plain page titled `title` whose middle part is `middle`.
  void pushPanel(std::u16string title,
                 const std::shared_ptr<framework::component::UIComponent>& middle);

  std::shared_ptr<framework::component::VGroup> pm_;
};

}  // namespace orvo::teacher::user::usercenter
