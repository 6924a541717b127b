// The own profile page headless against tavelo-server with the demo data: what a save sends,
// what the server keeps and what the user centre and the home page show afterwards.
#include "teacher/user/usercenter/Profile.h"

#include <gtest/gtest.h>

#include "app/user/usercenter/CentreRoad.h"
#include "framework/component/DateChoser.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/PageTop.h"
#include "framework/icon/Icon.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/tools/DateUtil.h"
#include "platform/text/TextField.h"
#include "platform/value/Utf.h"
#include "teacher/head/Head.h"
#include "teacher/user/UserService.h"
#include "teacher/user/register/Register.h"
#include "teacher/user/usercenter/UserCenter.h"

using centre::CentreRoad;
using centre::top;
using orvo::framework::component::UIComponent;
using orvo::platform::value::Value;
using orvo::teacher::head::Head;
using orvo::teacher::user::UserService;
using orvo::teacher::user::usercenter::Profile;
using orvo::teacher::user::usercenter::UserCenter;

namespace {

// Drives the profile page by taps and checks a save in four places: the recorded service call, the
// row in the users table, the client's currentUser and the screens underneath. SetUp signs the
// teacher in and leaves the user centre open. From there open() taps the portrait, set() changes
// rows and save() presses the bottom button and closes the alert. A save that succeeds also closes
// the page, so a test has to call open() again before its next edit. The recorder keeps adding up
// calls, so tests clear it before a further save whose calls they compare.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    road.startSignedIn(SignInRoad::kTeacher);
    centreScreen = road.openUserCenter();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use centreScreen
    // without checking it.
    ASSERT_TRUE(centreScreen);
  }

  std::shared_ptr<Profile> open() {
    road.tap(*centreScreen->userIcon());
    return top<Profile>(road);
  }
  // Writes straight into the row's input component, with no tap or typing. It takes a Value, so a
  // text can be set where the user holds a number.
  void set(Profile& page, const char16_t* vf, const Value& v) {
    page.row(vf)->componentUI()->setValue(v);
  }
  // Saves and answers the alert's text, closing it.
  std::u16string save(Profile& page) {
    registration::press(road, *page.pageBottomUI());
    // The text has to be read before the press, because the press closes the alert. No alert gives
    // an empty text, and then nothing is pressed.
    const std::u16string shown = road.alertText();
    if (!shown.empty()) road.pressAlert(u"确定");
    return shown;
  }

  CentreRoad road;
  std::shared_ptr<UserCenter> centreScreen;
};

TEST_F(ProfileTest, TheFormShowsACopyOfTheSignedInUser) {
  auto page = open();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title(), u"个人设置");
  // The age is worked out for the server's date as the test runs; a number written here would go
  // wrong at the next birthday.
  const std::u16string age =
      UserService::getAgeText(UserService::currentUser.get(u"birthday"),
                              Value(orvo::framework::system::OrvoSystem::serverDate()), false);
  EXPECT_EQ(page->portrait()->textField()->text(), u"演示老师\n女\u00a0\u00a0" + age);
  EXPECT_EQ(page->row(u"birthday")->getValue().toString(), u"1992-03-08");
  EXPECT_EQ(page->row(u"school")->getValue().toString(), u"演示师范大学");
  EXPECT_EQ(page->row(u"years")->getValue().toString(), u"5");
  EXPECT_EQ(page->row(u"org_name")->getValue().toString(), u"演示培训学校");
  EXPECT_EQ(page->row(u"sex")->getValue().toNumber(), 1);
  // The row above reads the birthday as day text while currentUser still holds a date, so filling
  // the form has not converted the signed-in user's own record.
  EXPECT_TRUE(UserService::currentUser.get(u"birthday").isDate()) << "the user's own is kept";
  road.keepShot("profile");
}

TEST_F(ProfileTest, ANewPortraitIsSentAndShownInTheUserCentreAndOnTheHomePage) {
  auto page = open();
  ASSERT_TRUE(page);
  registration::pickFromAlbum(road, *page->userFormItem());
  const std::u16string shown = page->portrait()->icon().toString();
  ASSERT_EQ(shown.rfind(u"qiniu:", 0), 0u) << orvo::platform::value::toUtf8(shown);
  // Drops the six characters of "qiniu:". The call and the database carry the bare key, while
  // icons carry the prefix.
  const std::string key = orvo::platform::value::toUtf8(shown.substr(6));
  EXPECT_TRUE(road.calls().empty()) << "nothing is saved before 保存修改";

  EXPECT_EQ(save(*page), u"更新信息成功");
  // The record names just the changed field; 2 is the id of the signed-in teacher, as in the
  // queries below.
  EXPECT_EQ(road.calls(),
            (std::vector<std::string>{"updateUserInfo [2,{\"portrait\":\"" + key + "\"}]"}));
  EXPECT_EQ(top<UserCenter>(road), centreScreen) << "the page is gone";
  EXPECT_EQ(road.one("SELECT portrait FROM users WHERE id = 2"), key);
  // Shown small, the portrait asks for a 200 by 200 picture through the suffix. The suffix belongs
  // to the display and is not stored.
  const std::u16string thumb =
      orvo::platform::value::fromUtf8("qiniu:" + key + "?imageView2/1/w/200/h/200");
  EXPECT_EQ(UserService::currentUserPortrait().toString(), thumb);
  EXPECT_EQ(centreScreen->userIcon()->icon().toString(), thumb);
  // The home page was already there before the save, so it must take the new portrait without
  // being opened again.
  EXPECT_EQ(Head::current()->top()->backImg()->getValue().toString(), thumb);

  // With a portrait of its own, a school changed sends exactly the school.
  road.clearCalls();
  page = open();
  set(*page, u"school", Value(u"新学校"));
  EXPECT_EQ(save(*page), u"更新信息成功");
  EXPECT_EQ(road.calls(), (std::vector<std::string>{"updateUserInfo [2,{\"school\":\"新学校\"}]"}));
  EXPECT_EQ(road.one("SELECT school FROM users WHERE id = 2"), "新学校");
  EXPECT_EQ(UserService::currentUser.get(u"school").toString(), u"新学校");

  // Unchanged (a years text against a stored number counts as the same): nothing is sent.
  road.clearCalls();
  // The row gets the text "5" where the user holds the number 5. A comparison by type would see a
  // change here and record a call.
  page = open();
  set(*page, u"years", Value(u"5"));
  // The success alert comes even though no request was made, so the alert alone does not prove
  // that anything was sent.
  EXPECT_EQ(save(*page), u"更新信息成功");
  EXPECT_TRUE(road.calls().empty());
  EXPECT_EQ(top<UserCenter>(road), centreScreen);
}

