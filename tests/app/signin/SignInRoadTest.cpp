/*
 * Runs the app's sign-in end to end: the tests type, tap and restart through a SignInRoad, then
 * compare the page on top, the alert, the server's call count and the sign-in kept by UserService.
 * Two stores matter throughout: currentUser, which lives in memory, and getCache(), which outlasts
 * stopApp() and lets the next startApp() sign in by itself. The order stopApp(), change on the
 * server, startApp() is therefore what makes a silent sign-in meet the changed server. Where a
 * test needs to see no more than that a page opens, a PageDouble takes over its class path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SignInRoad.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/Page.h"
#include "framework/component/PageTop.h"
#include "framework/component/TextInput.h"
#include "framework/system/Application.h"
#include "framework/tools/MD5.h"
#include "platform/net/SystemBrowser.h"
#include "platform/text/TextField.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Utf.h"
#include "teacher/head/Head.h"
#include "teacher/user/Login.h"
#include "teacher/user/UserService.h"

using orvo::framework::component::Page;
using orvo::framework::system::Application;
using orvo::platform::net::SystemBrowser;
using orvo::platform::value::ClassInfo;
using orvo::platform::value::ClassRegistry;
using orvo::platform::value::Value;
using orvo::teacher::head::Head;
using orvo::teacher::user::Login;
using orvo::teacher::user::UserService;

namespace {

// Null when another kind of page is on top, so the result serves both as the page and as the check
// for it.
std::shared_ptr<Login> loginOn(const SignInRoad& road) {
  return std::dynamic_pointer_cast<Login>(road.topPage());
}
std::shared_ptr<Head> headOn(const SignInRoad& road) {
  return std::dynamic_pointer_cast<Head>(road.topPage());
}
// Goes through the framework's own MD5, so the cached password is compared with a computed digest
// rather than a literal.
std::u16string md5(const char* text) {
  return orvo::framework::tools::MD5::getMD5(Value(text)).toString();
}

// A plain page registered under a class path for the test's life; it counts the pages made.
class PageDouble {
 public:
  // The factory keeps `this`, so the double has to outlive whatever may create pages by this path;
  // the tests declare it before the road, which is then destroyed first.
  explicit PageDouble(std::u16string_view path) : path_(path) {
    ClassInfo c;
    c.path = path_;
    c.basePath = std::u16string(Page::kClassPath);
    c.factory = [this] {
      ++made;
      auto page = std::make_shared<Page>();
      // The path as title lets a test recognise the page; the opener may still set another title
      // afterwards.
      page->setTitle(path_);
      return page;
    };
    ClassRegistry::global().add(std::move(c));
  }
  // Takes the factory out of the global registry before the object it points to is gone.
  ~PageDouble() { ClassRegistry::global().remove(path_); }
  int made = 0;

 private:
  std::u16string path_;
};

TEST(SignInRoadTest, AFirstStartShowsAnEmptySignInPageAndSendsNothing) {
  SignInRoad road;
  road.startApp();
  auto login = loginOn(road);
  ASSERT_TRUE(login);
  // The hints are the fields' own text, so getText() returns them on an untouched page.
  EXPECT_EQ(login->username()->getText(), u"手机号");
  EXPECT_EQ(login->password()->getText(), u"登陆密码");
  EXPECT_FALSE(login->password()->textField()->displayAsPassword()) << "the hint is readable";
  EXPECT_EQ(road.callsReceived(), 0);
  EXPECT_EQ(road.alertText(), u"");
}

TEST(SignInRoadTest, EmptyFieldsAndAWrongPasswordAreRefusedOnThePage) {
  SignInRoad road;
  road.startApp();
  const struct {
    // The first four rows are refused before a call goes out; the last two need the server to
    // judge them and get one message for a wrong password and an unknown number alike.
    std::u16string number, password, message;
    bool sent;
  } cases[] = {
      {u"", u"tavelo123", u"请输入手机号！", false},
      {u"手机号", u"tavelo123", u"请输入手机号！", false},  // the hint itself counts as empty
      {u"13800000002", u"", u"请输入登陆密码!", false},
      {u"13800000002", u"登陆密码", u"请输入登陆密码!", false},
      {u"13800000002", u"wrong", u"用户名或密码错误!", true},
      {u"13900000009", u"tavelo123", u"用户名或密码错误!", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(orvo::platform::value::toUtf8(c.number + u" / " + c.password));
    // Each case on a fresh page, so that what the previous one typed is gone.
    Application::closeAll();
    Application::open(std::make_shared<Login>());
    road.settle();
    // Read again in each round, after the new page has settled, because the road and its call
    // count are shared by all the cases.
    const int before = road.callsReceived();
    road.signIn(c.number, c.password);
    EXPECT_EQ(road.alertText(), c.message);
    EXPECT_EQ(road.callsReceived() > before, c.sent);
    road.pressAlert(u"确定");
    EXPECT_TRUE(loginOn(road)) << "the page stays";
    // A refusal must leave no trace in memory or on the device, or a later start would try to sign
    // in with it.
    EXPECT_TRUE(UserService::currentUser.isNull());
    EXPECT_TRUE(UserService::getCache()->empty());
  }
}

TEST(SignInRoadTest, ATypedPasswordIsMaskedAndTheHintIsNot) {
  SignInRoad road;
  road.startApp();
  auto login = loginOn(road);
  ASSERT_TRUE(login);
  road.typeInto(*login->password(), u"secret");
  EXPECT_TRUE(login->password()->textField()->displayAsPassword());
  road.tap(*login->username());  // the password field loses the focus with text in it
  EXPECT_EQ(login->password()->getText(), u"secret");
  EXPECT_TRUE(login->password()->textField()->displayAsPassword());

  Application::closeAll();
  Application::open(std::make_shared<Login>());
  road.settle();
  login = loginOn(road);
  // Taking the focus clears the hint, so the field is really empty here rather than holding the
  // hint's text.
  road.tap(*login->password());
  EXPECT_EQ(login->password()->getText(), u"");
  road.tap(*login->username());  // left empty: the hint again, unmasked
  EXPECT_EQ(login->password()->getText(), u"登陆密码");
  EXPECT_FALSE(login->password()->textField()->displayAsPassword());
}

TEST(SignInRoadTest, TeachersAndManagersLandOnTheirViewOfTheHomePage) {
  const struct {
    const char* mobile;
    std::u16string title, bottom;
    // The two views differ on the right of the title bar: the teacher's has a picture there and no
    // text, the manager's has the text "编辑" and no picture.
    bool tablePicture;
    std::u16string rightText;
  } cases[] = {
      {SignInRoad::kTeacher, u"课堂,学生", u"录入表现", true, u""},
      {SignInRoad::kManager, u"排课", u"添加课程", false, u"编辑"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mobile);
    // A new road for each account, as the sign-in cached for the first would otherwise sign the
    // second start in.
    SignInRoad road;
    road.startApp();
    // The number as typed may differ in form from the one the server keeps.
    const std::u16string typed = u"+86 " + orvo::platform::value::fromUtf8(c.mobile);
    road.signIn(typed, u"tavelo123");
    auto head = headOn(road);
    ASSERT_TRUE(head);
    EXPECT_EQ(road.alertText(), u"");
    EXPECT_EQ(head->title(), c.title);
    auto bottom =
        std::dynamic_pointer_cast<orvo::framework::component::Label>(head->pageBottomUI());
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->getText(), c.bottom);
    EXPECT_EQ(head->top()->moreImg() != nullptr, c.tablePicture);
    // A missing label counts as empty text, which lets the teacher's row go through the same
    // check.
    EXPECT_EQ(head->top()->rightLabel() ? head->top()->rightLabel()->getText() : u"", c.rightText);
    EXPECT_EQ(head->top()->backImage(), std::optional<std::u16string>(u"images/register/head.png"));

    // The sign-in page's stack is gone: the back key has nothing to go back to.
    EXPECT_EQ(road.stackCount(), 1);
    EXPECT_FALSE(road.main->backKey());
    EXPECT_EQ(Head::current(), head);

    // The cached sign-in is the server's number with the digest of the typed password.
    const auto cached = UserService::getCache();
    EXPECT_EQ(cached->get(u"username").toUtf8(), c.mobile);
    EXPECT_EQ(cached->get(u"password").toString(), md5("tavelo123"));
  }
}

// Follows one stored sign-in over three starts: the first stores it, the second uses it,
// Main::exit() clears it, and the third has nothing to send.
TEST(SignInRoadTest, ARestartSignsInSilentlyAndSignOutForgetsTheSignIn) {
  SignInRoad road;
  road.startApp();
  road.signIn(u"13800000002", u"tavelo123");
  ASSERT_TRUE(headOn(road));
  road.stopApp();
  EXPECT_EQ(Head::current(), nullptr) << "the home page went with its stack";

  road.startApp();
  auto head = headOn(road);
  ASSERT_TRUE(head) << "signed in from the cached sign-in";
  // startApp() begins with nobody signed in in memory, so this user can have come from the cached
  // sign-in alone.
  EXPECT_EQ(UserService::currentUser.get(u"username").toUtf8(), SignInRoad::kTeacher);
  EXPECT_EQ(road.stackCount(), 1);

  // Signing out differs from stopApp(): the app keeps running, the cache and the current user are
  // cleared, and an empty sign-in page replaces the home page.
  orvo::Main::exit();
  road.settle();
  auto login = loginOn(road);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->username()->getText(), u"手机号") << "an empty sign-in page";
  EXPECT_EQ(road.stackCount(), 1);
  EXPECT_TRUE(UserService::getCache()->empty());
  EXPECT_TRUE(UserService::currentUser.isNull());

  road.stopApp();
  // Counted while the app is down, so that a call made during start-up would show in the
  // comparison.
  const int before = road.callsReceived();
  road.startApp();
  EXPECT_TRUE(loginOn(road));
  EXPECT_EQ(road.callsReceived(), before) << "nothing to sign in with";
}

TEST(SignInRoadTest, EachMembershipStateGivesItsMessageAndTheSignInPageWithTheNumber) {
  const struct {
    const char* mobile;
    std::string state;
    std::u16string message;
    std::vector<std::u16string> buttons;
  } cases[] = {
      {SignInRoad::kTeacher, "未审核", u"账号审核中，请联系演示培训学校机构的店长！", {u"确定"}},
      {SignInRoad::kTeacher,
       "审核不通过",
       u"演示培训学校机构的教师申请未通过，是否要切换机构！",
       {u"否", u"是"}},
      {SignInRoad::kTeacher,
       "过期",
       u"账号已过期，请联系演示培训学校机构的店长，是否要再次申请！",
       {u"否", u"是"}},
      {SignInRoad::kManager, "未审核", u"账号审核中，请联系Ravuno相关人员！", {u"确定"}},
      {SignInRoad::kManager,
       "审核不通过",
       u"演示培训学校机构的店长申请未通过，是否要切换机构！",
       {u"否", u"是"}},
      {SignInRoad::kManager,
       "过期",
       u"账号已过期，请联系演示培训学校机构的店长，是否要再次申请！",
       {u"否", u"是"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mobile) + " " + c.state);
    SignInRoad road;
    road.startApp();
    // The account is still active here, which gets its sign-in cached; the state changes after the
    // app has stopped, so the restart's silent sign-in is the first to meet it.
    road.signIn(orvo::platform::value::fromUtf8(c.mobile), u"tavelo123");
    ASSERT_TRUE(headOn(road));
    road.stopApp();
    road.setState(c.mobile, c.state);

    road.startApp();
    EXPECT_EQ(road.alertText(), c.message);
    EXPECT_EQ(road.alertButtons(), c.buttons);
    auto login = loginOn(road);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->username()->getText(), orvo::platform::value::fromUtf8(c.mobile));
    EXPECT_EQ(road.stackCount(), 1) << "one sign-in page, no home page";
    EXPECT_TRUE(UserService::currentUser.isNull());
    // The first button is "确定" or "否", in both cases the answer that closes the alert and stays on
    // the page.
    road.pressAlert(c.buttons.front());
    EXPECT_EQ(loginOn(road), login);

    // The same account typed in on the page gets the same message; the page stays.
    road.signIn(u"", u"tavelo123");
    // The empty number passed to signIn() leaves the one already filled in, so the same account is
    // sent again.
    EXPECT_EQ(road.alertText(), c.message);
    road.pressAlert(c.buttons.front());
    EXPECT_EQ(loginOn(road), login);
  }
}

TEST(SignInRoadTest, ApplyingAgainOpensTheApplicationPageOnTheSignInPagesStack) {
  PageDouble apply(UserService::kApplyPath);
  SignInRoad road;
  // Set before the first start, so the refusal answers a sign-in typed on the page and no home
  // page has come up before.
  road.setState(SignInRoad::kTeacher, "审核不通过");
  road.startApp();
  road.signIn(u"13800000002", u"tavelo123");
  ASSERT_EQ(road.alertButtons(), (std::vector<std::u16string>{u"否", u"是"}));
  // Held from before the press, to show that the new page joins this stack instead of a new one.
  auto stack = Application::current();
  road.pressAlert(u"是");
  EXPECT_EQ(apply.made, 1);
  EXPECT_EQ(Application::current(), stack);
  ASSERT_EQ(stack->numChildren(), 2);
  EXPECT_EQ(stack->getLastChild()->title(), std::u16string(UserService::kApplyPath));
  // The opener marks the page with this property before the user sees it; the double keeps it for
  // the check.
  EXPECT_EQ(stack->getLastChild()->getProperty(u"changeDefaultOrg").toBoolean(), true);
}

// Pixels of `ui`'s area on the stage within a small distance of `rgb`.
int pixelsOf(SignInRoad& road, const orvo::framework::component::UIComponent& ui, uint32_t rgb) {
  // The component's corner in stage coordinates, since getPixel() reads from the stage and not
  // from the component.
  const auto at = ui.localToGlobal({0, 0});
  int n = 0;
  for (int y = static_cast<int>(at.y); y < at.y + ui.height(); ++y) {
    for (int x = static_cast<int>(at.x); x < at.x + ui.width(); ++x) {
      const uint32_t p = road.stage().getPixel(x, y);
      int far = 0;
      // The distance is the largest difference of the three colour channels; the top byte is left
      // out. Against 0x17B3ED a pixel 0x1FB3ED is 8 away in one channel and counts, while 0x20B3ED
      // is 9 away and does not.
      for (int shift : {0, 8, 16})
        far = std::max(far, std::abs(int((p >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)));
      if (far <= 8) ++n;
    }
  }
  return n;
}

TEST(SignInRoadTest, TheLinksAndTheButtonTakeTheirPressedCaptionColourWhileTouched) {
  SignInRoad road;
  road.startApp();
  auto login = loginOn(road);
  ASSERT_TRUE(login);
  const struct {
    const char* name;
    std::shared_ptr<orvo::framework::component::Label> label;
    uint32_t normal, pressed;
  } cases[] = {
      {"注册账号", login->registerLabel(), 0x999999, 0x17B3ED},
      {"忘记密码?", login->forgetPassword(), 0x999999, 0x17B3ED},
      {"登陆", login->loginLabel(), 0xFFFFFF, 0xFED0A0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& ui = *c.label;
    EXPECT_GT(pixelsOf(road, ui, c.normal), 20);
    // The pressed colour has to be absent at first, or finding it during the touch would prove
    // nothing.
    EXPECT_EQ(pixelsOf(road, ui, c.pressed), 0);
    // A point 20 in from the right edge at half height, so the touch lands inside the label
    // whatever its width.
    const auto centre = ui.localToGlobal({ui.width() - 20, ui.height() / 2});
    road.stage().press(centre.x, centre.y);
    EXPECT_GT(pixelsOf(road, ui, c.pressed), 20) << "the caption while pressed";
    // Leaving the label before the release cancels the tap and restores its look.
    road.stage().move(centre.x, centre.y + 400);
    road.stage().release(centre.x, centre.y + 400);
    road.settle();
    EXPECT_EQ(pixelsOf(road, ui, c.pressed), 0);
    EXPECT_GT(pixelsOf(road, ui, c.normal), 20);
    EXPECT_EQ(road.topPage(), login) << "no tap";
  }
  // The button keeps its fill while pressed.
  const auto& button = *login->loginLabel();
  // The pixel sampled is 6 in from the button's corner and the touch 26 in, which keeps the sample
  // on the fill and clear of the caption.
  const auto inside = button.localToGlobal({6, 6});
  road.stage().press(inside.x + 20, inside.y + 20);
  EXPECT_EQ(road.stage().getPixel(int(inside.x), int(inside.y)) & 0xFFFFFF, 0x17B3EDu);
  road.stage().move(inside.x, inside.y + 400);
  road.stage().release(inside.x, inside.y + 400);
}

TEST(SignInRoadTest, TheLinksAndAnAccountWithoutTeacherRecordGoOnTheSignInPagesStack) {
  // Both doubles come before the road, so they are still registered while it is being torn down.
  PageDouble registration(Login::kRegisterPath);
  PageDouble roles(Login::kRoleSelectPath);
  SignInRoad road;
  road.startApp();
  auto login = loginOn(road);
  ASSERT_TRUE(login);
  auto stack = Application::current();
  const struct {
    std::shared_ptr<orvo::framework::component::Label> link;
    std::u16string title;
  } links[] = {
      {login->registerLabel(), std::u16string(Login::kRegisterPath)},  // its own title
      {login->forgetPassword(), u"重置密码"},
  };
  for (const auto& l : links) {
    road.tap(*l.link);
    ASSERT_EQ(stack->numChildren(), 2);
    EXPECT_EQ(stack->getLastChild()->title(), l.title);
    stack->back();
    road.settle();
  }
  // Both links open the same class path; the password link gives its page a title of its own,
  // which is how the two are told apart.
  EXPECT_EQ(registration.made, 2);

  // Active, but without a teacher record: the role choice with the reply, even so signed in.
  road.dropTeacherRecord(SignInRoad::kTeacher);
  road.signIn(u"13800000002", u"tavelo123");
  ASSERT_EQ(roles.made, 1);
  ASSERT_EQ(stack->numChildren(), 2);
  EXPECT_EQ(stack->getLastChild()->data().get(u"username").toUtf8(), SignInRoad::kTeacher);
  // The missing key, not an empty value, is what marks an account without a teacher record in the
  // reply.
  EXPECT_FALSE(stack->getLastChild()->data().asRecord()->has(u"info_id"));
  EXPECT_EQ(Application::current(), stack) << "no home page";
  EXPECT_TRUE(UserService::currentUser.isRecord());
}

TEST(SignInRoadTest, AStoppedServerGivesTheSignInPageWithTheNumberFilledIn) {
  SignInRoad road;
  road.startApp();
  road.signIn(u"13800000002", u"tavelo123");
  ASSERT_TRUE(headOn(road));
  road.stopApp();
  // Stopped while the app is down, so the next start has a cached sign-in but gets no answer to
  // it.
  road.stopServer();

  road.startApp();
  auto login = loginOn(road);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->username()->getText(), u"13800000002");
  EXPECT_EQ(road.alertText(), u"") << "the silent sign-in shows nothing else";
  EXPECT_FALSE(UserService::getCache()->empty()) << "the cached sign-in stays for next time";
  // Resized, the page keeps the number.
  road.stage().resize(800, 1400);
  road.settle();
  EXPECT_EQ(login->username()->getText(), u"13800000002");

  // Typed in on the page, the network failure is the bus's alert.
  road.signIn(u"", u"tavelo123");
  // The same failure that the silent start kept quiet is shown when the user pressed the button.
  EXPECT_EQ(road.alertText(), u"网络请求失败");
}

TEST(SignInRoadTest, AnOlderAppAsksToUpdateAndEachAnswerDoesWhatItSays) {
  const struct {
    // Declining an optional update is the one row that goes on to the home page; declining a
    // compulsory one, or choosing to update, ends on the sign-in page with the user and the cache
    // cleared.
    bool compulsory;
    std::u16string press;
    bool home;
    bool opened;
  } cases[] = {
      {false, u"放弃", true, false},
      {true, u"放弃", false, false},
      {false, u"更新", false, true},
      {true, u"更新", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(orvo::platform::value::toUtf8(c.press) + (c.compulsory ? " compulsory" : ""));
    // 1.0.10 is newer than the app's 1.0.4 although it is smaller as text.
    SignInRoad road([&](orvo::server::Settings& s) {
      s.androidVersion = "1.0.10";
      s.androidUpdate = c.compulsory;
    });
    road.startApp();
    road.signIn(u"13800000002", u"tavelo123");
    EXPECT_EQ(road.alertText(), u"有新的版本1.0.10，是否要更新？");
    EXPECT_EQ(road.alertButtons(), (std::vector<std::u16string>{u"放弃", u"更新"}));
    road.pressAlert(c.press);
    EXPECT_EQ(headOn(road) != nullptr, c.home);
    EXPECT_EQ(loginOn(road) != nullptr, !c.home);
    EXPECT_EQ(UserService::currentUser.isRecord(), c.home);
    EXPECT_EQ(UserService::getCache()->empty(), !c.home);
    const std::vector<std::string> opened =
        c.opened ? std::vector<std::string>{orvo::platform::value::toUtf8(road.rootUrl()) +
                                            "Teacher.apk"}
                 : std::vector<std::string>{};
    // The whole list is compared: declining must open nothing and updating exactly one address, so
    // the record also has to start empty for each road.
    EXPECT_EQ(SystemBrowser::recorded(), opened);
  }
}

}  // namespace
