// The course editor's pieces against tavelo-server: number rows, the teacher picker, the
// education choices, the ability groups and the brief page.
#include <gtest/gtest.h>

#include "ManagerRoad.h"
#include "framework/ArrayList.h"
#include "framework/component/CheckBox.h"
#include "framework/component/CheckBoxGroup.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/MediaTable.h"
#include "framework/component/PageTop.h"
#include "framework/component/TextInput.h"
#include "framework/system/Theme.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "teacher/Menu.h"
#include "teacher/manager/CheckBoxGroupPage.h"
#include "teacher/manager/course/AbilityItem.h"
#include "teacher/manager/course/AbilityItems.h"
#include "teacher/manager/course/CourseAbility.h"
#include "teacher/manager/course/CourseAdd.h"
#include "teacher/manager/course/CourseBaseInfo.h"
#include "teacher/manager/course/CourseEducation.h"
#include "teacher/manager/course/CourseItem.h"
#include "teacher/manager/course/CourseProfile.h"
#include "teacher/manager/course/Courses.h"

namespace orvo::teacher::manager::course {
namespace {

using framework::component::FormItem;
using platform::value::Value;

// Tests start either from a stored course through `edit`, or from an empty editor through `fresh`.
// Changes made with SQL must come before `edit`, since the editor shows the course as the
// catalogue loaded it.
class CourseEditorTest : public ::testing::Test {
 protected:
  // The editor on the demo course `name`, opened from the catalogue.
  std::shared_ptr<CourseAdd> edit(const std::u16string& name) {
    // Pushes a new catalogue on each call and searches only its first batch of rows. Null means
    // that the course is not among them or that the tap opened no editor. The tap at x = 100 stays
    // clear of the delete zone at the right.
    auto page = m.push(std::make_shared<Courses>());
    for (const auto& row : page->courseRows())
      if (row->data().get(u"name").toString() == name) {
        m.tapAt(*row, 100, row->height() / 2);
        return m.top<CourseAdd>();
      }
    return nullptr;
  }
  // Pushed directly, with no catalogue beneath it and no course given.
  std::shared_ptr<CourseAdd> fresh() { return m.push(std::make_shared<CourseAdd>()); }
  // Takes any SQL expression as `column`; `name` is pasted in unescaped. "none" stands for a
  // missing row.
  std::string stored(const std::string& column, const std::string& name) {
    const auto r = m.rows("SELECT " + column + " FROM courses WHERE name = '" + name + "'");
    return r.empty() ? "none" : r[0];
  }

  ManagerRoad m;
};

TEST_F(CourseEditorTest, NumberRowsUndoAKeystrokeOutsideThePattern) {
  auto editor = fresh();
  const auto& field = *editor->baseinfo()->row(u"course_count")->componentUI();
  // Each keystroke is tested on its own, and a refused one leaves the text as it was. In "007" the
  // first 0 stands, the second would make "00" and the 7 "07", so "0" remains. In "1.5." the
  // second point is dropped, while "2.50" keeps its final zero.
  const struct {
    const char16_t* typed;
    const char16_t* shown;
  } cases[] = {{u"12a", u"12"}, {u"1.5.", u"1.5"}, {u"007", u"0"}, {u"2.50", u"2.50"}};
  for (const auto& c : cases) {
    m.type(field, c.typed);
    EXPECT_EQ(field.getValue().toString(), c.shown) << platform::value::toUtf8(c.typed);
  }
}

TEST_F(CourseEditorTest, TheTeacherPickerTicksTheCoursesTeachersAndEmptiesTheRowOnNone) {
  auto editor = edit(u"创意美术");
  ASSERT_TRUE(editor);
  auto row = editor->baseinfo()->row(u"teacher_id");
  EXPECT_EQ(row->getValue().toString(), u"演示老师");
  m.tap(*row);
  auto picker = m.top<manager::CheckBoxGroupPage>();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->title(), u"授课教师");
  ASSERT_TRUE(picker->checkGroup());
  ASSERT_EQ(picker->checkGroup()->boxes().size(), 2u) << "the two demo teachers";
  EXPECT_EQ(picker->getLabelValue().toString(), u"演示老师");
  // The first box is the one teacher ticked, so this tap leaves none, and confirming an empty
  // choice is allowed.
  m.tap(*picker->checkGroup()->boxes()[0]);
  m.tapRight();
  ASSERT_EQ(m.top<CourseAdd>(), editor);
  EXPECT_EQ(row->getValue().toString(), u"");
  const Value record = editor->baseinfo()->getValue();
  // With no teacher chosen the id is null while the name is an empty string; code that reads the
  // record has to expect both forms.
  EXPECT_TRUE(record.get(u"teacher_id").isNull());
  EXPECT_EQ(record.get(u"teacher_name").toString(), u"");
}

TEST_F(CourseEditorTest, EducationRowsShowFilledChoicesAndTheirPickersTickThem) {
  // One column gets two choices and the other an empty string, which must count as not filled in.
  m.execute("UPDATE courses SET intelligence = '2,5', studyType = '' WHERE name = '创意美术'");
  auto editor = edit(u"创意美术");
  ASSERT_TRUE(editor);
  const auto& education = *editor->education();
  // Rows with a picker show a fixed word when filled, never the ids; the goal row shows its own
  // text.
  EXPECT_EQ(education.row(u"intelligence")->getValue().toString(), u"已填");
  EXPECT_EQ(education.row(u"studyType")->getValue().toString(), u"");
  EXPECT_EQ(education.row(u"goalTask")->getValue().toString(), u"培养兴趣，养成好习惯。");
  // The education tab must be in front before its rows can be tapped.
  m.tap(*editor->menu()->tabs()[1]);
  m.tap(*education.row(u"intelligence"));
  auto picker = m.top<manager::CheckBoxGroupPage>();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->title(), u"培养智力");
  EXPECT_EQ(picker->gridNum, 2);
  EXPECT_EQ(picker->getValue().toString(), u"2,5");
  m.shot("education-picker");
  m.tapRight();
  // Confirmed empty: the data goes, the text stays.
  m.tap(*education.row(u"studyType"));
  m.tapRight();
  EXPECT_EQ(education.row(u"studyType")->getValue().toString(), u"");
  // Confirming unchanged ticks gives "2,5" back as it was, whereas the empty string of studyType
  // has turned into null. Rows that were not opened keep their value.
  const Value record = education.getValue();
  EXPECT_EQ(record.get(u"intelligence").toString(), u"2,5");
  EXPECT_TRUE(record.get(u"studyType").isNull());
  EXPECT_EQ(record.get(u"train_id").toString(), u"1");
}

