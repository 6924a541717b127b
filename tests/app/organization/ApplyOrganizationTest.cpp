// The application page headless against tavelo-server with the demo data: the stores it
// offers, their apply buttons, an application to a store or with a new one, and the road
// from a rejected sign-in.
#include "teacher/organization/ApplyOrganization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/user/usercenter/CentreRoad.h"
#include "framework/ArrayList.h"
#include "framework/component/Form.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/component/TextInput.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "platform/value/Utf.h"
#include "teacher/organization/AddOrganization.h"
#include "teacher/organization/OrganizationDetail.h"
#include "teacher/organization/OrganizationItem.h"
#include "teacher/organization/Organizations.h"
#include "teacher/user/Login.h"
#include "teacher/user/UserService.h"

using centre::CentreRoad;
using centre::top;
using orvo::framework::component::Label;
using orvo::framework::system::Application;
using orvo::platform::value::Value;
using orvo::teacher::organization::AddOrganization;
using orvo::teacher::organization::ApplyOrganization;
using orvo::teacher::organization::OrganizationDetail;
using orvo::teacher::organization::OrganizationItem;
using orvo::teacher::organization::Organizations;
using orvo::teacher::user::Login;

namespace {

// Collects the store rows in display order and skips children of any other type.
std::vector<std::shared_ptr<OrganizationItem>> rows(const orvo::framework::component::VGroup& pm) {
  std::vector<std::shared_ptr<OrganizationItem>> out;
  for (int i = 0; i < pm.numChildren(); ++i)
    if (auto row = std::dynamic_pointer_cast<OrganizationItem>(pm.getChildAt(i)))
      out.push_back(row);
  return out;
}

// Gives the first row with exactly this name, or null when the store is not listed.
std::shared_ptr<OrganizationItem> row(const orvo::framework::component::VGroup& pm,
                                      std::u16string_view name) {
  for (const auto& r : rows(pm))
    if (r->data().get(u"name").toString() == name) return r;
  return nullptr;
}

// A set ignores order and repeats, so comparisons with it say which stores are listed but not
// where, nor whether one is listed twice.
std::set<std::u16string> names(const orvo::framework::component::VGroup& pm) {
  std::set<std::u16string> out;
  for (const auto& r : rows(pm)) out.insert(r->data().get(u"name").toString());
  return out;
}

// The bottom button's caption of the detail page on top; "" without one.
std::u16string applyCaption(const SignInRoad& road) {
  // A page of another type on top also yields the empty caption, so a test that expects no button
  // has to check for the detail page separately.
  auto detail = top<OrganizationDetail>(road);
  auto button = detail ? std::dynamic_pointer_cast<Label>(detail->pageBottomUI()) : nullptr;
  return button ? button->getText() : u"";
}

// Each test starts on the application page, reached by tapping through the user centre, with the
// page of the user's own stores still open beneath it. The tests later check that the road leads
// back to that very page.
class ApplyOrganizationTest : public ::testing::Test {
 protected:
  // An assertion that fails in here keeps the test body from running, so the tests may use
  // memberships and page without checking them.
  void SetUp() override {
    road.startSignedIn(SignInRoad::kTeacher);
    road.openUserCenter();
    road.tapEntry(u"店铺");
    memberships = top<Organizations>(road);
    ASSERT_TRUE(memberships);
    auto bar =
        std::dynamic_pointer_cast<orvo::framework::component::PageTop>(memberships->pageTopUI());
    ASSERT_TRUE(bar && bar->moreImg());
    road.tap(*bar->moreImg());
    page = top<ApplyOrganization>(road);
    ASSERT_TRUE(page);
  }

  // Opens the store's detail page.
  void view(std::u16string_view name) {
    // The row is looked up in the application page, which must be on top for the tap to reach it.
    auto r = row(*page->pm(), name);
    ASSERT_TRUE(r) << orvo::platform::value::toUtf8(std::u16string(name));
    road.tap(*r);
  }
  // Needs a detail page on top that has a bottom button, so view comes first and the store must be
  // one that can be applied to.
  void pressApply() {
    auto detail = top<OrganizationDetail>(road);
    ASSERT_TRUE(detail && detail->pageBottomUI());
    road.tap(*detail->pageBottomUI());
  }
  // Reads the alert and closes it with 确定, so that the next tap reaches the page again. Without an
  // alert it returns empty text and presses nothing, and it can also be called just to clear one
  // away.
  std::u16string alert() {
    const std::u16string text = road.alertText();
    if (!text.empty()) road.pressAlert(u"确定");
    return text;
  }
  // The new-store form, filled but for the logo.
  std::shared_ptr<AddOrganization> newStoreForm(const std::u16string& name) {
    // The form opens from the right label of the application page's bar, so that page must be on
    // top. The logo is left out because the page checks for it and a test wants to see that check
    // fail first.
    auto bar = std::dynamic_pointer_cast<orvo::framework::component::PageTop>(page->pageTopUI());
    road.tap(*bar->rightLabel());
    auto form = top<AddOrganization>(road);
    if (!form) return nullptr;
    auto& f = *form->form();
    // The fields are filled by component name and not by typing, and the address is one text with
    // its three parts separated by commas.
    f.setComponentValue(u"name", Value(name));
    f.setComponentValue(u"telephone", Value(u"021-5555"));
    f.setComponentValue(u"address", Value(u"上海市,上海市,黄浦区"));
    f.setComponentValue(u"briefAddress", Value(u"新路8号"));
    f.setComponentValue(u"profile", Value(u"新店介绍"));
    return form;
  }

