// The students tab end to end, the app headless against tavelo-server on loopback with a fresh
// demo database and the demo teacher: the rows in name order, the search on the device, the
// reloads and their failures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/perform/TeachingRoad.h"
#include "framework/component/Label.h"
#include "framework/component/TextInput.h"
#include "framework/system/OrvoSystem.h"
#include "platform/value/Function.h"
#include "platform/value/Utf.h"
#include "support/ReleasePull.h"
#include "teacher/Failure.h"
#include "teacher/head/Head.h"
#include "teacher/student/StudentItem.h"
#include "teacher/student/Students.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::student {
namespace {

using framework::component::Container;
using framework::component::Label;
using framework::component::TextInput;
using framework::component::UIComponent;
using platform::value::toUtf8;
using platform::value::Value;

// The demo's twelve pupils in the order of their names as the device collates them.
const std::vector<std::string> kByName = {"安安", "贝贝", "豆豆", "多多", "朵朵", "果果",
                                          "可可", "乐乐", "天天", "甜甜", "小红", "小明"};

// What the tab shows, top to bottom: each row's name, or "placeholder: " + its note.
std::vector<std::string> shown(const Container& list) {
  // Children that are neither a row nor a Failure are passed over, so a comparison with this list
  // checks the order of names and placeholders but not other items. An emptied list gives an empty
  // vector.
  std::vector<std::string> out;
  for (int i = 0; i < list.numChildren(); ++i) {
    auto child = list.getChildAt(i);
    if (auto row = std::dynamic_pointer_cast<StudentItem>(child))
      out.push_back(toUtf8(row->nameLabel()->getText()));
    else if (auto failure = std::dynamic_pointer_cast<Failure>(child))
      out.push_back("placeholder: " + toUtf8(failure->label()->getText()));
  }
  return out;
}

// Returns the first row whose label equals the name exactly, or null when the name is not listed.
std::shared_ptr<StudentItem> rowOf(const Container& list, std::u16string_view name) {
  for (int i = 0; i < list.numChildren(); ++i)
    if (auto row = std::dynamic_pointer_cast<StudentItem>(list.getChildAt(i));
        row && row->nameLabel()->getText() == name)
      return row;
  return nullptr;
}

// The settle after the pull lets the reload it may start finish, so callers can compare rows,
// calls and alerts straight away.
void pull(TeachingRoad& road, Container& list, bool down) {
  tests::releasePull(list, down);
  road.settle();
}

// The search bars on the tab.
int searchBars(const Students& tab) {
  int bars = 0;
  // The qualified calls name the base class's own child list, bypassing whatever Students declares
  // under the same names. The inputs are looked for one level down, inside each child, and it is
  // the inputs that are counted.
  for (int i = 0; i < tab.DisplayObjectContainer::numChildren(); ++i)
    if (auto bar =
            std::dynamic_pointer_cast<UIComponent>(tab.DisplayObjectContainer::getChildAt(i)))
      for (int j = 0; j < bar->numChildren(); ++j)
        bars += std::dynamic_pointer_cast<TextInput>(bar->getChildAt(j)) != nullptr;
  return bars;
}

class StudentsRoadTest : public ::testing::Test {
 protected:
  // The cast gives null when the head holds something other than a Students tab, which is why the
  // tests assert the result before using it.
  std::shared_ptr<Students> showTab(TeachingRoad& road) {
    road.head()->changePage(u"学生");
    road.settle();
    return std::dynamic_pointer_cast<Students>(road.head()->students());
  }
  // The button is found by position, as the second child of the input's parent, so moving it
  // within the search bar breaks this helper.
  void search(TeachingRoad& road, Students& tab, const std::u16string& text) {
    tab.input()->setValue(Value(text));
    road.tap(*std::dynamic_pointer_cast<UIComponent>(
        tab.input()->getParent()->getChildAt(1)));  // "搜索"
  }
};

TEST_F(StudentsRoadTest, TheTabListsThePupilsByNameWithTheirAgeAndHomework) {
  TeachingRoad road;
  auto tab = showTab(road);
  ASSERT_TRUE(tab) << "the home page made the real tab";
  EXPECT_EQ(shown(*tab), kByName);
  EXPECT_EQ(road.alertText(), u"");
  EXPECT_EQ(tab->input()->getText(), Students::kPlaceholder);

  // The demo's last pupil has no birthday; its first has twelve homework, one remarked.
  EXPECT_EQ(rowOf(*tab, u"甜甜")->ageLabel()->getText(), u"");
  auto first = rowOf(*tab, u"小明");
  // The expected age is worked out from the row's own birthday and the server date, because a
  // fixed text would go stale as time passes. The check for a non-empty text below keeps two empty
  // strings from passing as equal.
  EXPECT_EQ(first->ageLabel()->getText(),
            user::UserService::getAgeText(first->data().get(u"birthday"),
                                          Value(framework::system::OrvoSystem::serverDate())));
  EXPECT_FALSE(first->ageLabel()->getText().empty());
  // Twelve homework less the one remarked leaves 11 in progress.
  EXPECT_EQ(first->workLabel()->getText(), u"11项作业进行中");
  EXPECT_EQ(rowOf(*tab, u"小红")->workLabel()->getText(), u"0项作业进行中");
  EXPECT_FALSE(first->focusUI()) << "the tab's rows have no toggle";
  EXPECT_TRUE(road.shot("students-tab.png"));
}

TEST_F(StudentsRoadTest, TheSearchFiltersTheLastLoadOnTheDevice) {
  TeachingRoad road;
  auto tab = showTab(road);
  ASSERT_TRUE(tab);
  // Taken after the tab's first load, so the comparison after the loop counts only calls made by
  // the searches.
  const int calls = road.callsReceived();
  const struct {
    std::u16string text;
    std::vector<std::string> rows;
  } cases[] = {
      {u"小", {"小红", "小明"}},
      {std::u16string(Students::kPlaceholder), kByName},
      {u"(", {}},
      {u"[", {}},
      {u".*", {}},
      {u"明", {"小明"}},
      {u"", kByName},
  };
  // The cases run on one tab in sequence. "明" follows three searches that found nothing, and the
  // empty text after it brings back twelve rows, so each search must filter the whole load and not
  // the rows left by the one before. The placeholder counts as no search text.
  for (const auto& c : cases) {
    search(road, *tab, c.text);
    EXPECT_EQ(shown(*tab), c.rows) << toUtf8(c.text);
    EXPECT_EQ(road.alertText(), u"") << toUtf8(c.text);
  }
  EXPECT_EQ(road.callsReceived(), calls) << "a search never goes to the server";

  // A pupil whose name holds the characters the search must not read as a pattern.
  road.execute("UPDATE children SET name = '乐(乐' WHERE name = '乐乐'");
  // The rename is only in the database until a reload, and a search filters what the device
  // already holds, so without this pull "(" would find nothing.
  pull(road, *tab, true);
  search(road, *tab, u"(");
  EXPECT_EQ(shown(*tab), std::vector<std::string>{"乐(乐"});
}

TEST_F(StudentsRoadTest, APullDownEmptiesTheSearchAndReloadsAndAPullUpDoesNothing) {
  TeachingRoad road;
  auto tab = showTab(road);
  ASSERT_TRUE(tab);
  search(road, *tab, u"小");
  ASSERT_EQ(shown(*tab).size(), 2u);
  // Tagging 贝贝's sign-up takes that pupil off the list at the next load, so 12 rows become 11.
  // That the count is 11 and not 1 or 2 also shows that the old search no longer applies.
  road.execute("UPDATE sign_ups SET tag = '1' WHERE baby_name = '贝贝'");
  const int calls = road.callsReceived();
  pull(road, *tab, true);
  EXPECT_EQ(road.callsReceived(), calls + 1);
  EXPECT_EQ(tab->input()->getText(), u"") << "emptied, not the placeholder";
  EXPECT_EQ(shown(*tab).size(), 11u);
  // Neither the call count nor the rows may move: the count stays at the one call made by the pull
  // down.
  pull(road, *tab, false);
  EXPECT_EQ(road.callsReceived(), calls + 1);
  EXPECT_EQ(shown(*tab).size(), 11u);

  // Each showing makes the search bar anew, one at a time; "课堂" only lays the tab out.
  road.head()->changePage(u"课堂");
  road.settle();
  // One call from the pull down plus one from the lessons tab makes two. Going back to the lessons
  // tab therefore must not load the students again.
  EXPECT_EQ(road.callsReceived(), calls + 2) << "the lessons tab's own load";
  tab = showTab(road);
  EXPECT_EQ(searchBars(*tab), 1);
  EXPECT_EQ(tab->input()->getText(), Students::kPlaceholder);
}

TEST_F(StudentsRoadTest, WithoutNetworkOrPupilsThePlaceholdersShow) {
  {
    // The inner block ends this road and its stopped server before the second one is made. The
    // server is stopped before the tab is first shown, so even the first load fails.
    TeachingRoad road;
    road.stopServer();
    auto tab = showTab(road);
    ASSERT_TRUE(tab);
    EXPECT_EQ(shown(*tab), std::vector<std::string>{"placeholder: 暂无网络\n请检查您的网络设置"});
    EXPECT_EQ(road.alertText(), u"");
    // The first failed load shows only the placeholder. A failed pull raises an alert as well, and
    // the placeholder stays.
    pull(road, *tab, true);
    EXPECT_EQ(road.dismissAlert(), u"网络请求失败");
    EXPECT_EQ(shown(*tab), std::vector<std::string>{"placeholder: 暂无网络\n请检查您的网络设置"});
  }
  TeachingRoad road;
  // Tagged before the tab opens, so the first load succeeds but brings no pupils. That case has
  // its own placeholder and, unlike the missing network, alerts on the first load too.
  road.execute("UPDATE sign_ups SET tag = '1'");
  auto tab = showTab(road);
  ASSERT_TRUE(tab);
  EXPECT_EQ(shown(*tab), std::vector<std::string>{"placeholder: sorry！无内容"});
  EXPECT_EQ(road.dismissAlert(), u"没有学生！");
  // The search redraws the list from an empty load, which removes the placeholder without putting
  // another in its place.
  search(road, *tab, u"小");
  EXPECT_TRUE(shown(*tab).empty()) << "a search with nothing held shows nothing";
  EXPECT_EQ(road.alertText(), u"");
  pull(road, *tab, true);
  EXPECT_EQ(road.dismissAlert(), u"没有学生！") << "at each load";
}

}  // namespace
}  // namespace orvo::teacher::student
