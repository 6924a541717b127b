// The three account roads end to end: the app headless against tavelo-server on loopback with
// the demo data, the codes read from the server's SMS outbox.
#include <gtest/gtest.h>

#include "RegistrationScreens.h"
#include "framework/ArrayList.h"
#include "framework/component/AddressChoser.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/List.h"
#include "framework/component/RadioButton.h"
#include "framework/component/RadioButtonGroup.h"
#include "framework/system/Application.h"
#include "framework/system/PopUp.h"
#include "platform/value/Utf.h"
#include "server/account/ManagerApproval.h"
#include "server/db/Database.h"
#include "teacher/head/Head.h"
#include "teacher/organization/AddOrganization.h"
#include "teacher/user/Login.h"
#include "teacher/user/UserService.h"
#include "teacher/user/register/PassWordSet.h"
#include "teacher/user/register/Register.h"
#include "teacher/user/register/RegisterTelephone.h"
#include "teacher/user/register/RoleSelect.h"
#include "teacher/user/register/SelectOrganization.h"

using orvo::framework::component::FormItem;
using orvo::framework::component::RadioButtonGroup;
using orvo::framework::system::Application;
using orvo::teacher::head::Head;
using orvo::teacher::organization::AddOrganization;
using orvo::teacher::user::Login;
using orvo::teacher::user::UserService;
using orvo::teacher::user::register_::PassWordSet;
using orvo::teacher::user::register_::Register;
using orvo::teacher::user::register_::RegisterTelephone;
using orvo::teacher::user::register_::RoleSelect;
using orvo::teacher::user::register_::SelectOrganization;
using namespace registration;

