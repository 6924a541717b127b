// The homework library end to end, pushed as the user centre pushes it, against tavelo-server
// with the demo teacher: the rows with their gaps, the pages, the placeholders and the detail.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/perform/TeachingRoad.h"
#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/component/Page.h"
#include "framework/reflect/Reflect.h"
#include "framework/system/Application.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "support/ReleasePull.h"
#include "teacher/Failure.h"
#include "teacher/resource/MyTask.h"
#include "teacher/resource/WorkDetail.h"
#include "teacher/resource/WorkItem.h"

namespace orvo::teacher::resource {
namespace {

using framework::component::Container;
using framework::component::Page;
using framework::component::UIComponent;
using framework::system::Application;
using platform::value::Record;
using platform::value::toUtf8;
using platform::value::Value;

// Checks how the homework library words age ranges, then how its panel loads, pages, refreshes and
// falls back to placeholders. The range check calls the formatter directly on small records. The
// panel tests run on a TeachingRoad: they change the server's rows or stop the server first, open
// the panel, pull it up or down, and compare a flat list of what it shows before and after. That
// order matters, because the first load happens while the panel opens.
TEST(LibraryAgeRange, MonthsReadAsYearsAndMonths) {
  const auto range = [](Value from, Value to) {
    return toUtf8(WorkItem::ageRange(Value(Record::make({{u"fitAge", from}, {u"endAge", to}}))));
  };
  EXPECT_EQ(range(Value(0), Value(12)), "年龄段：0月-1岁");
  // 25 months is 2 * 12 + 1, so both parts appear; 11 stays below a year and has no year part.
  // Above, 48 is exactly 4 * 12 and drops its month part.
  EXPECT_EQ(range(Value(30), Value(48)), "年龄段：2岁6月-4岁");
  EXPECT_EQ(range(Value(11), Value(25)), "年龄段：11月-2岁1月");
  EXPECT_EQ(range(Value(), Value::null()), "年龄段：0月-0月") << "missing counts as 0";
  EXPECT_EQ(range(Value(u"x"), Value(1e300)), "年龄段：0月-0月") << "unreadable counts as 0";
}

// What the panel shows, top to bottom: "gap", a row's name, or "placeholder: " + its note.
std::vector<std::string> shown(const MyTask& panel) {
  std::vector<std::string> out;
  for (int i = 0; i < panel.numChildren(); ++i) {
    auto child = panel.getChildAt(i);
    // The order of the casts sorts the children: whatever is neither a row nor a placeholder
    // counts as a gap, so an unexpected child would show up as "gap" too.
    if (auto row = std::dynamic_pointer_cast<WorkItem>(child))
      out.push_back(toUtf8(row->nameLabel()->getText()));
    else if (auto failure = std::dynamic_pointer_cast<Failure>(child))
      out.push_back("placeholder: " + toUtf8(failure->label()->getText()));
    else
      out.push_back("gap");
  }
  return out;
}

std::vector<std::shared_ptr<WorkItem>> rows(const MyTask& panel) {
  std::vector<std::shared_ptr<WorkItem>> out;
  for (int i = 0; i < panel.numChildren(); ++i)
    if (auto row = std::dynamic_pointer_cast<WorkItem>(panel.getChildAt(i))) out.push_back(row);
  return out;
}

// With `down` true the list starts over; with false it asks for the next page. Settling lets the
// reply arrive before the caller looks at the panel.
void pull(TeachingRoad& road, Container& list, bool down) {
  tests::releasePull(list, down);
  road.settle();
}

// The library as the user centre opens it: a plain page whose middle the class path makes.
std::shared_ptr<MyTask> open(TeachingRoad& road) {
  // The result is null when the class path yields something other than a MyTask, so callers assert
  // it before use.
  auto page = std::make_shared<Page>();
  page->setTitle(u"我的微资源");
  page->setPageMiddle(framework::reflect::Reflect::reflect(Value(MyTask::kClassPath)));
  Application::current()->addPage(page);
  road.settle();
  return std::dynamic_pointer_cast<MyTask>(page->pageMiddleUI());
}

TEST(MyTaskRoad, TheLibraryShowsItsRowsBetweenGapsAPageAtATime) {
  TeachingRoad road;
  // Changes the newest homework, with the id deciding between equal times, so that the first row
  // has known ages: 30 and 48 months read as 2岁6月-4岁. It runs before the panel opens, or the first
  // load would carry the old ages.
  road.execute(
      "UPDATE library_tasks SET fitAge = 30, endAge = 48 WHERE id ="
      " (SELECT id FROM library_tasks ORDER BY createTime DESC, id DESC LIMIT 1)");
  auto panel = open(road);
  ASSERT_TRUE(panel) << "made by its class path";
  auto first = rows(*panel);
  ASSERT_EQ(first.size(), 11u) << "the demo's tenth and eleventh are of one second";
  auto layout = shown(*panel);
  EXPECT_EQ(layout.front(), "gap");
  EXPECT_NE(layout.back(), "gap");
  // One gap leads, and ten more separate the eleven rows, which makes 22 entries with a row at the
  // end.
  EXPECT_EQ(layout.size(), 1u + 11u + 10u);
  const auto& top = first[0];
  EXPECT_EQ(top->ageLabel()->getText(), u"年龄段：2岁6月-4岁");
  EXPECT_EQ(top->timeLabel()->getText(), top->data().get(u"createTime").toString());
  EXPECT_FALSE(top->briefLabel()->getText().empty());
  EXPECT_TRUE(road.shot("my-task.png"));

  // The next page: a gap and the last homework; then an empty page adds nothing.
  pull(road, *panel, false);
  // Two entries join the 22: a gap at index 22 and the twelfth homework at index 23.
  auto all = shown(*panel);
  ASSERT_EQ(all.size(), layout.size() + 2);
  EXPECT_EQ(all[layout.size()], "gap");
  EXPECT_EQ(panel->dataProvider->length(), 12);
  // All twelve are loaded by now, so this pull must leave neither a stray gap nor a repeated row.
  pull(road, *panel, false);
  EXPECT_EQ(shown(*panel), all);

  // A row opens its detail, as a pupil's homework does.
  road.press(*rows(*panel)[0]);
  auto detail = road.top<WorkDetail>();
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->title(), u"作业详情");
  EXPECT_EQ(detail->nameLabel()->getText(), top->nameLabel()->getText());
  // The name is followed by four no-break spaces, which a comparison with ordinary spaces would
  // miss.
  EXPECT_EQ(toUtf8(detail->personLabel()->getText()), "演示老师\u00A0\u00A0\u00A0\u00A0");
  EXPECT_EQ(detail->ageLabel()->getText(), u"年龄段：2岁6月-4岁");
  EXPECT_EQ(detail->timeLabel()->getText(), top->timeLabel()->getText());
  ASSERT_TRUE(detail->content());
  EXPECT_TRUE(road.shot("library-work-detail.png"));
  Application::current()->back();