TEST_F(CourseEditorTest, StoredAbilitiesGoBackToTheirGroupsByPosition) {
  // Unpublished again, so that the editor saves it.
  m.execute(
      "UPDATE courses SET ability = '[\"1,2\",null]', is_release = '0'"
      " WHERE name = '创意美术'");
  auto editor = edit(u"创意美术");
  ASSERT_TRUE(editor);
  m.tap(*editor->menu()->tabs()[2]);
  const auto& reaction = *editor->ability()->reaction();
  // Entries are matched by index: "1,2" goes to group 0 and null to group 1, and group 2, for
  // which the stored list has no entry, stays empty as well.
  ASSERT_EQ(reaction.groups().size(), 3u);
  EXPECT_EQ(reaction.groups()[0]->getValue().toString(), u"1,2");
  EXPECT_TRUE(reaction.groups()[1]->getValue().isNull());
  EXPECT_TRUE(reaction.groups()[2]->getValue().isNull());

  // Opening a group makes the list taller by its boxes; closing it gives the height back and
  // keeps the ticks.
  const double closed = reaction.height();
  auto& first = *reaction.groups()[0];
  m.tap(*first.heading());
  // An open group adds its boxes' height and one unit more: with a closed height of 300 and boxes
  // of 200 the list is 501 high.
  EXPECT_DOUBLE_EQ(reaction.height(), closed + 1 + first.group()->height());
  m.shot("ability-group-open");
  m.tap(*first.heading());
  EXPECT_DOUBLE_EQ(reaction.height(), closed);
  EXPECT_EQ(first.getValue().toString(), u"1,2");

  const Value record = editor->ability()->getValue();
  auto entries = record.get(u"ability").as<framework::ArrayList>();
  ASSERT_TRUE(entries);
  EXPECT_EQ(entries->length(), 3) << "one entry per group";
  m.tapRight();
  EXPECT_EQ(m.answer(), u"修改成功！");
  // The list was stored with two entries and is written back with three, so saving an untouched
  // course can lengthen it with null.
  EXPECT_EQ(stored("ability", "创意美术"), "[\"1,2\",null,null]");
}

TEST_F(CourseEditorTest, TheBriefPageGivesWhatItShowsAndAnExistingBriefIsKeptUnopened) {
  auto profile = m.push(std::make_shared<CourseProfile>());
  Value given;
  // The callback takes the place of the editor and captures a local by reference, so the page must
  // not call it after this test ends. It does not close the page, which is why the page can be
  // confirmed repeatedly and is left with `back` further down.
  profile->complete = [&given](const Value& brief) { given = brief; };
  m.tapRight();
  // The page shows its placeholder here, but that text must not be handed over as the brief.
  EXPECT_EQ(given.get(u"content").toString(), u"");
  EXPECT_EQ(given.get(u"files").toString(), u"");
  EXPECT_EQ(profile->text()->getText(), profile->defaultText);
  // Typed, cleared and left: the placeholder is back and the content empty.
  m.type(*profile->text(), u"临时");
  m.type(*profile->text(), u"");
  // Tapping the title bar takes the focus out of the field.
  m.tap(*profile->pageTopUI());
  EXPECT_EQ(profile->text()->getText(), profile->defaultText);
  profile->setValue(
      Value(platform::value::Record::make({{u"content", Value(u"")}, {u"files", Value(u"7,9")}})));
  m.tapRight();
  EXPECT_EQ(given.get(u"content").toString(), u"");
  // The file ids pass through unchanged, and giving pictures without a text leaves the content
  // empty.
  EXPECT_EQ(given.get(u"files").toString(), u"7,9");
  m.back();

  // The demo's first course shows two pictures; saved without opening the brief page, the
  // brief stays as it was.
  m.execute("UPDATE courses SET is_release = '0' WHERE name = '创意美术'");
  const std::string before = stored("brief", "创意美术");
  auto editor = edit(u"创意美术");
  ASSERT_TRUE(editor);
  // The row stays blank for a brief that came with the course; its look does not tell whether one
  // is stored.
  EXPECT_EQ(editor->baseinfo()->row(u"brief")->getValue().toString(), u"");
  m.tap(*editor->baseinfo()->row(u"brief"));
  profile = m.top<CourseProfile>();
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->text()->getText(), u"用画笔和色彩认识世界，每节课完成一幅作品。");
  EXPECT_EQ(profile->pictures()->files.toString(), u"1,2");
  m.shot("course-brief-pictures");
  // Left with `back` and not confirmed, so the save that follows must write the old brief,
  // compared here character by character.
  m.back();
  ASSERT_EQ(m.top<CourseAdd>(), editor);
  m.tapRight();
  EXPECT_EQ(m.answer(), u"修改成功！");
  EXPECT_EQ(stored("brief", "创意美术"), before);
}

}  // namespace
}  // namespace orvo::teacher::manager::course