namespace {

// Neither number has an account until its test registers it. They stay plain strings because the
// server's outbox, state and approval helpers take them in that form.
constexpr char kNewTeacher[] = "13900000011";
constexpr char kNewManager[] = "13900000012";

std::u16string u16(const std::string& s) { return orvo::platform::value::fromUtf8(s); }

// Gives 0 when no application is open instead of failing, so it can be used in any state.
int pages() { return Application::current() ? Application::current()->numChildren() : 0; }

// From the sign-in page through the number step with a tested code to the role choice.
std::shared_ptr<RegisterTelephone> proveNumber(SignInRoad& road, const std::string& mobile) {
  auto login = top<Login>(road);
  // A missing page ends the road with null, which the caller turns into a failure. A step returned
  // says only that the complete button was tapped, so callers still check that the role choice is
  // on top.
  if (!login) return nullptr;
  road.tap(*login->registerLabel());
  auto step = top<RegisterTelephone>(road);
  if (!step) return nullptr;
  type(road, *step->phoneRow(), u16(mobile));
  road.tap(*step->codeButton());
  // The order matters: the code can be read from the outbox only after the send, and the complete
  // button works only with the agreement ticked.
  tickAgreement(road);
  typeLastCode(road, mobile);
  road.tap(*step->completeButton());
  return step;
}

// Fills the profile form on top with a teacher's values, leaving the institution to the test.
void fillProfile(SignInRoad& road, const Register& form) {
  const auto& f = *form.form();
  type(road, *row(f, u"name"), u"新同事");
  auto sex = std::dynamic_pointer_cast<RadioButtonGroup>(row(f, u"sex")->componentUI());
  // The second of the two buttons; it is stored as sex 1, which the teacher's road reads back
  // after signing in. The birthday is left at its default.
  road.tap(*sex->buttons().at(1));
  type(road, *row(f, u"school"), u"师范大学");
  type(road, *row(f, u"years"), u"4");
  type(road, *row(f, u"course"), u"美术");
}

// The row of the institution search on top that shows `name`, or null.
std::shared_ptr<FormItem> storeRow(SignInRoad& road, const std::u16string& name) {
  auto search = top<SelectOrganization>(road);
  if (!search) return nullptr;
  const auto& list = *search->list();
  for (int i = 0; i < list.numChildren(); ++i) {
    // The list can also hold children that are no rows, such as the placeholder panel, so each one
    // is cast before its data is read.
    auto item = std::dynamic_pointer_cast<FormItem>(list.getChildAt(i));
    if (item && item->data().get(u"name").toString() == name) return item;
  }
  return nullptr;
}

// Signs in on a new sign-in page, as after a restart of the app.
void signInAgain(SignInRoad& road, const std::string& mobile, const std::u16string& password) {
  // All pages go first, so neither a half-finished road nor the previous user's page lies below
  // the new sign-in page.
  Application::closeAll();
  Application::open(std::make_shared<Login>());
  road.settle();
  road.signIn(u16(mobile), password);
}

// Both fields get the same text, so the page's own checks pass and the server's answer decides.
// The assertion leaves only this helper, so callers notice a missing step by the alert they expect
// next.
void setPasswords(SignInRoad& road, const std::u16string& password) {
  auto step = top<PassWordSet>(road);
  ASSERT_TRUE(step);
  type(road, *row(*step->form(), u"password"), password);
  type(road, *row(*step->form(), u"password2"), password);
  road.tap(*step->completeButton());
}

TEST(RegistrationRoad, ANewTeacherRegistersWaitsForTheManagerAndThenSignsIn) {
  SignInRoad road;
  road.startApp();
  auto login = top<Login>(road);
  ASSERT_TRUE(login);
  road.tap(*login->registerLabel());
  auto step = top<RegisterTelephone>(road);
  ASSERT_TRUE(step);
  EXPECT_EQ(step->title(), u"注册Tavelo");
  EXPECT_EQ(step->codeButton()->getText(), u"获取验证码");
  EXPECT_FALSE(step->completeButton()->enabled());

  // The countdown runs on the app's clock from the moment the code went out.
  type(road, *step->phoneRow(), u16(kNewTeacher));
  road.tap(*step->codeButton());
  EXPECT_FALSE(step->codeButton()->enabled());
  EXPECT_FALSE(step->completeButton()->enabled()) << "the agreement is not ticked yet";
  // The count starts at 60: one second gives 59, the 58 seconds further down bring it to 1, and
  // the last second, passed on the role page, ends it. The total is exactly 60000.
  road.stage().advance(1000);
  EXPECT_EQ(step->codeButton()->getText(), u"发送验证码(59)");
  tickAgreement(road);
  EXPECT_TRUE(step->isAgree);
  EXPECT_TRUE(step->completeButton()->enabled());
  road.stage().advance(58000);
  EXPECT_EQ(step->codeButton()->getText(), u"发送验证码(1)");

  typeLastCode(road, kNewTeacher);
  road.tap(*step->completeButton());
  auto role = top<RoleSelect>(road);
  ASSERT_TRUE(role);
  EXPECT_EQ(role->title(), u"角色选择");
  // The number step waits below with its countdown, which ends on time.
  road.stage().advance(1000);
  EXPECT_EQ(step->codeButton()->getText(), u"发送验证码");
  EXPECT_TRUE(step->codeButton()->enabled());
  // The end of the countdown switches the complete button off although the agreement is still
  // ticked, so going on again takes a new send.
  EXPECT_FALSE(step->completeButton()->enabled());

  // The manager is chosen to begin with, and tapping the other radio must clear it, since both
  // belong to one choice.
  road.tap(*role->teacherRadio());
  EXPECT_FALSE(role->managerRadio()->getValue().toBoolean());
  road.tap(
      *std::dynamic_pointer_cast<orvo::framework::component::UIComponent>(role->pageBottomUI()));
  auto form = top<Register>(road);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->nextButton()->getText(), u"下一步");
  fillProfile(road, *form);
  road.tap(*form->departmentRow());
  auto search = top<SelectOrganization>(road);
  ASSERT_TRUE(search);
  EXPECT_FALSE(search->is_manager) << "no 添加 for a teacher";
  auto store = storeRow(road, u"演示培训学校");
  ASSERT_TRUE(store) << "the demo store has a manager";
  // A teacher is offered only stores with a manager, who then has to approve the membership; a
  // manager's search shows the opposite set.
  EXPECT_FALSE(storeRow(road, u"演示新开分店")) << "a store without manager takes no teacher";
  // Tapping a row hands over the store and also leaves the search, so the profile form is on top
  // again without a back().
  road.tap(*store);
  ASSERT_EQ(top<Register>(road), form);
  EXPECT_EQ(shown(*form->departmentRow()), u"演示培训学校");
  road.tap(*form->nextButton());
  auto password = top<PassWordSet>(road);
  ASSERT_TRUE(password);
  EXPECT_EQ(password->title(), u"设置密码");
  setPasswords(road, u"teach-pw");
  EXPECT_EQ(road.alertText(), u"注册成功!");
  road.pressAlert(u"确定");
  EXPECT_EQ(pages(), 1) << "only the sign-in page is left";
  ASSERT_TRUE(top<Login>(road));
  // The new account exists but still awaits approval, so the road ends at the sign-in page with no
  // current user.
  EXPECT_TRUE(UserService::currentUser.isNull()) << "registering signs nobody in";

