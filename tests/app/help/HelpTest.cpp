// The getting-started guide against tavelo-server, signed in as the demo manager, on the page
// the user centre opens above itself: the tile places, the counts, every tile's screen, the
// way back to the home page, and a summary that does not come.
#include "teacher/help/Help.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/signin/SignInRoad.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/Page.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "server/rpc/CallContext.h"
#include "teacher/head/Head.h"
#include "teacher/help/HelpItem.h"
#include "teacher/manager/classroom/ClassRooms.h"
#include "teacher/manager/teacher/Teachers.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::help {
namespace {

using framework::component::Page;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Application;
using framework::system::Theme;
using platform::display::Point;
using platform::value::ClassInfo;
using platform::value::ClassRegistry;
using platform::value::Value;

// A screen standing in for one of another folder, answering its class path.
class StandIn : public Page {
 public:
  explicit StandIn(std::u16string path) : path_(std::move(path)) { setTitle(path_); }
  std::u16string classPath() const override { return path_; }

 private:
  std::u16string path_;
};

// Registers stand-ins under class paths for the test's life and puts back what was there.
class StandIns {
 public:
  explicit StandIns(std::initializer_list<std::u16string_view> paths) {
    for (std::u16string_view path : paths) {
      kept_[std::u16string(path)] = ClassRegistry::global().find(path);
      ClassInfo c;
      c.path = std::u16string(path);
      c.basePath = std::u16string(Page::kClassPath);
      c.factory = [p = std::u16string(path)] { return std::make_shared<StandIn>(p); };
      ClassRegistry::global().add(std::move(c));
    }
  }
  ~StandIns() {
    for (const auto& [path, info] : kept_) {
      ClassRegistry::global().remove(path);
      if (info) ClassRegistry::global().add(*info);
    }
  }
  // Takes the class away for now (it comes back at the end all the same).
  void drop(std::u16string_view path) { ClassRegistry::global().remove(path); }

 private:
  std::map<std::u16string, std::shared_ptr<const ClassInfo>> kept_;
};

constexpr std::u16string_view kOrganizations = u"orvo.teacher.organization.Organizations";

class HelpTest : public ::testing::Test {
 protected:
  HelpTest()
      : road({}, [this](server::rpc::MethodTable& table) {
          table = server::rpc::MethodTable::global();
          // The summary call, answering null while the test asks for that.
          const auto* real = table.find(user::UserService::kClassPath, u"getOrganizationInfo");
          server::rpc::MethodDeclaration d = *real;
          d.handler = [this, inner = real->handler](server::rpc::CallContext& call,
                                                    const platform::value::Array& args) {
            return nullSummary ? server::rpc::CallAnswer::ok() : inner(call, args);
          };
          table.add(std::move(d));
        }) {}
  void SetUp() override { road.startSignedIn(SignInRoad::kManager); }

  // The page the user centre pushes for "使用帮助", above a stand-in user centre: a scrolling
  // group 30 design pixels in from both sides holding the guide as wide as its content; the
  // summary becomes the guide's data when it comes.
  std::shared_ptr<Help> openGuide() {
    road.push(std::make_shared<StandIn>(u"orvo.teacher.user.usercenter.UserCenter"));
    const double r = Theme::ratio;
    auto group = std::make_shared<VGroup>();
    group->setVerticalScrollEnabled(true);
    group->setLeft(30 * r);
    group->setRight(30 * r);
    group->setHorizontalAlign(u"center");
    auto page = std::make_shared<Page>();
    page->setTitle(u"使用帮助");
    page->setPageMiddle(Value(group));
    road.push(page);
    auto guide = std::make_shared<Help>();
    guide->setWidth(group->displayAreaWidth());
    group->addChild(guide);
    const std::weak_ptr<Help> weak = guide;
    user::UserService::getOrganizationInfo(
        Value(platform::value::makeFunction([weak](const Value& summary) {
          auto g = weak.lock();
          if (!g) return;
          g->setData(summary);
          g->refresh();
        })),
        Value::null());
    road.settle();
    return guide;
  }
  std::shared_ptr<HelpItem> tile(const Help& guide, std::u16string_view caption) {
    for (const auto& item : guide.items())
      if (item->data().get(u"value").toString() == caption) return item;
    return nullptr;
  }

