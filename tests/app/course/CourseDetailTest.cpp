// The lesson page end to end, the app headless against tavelo-server with the demo data and
// the demo teacher: the header and its tabs, the pupils' tiles and what a tap on one shows,
// the action button and its rule, the menu; and the header's texts and the button rule on
// their own.
#include "teacher/course/detail/CourseDetail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/perform/TeachingRoad.h"
#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/system/Application.h"
#include "framework/system/PopUpWindow.h"
#include "platform/text/TextField.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "server/dic/Dictionary.h"
#include "teacher/ContentImageViewer.h"
#include "teacher/course/CurrentCourse.h"
#include "teacher/course/detail/AddStudent.h"
#include "teacher/course/detail/Detail.h"
#include "teacher/course/detail/DetailMiddle.h"
#include "teacher/course/detail/StudentItem.h"
#include "teacher/head/Head.h"
#include "teacher/perform/ClassPerform.h"
#include "teacher/perform/detail/StudentSinglePerform.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::course::detail {
namespace {

using framework::ArrayList;
using framework::component::Label;
using framework::component::UIComponent;
using framework::system::Application;
using platform::value::Record;
using platform::value::Value;

std::u16string plain(const Label& label) { return label.textField()->text(); }

// Today's first lesson (美术一班) set to start late tonight, so that it has not started: its
// fourth pupil taken out of the class, the first rated, the second absent, the third not yet.
void notStarted(TeachingRoad& r) {
  r.server().database().transaction([](server::db::Connection& c) {
    server::dic::Dictionary::putTable(c, "培训模式",
                                      {{1, "常规课"}, {2, "体验课"}, {12, "周末<班>"}});
    c.execute("UPDATE courses SET train_id = '1,12'");
  });
  const auto lesson = std::to_string(r.todaysLessons()[0]);
  const auto pupils = r.pupilsOf(r.todaysLessons()[0]);
  r.execute(
      "UPDATE course_plans SET attend_time = date('now', 'localtime') || ' 23:58',"
      " finish_time = date('now', 'localtime') || ' 23:59' WHERE auid = " +
      lesson +
      ";"
      "UPDATE sign_ups SET tag = '1' WHERE baby_id = " +
      std::to_string(pupils[3]) +
      ";"
      "INSERT INTO performs (org_id, course_plan_id, baby_id, uid, initiative_id,"
      " independ_id, heart_id, cognitive_style_id, date_id, perform, content, dateline)"
      " VALUES (1, " +
      lesson + ", " + std::to_string(pupils[0]) +
      ", 2, 3, 3, 3, 3, 3, 'A', '画得真好', datetime('now', 'localtime'));"
      "INSERT INTO performs (org_id, course_plan_id, baby_id, absent, dateline) VALUES (1, " +
      lesson + ", " + std::to_string(pupils[1]) + ", 1, datetime('now', 'localtime'))");
}

class CourseDetailTest : public ::testing::Test {
 protected:
  // Opens the page of today's lesson `index` as the tab lists it.
  std::shared_ptr<CourseDetail> open(TeachingRoad& road, int index) {
    auto tab = std::dynamic_pointer_cast<CurrentCourse>(road.head()->currentCourse());
    if (!tab || !tab->currentCourses) return nullptr;
    auto page = std::make_shared<CourseDetail>();
    page->setData(tab->currentCourses->getItemAt(index));
    Application::current()->addPage(page);
    road.settle();
    return page;
  }
  std::shared_ptr<StudentItem> tileOf(CourseDetail& page, const std::u16string& name) {
    for (const auto& t : page.tiles())
      if (t->data().get(u"baby_name").toString() == name) return t;
    return nullptr;
  }
};

TEST_F(CourseDetailTest, TheHeaderTabsAndTilesOfALessonNotStarted) {
  TeachingRoad road(notStarted, true);
  auto page = open(road, 0);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title(), u"课程详情");
  ASSERT_TRUE(page->detail() && page->detail()->badge());
  EXPECT_EQ(plain(*page->detail()->badge()), u"未上课");
  EXPECT_EQ(page->detail()->badge()->backgroundColor(), 0xB0D754u);
  ASSERT_EQ(page->detail()->rows().size(), 5u);
  EXPECT_EQ(plain(*page->detail()->rows()[0]), u"上课老师\u00A0\u00A0\u00A0\u00A0演示老师");
  EXPECT_EQ(plain(*page->detail()->rows()[4]),
            u"培训模式\u00A0\u00A0\u00A0\u00A0[常规课]\u00A0\u00A0体验课\u00A0\u00A0[周末<班>]"
            u"\u00A0\u00A0")
      << "the lesson's modes 1 and 12 marked, 2 not; names shown as written";