TEST_F(ProfileTest, AUserWithoutPortraitSendsTheAppsOwnPictureWhichTheServerKeepsAsNone) {
  auto page = open();
  EXPECT_EQ(page->portrait()->icon().toString(), UserService::defaultBabyImage);
  EXPECT_EQ(save(*page), u"更新信息成功");
  // Nothing was edited, yet a call goes out: with no portrait of its own, the user gets the
  // default picture's path sent along.
  EXPECT_EQ(
      road.calls(),
      (std::vector<std::string>{"updateUserInfo [2,{\"portrait\":\"images/register/head.png\"}]"}));
  EXPECT_EQ(road.one("SELECT portrait FROM users WHERE id = 2"), "NULL");
  // The client ends up with null, like the database, and not with the path it has just sent.
  EXPECT_TRUE(UserService::currentUser.get(u"portrait").isNull());
}

TEST_F(ProfileTest, ARequiredRowLeftEmptyStopsTheSaveAndARefusedValueKeepsThePage) {
  auto page = open();
  set(*page, u"course", Value(u""));
  EXPECT_EQ(save(*page), u"擅长课程未填");
  // The empty row is caught before the service is called, and the alert names the row.
  EXPECT_TRUE(road.calls().empty());
  EXPECT_EQ(top<Profile>(road), page);

  set(*page, u"course", Value(u"书法"));
  set(*page, u"years", Value(u"81"));
  // One refused value holds back the whole save. The course 书法 is acceptable, but it is not stored
  // without the years.
  EXPECT_EQ(save(*page), u"更新信息失败");
  EXPECT_EQ(top<Profile>(road), page) << "the page stays";
  EXPECT_EQ(road.one("SELECT course || '|' || years FROM users WHERE id = 2"), "美术,英语|5");
  // currentUser must not run ahead of the server: after a failed save it still has the old course,
  // while the page keeps the edits.
  EXPECT_EQ(UserService::currentUser.get(u"course").toString(), u"美术,英语");
}

TEST_F(ProfileTest, APickedBirthdayShowsInWordsAndIsSentAsADay) {
  auto page = open();
  registration::press(road, *page->row(u"birthday"));
  // The press opens the wheels as the current pop-up; the cast gives null if something else, or
  // nothing, came up.
  auto wheels = std::dynamic_pointer_cast<orvo::framework::component::DateChoser>(
      orvo::framework::system::PopUp::currentPop());
  ASSERT_TRUE(wheels);
  // The wheels start at the row's day and reach back 60 years, no further.
  EXPECT_EQ(orvo::framework::tools::DateUtil::formatDate(wheels->defaultDate, u"yyyy-MM-dd"),
            u"1992-03-08");
  const double sixty = orvo::teacher::user::register_::Register::sixtyYearsBefore(
                           orvo::framework::system::OrvoSystem::serverTime())
                           .asDate()
                           .time;
  EXPECT_EQ(wheels->minimumDate.asDate().time, sixty);
  EXPECT_TRUE(wheels->maximumDate.isNull());
  // Stands for turning the wheels: the new day is set, the wheels are refreshed and then their
  // change event is fired, which carries the day into the row.
  wheels->defaultDate = Value(orvo::platform::value::Date{
      orvo::framework::tools::DateUtil::unformatDate(u"1991-11-02", u"yyyy-MM-dd").asDate().time});
  wheels->refresh();
  wheels->executeEvent(wheels->change());
  road.settle();
  EXPECT_EQ(page->row(u"birthday")->getValue().toString(), u"1991年11月02日");
  orvo::framework::system::PopUp::close();

  road.clearCalls();
  EXPECT_EQ(save(*page), u"更新信息成功");
  ASSERT_EQ(road.calls().size(), 1u);
  // The demo user has no portrait, so the default picture travels in the same call. That is why
  // the birthday is searched for and the whole call is not compared.
  EXPECT_NE(road.calls()[0].find("\"birthday\":\"1991-11-02\""), std::string::npos)
      << road.calls()[0];
  // The column holds seconds since 1970, so the day must be read in local time. At UTC+8, local
  // midnight of 1991-11-02 is still 1991-11-01 in UTC.
  EXPECT_EQ(road.one("SELECT date(birthday, 'unixepoch', 'localtime') FROM users WHERE id = 2"),
            "1991-11-02");
}

}  // namespace
