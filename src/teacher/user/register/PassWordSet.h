#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class Form;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher::user::register_ {

// The password step, last of two account roads, told apart by the title the opener sets:
// "重置密码" resets the password of the record's "phone" (the signed-in user's number when
// someone is signed in), then goes back to the page below the number step; any other title
// ("设置密码") sends the whole registration of the record, then goes back to the first page
// of the stack. The record (`data`) gets "password" and "password2".
class PassWordSet : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.user.register.PassWordSet";
  static constexpr std::u16string_view kResetTitle = u"重置密码";

  // Titled "注册Tavelo" until the opener sets its title.
  PassWordSet();
  ~PassWordSet() override;
  std::u16string classPath() const override;

  void refresh() override;
  void destory() override;

  // "完成": checks the two fields and sends the reset or the registration.
  void finish();

  const std::shared_ptr<framework::component::Form>& form() const { return form_; }
  const std::shared_ptr<framework::component::Label>& completeButton() const {
    return completeButton_;
  }

 private:
  std::shared_ptr<framework::component::Form> form_;
  std::shared_ptr<framework::component::Label> completeButton_;
};

}  // namespace orvo::teacher::user::register_