  CentreRoad road;
  // Kept from the setup so that a test can compare it with the page on top later. Equality means a
  // return to the same page object and not a fresh page of the same type.
  std::shared_ptr<Organizations> memberships;
  std::shared_ptr<ApplyOrganization> page;
};

TEST_F(ApplyOrganizationTest, OnlyStoresTheUserDoesNotBelongToAreOfferedWithTheButtonThatFits) {
  EXPECT_EQ(page->title(), u"选择机构");
  EXPECT_EQ(names(*page->pm()),
            (std::set<std::u16string>{u"演示新开分店", u"演示科技馆", u"演示舞蹈工作室"}));
  road.keepShot("apply");
  // The caption depends on the store: one takes teachers, one takes a manager and the third offers
  // no button at all.
  for (const auto& [store, caption] :
       {std::pair{u"演示科技馆", u"申请教师"}, std::pair{u"演示新开分店", u"申请店长"},
        std::pair{u"演示舞蹈工作室", u""}}) {
    view(store);
    // Needed for the store without a button, whose empty caption would also come from a page that
    // never opened.
    ASSERT_TRUE(top<OrganizationDetail>(road));
    EXPECT_EQ(applyCaption(road), caption) << orvo::platform::value::toUtf8(store);
    EXPECT_EQ(top<OrganizationDetail>(road)->nameLabel()->getText(), store);
    if (std::u16string(store) == u"演示科技馆") road.keepShot("apply-detail");
    // Goes back to the application page, where the next turn of the loop looks for its row.
    Application::current()->back();
  }

  // A search for a name leaves the own stores out as well; the untouched placeholder
  // searches nothing again.
  road.clearCalls();
  page->search();
  EXPECT_TRUE(road.calls().empty());
  // The blanks around the text must be trimmed, both in the name the page remembers and in the one
  // it sends.
  page->textInput()->setValue(Value(u" 演示 "));
  page->search();
  // The search is called directly and not by a tap, so the test has to wait for the answer itself.
  road.settle();
  EXPECT_EQ(page->currentname(), u"演示");
  EXPECT_EQ(road.calls(), (std::vector<std::string>{"queryDepartmentByName [\"演示\"]"}));
  // This store's name also contains the searched word, so it is missing because the user belongs
  // to it and not because the search failed to match.
  EXPECT_EQ(names(*page->pm()).count(u"演示培训学校"), 0u);
  EXPECT_EQ(names(*page->pm()).size(), 3u);
}

TEST_F(ApplyOrganizationTest, ATeachersApplicationEndsAsTheLastMembershipRow) {
  view(u"演示科技馆");
  road.clearCalls();
  pressApply();
  ASSERT_EQ(road.calls().size(), 1u);
  EXPECT_EQ(road.calls()[0].substr(0, 22), "applyManagerOrTeacher ");
  // Only the end of the call is compared, which leaves the store's own data open. The "0" is the
  // role, an argument that the call for a new store in the next test goes without.
  EXPECT_NE(road.calls()[0].find(",2,2,\"0\",false]"), std::string::npos) << road.calls()[0];
  // Comparing the page objects shows that both upper pages were closed and no second list was
  // opened.
  EXPECT_EQ(top<Organizations>(road), memberships) << "the detail and the application left";
  // The new membership is expected at the end of the list, so the last child is taken and the cast
  // fails if it is not a store row.
  auto last = std::dynamic_pointer_cast<OrganizationItem>(
      memberships->pm()->getChildAt(memberships->pm()->numChildren() - 1));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->nameLabel()->getText(), u"演示科技馆");
  EXPECT_EQ(last->tag()->getText(), u"教师(审核中)");
  EXPECT_TRUE(last->leaveButton());
  // The data behind the rows must hold the new store too, so a row that was only drawn would not
  // be enough.
  EXPECT_EQ(memberships->orgs()->length(), 4);
}