  road.signIn(u16(kNewTeacher), u"teach-pw");
  // The password is accepted and the account's state holds it back. The message names the store
  // whose manager has to approve.
  EXPECT_EQ(road.alertText(), u"账号审核中，请联系演示培训学校机构的店长！");
  road.pressAlert(u"确定");
  // Sets the state in the server's data directly, taking the place of the manager's step in the
  // app.
  road.setState(kNewTeacher, "正常");  // the manager's approval (teacher review)
  signInAgain(road, kNewTeacher, u"teach-pw");
  ASSERT_TRUE(top<Head>(road));
  EXPECT_EQ(UserService::currentUser.get(u"name").toString(), u"新同事");
  EXPECT_EQ(UserService::currentUser.get(u"sex").toNumber(), 1);
  EXPECT_EQ(UserService::currentUser.get(u"years").toNumber(), 4);
  EXPECT_EQ(UserService::currentUser.get(u"profile").toString(), u"自我介绍");

  // Runs at the end so that the log covers the whole road, from the code through registration to
  // both sign-ins. Neither the code nor the password may appear in any line.
  for (const auto& line : road.logLines()) {
    EXPECT_EQ(line.find(road.lastCode(kNewTeacher)), std::string::npos) << line;
    EXPECT_EQ(line.find("teach-pw"), std::string::npos) << line;
  }
}

