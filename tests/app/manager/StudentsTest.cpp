// The institution's pupils against tavelo-server: the rows, their batches and search, and
// the read-only detail.
#include <gtest/gtest.h>

#include "ManagerRoad.h"
#include "framework/ArrayList.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/TextInput.h"
#include "framework/component/VGroup.h"
#include "framework/reflect/Reflect.h"
#include "framework/system/Theme.h"
#include "framework/tools/Sort.h"
#include "platform/text/TextField.h"
#include "platform/value/Utf.h"
#include "teacher/Failure.h"
#include "teacher/manager/student/StudentDetail.h"
#include "teacher/manager/student/StudentItem.h"
#include "teacher/manager/student/Students.h"

namespace orvo::teacher::manager::student {
namespace {

using platform::value::Value;

// Opens the pupils' page for a freshly signed-in manager and reads its rows as typed items. Data
// that a test changes on the server must be in place before open(), since pushing the page loads
// the list.
class StudentsTest : public ::testing::Test {
 protected:
  std::shared_ptr<Students> open() { return m.push(std::make_shared<Students>()); }
  // Rows that are not a StudentItem are left out, so the result can be empty while the page still
  // shows something else.
  static std::vector<std::shared_ptr<StudentItem>> items(const Students& page) {
    std::vector<std::shared_ptr<StudentItem>> out;
    for (const auto& row : page.rows())
      if (auto item = std::dynamic_pointer_cast<StudentItem>(row)) out.push_back(item);
    return out;
  }
  static std::vector<std::u16string> tags(const StudentItem& row) {
    std::vector<std::u16string> out;
    for (const auto& tag : row.tags()) out.push_back(tag->getText());
    return out;
  }