TEST_F(ApplyOrganizationTest, ANewStoreGoesAsAManagerApplicationWithoutRole) {
  auto form = newStoreForm(u"演示科技馆");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->title(), u"申请店铺");
  auto button = std::dynamic_pointer_cast<Label>(form->pageBottomUI());
  ASSERT_TRUE(button);
  EXPECT_EQ(button->getText(), u"申请店长");
  // The logo is missing here as well, yet the alert is about the name, so the name is checked
  // first. The same button is pressed three times: stopped by the name, stopped by the logo, then
  // sent.
  road.tap(*button);
  EXPECT_EQ(alert(), u"演示科技馆机构已注册！") << "a listed store's name";
  form->form()->setComponentValue(u"name", Value(u"阳光新店"));
  road.tap(*button);
  EXPECT_EQ(alert(), u"请上传店铺logo!");
  registration::pickFromAlbum(road, *form->logo());
  EXPECT_EQ(alert(), u"上传成功！");
  // Drops whatever was recorded up to and including the upload, so the one call counted below is
  // the application.
  road.clearCalls();
  road.tap(*button);
  ASSERT_EQ(road.calls().size(), 1u);
  EXPECT_NE(road.calls()[0].find("\"name\":\"阳光新店\""), std::string::npos);
  // The brace closes the store's data, and the two numbers and the flag follow with nothing
  // between them where a role would stand.
  EXPECT_NE(road.calls()[0].find("},2,2,false]"), std::string::npos) << "no role for a new store";
  EXPECT_EQ(top<Organizations>(road), memberships);
  auto last = std::dynamic_pointer_cast<OrganizationItem>(
      memberships->pm()->getChildAt(memberships->pm()->numChildren() - 1));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->nameLabel()->getText(), u"阳光新店");
  EXPECT_EQ(last->tag()->getText(), u"店长(审核中)");
  // Although no role was sent, the server stores the membership as a manager's, still waiting for
  // approval.
  EXPECT_EQ(road.one("SELECT m.role || '|' || m.state FROM memberships m JOIN institutions i"
                     " ON i.id = m.institution_id WHERE i.name = '阳光新店'"),
            "manager|未审核");
}

TEST_F(ApplyOrganizationTest, RefusalsAreShownAsSentAndANullAnswerAsAFailure) {
  // The own store's name passes the page (it is not listed); the server refuses it.
  auto form = newStoreForm(u"演示培训学校");
  registration::pickFromAlbum(road, *form->logo());
  // Closes the message about the finished upload, which would otherwise be read as the answer to
  // the application.
  alert();
  auto button = form->pageBottomUI();
  road.tap(*button);
  EXPECT_EQ(alert(), u"演示培训学校机构已注册！");
  EXPECT_EQ(top<AddOrganization>(road), form) << "the form stays";
  // Leaves the form, since the next store is picked from the application page beneath it.
  Application::current()->back();

  // From here the server answers this method with null, which the page must report as a failure
  // and not take for a success.
  road.answerNull(u"applyManagerOrTeacher", true);
  view(u"演示新开分店");
  pressApply();
  EXPECT_EQ(alert(), u"申请失败！");
  EXPECT_TRUE(top<OrganizationDetail>(road)) << "the pages stay";
  road.answerNull(u"applyManagerOrTeacher", false);
  // The failed application must not leave a membership behind in the database.
  EXPECT_EQ(road.one("SELECT count(*) FROM memberships WHERE institution_id = 2"), "0");
}

// Stands apart from the fixture, whose setup signs in successfully and goes through the user
// centre. Here the road starts on the sign-in page.
TEST(ApplyOrganization, ARejectedTeachersYesAppliesFromTheSignInPageAndComesBackToIt) {
  CentreRoad road;
  // The rejection has to be stored before the sign-in, which is when the membership's state is
  // looked at.
  road.setState(SignInRoad::kTeacher, "审核不通过");
  road.startApp();
  road.signIn(u"13800000002", u"tavelo123");
  // The sign-in message of a membership that is not active.
  EXPECT_EQ(road.alertText(), u"演示培训学校机构的教师申请未通过，是否要切换机构！");
  road.pressAlert(u"是");
  auto page = top<ApplyOrganization>(road);
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->changeDefaultOrg);
  // The sign-in page stays as the lowest child under the application page, so there is something
  // to come back to.
  EXPECT_TRUE(std::dynamic_pointer_cast<Login>(Application::current()->getChildAt(0)));
  // Without stores to leave out, the rejected one is offered again.
  auto school = row(*page->pm(), u"演示培训学校");
  ASSERT_TRUE(school);
  road.tap(*school);
  EXPECT_EQ(applyCaption(road), u"申请教师");
  road.tap(*top<OrganizationDetail>(road)->pageBottomUI());
  // The application goes through without a message, and the text is printed if one does appear.
  EXPECT_TRUE(road.alertText().empty()) << orvo::platform::value::toUtf8(road.alertText());
  EXPECT_TRUE(top<Login>(road)) << "back on the sign-in page";
  // A single child means that the detail and application pages were both removed, not merely
  // covered.
  EXPECT_EQ(Application::current()->numChildren(), 1);
  // The existing membership moves from 审核不通过 back to 未审核, so applying again puts the teacher up
  // for approval once more.
  EXPECT_EQ(road.one("SELECT state FROM memberships WHERE user_id = 2 AND institution_id = 1"),
            "未审核");
}

}  // namespace