TEST(RegistrationRoad, ANewManagerOpensAStoreAndManagesItOnceApproved) {
  SignInRoad road;
  road.startApp();
  ASSERT_TRUE(proveNumber(road, kNewManager));
  auto role = top<RoleSelect>(road);
  ASSERT_TRUE(role);
  // The manager is already chosen, so this road goes straight to the bottom button without
  // touching a radio.
  EXPECT_TRUE(role->managerRadio()->getValue().toBoolean()) << "the manager comes first";
  road.tap(
      *std::dynamic_pointer_cast<orvo::framework::component::UIComponent>(role->pageBottomUI()));
  auto form = top<Register>(road);
  ASSERT_TRUE(form);
  fillProfile(road, *form);
  road.tap(*form->departmentRow());
  auto search = top<SelectOrganization>(road);
  ASSERT_TRUE(search);
  ASSERT_TRUE(search->is_manager);
  EXPECT_TRUE(storeRow(road, u"演示新开分店"));
  // A store that already has a manager is not offered to another one.
  EXPECT_FALSE(storeRow(road, u"演示培训学校"));

  // Calls the action behind 添加 directly, which opens the store form above the search.
  search->addStore();
  auto store = top<AddOrganization>(road);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->title(), u"填写店铺");
  pickFromAlbum(road, *store->logo());
  EXPECT_EQ(road.alertText(), u"上传成功！");
  road.pressAlert(u"确定");
  const auto logo = store->logo()->getValue();
  // The upload leaves the picture's number as the logo's value. On a failure the value is printed,
  // as it may be something other than a number.
  ASSERT_TRUE(logo.isNumber()) << logo.toUtf8();
  EXPECT_GT(logo.toNumber(), 0);
  type(road, *row(*store->form(), u"name"), u"阳光画室");
  type(road, *row(*store->form(), u"telephone"), u"021-5555");
  road.tap(*store->addressRow());
  auto wheels = std::dynamic_pointer_cast<orvo::framework::component::AddressChoser>(
      orvo::framework::system::PopUp::currentPop());
  ASSERT_TRUE(wheels);
  // Opening the wheels already writes their starting address into the row, so nothing has to be
  // turned to fill this required field.
  EXPECT_EQ(shown(*store->addressRow()), wheels->selectedAddress2());
  EXPECT_FALSE(shown(*store->addressRow()).empty());
  orvo::framework::system::PopUp::close();
  press(road, *std::dynamic_pointer_cast<orvo::framework::component::UIComponent>(
                  store->form()->getChildAt(store->form()->numChildren() - 1)));
  // One press closes both the store form and the search below it, and the new store goes straight
  // into the profile form.
  ASSERT_EQ(top<Register>(road), form);
  EXPECT_EQ(shown(*form->departmentRow()), u"阳光画室");
  const auto chosen = form->departmentRow()->data();
  // The store exists only in this registration so far, so its name stands in for the id.
  EXPECT_EQ(chosen.get(u"id").toString(), u"阳光画室");
  EXPECT_EQ(chosen.get(u"briefAddress").toString(), u"详细地址")
      << "untouched areas keep their hint";
  EXPECT_EQ(chosen.get(u"profile").toString(), u"店铺介绍");
  // The form remembers the new store as well, so that a later search can list it.
  EXPECT_EQ(form->newOrgs()->length(), 1);

  road.tap(*form->nextButton());
  setPasswords(road, u"boss-pw");
  EXPECT_EQ(road.alertText(), u"注册成功!");
  road.pressAlert(u"确定");
  ASSERT_TRUE(top<Login>(road));

  road.signIn(u16(kNewManager), u"boss-pw");
  // A new manager has nobody above them in the store, so the message points to the platform's
  // staff and not to a store manager as it does for a teacher.
  EXPECT_EQ(road.alertText(), u"账号审核中，请联系Ravuno相关人员！");
  road.pressAlert(u"确定");
  // Approval runs through the server's own code inside a transaction, so the sign-in below sees
  // the finished result.
  road.server().database().transaction([](orvo::server::db::Connection& c) {
    EXPECT_TRUE(orvo::server::account::ManagerApproval::approve(c, kNewManager).approved);
  });
  signInAgain(road, kNewManager, u"boss-pw");
  auto head = top<Head>(road);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->title(), u"排课");
  // Approval ties the manager to the store entered during registration, so its name now comes with
  // the user record.
  EXPECT_EQ(UserService::currentUser.get(u"org_name").toString(), u"阳光画室");
}

TEST(RegistrationRoad, AnAccountWithoutTeacherRecordCompletesItAndKeepsItsPassword) {
  SignInRoad road;
  road.startApp();
  road.signIn(u"13800000003", u"tavelo123");
  // The password is right but no teacher record belongs to the account, so signing in leads to the
  // role choice instead of the main page.
  auto role = top<RoleSelect>(road);
  ASSERT_TRUE(role);
  road.tap(*role->teacherRadio());
  road.tap(
      *std::dynamic_pointer_cast<orvo::framework::component::UIComponent>(role->pageBottomUI()));
  auto form = top<Register>(road);
  ASSERT_TRUE(form);
  // The account already has a password, so the form is the last step. Its button says 完成 rather
  // than 下一步 and registers at once, without a password page.
  EXPECT_EQ(form->nextButton()->getText(), u"完成");
  fillProfile(road, *form);
  road.tap(*form->departmentRow());
  auto store = storeRow(road, u"演示培训学校");
  ASSERT_TRUE(store);
  road.tap(*store);
  road.tap(*form->nextButton());
  EXPECT_EQ(road.alertText(), u"注册成功!");
  road.pressAlert(u"确定");
  EXPECT_EQ(pages(), 1);
  ASSERT_TRUE(top<Login>(road));

  signInAgain(road, "13800000003", u"tavelo123");
  EXPECT_EQ(road.alertText(), u"账号审核中，请联系演示培训学校机构的店长！")
      << "the password still signs in, to a membership awaiting review";
}