  ManagerRoad m;
};

TEST_F(StudentsTest, PupilsComeByNameWithTheirClassesAndARemovedOneWithNone) {
  // 小红 in a second class with a longer name, 小明 taken out of his only class.
  m.execute(
      "INSERT INTO sign_ups (organization_id, baby_id, clazz_id, create_time)"
      " SELECT 1, c.id, k.auid, '' FROM children c, clazzes k WHERE c.name = '小红'"
      " AND k.name = '英语启蒙班';"
      " UPDATE sign_ups SET tag = '1' WHERE baby_id = (SELECT id FROM children"
      " WHERE name = '小明')");
  auto page = open();
  auto rows = items(*page);
  // The page has fetched all 12 pupils but shows only the first 7 rows; the rest appear as the
  // list is pulled up.
  ASSERT_EQ(rows.size(), 7u);
  m.shot("students");
  std::vector<std::u16string> names;
  for (const auto& row : rows) names.push_back(row->nameLabel()->getText());
  auto sorted = names;
  const auto all = page->fetched();
  ASSERT_TRUE(all);
  EXPECT_EQ(all->length(), 12);
  // Comparing each neighbouring pair is enough to prove the whole order. It uses the fetched data,
  // so pupils without a row yet are covered too.
  for (int32_t i = 1; i < all->length(); ++i)
    EXPECT_LE(framework::tools::Sort::compare(all->getItemAt(i - 1).get(u"bname"),
                                              all->getItemAt(i).get(u"bname")),
              0);
  for (const auto& row : rows) {
    EXPECT_FALSE(StudentItem::ageText(row->data().get(u"birthday")).empty());
    // A sex of 1 is shown as "女" and any other value as "男".
    EXPECT_NE(
        row->infoLabel()->getText().find(row->data().get(u"sex").toNumber() == 1 ? u"女" : u"男"),
        std::u16string::npos);
    EXPECT_EQ(row->phoneLabel()->getText(), row->data().get(u"phonenum").toString());
  }

  // Two pulls past the bottom bring the rows from 7 to 12. The items must be read again, because
  // the earlier vector holds only the first batch.
  m.pull(*page->pm(), false);
  m.pull(*page->pm(), false);
  rows = items(*page);
  ASSERT_EQ(rows.size(), 12u);
  std::shared_ptr<StudentItem> hong, ming;
  // The two pupils are found by name, so the test does not depend on their place in the list.
  for (const auto& row : rows) {
    if (row->nameLabel()->getText() == u"小红") hong = row;
    if (row->nameLabel()->getText() == u"小明") ming = row;
  }
  ASSERT_TRUE(hong && ming);
  EXPECT_EQ(hong->countLabel()->textField()->text(), u"2个班级");
  // "美术一班" has four characters and "英语启蒙班" five, so the shorter name comes first.
  EXPECT_EQ(tags(*hong), (std::vector<std::u16string>{u"美术一班", u"英语启蒙班"}))
      << "shortest first";
  EXPECT_EQ(ming->countLabel()->textField()->text(), u"0个班级");
  EXPECT_TRUE(tags(*ming).empty());
  EXPECT_DOUBLE_EQ(ming->height(), ming->top + 120 * framework::system::Theme::ratio + ming->bottom)
      << "without tags the row ends below the picture block";

  // The detail: every row read only, the classes in the row's order.
  m.press(*hong);
  auto detail = m.top<StudentDetail>();
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->title(), u"学生详情");
  m.shot("student-detail");
  // The class names are joined by a comma in the same order as the row's tags.
  EXPECT_EQ(detail->row(u"clazz_name")->getValue().toString(), u"美术一班,英语启蒙班");
  EXPECT_EQ(detail->row(u"baby_name")->getValue().toString(), u"小红");
  EXPECT_EQ(detail->row(u"relation_name")->getValue().toString(), u"妈妈");
  EXPECT_EQ(detail->row(u"organization_name")->getValue().toString(), u"演示培训学校");
  EXPECT_EQ(detail->row(u"money")->getValue().toString(), u"0");
  auto name = std::dynamic_pointer_cast<framework::component::TextInput>(
      detail->row(u"baby_name")->componentUI());
  ASSERT_TRUE(name);
  EXPECT_FALSE(name->editable());
  EXPECT_FALSE(detail->pageBottomUI()) << "no sign-up button";
}

TEST_F(StudentsTest, TheFirstSearchAlwaysLoadsAndASearchTakesAPartOfTheName) {
  auto page = open();
  // Counted after open(), so the calls of the first load do not enter the comparison.
  const int calls = m.calls();
  m.search(*page->textInput());
  EXPECT_EQ(m.calls(), calls + 1) << "the filter starts unset";
  // The text is the same as in the search before, so no new call goes out and the count stays at
  // one more.
  m.search(*page->textInput());
  EXPECT_EQ(m.calls(), calls + 1);
  m.type(*page->textInput(), u"小");
  m.search(*page->textInput());
  // Both "小红" and "小明" contain the typed character, which gives the two rows.
  auto rows = items(*page);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->nameLabel()->getText(), u"小红") << "by the collation: hong before ming";
  // type() empties the field first, so this text replaces "小" instead of following it.
  m.type(*page->textInput(), u"没有这个孩子");
  m.search(*page->textInput());
  EXPECT_TRUE(items(*page).empty());
  // items() is empty because the one child left is the panel, which is not a StudentItem.
  EXPECT_EQ(page->pm()->numChildren(), 1) << "the no-content panel";
}

TEST_F(StudentsTest, TheGuideMakesTheListsByTheirClassPathsAndANetworkFailureShowsItsPanel) {
  for (const char16_t* path :
       {u"orvo.teacher.manager.clazz.Clazzs", u"orvo.teacher.manager.course.Courses",
        u"orvo.teacher.manager.student.Students"}) {
    // The cast to the lists' common base shows that each path gives a management list, and
    // classPath() must then return the path it was made from.
    auto screen = framework::reflect::Reflect::reflect(Value(path)).as<ManagementList>();
    ASSERT_TRUE(screen) << platform::value::toUtf8(path);
    EXPECT_EQ(screen->classPath(), path);
  }
  auto page = open();
  // The server stops only after the page has loaded, so it is the refresh that fails, not the
  // opening.
  m.road.stopServer();
  m.pull(*page->pm(), true);
  // The failure panel takes the place of the rows loaded earlier and is the list's only child.
  ASSERT_EQ(page->pm()->numChildren(), 1);
  auto panel = std::dynamic_pointer_cast<Failure>(page->pm()->getChildAt(0));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->notes, u"暂无网络\n请检查您的网络设置");
  // The failure is told by the panel alone, with no alert on top of it.
  EXPECT_EQ(m.alert(), u"");
}

}  // namespace
}  // namespace orvo::teacher::manager::student