  // The lesson has no record: the record tab stays empty and asks again when shown again.
  const auto asked = [&] {
    int n = 0;
    for (const auto& line : road.logLines())
      if (line.find("queryClassPerform") != std::string::npos) ++n;
    return n;
  };
  auto tabs = page->middle();
  ASSERT_TRUE(tabs && tabs->recordShown());
  EXPECT_TRUE(tabs->classPerform.isNull());
  const int before = asked();
  road.tap(*tabs->contentTab());
  EXPECT_FALSE(tabs->recordShown());
  EXPECT_TRUE(tabs->contentView()->visible());
  EXPECT_FALSE(tabs->recordView()->visible());
  EXPECT_EQ(asked(), before) << "the content tab asks nothing";
  road.tap(*tabs->recordTab());
  EXPECT_EQ(asked(), before + 1);

  // Three pupils; the button enters performance.
  EXPECT_EQ(plain(*page->countLabel()), u"上课学生（3）");
  ASSERT_EQ(page->tiles().size(), 3u);
  EXPECT_EQ(plain(*page->button()), u"表现录入");
  EXPECT_TRUE(page->button()->enabled());
  EXPECT_TRUE(road.shot("course-detail.png"));

  // A pupil not rated yet: the offer to enter performance, which opens the record's first page.
  road.tap(*tileOf(*page, u"乐乐"));
  EXPECT_EQ(road.alertText(), u"还没有该学生的课堂表现");
  EXPECT_EQ(road.alertButtons(), std::vector<std::u16string>{u"去录入"});
  road.pressAlert(u"去录入");
  road.settle();
  ASSERT_TRUE(road.top<perform::ClassPerform>());
  Application::current()->back();
  // A rated pupil: the performance page; an absent one: the alert.
  road.tap(*tileOf(*page, u"小明"));
  auto single = road.top<perform::detail::StudentSinglePerform>();
  ASSERT_TRUE(single);
  EXPECT_EQ(single->title(), u"学生表现");
  EXPECT_EQ(single->data().get(u"content").toString(), u"画得真好");
  Application::current()->back();
  road.tap(*tileOf(*page, u"小红"));
  EXPECT_EQ(road.dismissAlert(), u"该学生缺勤！");

  // Once everybody is rated or absent a lesson not finished has nothing left to do.
  auto rated = ArrayList::make();
  rated->addItem(tileOf(*page, u"乐乐")->data());
  page->performed(Value(rated));
  EXPECT_FALSE(page->button()->enabled());
  EXPECT_EQ(page->button()->backgroundColor(), CourseDetail::kDisabledColor);
  EXPECT_TRUE(tileOf(*page, u"乐乐")->data().get(u"hasPerform").toBoolean());
}

TEST_F(CourseDetailTest, TheMenuOffersEnrolment) {
  TeachingRoad road(notStarted, true);
  auto page = open(road, 0);
  ASSERT_TRUE(page);
  page->openMenu();
  road.settle();
  auto panel = page->menuPanel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(framework::system::PopUpWindow::global()->currentPop(), panel);
  EXPECT_TRUE(road.shot("course-detail-menu.png"));
  std::shared_ptr<Label> add;
  for (int i = 0; i < panel->numChildren(); ++i)
    if (auto row = std::dynamic_pointer_cast<Label>(panel->getChildAt(i));
        row && plain(*row) == u"加学生")
      add = row;
  ASSERT_TRUE(add);
  road.tap(*add);
  EXPECT_FALSE(framework::system::PopUpWindow::global()->currentPop()) << "the menu closed";
  auto enrol = road.top<AddStudent>();
  ASSERT_TRUE(enrol);
  EXPECT_EQ(enrol->title(), u"添加");
  EXPECT_EQ(enrol->students.as<ArrayList>(), page->students());
  EXPECT_EQ(enrol->course_plan_id.toNumber(), page->data().get(u"auid").toNumber());
}

