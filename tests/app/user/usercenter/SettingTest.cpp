// The settings page headless against tavelo-server with the demo data: the version and
// about pages, the password reset of the signed-in account and sign-out.
#include "teacher/user/usercenter/Setting.h"

#include <gtest/gtest.h>

#include "app/user/usercenter/CentreRoad.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/TextInput.h"
#include "framework/system/Application.h"
#include "platform/system/Settings.h"
#include "teacher/user/Login.h"
#include "teacher/user/UserService.h"
#include "teacher/user/register/PassWordSet.h"
#include "teacher/user/register/RegisterTelephone.h"
#include "teacher/user/usercenter/Aboutus.h"
#include "teacher/user/usercenter/UserCenter.h"
#include "teacher/user/usercenter/VersionIntroduction.h"

using centre::CentreRoad;
using centre::top;
using orvo::framework::component::Page;
using orvo::framework::system::Application;
using orvo::teacher::user::Login;
using orvo::teacher::user::UserService;
using orvo::teacher::user::register_::PassWordSet;
using orvo::teacher::user::register_::RegisterTelephone;
using orvo::teacher::user::usercenter::Aboutus;
using orvo::teacher::user::usercenter::Setting;
using orvo::teacher::user::usercenter::VersionIntroduction;

namespace {

// Walks through the settings page as the signed-in manager: the two information pages, the
// password reset and sign-out. SetUp gets there through the user centre's entry and keeps the
// page, which the tests tap and later compare with what is on top. The information pages are plain
// pages told apart by title, and panelOf() hands out their middle part. The sign-out test goes on
// past the session: it stops and starts the app to see what was left behind.
class SettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    road.startSignedIn(SignInRoad::kManager);
    road.openUserCenter();
    road.tapEntry(u"设置");
    page = top<Setting>(road);
    ASSERT_TRUE(page);
  }
  // The middle part of the plain page an entry pushed.
  template <class T>
  std::shared_ptr<T> panelOf(std::u16string_view entry, std::u16string_view title) {
    // Taps an entry of the fixture's settings page, so that page has to be on top again before the
    // next call.
    road.tap(*page->entry(entry));
    auto shown = std::dynamic_pointer_cast<Page>(road.topPage());
    // A wrong title and a middle part of another type both give null, so callers assert the result
    // before using it.
    if (!shown || shown->title() != title) return nullptr;
    return std::dynamic_pointer_cast<T>(shown->pageMiddleUI());
  }

  CentreRoad road;
  std::shared_ptr<Setting> page;
};

TEST_F(SettingTest, TheVersionAndAboutPagesShowTheAppsSettings) {
  road.keepShot("settings");
  auto version = panelOf<VersionIntroduction>(u"版本介绍", u"版本介绍");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->appLabel()->getText(), u"Tavelo\n版本：1.0.4");
  road.keepShot("version");
  // Returns to the settings page, where the next entry is tapped.
  Application::current()->back();

  auto about = panelOf<Aboutus>(u"关于我们", u"关于我们");
  ASSERT_TRUE(about);
  const auto& settings = orvo::platform::system::Settings::current();
  EXPECT_EQ(about->contact(u"电子邮箱"), settings.contactEmail());
  EXPECT_EQ(about->contact(u"网址"), settings.contactWebsite());
  EXPECT_EQ(about->contact(u"电话"), settings.contactPhone());
  // The comparisons above would also hold if both sides were empty; the literal rules that out for
  // the address.
  EXPECT_EQ(about->contact(u"电子邮箱"), u"contact@tavelo.example");
  // The paragraph has to begin with its indent of four spaces.
  EXPECT_EQ(about->paragraph()->getText().substr(0, 4), u"    ");
  road.keepShot("about");
}

TEST_F(SettingTest, ThePasswordResetTakesTheSignedInNumberAndComesBackToTheSettings) {
  road.tap(*page->entry(u"重置密码"));
  auto step = top<RegisterTelephone>(road);
  ASSERT_TRUE(step);
  EXPECT_EQ(step->title(), u"重置密码");
  // The number is filled in from the account and masked: the first three and the last four digits
  // stay, with four stars between them.
  EXPECT_EQ(registration::shown(*step->phoneRow()), u"138****0001");
  // The code has to be requested before the next step, which types the last one issued for this
  // number.
  road.tap(*step->codeButton());
  registration::typeLastCode(road, SignInRoad::kManager);
  road.tap(*step->completeButton());
  auto password = top<PassWordSet>(road);
  ASSERT_TRUE(password);
  registration::type(road, *registration::row(*password->form(), u"password"), u"new-pass");
  // The new password is entered twice, and both rows must hold the same text for the reset to go
  // through.
  registration::type(road, *registration::row(*password->form(), u"password2"), u"new-pass");
  road.tap(*password->completeButton());
  EXPECT_EQ(road.alertText(), u"密码重置成功!");
  road.pressAlert(u"确定");
  // Compares the instance: both steps of the reset are gone and the settings page opened in SetUp
  // is back, not a new one.
  EXPECT_EQ(top<Setting>(road), page);
}

TEST_F(SettingTest, SignOutLeavesAnEmptySignInPageNowAndAtTheNextStart) {
  road.tap(*page->entry(u"退出"));
  EXPECT_TRUE(road.alertText().empty()) << "sign-out asks nothing";
  // The stacks of the signed-in session are closed and one remains, with the sign-in page on top.
  EXPECT_EQ(road.stackCount(), 1);
  auto login = top<Login>(road);
  ASSERT_TRUE(login);
  // With no number filled in, the field's text is its prompt.
  EXPECT_EQ(login->username()->getText(), u"手机号");
  EXPECT_TRUE(UserService::currentUser.isNull());
  // The cache has to be emptied as well as currentUser, because the next start could otherwise
  // sign in from it.
  EXPECT_TRUE(UserService::getCache()->empty());

  road.stopApp();
  // Taken while the app is stopped, so whatever the new start sends would raise the count.
  const int calls = road.callsReceived();
  road.startApp();
  login = top<Login>(road);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->username()->getText(), u"手机号");
  EXPECT_EQ(road.callsReceived(), calls) << "nothing cached, nothing sent";
}

}  // namespace