  bool nullSummary = false;
  SignInRoad road;
};

TEST_F(HelpTest, ThreeTilesARowTouchBothEdgesOfTheGuide) {
  const double r = Theme::ratio;
  ASSERT_EQ(r, 1) << "a 720-pixel-wide stage";
  EXPECT_DOUBLE_EQ(Help::columnGap(660), 82.5);
  const auto places = Help::tilePlaces(660, 210);
  const std::vector<Point> expected = {{0, 310},     {247.5, 310}, {495, 310}, {0, 485},
                                       {247.5, 485}, {495, 485},   {0, 660}};
  EXPECT_EQ(places, expected);
  EXPECT_DOUBLE_EQ(places[2].x + HelpItem::kWidth, 660);
  // A wider guide keeps three a row with wider gaps.
  const auto wide = Help::tilePlaces(1000, 0);
  EXPECT_DOUBLE_EQ(wide[1].x, 165 + 252.5);
  EXPECT_DOUBLE_EQ(wide[2].x + 165, 1000);
  EXPECT_DOUBLE_EQ(wide[3].x, 0);
}

TEST_F(HelpTest, TheGuideShowsTheCountsAndItsNumberedPath) {
  // No active teacher: a kind without records.
  road.execute("UPDATE memberships SET state = '未审核' WHERE role = 'teacher'");
  auto guide = openGuide();
  EXPECT_DOUBLE_EQ(guide->width(), 660);
  ASSERT_EQ(guide->items().size(), 7u);
  const struct {
    std::u16string caption;
    std::u16string count;  // "" for none
  } tiles[] = {{u"店铺", u""},    {u"班级", u"5个"},  {u"教室", u"6个"}, {u"老师", u"0个"},
               {u"课程", u"5个"}, {u"学生", u"12个"}, {u"排课 GO", u""}};
  for (size_t i = 0; i < std::size(tiles); ++i) {
    const auto& item = guide->items()[i];
    SCOPED_TRACE(platform::value::toUtf8(tiles[i].caption));
    EXPECT_EQ(item->caption()->getText(), tiles[i].caption);
    EXPECT_EQ(item->count() ? item->count()->getText() : u"", tiles[i].count);
    EXPECT_EQ(item->picture()->getValue().toString(),
              u"images/left/" + item->data().get(u"valueField").toString() + u".png");
  }
  EXPECT_DOUBLE_EQ(guide->items()[0]->x(), 0);
  EXPECT_DOUBLE_EQ(guide->items()[2]->x() + guide->items()[2]->width(), 660);
  EXPECT_DOUBLE_EQ(guide->items()[5]->x() + guide->items()[5]->width(), 660);
  EXPECT_DOUBLE_EQ(guide->items()[1]->x() - guide->items()[0]->width(), 82.5);
  EXPECT_DOUBLE_EQ(guide->items()[0]->y(), guide->tip()->y() + guide->tip()->height() + 100);
  EXPECT_DOUBLE_EQ(guide->items()[3]->y() - guide->items()[0]->y(), 175);

  // The path runs 20 above each row through the tiles' centres, with a marker at each end, each
  // corner and above each middle tile; the steps follow it.
  const double y1 = guide->items()[0]->y() - 20, y2 = guide->items()[3]->y() - 20,
               y3 = guide->items()[6]->y() - 20;
  EXPECT_EQ(guide->path(),
            (std::vector<Point>{{82.5, y1}, {577.5, y1}, {577.5, y2}, {82.5, y2}, {82.5, y3}}));
  EXPECT_EQ(guide->markers().size(), 7u);
  ASSERT_EQ(guide->steps().size(), 6u);
  const auto& one = guide->steps()[0];
  EXPECT_EQ(one->getText(), u"1");
  EXPECT_DOUBLE_EQ(one->x() + one->width() / 2, 165 + 82.5 / 2) << "centred on the first gap";
  EXPECT_DOUBLE_EQ(one->y() + one->height(), y1) << "standing on the line";
  EXPECT_GT(guide->steps()[2]->x(), 577.5) << "3 right of the right descent";
  EXPECT_LT(guide->steps()[2]->y() + guide->steps()[2]->height(), y2);
  EXPECT_GT(guide->steps()[2]->y(), y1);
  EXPECT_DOUBLE_EQ(guide->steps()[3]->x() + guide->steps()[3]->width() / 2, 330 + 82.5 * 1.5)
      << "4 between 学生 and 课程";
  road.keepShot("guide");
}

TEST_F(HelpTest, EveryTileOpensItsScreenAndTheLastGoesBackHome) {
  StandIns standIns({kOrganizations, u"orvo.teacher.manager.clazz.Clazzs",
                     u"orvo.teacher.manager.course.Courses",
                     u"orvo.teacher.manager.student.Students"});
  auto guide = openGuide();
  auto stack = Application::current();
  const int depth = stack->numChildren();
  for (const auto& item : guide->items()) {
    const std::u16string path = item->data().get(u"classPath").toString();
    if (path.find(u"courseplan") != std::u16string::npos) continue;
    SCOPED_TRACE(platform::value::toUtf8(path));
    road.tap(*item);
    ASSERT_EQ(stack->numChildren(), depth + 1);
    EXPECT_EQ(road.topPage()->classPath(), path);
    stack->back();
    road.settle();
  }
  road.tap(*tile(*guide, u"教室"));
  EXPECT_TRUE(std::dynamic_pointer_cast<manager::classroom::ClassRooms>(road.topPage()));
  stack->back();
  road.tap(*tile(*guide, u"老师"));
  EXPECT_TRUE(std::dynamic_pointer_cast<manager::teacher::Teachers>(road.topPage()));
  stack->back();
  road.settle();

  // A class path that does not resolve opens nothing.
  standIns.drop(kOrganizations);
  road.tap(*tile(*guide, u"店铺"));
  EXPECT_EQ(stack->numChildren(), depth);

  road.tap(*tile(*guide, u"排课 GO"));
  EXPECT_EQ(stack->numChildren(), depth - 2) << "the guide's page and the user centre are gone";
  EXPECT_TRUE(std::dynamic_pointer_cast<head::Head>(road.topPage()));
}

TEST_F(HelpTest, ANullSummaryOrAStoppedServerLeavesTheTipPictureAlone) {
  nullSummary = true;
  auto guide = openGuide();
  EXPECT_TRUE(guide->items().empty());
  EXPECT_EQ(guide->numChildren(), 1);
  EXPECT_EQ(guide->getChildAt(0).get(), guide->tip().get());
  EXPECT_EQ(guide->tip()->getValue().toString(), Help::kTipPicture);

  Application::current()->back();
  Application::current()->back();
  road.settle();
  road.stopServer();
  guide = openGuide();
  EXPECT_EQ(road.alertText(), u"网络请求失败");
  EXPECT_TRUE(guide->items().empty());
  EXPECT_EQ(guide->numChildren(), 1);
}

}  // namespace
}  // namespace orvo::teacher::help
