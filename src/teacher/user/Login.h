#pragma once

#include <memory>
#include <string>

#include "framework/component/Container.h"

namespace orvo::framework::component {
class Image;
class Label;
class TextInput;
}  // namespace orvo::framework::component

namespace orvo::teacher::user {

// The sign-in page: the first page of its own page stack, without a title bar, over the
// background picture. A mobile number and a password sign in (the home page then replaces
// this page's stack); "注册账号" and "忘记密码?" start the registration and the password-reset
// roads on this page's stack.
//
// `data`: a record whose "username" is not null (the cached sign-in) puts that number into
// the number field at every redraw. The password is never filled in.
class Login : public framework::component::Container {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.user.Login";
  static constexpr std::u16string_view kUsernameHint = u"手机号";
  static constexpr std::u16string_view kPasswordHint = u"登陆密码";
  static constexpr uint32_t kHintColor = 0xCCCCCC;
  static constexpr uint32_t kInputBackground = 0xEFFAFC;
  // The registration and password-reset page, found by class path.
  static constexpr std::u16string_view kRegisterPath =
      u"orvo.teacher.user.register.RegisterTelephone";
  static constexpr std::u16string_view kRoleSelectPath = u"orvo.teacher.user.register.RoleSelect";

  Login();
  ~Login() override;
  std::u16string classPath() const override;

  // Creates the children once.
  void refresh() override;
  bool sizeChange(double w, double h) override;
  void destory() override;

  // "登陆": checks the two fields and sends the sign-in.
  void loginClick();

  const std::shared_ptr<framework::component::Image>& logo() const { return logo_; }
  const std::shared_ptr<framework::component::TextInput>& username() const { return username_; }
  const std::shared_ptr<framework::component::TextInput>& password() const { return password_; }
  const std::shared_ptr<framework::component::Label>& registerLabel() const { return register_; }
  const std::shared_ptr<framework::component::Label>& loginLabel() const { return login_; }
  const std::shared_ptr<framework::component::Label>& forgetPassword() const {
    return forgetPassword_;
  }

 protected:
  // Places the children for the page's size and fills the number in from `data`.
  void _drawSkin(uint32_t fc, double fa, uint32_t lc, double la) override;

 private:
  std::shared_ptr<framework::component::TextInput> makeInput(std::u16string_view hint,
                                                             bool isPassword);
  std::shared_ptr<framework::component::Label> makeLink(std::u16string_view text);
  void pushRegistration(const std::u16string& title);
  void signedIn(const Value& reply);

  std::shared_ptr<framework::component::Image> logo_;
  std::shared_ptr<framework::component::TextInput> username_;
  std::shared_ptr<framework::component::TextInput> password_;
  std::shared_ptr<framework::component::Label> register_;
  std::shared_ptr<framework::component::Label> login_;
  std::shared_ptr<framework::component::Label> forgetPassword_;
};

}  // namespace orvo::teacher::user
