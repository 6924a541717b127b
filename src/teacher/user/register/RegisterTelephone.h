#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"
#include "platform/loop/MainLoop.h"

namespace orvo::framework::component {
class CheckBox;
class Form;
class FormItem;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher::user::register_ {

// The mobile number and SMS code step, first of the registration road and of the password
// reset, told apart by the title the opener sets: "重置密码" resets (no agreement; a
// signed-in user's own number is shown masked and used), any other title registers. The
// code button has the server send a code and then counts 60 seconds down, during which
// "下一步" (in registration mode only with the agreement ticked) tests the code and opens
// the role choice or the password step with the record {"phone", "vertifyCode"}.
class RegisterTelephone : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.user.register.RegisterTelephone";
  static constexpr std::u16string_view kResetTitle = u"重置密码";
  static constexpr int kCountdown = 60;
  static constexpr double kTickMs = 1000;
  static constexpr uint32_t kOffColor = 0xB8B8B8;
  static constexpr uint32_t kNextColor = 0xFEC233;

  // Titled "注册Tavelo"; beforeBack ends the countdown.
  RegisterTelephone();
  ~RegisterTelephone() override;
  std::u16string classPath() const override;

  void refresh() override;
  // Also ends the countdown: a page left by backTo or backToFirst runs no beforeBack.
  void destory() override;

  bool isCount = false;
  bool isAgree = false;

  // The code button's tap.
  void sendCode();
  // "下一步".
  void next();
  // The agreement link: the page "服务协议".
  void showProtocol();

  bool resetMode() const { return title() == kResetTitle; }
  // Whether the countdown's timer runs.
  bool timerRunning() const { return timer_ != 0; }

  const std::shared_ptr<framework::component::Form>& form() const { return form_; }
  const std::shared_ptr<framework::component::Label>& completeButton() const {
    return completeButton_;
  }
  const std::shared_ptr<framework::component::Label>& codeButton() const { return codeButton_; }
  const std::shared_ptr<framework::component::FormItem>& phoneRow() const { return phoneRow_; }
  const std::shared_ptr<framework::component::FormItem>& codeRow() const { return codeRow_; }
  // Null in reset mode.
  const std::shared_ptr<framework::component::CheckBox>& agreement() const { return agreement_; }

 private:
  // The number the calls use: the row's text, or a signed-in user's own in reset mode.
  std::u16string phone() const;
  void startCountdown();
  void tick();
  void stopTimer();
  // "下一步" is enabled only while a code counts down and the agreement holds.
  void updateNextButton();

  std::shared_ptr<framework::component::Form> form_;
  std::shared_ptr<framework::component::Label> completeButton_;
  std::shared_ptr<framework::component::Label> codeButton_;
  std::shared_ptr<framework::component::FormItem> phoneRow_;
  std::shared_ptr<framework::component::FormItem> codeRow_;
  std::shared_ptr<framework::component::CheckBox> agreement_;
  platform::loop::MainLoop::TaskId timer_ = 0;
  platform::loop::MainLoop* timerLoop_ = nullptr;
  int ticks_ = 0;
};

}  // namespace orvo::teacher::user::register_