TEST(RegistrationRoad, AForgottenPasswordIsResetFromTheSignInPage) {
  SignInRoad road;
  road.startApp();
  auto login = top<Login>(road);
  ASSERT_TRUE(login);
  road.tap(*login->forgetPassword());
  auto step = top<RegisterTelephone>(road);
  ASSERT_TRUE(step);
  EXPECT_EQ(step->title(), u"重置密码");
  // With no box to tick, nothing but the send itself holds back the complete button.
  EXPECT_FALSE(step->agreement()) << "no agreement on the reset road";
  type(road, *step->phoneRow(), u16(SignInRoad::kTeacher));
  road.tap(*step->codeButton());
  EXPECT_TRUE(step->completeButton()->enabled()) << "at once after the send";
  typeLastCode(road, SignInRoad::kTeacher);
  road.tap(*step->completeButton());
  auto password = top<PassWordSet>(road);
  ASSERT_TRUE(password);
  EXPECT_EQ(password->title(), u"重置密码");
  setPasswords(road, u"fresh-pw");
  EXPECT_EQ(road.alertText(), u"密码重置成功!");
  road.pressAlert(u"确定");
  // The very same page object is back on top: the reset pages were taken off the stack and no new
  // sign-in page was opened.
  EXPECT_EQ(top<Login>(road), login) << "the sign-in page on top again";
  EXPECT_EQ(pages(), 1);

  road.signIn(u16(SignInRoad::kTeacher), u"tavelo123");
  // The old password must fail, which shows that the reset replaced it and did not merely add a
  // second one.
  EXPECT_EQ(road.alertText(), u"用户名或密码错误!");
  road.pressAlert(u"确定");
  signInAgain(road, SignInRoad::kTeacher, u"fresh-pw");
  EXPECT_TRUE(top<Head>(road));
}

TEST(RegistrationRoad, ASignedInUserResetsItsOwnNumberShownMasked) {
  SignInRoad road;
  road.startApp();
  road.signIn(u16(SignInRoad::kTeacher), u"tavelo123");
  auto head = top<Head>(road);
  ASSERT_TRUE(head);
  // The step is pushed by hand on the signed-in page. The reset title together with the current
  // user selects the masked number.
  auto step = std::make_shared<RegisterTelephone>();
  step->setTitle(u"重置密码");
  Application::current()->addPage(step);
  road.settle();
  // The first three and last four digits stay and the four between become stars, so 13800000002
  // shows as 138****0002.
  EXPECT_EQ(shown(*step->phoneRow()), u"138****0002");
  // The number comes from the signed-in record, so the row has nothing to demand and carries no
  // marker.
  EXPECT_FALSE(step->phoneRow()->componentUI()->required());
  EXPECT_FALSE(step->phoneRow()->rightComponentUI()) << "no required marker";
  type(road, *step->phoneRow(), u"999");  // editing the row changes nothing
  road.tap(*step->codeButton());
  EXPECT_EQ(road.alertText(), u"");
  // A code for the full number proves that neither the masked text nor the typed 999 was sent.
  ASSERT_EQ(road.lastCode(SignInRoad::kTeacher).size(), 6u) << "the full number got the code";
  typeLastCode(road, SignInRoad::kTeacher);
  road.tap(*step->completeButton());
  setPasswords(road, u"other-pw");
  EXPECT_EQ(road.alertText(), u"密码重置成功!");
  road.pressAlert(u"确定");
  // The road goes back to whatever lay below the number step, here the main page and not the
  // sign-in page.
  EXPECT_EQ(top<Head>(road), head) << "the page below the number step is on top";
  EXPECT_EQ(pages(), 1);
  EXPECT_FALSE(UserService::currentUser.isNull()) << "the sign-in stays";
  // The cached user name stays as well, so a reset leaves the stored sign-in details of this user
  // in place.
  EXPECT_EQ(UserService::getCache()->get(u"username").toUtf8(), SignInRoad::kTeacher);
}

}  // namespace
