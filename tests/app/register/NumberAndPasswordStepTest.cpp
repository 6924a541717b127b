// The number and SMS code step and the password step on their own: their messages, the
// countdown's life and what the server's refusals show.
#include <gtest/gtest.h>

#include "RegistrationScreens.h"
#include "framework/component/CheckBox.h"
#include "framework/component/Container.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/Page.h"
#include "framework/component/TextInput.h"
#include "framework/system/Application.h"
#include "platform/text/LinkEvent.h"
#include "platform/text/TextField.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "teacher/user/Login.h"
#include "teacher/user/UserService.h"
#include "teacher/user/register/PassWordSet.h"
#include "teacher/user/register/RegisterTelephone.h"
#include "teacher/user/register/RoleSelect.h"

using orvo::framework::component::Label;
using orvo::framework::component::Page;
using orvo::framework::system::Application;
using orvo::platform::value::Record;
using orvo::platform::value::Value;
using orvo::teacher::user::Login;
using orvo::teacher::user::UserService;
using orvo::teacher::user::register_::PassWordSet;
using orvo::teacher::user::register_::RegisterTelephone;
using orvo::teacher::user::register_::RoleSelect;
using namespace registration;

namespace {

// No account holds this number, so a send in registration mode passes without an alert; a
// registered number such as 13800000002 is answered with 该手机号已注册！.
constexpr char kNew[] = "13900000021";

// The number step pushed on a fresh sign-in page, in registration or reset mode.
std::shared_ptr<RegisterTelephone> numberStep(SignInRoad& road, bool reset = false) {
  // The table test calls this once for each case, so the pages of the previous case are closed
  // first and the stack is always one sign-in page with the new step above it.
  Application::closeAll();
  Application::open(std::make_shared<Login>());
  auto step = std::make_shared<RegisterTelephone>();
  // The title alone selects the mode. It is set before addPage so that the step already has it
  // when it joins the stack.
  if (reset) step->setTitle(u"重置密码");
  Application::current()->addPage(step);
  road.settle();
  return step;
}

// Types the number and sends, answering the alert shown ("" for none) and pressing it.
std::u16string sendTo(SignInRoad& road, RegisterTelephone& step, const std::u16string& number) {
  type(road, *step.phoneRow(), number);
  road.tap(*step.codeButton());
  const std::u16string shownText = road.alertText();
  // The alert is closed before returning, so that the next read of alertText() cannot pick up this
  // message again.
  if (!shownText.empty()) road.pressAlert(u"确定");
  return shownText;
}

// Works like sendTo for the complete button: it returns the alert's text after closing it, or ""
// when none came up, so several checks can follow one another on the same step.
std::u16string next(SignInRoad& road, RegisterTelephone& step) {
  press(road, *step.completeButton());
  const std::u16string shownText = road.alertText();
  if (!shownText.empty()) road.pressAlert(u"确定");
  return shownText;
}

TEST(NumberStep, RefusesNumbersAndCodesWithTheirMessages) {
  SignInRoad road;
  road.startApp();
  // The sent column tells who refuses. An empty or ten-digit number is stopped on the page and no
  // call goes out. The step sets only a lower limit when sending, so the twelve characters of
  // 139000000211 reach the server, which answers with its own message.
  const struct {
    const char* what;
    bool reset;
    std::u16string number;
    std::u16string message;
    bool sent;
  } sends[] = {
      {"nothing typed", false, u"", u"请输入手机号！", false},
      {"ten digits", false, u"1390000002", u"请输入至少11位数的手机号！", false},
      {"a registered number", false, u"13800000002", u"该手机号已注册！", true},
      {"an unknown number to reset", true, u"13900000099", u"该手机号未注册！", true},
      {"twelve characters", false, u"139000000211", u"请输入正确的手机号！", true},
  };
  for (const auto& c : sends) {
    SCOPED_TRACE(c.what);
    auto step = numberStep(road, c.reset);
    // Taken after the step has been pushed, so calls made while the page opened do not count as a
    // send.
    const int before = road.callsReceived();
    EXPECT_EQ(sendTo(road, *step, c.number), c.message);
    EXPECT_EQ(road.callsReceived() > before, c.sent);
    // A refused send must leave the step as it was: no count, a usable button, and the first
    // caption rather than the 发送验证码 that a finished countdown leaves behind.
    EXPECT_FALSE(step->isCount);
    EXPECT_TRUE(step->codeButton()->enabled()) << "no countdown";
    EXPECT_EQ(step->codeButton()->getText(), u"获取验证码");
  }

  auto step = numberStep(road);
  ASSERT_EQ(sendTo(road, *step, orvo::platform::value::fromUtf8(kNew)), u"");
  EXPECT_FALSE(step->completeButton()->enabled()) << "the agreement is not ticked";
  // Each call flips the box. Three calls in this block take it on, off and on again, so it ends
  // ticked and the complete button can be pressed for the code checks below.
  tickAgreement(road);
  ASSERT_TRUE(step->completeButton()->enabled());
  tickAgreement(road);
  EXPECT_FALSE(step->completeButton()->enabled()) << "unticking switches it off again";
  tickAgreement(road);

  EXPECT_EQ(next(road, *step), u"请输入验证码");
  type(road, *step->codeRow(), u"000000");
  const std::string right = road.lastCode(kNew);
  // The sent code could by chance be 000000, and then the step would accept it, so the refusal is
  // expected only when the two differ.
  if (right != "000000") {
    EXPECT_EQ(next(road, *step), u"验证码错误！");
    EXPECT_TRUE(step->isCount) << "the countdown goes on";
  }
  // A number changed after the send: longer than 11 is refused here, shorter goes to the test.
  type(road, *step->phoneRow(), u"9");
  // The 9 joins the 11 digits already in the row, which makes 12 and fails the step's own length
  // check before the code is looked at.
  EXPECT_EQ(next(road, *step), u"请输入11位手机号！");
  // setValue replaces the whole text, where type adds to it. Ten digits pass the length check made
  // here, so the refusal comes from the code test instead.
  step->phoneRow()->setValue(Value(u"1390000002"));
  EXPECT_EQ(next(road, *step), u"验证码错误！");
  EXPECT_EQ(top<RegisterTelephone>(road), step);
}

TEST(NumberStep, TheCountdownEndsWithThePageAndRestartsOnANewSend) {
  SignInRoad road;
  road.startApp();
  auto step = numberStep(road);
  ASSERT_EQ(sendTo(road, *step, orvo::platform::value::fromUtf8(kNew)), u"");
  // Moves the app's clock through the whole count of 60 seconds without waiting. The caption then
  // loses its number.
  road.stage().advance(60000);
  EXPECT_EQ(step->codeButton()->getText(), u"发送验证码");
  EXPECT_FALSE(step->timerRunning());
  // The same number gets a code again within this test, so the earlier send is dropped first to
  // keep it from counting against the new one.
  forgetRecentSends(road);
  road.tap(*step->codeButton());
  EXPECT_EQ(road.alertText(), u"");
  road.stage().advance(1000);
  EXPECT_EQ(step->codeButton()->getText(), u"发送验证码(59)") << "from the start again";

  // Leaving by the back zone runs beforeBack; leaving by backToFirst runs none, and the page's
  // teardown stops the countdown as well. Neither page is touched again afterwards.
  Application::current()->back();
  // The test's own pointer keeps the page alive after back(), so its fields can still be read.
  EXPECT_FALSE(step->timerRunning());
  EXPECT_FALSE(step->isCount);
  EXPECT_FALSE(step->isAgree);
  forgetRecentSends(road);
  auto second = std::make_shared<RegisterTelephone>();
  Application::current()->addPage(second);
  road.settle();
  ASSERT_EQ(sendTo(road, *second, orvo::platform::value::fromUtf8(kNew)), u"");
  ASSERT_TRUE(second->timerRunning());
  Application::current()->backToFirst();
  EXPECT_FALSE(second->timerRunning());
  // A weak pointer shows whether anything else still owns the page. Once the test lets go of its
  // own pointer, a stack entry or timer that held on to it would keep expired() false.
  const std::weak_ptr<RegisterTelephone> gone = second;
  second.reset();
  step.reset();
  EXPECT_TRUE(gone.expired());
  // Longer than a whole countdown, so a tick left over from either page would fire in this span.
  road.stage().advance(61000);
  EXPECT_TRUE(top<Login>(road));
}

TEST(NumberStep, TheAgreementLinkOpensTheServiceAgreementAndTicksTheBox) {
  SignInRoad road;
  road.startApp();
  auto step = numberStep(road);
  ASSERT_TRUE(step->agreement());
  // The event is dispatched by hand, which follows the link without tapping the caption. The box
  // stays unticked, so the single tap further down ends with isAgree true.
  step->agreement()->textField()->dispatchEvent(
      std::make_shared<orvo::platform::text::LinkEvent>(u"服务协议"));
  road.settle();
  auto page = top<Page>(road);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title(), u"服务协议");
  auto text =
      std::dynamic_pointer_cast<orvo::framework::component::Container>(page->pageMiddleUI());
  ASSERT_TRUE(text);
  ASSERT_EQ(text->numChildren(), 1);
  auto label = std::dynamic_pointer_cast<Label>(text->getChildAt(0));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getText(), UserService::getProtocol());
  EXPECT_GT(label->height(), page->height()) << "the whole text, to scroll over";
  Application::current()->back();

  // A tap on the link, being on the box's caption, toggles the box as well.
  const auto& caption = *step->agreement()->textField();
  // The link is at the end of the caption, so the point lies 20 units left of the text's right
  // edge at half height. The stage takes global coordinates, hence the conversion.
  const auto at = caption.localToGlobal({caption.textWidth() - 20, caption.height() / 2});
  road.stage().tap(at.x, at.y);
  road.settle();
  EXPECT_EQ(top<Page>(road)->title(), u"服务协议");
  EXPECT_TRUE(step->isAgree);
}