TEST_F(CourseDetailTest, ALessonWithoutPupilsHasNothingToDo) {
  TeachingRoad road(
      [](TeachingRoad& r) {
        for (int64_t pupil : r.pupilsOf(r.todaysLessons()[0]))
          r.execute("UPDATE sign_ups SET tag = '1' WHERE baby_id = " + std::to_string(pupil));
      },
      true);
  auto page = open(road, 0);
  ASSERT_TRUE(page && page->countLabel());
  EXPECT_EQ(plain(*page->countLabel()), u"上课学生（0）");
  EXPECT_TRUE(page->tiles().empty());
  EXPECT_FALSE(page->button()->enabled());
  EXPECT_EQ(page->button()->backgroundColor(), CourseDetail::kDisabledColor);
}

TEST(CourseDetailButton, TheRuleAsATable) {
  using B = CourseDetail::Button;
  const struct {
    bool finished;
    B current;
    bool allHasWork, allHasPerform, allNoPerform;
    B next;
  } cases[] = {
      // A finished lesson: homework for everybody closes it.
      {true, {u"布置作业", true}, true, false, false, {u"布置作业", false}},
      {true, {u"布置作业", true}, true, true, true, {u"布置作业", false}},  // no pupils
      {true, {u"布置作业", true}, false, false, true, {u"表现录入", true}},
      {true, {u"表现录入", true}, false, true, false, {u"布置作业", true}},
      {true, {u"表现录入", true}, false, false, false, {u"表现录入", true}},
      {true, {u"下一步", true}, false, false, false, {u"下一步", true}},
      // ... and opens again once a pupil without homework comes.
      {true, {u"布置作业", false}, false, true, false, {u"布置作业", true}},
      // Any other lesson: everybody rated or absent closes it.
      {false, {u"表现录入", true}, false, true, false, {u"表现录入", false}},
      {false, {u"表现录入", true}, true, true, true, {u"表现录入", false}},  // no pupils
      {false, {u"表现录入", true}, false, false, true, {u"表现录入", true}},
      {false, {u"表现录入", false}, false, false, false, {u"表现录入", true}},
  };
  for (const auto& c : cases) {
    const B got = CourseDetail::buttonRule(c.finished, c.current, c.allHasWork, c.allHasPerform,
                                           c.allNoPerform);
    EXPECT_EQ(got, c.next) << c.finished << " " << platform::value::toUtf8(c.current.text) << " "
                           << c.allHasWork << c.allHasPerform << c.allNoPerform << " -> "
                           << platform::value::toUtf8(got.text) << " " << got.enabled;
  }
}

TEST(DetailHeader, EachStateHasItsBadgeColour) {
  EXPECT_EQ(Detail::stateColor(u"已上完"), 0xC1C1C1u);
  EXPECT_EQ(Detail::stateColor(u"上课中"), 0x45C2F0u);
  EXPECT_EQ(Detail::stateColor(u"未上课"), 0xB0D754u);
}

TEST(DetailHeader, TrainingModesAreMarkedByTheirWholeIds) {
  const struct {
    Value ids;
    std::vector<int32_t> marked, unmarked;
  } cases[] = {
      {Value(u"1,12"), {1, 12}, {2, 21}},
      {Value(u"12"), {12}, {1, 2}},
      {Value(u""), {}, {1, 2, 12}},
      {Value::null(), {}, {1}},
      {Value(3), {3}, {1}},
  };
  for (const auto& c : cases) {
    for (int32_t id : c.marked) EXPECT_TRUE(Detail::isMarked(c.ids, id)) << c.ids.toUtf8() << id;
    for (int32_t id : c.unmarked) EXPECT_FALSE(Detail::isMarked(c.ids, id)) << c.ids.toUtf8() << id;
  }
}

}  // namespace
}  // namespace orvo::teacher::course::detail