  // A pull-down starts over.
  pull(road, *panel, true);
  // Back to 22 entries, not 24: the second page is dropped and the first isn't appended again.
  EXPECT_EQ(shown(*panel), layout);
}

TEST(MyTaskRoad, PlaceholdersShowForNoHomeworkAndNoNetworkAndStopThePaging) {
  {
    TeachingRoad road;
    road.execute("DELETE FROM library_tasks");
    auto panel = open(road);
    ASSERT_TRUE(panel);
    EXPECT_EQ(shown(*panel), std::vector<std::string>{"placeholder: sorry！无内容"});
    EXPECT_EQ(road.alertText(), u"");
    // Counted after the first load, so an equal count afterwards shows that the pull-up sent no
    // call.
    const int calls = road.callsReceived();
    pull(road, *panel, false);
    EXPECT_EQ(road.callsReceived(), calls);
  }
  // The block above has ended the first road by now; both work on the one current Application of
  // the process.
  TeachingRoad road;
  road.stopServer();
  auto panel = open(road);
  ASSERT_TRUE(panel);
  EXPECT_EQ(shown(*panel), std::vector<std::string>{"placeholder: 暂无网络\n请检查您的网络设置"});
  EXPECT_EQ(road.alertText(), u"");
  pull(road, *panel, false);
  EXPECT_EQ(road.alertText(), u"") << "a pull-up on a placeholder sends nothing";
  // Unlike the pull-up, a pull-down does send a call. Its failure raises an alert, and the old
  // placeholder goes without a new one taking its place.
  pull(road, *panel, true);
  EXPECT_EQ(road.dismissAlert(), u"网络请求失败");
  EXPECT_TRUE(shown(*panel).empty()) << "the panel was emptied";
}

}  // namespace
}  // namespace orvo::teacher::resource
