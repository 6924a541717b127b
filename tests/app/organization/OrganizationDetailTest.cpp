// The institution detail page: what it shows of a record, and the manager's edit from the
// user centre against tavelo-server with the demo data.
#include "teacher/organization/OrganizationDetail.h"

#include <gtest/gtest.h>

#include "app/user/usercenter/CentreRoad.h"
#include "framework/component/Form.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/system/Application.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "teacher/organization/AddOrganization.h"
#include "teacher/user/UserService.h"
#include "teacher/user/usercenter/UserCenter.h"

using centre::CentreRoad;
using centre::top;
using orvo::framework::component::UIComponent;
using orvo::framework::system::Application;
using orvo::platform::value::Record;
using orvo::platform::value::Value;
using orvo::teacher::organization::AddOrganization;
using orvo::teacher::organization::OrganizationDetail;
using orvo::teacher::user::UserService;
using orvo::teacher::user::usercenter::UserCenter;

namespace {

// Each case opens the page on a fresh record that has a name and a three-part address but no
// manager or phone, and only the logo differs. Zero, null and an absent logo must all end in the
// same default picture, while a real id passes through.
TEST(OrganizationDetail, MissingValuesShowTheirCaptionsAndTheDefaultLogo) {
  CentreRoad road;
  road.startApp();
  struct Case {
    Value logo;
    const char16_t* shownLogo;
  } cases[] = {{Value(0), u"images/course/defaultlogo.png"},
               {Value::null(), u"images/course/defaultlogo.png"},
               {Value(), u"images/course/defaultlogo.png"},
               {Value(7), nullptr}};
  for (const auto& c : cases) {
    auto record = Record::make({{u"name", Value(u"小店")},
                                {u"address", Value(u"上海市,上海市,黄浦区")},
                                {u"profile", Value::null()}});
    // An undefined logo is not stored at all, so the third case covers a record without the key,
    // whereas the second stores an explicit null.
    if (!c.logo.isUndefined()) record->set(u"logo", c.logo);
    auto page = std::make_shared<OrganizationDetail>(Value(record));
    Application::current()->addPage(page);
    road.settle();
    if (c.shownLogo) {
      EXPECT_EQ(page->logo()->getValue().toString(), c.shownLogo);
    } else {
      // A null shownLogo marks the case where the image keeps the number itself: 7 goes in and 7
      // is read back, not a path.
      EXPECT_EQ(page->logo()->getValue().toNumber(), 7) << "a file id loads from the server";
    }
    // The address has nothing after its district, so its line ends at the caption just like the
    // two missing fields above it.
    EXPECT_EQ(page->contactLabel()->getText(), u"店长：\n电话：\n地址：")
        << "the province, city and district are not shown";
    EXPECT_EQ(page->profileLabel()->getText(), u"");
    EXPECT_FALSE(page->pt()->rightLabel());
    // Takes the page off again so that the next case does not stack its page on this one.
    Application::current()->back();
  }
}

// One road runs through a refused save and then an accepted one on the same form. After each, the
// detail page beneath is compared, so both the unchanged and the updated state are seen on the
// same page object.
TEST(OrganizationDetail, TheManagersEditShowsTheSavedNameAtOnceAndKeepsTheInstitution) {
  CentreRoad road;
  road.startSignedIn(SignInRoad::kManager);
  auto centreScreen = road.openUserCenter();
  road.tap(*centreScreen->orgNameLab());
  auto page = top<OrganizationDetail>(road);
  ASSERT_TRUE(page);
  // Only the street part of the address appears here, the counterpart of the blank address line in
  // the test above.
  EXPECT_EQ(page->contactLabel()->getText(),
            u"店长：演示校长\n电话：021-00000000\n地址：演示路1号");
  road.keepShot("detail");
  road.tap(*page->pt()->rightLabel());
  auto form = top<AddOrganization>(road);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->title(), u"修改店铺");
  const auto& f = *form->form();
  // The button is found by position, as the last child of the form. A component added after it
  // would make the presses below hit the wrong target.
  const auto done = std::dynamic_pointer_cast<UIComponent>(f.getChildAt(f.numChildren() - 1));
  // The demo school has no logo yet: the manager uploads one first.
  registration::pickFromAlbum(road, *form->logo());
  // Picking the logo raises an alert, which has to be answered before the form is used further.
  road.pressAlert(u"确定");

  // A name another institution has: the server's text, the detail as it was.
  form->form()->setComponentValue(u"name", Value(u"演示科技馆"));
  registration::press(road, *done);
  EXPECT_EQ(road.alertText(), u"服务器消息:演示科技馆机构已注册！");
  road.pressAlert(u"确定");
  // Label and record are checked separately, because a refused name could leak into either one
  // while the other stays right.
  EXPECT_EQ(page->nameLabel()->getText(), u"演示培训学校");
  EXPECT_EQ(page->data().get(u"name").toString(), u"演示培训学校");

  // The refusal left the form open, so the same form and button serve for the second attempt.
  form->form()->setComponentValue(u"name", Value(u"阳光培训学校"));
  registration::press(road, *done);
  EXPECT_TRUE(road.alertText().empty()) << orvo::platform::value::toUtf8(road.alertText());
  // Comparing pointers shows that the form has closed and that the very page opened at the start
  // is on top, updated in place rather than rebuilt.
  EXPECT_EQ(top<OrganizationDetail>(road), page);
  EXPECT_EQ(page->nameLabel()->getText(), u"阳光培训学校");
  EXPECT_EQ(road.one("SELECT name FROM institutions WHERE id = 1"), "阳光培训学校");
  EXPECT_EQ(page->data().get(u"id").toString(), u"1") << "the same institution";
  // The user centre and the signed-in user keep the former name until the next sign-in.
  EXPECT_EQ(centreScreen->orgNameLab()->getText(), u"演示培训学校");
  EXPECT_EQ(UserService::currentUser.get(u"org_name").toString(), u"演示培训学校");
}

}  // namespace
