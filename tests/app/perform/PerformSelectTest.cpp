// The rating panel on the register page of a lesson that has its record, with the server's
// dictionary as the teacher's sign-in brought it.
#include "teacher/perform/PerformSelect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "TeachingRoad.h"
#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/component/RadioButton.h"
#include "framework/component/RadioButtonGroup.h"
#include "framework/component/TextInput.h"
#include "framework/icon/Icon.h"
#include "platform/value/Function.h"
#include "server/db/Database.h"
#include "server/dic/Dictionary.h"
#include "teacher/perform/PerformRegister.h"
#include "teacher/perform/PerformSelectItem.h"

namespace orvo::teacher::perform {
namespace {

using framework::component::Container;
using framework::component::UIComponent;
using platform::value::Value;

void reveal(Container& panel, const UIComponent& ui) {
  const double y =
      ui.localToGlobal({0, 0}).y - panel.localToGlobal({0, 0}).y + panel.verticalScrollPosition();
  panel.positionChange(0, std::max(0.0, y - 200));
}

// A register page over a lesson record of the first lesson of today, whose dictionary has an
// entry of id 0 in "主动性" and no "认知方式".
class PerformSelectTest : public ::testing::Test {
 protected:
  PerformSelectTest()
      : road([](TeachingRoad& r) {
          r.server().database().transaction([](server::db::Connection& c) {
            server::dic::Dictionary::putTable(c, "主动性", {{0, "零"}, {1, "被动"}, {3, "主动"}});
            c.execute("DELETE FROM dictionary_tables WHERE name = '认知方式'");
          });
          const auto lesson = std::to_string(r.todaysLessons()[0]);
          r.execute(
              "INSERT INTO class_performs (org_id, course_plan_id, course_id, uid, good,"
              " bad, other, create_time) SELECT 1, auid, class_id, 2, '好', '差', '一般', ''"
              " FROM course_plans WHERE auid = " +
              lesson);
        }) {
    road.tapEntry();
    page = road.top<PerformRegister>();
    if (page) panel = page->performSelect();
  }

  std::u16string entry() {
    road.press(*panel->button(u"录入"));
    return road.dismissAlert();
  }
  void choose(std::u16string_view key, size_t option) {
    auto tiles = panel->scale(key);
    ASSERT_TRUE(tiles);
    ASSERT_GT(tiles->tiles().size(), option);
    reveal(*panel, *tiles->tiles()[option]);
    road.tap(*tiles->tiles()[option]);
  }

  TeachingRoad road;
  std::shared_ptr<PerformRegister> page;
  std::shared_ptr<PerformSelect> panel;
};

TEST_F(PerformSelectTest, TheScalesComeBeforeTheStandardAndTheStandardBeforeTheComment) {
  ASSERT_TRUE(panel);
  // The scales, their options from the dictionary by id; an empty one shows only its caption.
  EXPECT_EQ(panel->scale(u"initiative_id")->tiles().size(), 3u);
  EXPECT_TRUE(panel->scale(u"cognitive_style_id")->tiles().empty());
  EXPECT_EQ(panel->scale(u"date_id")->tiles().size(), 4u);
  const auto& moods = panel->scale(u"heart_id")->tiles();
  ASSERT_EQ(moods.size(), 3u);
  for (size_t i = 0; i < moods.size(); ++i) {
    auto tile = std::dynamic_pointer_cast<framework::icon::Icon>(moods[i]);
    ASSERT_TRUE(tile) << "the moods show pictures";
    EXPECT_EQ(tile->icon().toString(),
              u"images/work/heart_id/" + Value(int(i + 1)).toString() + u".png");
  }
  auto standards = panel->standards()->buttons();
  ASSERT_EQ(standards.size(), 3u);
  EXPECT_EQ(standards[2]->getText(), u"一般");

  // Filled from the bottom up: the comment, the standard, then the scales but one.
  reveal(*panel, *panel->comment());
  road.typeInto(*panel->comment(), u"很专注");
  reveal(*panel, *standards[1]);
  road.tap(*standards[1]);
  EXPECT_EQ(entry(), u"请选择主动性！");
  choose(u"initiative_id", 0);
  EXPECT_EQ(entry(), u"请选择主动性！") << "an entry of id 0 counts as none";
  choose(u"initiative_id", 2);
  choose(u"independ_id", 0);
  choose(u"heart_id", 2);
  choose(u"date_id", 1);
  EXPECT_EQ(entry(), u"请选择认知方式！") << "a scale without options always stops the entry";
  EXPECT_TRUE(road.rows(std::string("SELECT id FROM ") + TeachingRoad::kTodaysPerforms).empty());
  EXPECT_EQ(panel->comment()->getText(), u"很专注") << "nothing was cleared";
  EXPECT_EQ(panel->scale(u"initiative_id")->getValue().toNumber(), 3);

  // Absence needs no value; the opener hears of the pupils marked absent too.
  std::vector<Value> heard;
  page->addComplete =
      Value(platform::value::makeFunction([&heard](Value pupils) { heard.push_back(pupils); }));
  road.press(*panel->button(u"缺勤"));
  EXPECT_EQ(road.dismissAlert(), u"操作成功！");
  EXPECT_EQ(road.rows(std::string("SELECT COUNT(*) FROM ") + TeachingRoad::kTodaysPerforms +
                      " WHERE absent = 1"),
            std::vector<std::string>{"4"});
  ASSERT_EQ(heard.size(), 1u);
  ASSERT_TRUE(heard[0].as<framework::ArrayList>());
  EXPECT_EQ(heard[0].as<framework::ArrayList>()->length(), 4);
  EXPECT_EQ(road.stackTitles(), std::vector<std::u16string>{u"课堂,学生"}) << "nobody is left";
}

}  // namespace
}  // namespace orvo::teacher::perform