TEST(NumberStep, ResetModeUsesTheSignedInNumberOrAsksForOne) {
  SignInRoad road;
  road.startApp();
  // A signed-in record without a number: the row is empty and required.
  UserService::currentUser = Value(Record::make({{u"id", Value(2)}}));
  auto step = numberStep(road, true);
  // The reset road has no agreement to tick, so the flag starts out true; otherwise it would hold
  // back the complete button.
  EXPECT_TRUE(step->isAgree);
  EXPECT_EQ(shown(*step->phoneRow()), u"");
  EXPECT_TRUE(step->phoneRow()->componentUI()->required());
  // A typed number does not help here: with a user signed in, the step goes by the number in the
  // record, and this record has none.
  EXPECT_EQ(sendTo(road, *step, u"13800000002"), u"请输入手机号！");
  // currentUser is shared by the whole process, so it is cleared to let the next test start signed
  // out.
  UserService::currentUser = Value::null();
}

TEST(PasswordStep, BothFieldsMustBeFilledAndEqual) {
  SignInRoad road;
  road.startApp();
  auto step = std::make_shared<PassWordSet>();
  step->setTitle(u"重置密码");
  step->setData(Value(Record::make({{u"phone", Value(u"13800000002")}})));
  Application::current()->addPage(step);
  road.settle();
  const int before = road.callsReceived();
  // The third case fills only the second field and still gets the first field's message, which
  // fixes the order: first field, second field, then equality.
  const struct {
    std::u16string first, second, message;
  } cases[] = {
      {u"", u"", u"请输入密码"},
      {u"abc", u"", u"请再次输入密码"},
      {u"", u"abc", u"请输入密码"},
      {u"abcdef", u"abcdeg", u"两次输入密码不一致！"},
  };
  for (const auto& c : cases) {
    row(*step->form(), u"password")->setValue(Value(c.first));
    row(*step->form(), u"password2")->setValue(Value(c.second));
    press(road, *step->completeButton());
    EXPECT_EQ(road.alertText(), c.message);
    road.pressAlert(u"确定");
  }
  EXPECT_EQ(road.callsReceived(), before) << "nothing is sent";
  const auto field = std::dynamic_pointer_cast<orvo::framework::component::TextInput>(
      row(*step->form(), u"password2")->componentUI());
  EXPECT_TRUE(field->displayAsPassword());

  // Without a reset proof the server refuses; its text shows and the page stays.
  row(*step->form(), u"password")->setValue(Value(u"abcdef"));
  row(*step->form(), u"password2")->setValue(Value(u"abcdef"));
  // The first press in this test that gets past the page's own checks, so the text shown is the
  // server's answer.
  press(road, *step->completeButton());
  EXPECT_EQ(road.alertText(), u"验证码已失效，请重新获取！");
  road.pressAlert(u"确定");
  EXPECT_EQ(top<PassWordSet>(road), step);
  // The page writes its fields into its own record before the server answers, and a refusal leaves
  // them there.
  EXPECT_EQ(step->data().get(u"password2").toString(), u"abcdef");
}

}  // namespace
