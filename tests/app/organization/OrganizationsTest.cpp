// The memberships page headless against tavelo-server with the demo data: the rows, the
// institution switch and the withdrawal of an application.
#include "teacher/organization/Organizations.h"

#include <gtest/gtest.h>

#include "app/user/usercenter/CentreRoad.h"
#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "teacher/head/Head.h"
#include "teacher/organization/ApplyOrganization.h"
#include "teacher/organization/OrganizationItem.h"
#include "teacher/user/Login.h"
#include "teacher/user/UserService.h"

using centre::CentreRoad;
using centre::top;
using orvo::framework::system::Application;
using orvo::teacher::head::Head;
using orvo::teacher::organization::ApplyOrganization;
using orvo::teacher::organization::OrganizationItem;
using orvo::teacher::organization::Organizations;
using orvo::teacher::user::Login;
using orvo::teacher::user::UserService;

namespace {

// Signs in as the demo teacher, whom the SQL in the tests addresses as user 2. The teacher starts
// with three memberships: two active, the first of them current, and one awaiting review.
class OrganizationsTest : public ::testing::Test {
 protected:
  // The sign-in comes before the test body, so a state changed there by SQL reaches the
  // memberships page when it loads but not the sign-in already made. The tests on withdrawing the
  // current membership depend on this.
  void SetUp() override { road.startSignedIn(SignInRoad::kTeacher); }

  // Goes the user's way through the user centre. Tests that alter memberships do so before calling
  // this, so that the rows show the altered state. The result is null if another page ends up on
  // top.
  std::shared_ptr<Organizations> open() {
    road.openUserCenter();
    road.tapEntry(u"店铺");
    return top<Organizations>(road);
  }
  // Children of other types fail the cast and are skipped. The order on the page is kept, which
  // lets the first test address rows by index.
  std::vector<std::shared_ptr<OrganizationItem>> rows(const Organizations& page) {
    std::vector<std::shared_ptr<OrganizationItem>> out;
    for (int i = 0; i < page.pm()->numChildren(); ++i)
      if (auto row = std::dynamic_pointer_cast<OrganizationItem>(page.pm()->getChildAt(i)))
        out.push_back(row);
    return out;
  }
  // Gives the first row with that name, or null if there is none. Some callers dereference the
  // result directly, so they must name an institution the teacher belongs to.
  std::shared_ptr<OrganizationItem> row(const Organizations& page, std::u16string_view name) {
    for (const auto& r : rows(page))
      if (r->data().get(u"org_name").toString() == name) return r;
    return nullptr;
  }
  // The alert's text, closed with its first button.
  std::u16string alert() {
    // The text is copied before the button is pressed, since pressing closes the alert and may
    // bring up another. With no alert open the text is empty, nothing is pressed and the empty
    // text is returned.
    const std::u16string text = road.alertText();
    if (!text.empty()) road.pressAlert(road.alertButtons().front());
    return text;
  }

  CentreRoad road;
};

TEST_F(OrganizationsTest, TheRowsShowEachMembershipAndOnlyTheCurrentOneIsHighlighted) {
  auto page = open();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title(), u"店铺管理");
  const auto all = rows(*page);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(page->orgs()->length(), 3);
  // Three keys for three rows: each membership has its own entry in the map, none overwriting
  // another.
  EXPECT_EQ(page->orgMap().asRecord()->keys().size(), 3u);
  struct Expected {
    const char16_t* name;
    const char16_t* tag;
    uint32_t tagColor;
    bool button;
    bool highlighted;
  } expected[] = {
      {u"演示培训学校", u"教师", OrganizationItem::kActiveTag, false, true},
      {u"演示艺术中心", u"教师", OrganizationItem::kActiveTag, false, false},
      {u"演示音乐学堂", u"教师(审核中)", OrganizationItem::kPendingTag, true, false},
  };
  for (size_t i = 0; i < 3; ++i) {
    const auto& r = *all[i];
    EXPECT_EQ(r.nameLabel()->getText(), expected[i].name);
    ASSERT_TRUE(r.tag());
    EXPECT_EQ(r.tag()->getText(), expected[i].tag);
    EXPECT_EQ(r.tag()->backgroundColor(), expected[i].tagColor);
    // The leave button exists only on the row awaiting review; on active memberships the pointer
    // is null.
    EXPECT_EQ(static_cast<bool>(r.leaveButton()), expected[i].button);
    EXPECT_EQ(r.backgroundColor() == Organizations::kCurrentColor, expected[i].highlighted);
  }
  EXPECT_EQ(all[0]->managerLabel()->getText(), u"店长：演示校长");
  road.keepShot("memberships");

  road.tap(*all[0]);
  EXPECT_EQ(alert(), u"已经是当前店铺了！");
  road.tap(*all[2]);
  EXPECT_EQ(alert(), u"审核中！");
  // Neither tap may reach the server as a switch: not the current institution and not the one
  // still under review. The whole call log is searched, so a request hidden behind either alert
  // would show.
  for (const auto& call : road.calls()) EXPECT_EQ(call.find("setDefaultOrg"), std::string::npos);
}

