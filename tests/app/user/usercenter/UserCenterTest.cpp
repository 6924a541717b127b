// The user centre headless against tavelo-server with the demo data: the teacher's and the
// manager's entries, the view toggle, the institution detail and the guide.
#include "teacher/user/usercenter/UserCenter.h"

#include <gtest/gtest.h>

#include "app/user/usercenter/CentreRoad.h"
#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/component/VGroup.h"
#include "framework/icon/Icon.h"
#include "framework/system/Application.h"
#include "platform/text/TextField.h"
#include "platform/value/Utf.h"
#include "teacher/head/Head.h"
#include "teacher/organization/OrganizationDetail.h"
#include "teacher/organization/Organizations.h"
#include "teacher/user/UserService.h"
#include "teacher/user/usercenter/Setting.h"

using centre::CentreRoad;
using centre::top;
using orvo::framework::component::Page;
using orvo::framework::system::Application;
using orvo::teacher::head::Head;
using orvo::teacher::organization::OrganizationDetail;
using orvo::teacher::user::UserService;
using orvo::teacher::user::usercenter::UserCenter;

namespace {

std::vector<std::u16string> entryTexts(const UserCenter& centre) {
  std::vector<std::u16string> out;
  for (const auto& [text, row] : centre.entries()) out.push_back(text);
  return out;
}

// Gives 0 when no application is running, so a check on it fails and does not dereference null.
int pages() { return Application::current() ? Application::current()->numChildren() : 0; }

TEST(UserCenter, ATeacherSeesTheOwnEntriesAndGoesBackToTheSameHomePage) {
  CentreRoad road;
  road.startSignedIn(SignInRoad::kTeacher);
  // Kept so that the way back can be compared with this very instance.
  auto head = top<Head>(road);
  auto centre = road.openUserCenter();
  ASSERT_TRUE(centre);
  EXPECT_EQ(UserCenter::current(), centre);
  EXPECT_EQ(centre->userIcon()->textField()->text(), u"演示老师\n个人资料");
  EXPECT_EQ(centre->orgNameLab()->getText(), u"演示培训学校");
  EXPECT_FALSE(centre->roleToggle()) << "a teacher has no view toggle";
  EXPECT_EQ(entryTexts(*centre),
            (std::vector<std::u16string>{u"首页", u"店铺", u"我的微资源", u"我的评分", u"设置"}));

  road.keepShot("usercenter-teacher");

  road.tapEntry(u"首页");
  EXPECT_EQ(top<Head>(road), head) << "the very home page, not a new one";
  // Leaving the user centre must also clear its static current(), or it would go on naming a page
  // that is closed.
  EXPECT_FALSE(UserCenter::current());
  EXPECT_EQ(pages(), 1);

  // The institution's detail: no "编辑" for a teacher.
  centre = road.openUserCenter();
  road.tap(*centre->orgNameLab());
  auto detail = top<OrganizationDetail>(road);
  ASSERT_TRUE(detail);
  // The edit command is the right label of the page's top, and a teacher gets none.
  EXPECT_FALSE(detail->pt()->rightLabel());
  EXPECT_EQ(detail->nameLabel()->getText(), u"演示培训学校");
}

// The management lists and the homework library the user centre opens, as stand-ins that
// count what they made (the guide is the real one).
const std::vector<std::u16string_view> kScreens = {
    UserCenter::kMyTaskPath,  UserCenter::kClazzsPath,     UserCenter::kStudentsPath,
    UserCenter::kCoursesPath, UserCenter::kClassRoomsPath, UserCenter::kTeachersPath};

TEST(UserCenter, AManagerSwitchesBetweenTheManagerAndTheTeacherView) {
  // Declared before the road, so it is destroyed after it: the app is gone by the time the real
  // classes return to the registry.
  centre::StandIns screens(kScreens);
  CentreRoad road;
  road.startSignedIn(SignInRoad::kManager);
  auto centre = road.openUserCenter();
  // A missing toggle would make the following lines dereference null, so both are required here.
  ASSERT_TRUE(centre && centre->roleToggle());
  EXPECT_EQ(centre->roleToggle()->getText(), u"【离开店铺】");
  // The manager's view has the management lists and the guide, but not the micro resources and the
  // rating, which belong to the teacher's view.
  EXPECT_EQ(entryTexts(*centre),
            (std::vector<std::u16string>{u"首页", u"店铺", u"班级", u"学生管理", u"课程", u"教室",
                                         u"教师", u"设置", u"使用帮助"}));
  road.keepShot("usercenter-manager");
  road.tap(*centre->orgNameLab());
  auto detail = top<OrganizationDetail>(road);
  ASSERT_TRUE(detail && detail->pt()->rightLabel());
  EXPECT_EQ(detail->pt()->rightLabel()->getText(), u"编辑");
  Application::current()->back();

  // Each management entry opens its list, made anew.
  for (const auto& [text, path] : {std::pair{u"班级", UserCenter::kClazzsPath},
                                   std::pair{u"学生管理", UserCenter::kStudentsPath},
                                   std::pair{u"课程", UserCenter::kCoursesPath},
                                   std::pair{u"教室", UserCenter::kClassRoomsPath},
                                   std::pair{u"教师", UserCenter::kTeachersPath}}) {
    road.tapEntry(text);
    // One tap has made one instance. The assertion also guards front() in the next line.
    ASSERT_EQ(screens.made(path).size(), 1u) << orvo::platform::value::toUtf8(text);
    EXPECT_EQ(road.topPage(), screens.made(path).front());
    // Returns to the user centre, since tapEntry() works on the one on top.
    Application::current()->back();
  }

  road.tap(*centre->roleToggle());
  EXPECT_EQ(road.stackCount(), 1) << "every stack closed, one new";
  auto teacherHead = top<Head>(road);
  ASSERT_TRUE(teacherHead);
  EXPECT_EQ(teacherHead->title(), u"课堂,学生");
  // The two flags are separate: isManager says which view is on and changes with the toggle, while
  // canManageOrg stays true. A toggle is still offered in the teacher view, which a plain teacher
  // does not get.
  EXPECT_FALSE(UserService::isManager);
  EXPECT_TRUE(UserService::canManageOrg);
  // The recorder has not been cleared since the start, so the count covers the sign-in, the lists
  // and the switch. The one call comes from the institution detail opened above.
  EXPECT_EQ(road.calls().size(), 1u) << "no sign-in again: only the detail was asked";
  // The switch closed the old user centre along with its stack, so `centre` has to be fetched
  // anew.
  centre = road.openUserCenter();
  ASSERT_TRUE(centre && centre->roleToggle());
  EXPECT_EQ(centre->roleToggle()->getText(), u"【进入店铺】");
  EXPECT_EQ(entryTexts(*centre),
            (std::vector<std::u16string>{u"首页", u"店铺", u"我的微资源", u"我的评分", u"设置"}));
  road.tapEntry(u"我的微资源");
  ASSERT_EQ(screens.made(UserCenter::kMyTaskPath).size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<Page>(road.topPage())->title(), u"我的微资源");
  Application::current()->back();
  road.tap(*centre->orgNameLab());
  detail = top<OrganizationDetail>(road);
  ASSERT_TRUE(detail);
  // The edit label follows the view and not the right to manage: the same account had it before
  // the switch.
  EXPECT_FALSE(detail->pt()->rightLabel()) << "no edit in the teacher view";
  Application::current()->back();

  // Switching back gives the manager's home page again, recognised by its title.
  road.tap(*centre->roleToggle());
  ASSERT_TRUE(top<Head>(road));
  EXPECT_EQ(top<Head>(road)->title(), u"排课");
  centre = road.openUserCenter();
  EXPECT_EQ(centre->entries().back().first, u"使用帮助");

  // The guide's page comes at once; the guide gets the summary once it is there.
  road.clearCalls();
  road.tapEntry(u"使用帮助");
  auto page = std::dynamic_pointer_cast<Page>(road.topPage());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title(), u"使用帮助");
  auto group = std::dynamic_pointer_cast<orvo::framework::component::VGroup>(page->pageMiddleUI());
  ASSERT_TRUE(group);
  // The guide has to be the group's one child before it is taken by index.
  ASSERT_EQ(group->numChildren(), 1);
  auto guide =
      std::dynamic_pointer_cast<orvo::framework::component::UIComponent>(group->getChildAt(0));
  ASSERT_TRUE(guide);
  EXPECT_EQ(guide->classPath(), UserCenter::kHelpPath);
  // The guide takes the width the group has for its content.
  EXPECT_EQ(guide->width(), group->displayAreaWidth());
  // The expected number is counted in the database, so the check does not depend on how many
  // classes the demo data has.
  EXPECT_EQ(
      guide->data().get(u"clazzNum").toString(),
      orvo::platform::value::fromUtf8(road.one("SELECT count(*) FROM clazzes WHERE org_id = 1")));
  // The institution's id travels as the text "1", whereas the user's id in the other calls is a
  // number.
  EXPECT_EQ(road.calls(), (std::vector<std::string>{"getOrganizationInfo [\"1\"]"}));
  road.keepShot("guide");
}

TEST(UserCenter, AnEntryWhoseScreenIsNotThereDoesNothing) {
  // Without the stand-ins the homework library may not be registered yet; when it is, this
  // test has nothing to show.
  if (orvo::platform::value::ClassRegistry::global().find(UserCenter::kMyTaskPath))
    GTEST_SKIP() << "the homework library is there";
  CentreRoad road;
  road.startSignedIn(SignInRoad::kTeacher);
  road.openUserCenter();
  road.tapEntry(u"我的微资源");
  // The entry can be tapped, but with no class under its path no page is pushed and the user
  // centre stays on top.
  EXPECT_TRUE(top<UserCenter>(road));
}

}  // namespace