// The withdrawn membership is not the current one, so the page stays open, the list shrinks from
// three to two and the user remains signed in where they were.
TEST_F(OrganizationsTest, WithdrawingAnotherInstitutionsApplicationOnlyRemovesItsRow) {
  auto page = open();
  auto music = row(*page, u"演示音乐学堂");
  ASSERT_TRUE(music && music->leaveButton());
  // Opening the page made calls of its own; they are dropped so that the count below covers the
  // tap alone.
  road.clearCalls();
  road.tap(*music->leaveButton());
  EXPECT_EQ(road.calls().size(), 1u) << "the withdrawal only, no switch";
  EXPECT_NE(road.calls()[0].find("managerLeave"), std::string::npos);
  EXPECT_FALSE(row(*page, u"演示音乐学堂"));
  EXPECT_EQ(page->orgs()->length(), 2);
  EXPECT_EQ(top<Organizations>(road), page);
  EXPECT_EQ(road.one("SELECT count(*) FROM memberships m JOIN institutions i ON i.id ="
                     " m.institution_id WHERE m.user_id = 2 AND i.name = '演示音乐学堂'"),
            "0");
}

TEST_F(OrganizationsTest, SwitchingSignsInAgainForTheNewInstitution) {
  auto page = open();
  road.tap(*row(*page, u"演示艺术中心"));
  EXPECT_EQ(road.alertText(), u"店铺切换成功！") << "at once, the sign-in behind it";
  // The alert is still open here, yet the stack is already down to one page: the switch does not
  // wait for the button.
  EXPECT_EQ(road.stackCount(), 1);
  road.pressAlert(u"确定");
  ASSERT_TRUE(top<Head>(road));
  EXPECT_EQ(UserService::currentUser.get(u"org_name").toString(), u"演示艺术中心");
}

TEST_F(OrganizationsTest, ARejectedMembershipIsSwitchedToAndTheSignInTellsItsState) {
  // Only the stored state changes, and the institution is looked up by name so that the test does
  // not depend on its id.
  road.execute(
      "UPDATE memberships SET state = '审核不通过' WHERE user_id = 2 AND institution_id ="
      " (SELECT id FROM institutions WHERE name = '演示艺术中心')");
  auto page = open();
  road.tap(*row(*page, u"演示艺术中心"));
  // Closing the success message uncovers the question raised by the sign-in, so the two alerts
  // must be read in this order.
  EXPECT_EQ(alert(), u"店铺切换成功！");
  EXPECT_EQ(road.alertText(), u"演示艺术中心机构的教师申请未通过，是否要切换机构！");
  // Declining leaves the user at the sign-in page, not on the home page of the institution
  // switched to.
  road.pressAlert(u"否");
  auto login = top<Login>(road);
  ASSERT_TRUE(login);
  EXPECT_FALSE(top<Head>(road));
}

TEST_F(OrganizationsTest, WithdrawingTheCurrentApplicationSwitchesToTheFirstActiveMembership) {
  // The current membership awaits review again, after the sign-in.
  road.execute("UPDATE memberships SET state = '未审核' WHERE user_id = 2 AND institution_id = 1");
  auto page = open();
  auto current = row(*page, u"演示培训学校");
  // The row takes its state from the server, so the current institution now offers the button
  // although the sign-in was made while it was active.
  ASSERT_TRUE(current && current->leaveButton());
  road.tap(*current->leaveButton());
  EXPECT_EQ(road.alertText(), u"店铺切换成功！");
  road.pressAlert(u"确定");
  ASSERT_TRUE(top<Head>(road));
  // The art centre is the one active membership left: the training school was just withdrawn and
  // the music school is still under review.
  EXPECT_EQ(UserService::currentUser.get(u"org_name").toString(), u"演示艺术中心");
}

// Here the art centre has expired and the music school awaits review, so after the withdrawal
// there is nothing to switch to and the user is led to apply elsewhere.
TEST_F(OrganizationsTest, WithdrawingTheCurrentApplicationWithNoActiveMembershipLeft) {
  road.execute("UPDATE memberships SET state = '未审核' WHERE user_id = 2 AND institution_id = 1");
  road.execute(
      "UPDATE memberships SET state = '过期' WHERE user_id = 2 AND institution_id ="
      " (SELECT id FROM institutions WHERE name = '演示艺术中心')");
  auto page = open();
  road.tap(*row(*page, u"演示培训学校")->leaveButton());
  EXPECT_TRUE(road.alertText().empty());
  EXPECT_EQ(road.stackCount(), 1);
  // Two children make up the screen: the sign-in page at the bottom and the application page above
  // it.
  ASSERT_EQ(Application::current()->numChildren(), 2);
  EXPECT_TRUE(std::dynamic_pointer_cast<Login>(Application::current()->getChildAt(0)));
  auto apply = top<ApplyOrganization>(road);
  ASSERT_TRUE(apply);
  EXPECT_TRUE(apply->changeDefaultOrg);
  // The application page carries its own copy of the user's ids, which it needs because the
  // current user is already cleared at this point.
  EXPECT_EQ(apply->userMap.get(u"id").toNumber(), 2);
  EXPECT_EQ(apply->userMap.get(u"info_id").toNumber(), 2);
  EXPECT_TRUE(UserService::currentUser.isNull());
  EXPECT_FALSE(UserService::getCache()->empty()) << "the cached sign-in stays";

  // The session stays too: the application page can list and apply.
  const auto names = centre::texts(*apply->pm());
  EXPECT_NE(std::find(names.begin(), names.end(), u"演示科技馆"), names.end());
}

// The rows and the stored list part ways on a null answer: the page is emptied, while orgs and
// orgMap still hold the three memberships of the first load.
TEST_F(OrganizationsTest, AnEmptyReloadKeepsTheFormerMemberships) {
  auto page = open();
  road.answerNull(u"queryCurrentOrganizations", true);
  page->refreshData();
  road.settle();
  EXPECT_TRUE(rows(*page).empty());
  EXPECT_EQ(page->orgs()->length(), 3);
  EXPECT_EQ(page->orgMap().asRecord()->keys().size(), 3u);
}

}  // namespace
