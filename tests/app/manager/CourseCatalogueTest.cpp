// The course catalogue against tavelo-server: batches, the search, a new course through the
// editor, changes of publication from the editor and from the edit bar, and deletions.
#include <gtest/gtest.h>

#include "ManagerRoad.h"
#include "app/register/RegistrationScreens.h"
#include "backstage/course/MonthWeek.h"
#include "framework/ArrayList.h"
#include "framework/component/CheckBox.h"
#include "framework/component/CheckBoxGroup.h"
#include "framework/component/ChooserItem.h"
#include "framework/component/DateChoser.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/List.h"
#include "framework/component/MediaButton.h"
#include "framework/component/MediaTable.h"
#include "framework/component/PageTop.h"
#include "framework/component/TextInput.h"
#include "framework/component/VGroup.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/Utf.h"
#include "teacher/Menu.h"
#include "teacher/manager/course/AbilityItem.h"
#include "teacher/manager/course/AbilityItems.h"
#include "teacher/manager/course/CourseAbility.h"
#include "teacher/manager/course/CourseAdd.h"
#include "teacher/manager/course/CourseBaseInfo.h"
#include "teacher/manager/course/CourseItem.h"
#include "teacher/manager/course/CourseProfile.h"
#include "teacher/manager/course/CourseType.h"
#include "teacher/manager/course/Courses.h"

namespace orvo::teacher::manager::course {
namespace {

using framework::component::FormItem;
using framework::component::Label;
using framework::component::PageTop;
using framework::system::Theme;
using platform::value::Value;

// GoogleTest builds this fixture anew for each test, so a test begins with its own `m` and adds or
// deletes the courses it needs itself. Tests act through taps on the page, then compare what the
// page shows with what the table holds.
class CourseCatalogueTest : public ::testing::Test {
 protected:
  // Adds `n` never-published courses "批量1" .. "批量n" of the demo institution, created one
  // second apart after the demo's.
  void addCourses(int n) {
    // The recursion yields 1, then i + 1 while i < n, so n = 3 gives 1, 2, 3; the first row comes
    // even for n = 0. Each call starts again at "批量1" with the same times, so a second call adds
    // names and times that may already be there.
    m.execute("WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq WHERE i < " +
              std::to_string(n) +
              ") INSERT INTO courses (organization_id, type_id, name, start_time, end_time,"
              " create_time) SELECT 1, 1, '批量' || i, '2026-03-01', '2026-07-01',"
              " datetime('2030-01-01', '+' || i || ' seconds') FROM seq");
  }
  std::shared_ptr<Courses> open() { return m.push(std::make_shared<Courses>()); }
  // Looks only among the rows drawn so far, so a course beyond the current batch gives null, as
  // does one that is gone. Of several courses with one name the first row wins.
  static std::shared_ptr<CourseItem> rowNamed(const Courses& page, const std::u16string& name) {
    for (const auto& row : page.courseRows())
      if (row->data().get(u"name").toString() == name) return row;
    return nullptr;
  }
  static std::u16string title(const CourseItem& row) { return row.titleLabel()->getText(); }
  // The buttons exist only while the page is in edit mode; outside it, or for another caption, the
  // result is null, and the callers dereference it at once.
  std::shared_ptr<Label> editButton(const Courses& page, const std::u16string& caption) {
    for (const auto& b : page.editButtons())
      if (b->getText() == caption) return b;
    return nullptr;
  }
  // `column` may be any SQL expression, such as two columns joined with ||. `name` goes into the
  // statement as it stands, so it must hold no single quote. Only the first match is returned, and
  // "none" means that no row has the name.
  std::string stored(const std::string& column, const std::string& name) {
    const auto r = m.rows("SELECT " + column + " FROM courses WHERE name = '" + name + "'");
    return r.empty() ? "none" : r[0];
  }
  // Opens a row's course (a tap left of its delete zone).
  std::shared_ptr<CourseAdd> openCourse(const CourseItem& row) {
    // Call this outside edit mode only: there a tap on a row ticks it instead of opening its
    // course. The result is null when no editor came up.
    m.tapAt(row, 100, row.height() / 2);
    return m.top<CourseAdd>();
  }

  ManagerRoad m;
};

TEST_F(CourseCatalogueTest, TwentyCoursesComeNineAtATimeNewestFirstWithoutAskingAgain) {
  // Fifteen added to the five demo courses make twenty. The added ones carry creation times in
  // 2030, so they lead the list, and the first batch runs from 批量15 down to 批量7.
  addCourses(15);
  auto page = open();
  ASSERT_EQ(page->courseRows().size(), 9u);
  EXPECT_EQ(title(*page->courseRows()[0]), u"美术-批量15");
  EXPECT_EQ(title(*page->courseRows()[8]), u"美术-批量7");
  const int calls = m.calls();
  // Nine rows become 9 + 9 = 18, then the last two make 20, and a third pull finds nothing left
  // and changes nothing.
  for (size_t expected : {18u, 20u, 20u}) {
    m.pull(*page->pm(), false);
    EXPECT_EQ(page->courseRows().size(), expected);
  }
  EXPECT_EQ(m.calls(), calls) << "batches draw what the one answer holds";
  // With `true` the pull is a reload: it costs one request and falls back to the first nine rows.
  m.pull(*page->pm(), true);
  EXPECT_EQ(page->courseRows().size(), 9u);
  EXPECT_EQ(m.calls(), calls + 1);
}

TEST_F(CourseCatalogueTest, ACatalogueOfTwoThousandCoursesBuildsNineRows) {
  addCourses(1995);
  auto page = open();
  // 1995 added and five demo courses are all held in the answer, yet rows are built for the first
  // batch only, which keeps opening cheap however long the list is.
  EXPECT_EQ(page->fetched()->length(), 2000);
  EXPECT_EQ(page->courseRows().size(), 9u);
  EXPECT_EQ(page->pm()->numChildren(), 9);
}

TEST_F(CourseCatalogueTest, AnEmptyCatalogueShowsThePanelAndItsEditBarDoesNothing) {
  m.execute("DELETE FROM courses WHERE organization_id = 1");
  auto page = open();
  // The single child is the no-content panel and not a course, so counting children alone does not
  // tell an empty list from one with a single row.
  ASSERT_EQ(page->pm()->numChildren(), 1);
  m.tapRight();
  ASSERT_EQ(page->editButtons().size(), 3u);
  // Counted after edit mode is on, so that the comparison below covers the three button taps
  // alone. With nothing ticked, each must end without a message and without a request.
  const int calls = m.calls();
  for (const auto& button : page->editButtons()) {
    m.tap(*button);
    EXPECT_EQ(m.alert(), u"");
  }
  EXPECT_EQ(m.calls(), calls);
  EXPECT_FALSE(m.top<CourseAdd>()) << "the edit bar's own taps open no editor";
}

TEST_F(CourseCatalogueTest, TheSearchTakesTheTextAsTypedAndSkipsTheFilterInForce) {
  auto page = open();
  const int calls = m.calls();
  m.search(*page->textInput());
  EXPECT_EQ(m.calls(), calls) << "the placeholder is the filter in force";
  m.type(*page->textInput(), u"英语");
  m.search(*page->textInput());
  ASSERT_EQ(page->courseRows().size(), 1u);
  EXPECT_EQ(title(*page->courseRows()[0]), u"英语-少儿英语");
  // The field still holds the earlier search; the new text replaces that filter instead of
  // narrowing its result, and an answer without courses clears the old row.
  m.type(*page->textInput(), u"没有这门课");
  m.search(*page->textInput());
  EXPECT_TRUE(page->courseRows().empty());
  EXPECT_EQ(page->pm()->numChildren(), 1) << "the no-content panel";
}

// The picker rows of the base form open their pages; the date wheels write the day they
// start on (the row's day, else today) at their first change.
void pickToday(ManagerRoad& m, const FormItem& row) {
  // The tap has to bring up the wheels as the current pop-up. A failed ASSERT_TRUE leaves only
  // this helper, which must return void for it; the calling test is marked as failed but runs on.
  m.tap(row);
  auto wheels = std::dynamic_pointer_cast<framework::component::DateChoser>(
      framework::system::PopUp::currentPop());
  ASSERT_TRUE(wheels);
  // Fires the change event by hand in place of turning a wheel, so the row gets the day the wheels
  // started on.
  wheels->executeEvent(wheels->change());
  framework::system::PopUp::close();
  m.road.settle();
}

TEST_F(CourseCatalogueTest, ANewCourseIsCheckedThenStoredWithItsBriefAndAbilitiesAndComesFirst) {
  auto page = open();
  m.tap(*page->bottomButton());
  auto editor = m.top<CourseAdd>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->title(), u"课程管理");
  m.shot("course-editor-base");
  const auto& base = *editor->baseinfo();
  // Taken before the first save attempt; the check further down allows for one request since then,
  // so none of the refused saves may send anything.
  const int calls = m.calls();
  m.tapRight();
  // The checks stop at the first empty required row: the type, then the name, then the start date.
  // The test fills one row at a time and expects the next message.
  EXPECT_EQ(m.answer(), u"课程分类不允许为空！");

  m.tap(*base.row(u"type_id"));
  auto types = m.top<CourseType>();
  ASSERT_TRUE(types && types->list());
  ASSERT_EQ(types->list()->numChildren(), 3);
  m.tap(*std::dynamic_pointer_cast<FormItem>(types->list()->getChildAt(0)));
  // Choosing a type closes the picker by itself and returns to the same editor object, so `base`
  // stays valid.
  ASSERT_EQ(m.top<CourseAdd>(), editor);
  EXPECT_EQ(base.row(u"type_id")->getValue().toString(), u"美术");

  // On the third tab the first empty required row still speaks, and the tab stays.
  m.tap(*editor->menu()->tabs()[2]);
  m.shot("course-editor-abilities");
  EXPECT_TRUE(editor->ability()->visible());
  m.tapRight();
  EXPECT_EQ(m.answer(), u"课程名称不允许为空！");
  EXPECT_TRUE(editor->ability()->visible());
  EXPECT_FALSE(base.visible());
  m.tap(*editor->menu()->tabs()[0]);
  m.type(*base.row(u"name")->componentUI(), u"水彩启蒙");
  m.tapRight();
  EXPECT_EQ(m.answer(), u"开课时间不允许为空！");
  EXPECT_EQ(m.calls(), calls + 1) << "only the course types were asked for";

  // The wheels end on the same day ten years on.
  m.tap(*base.row(u"start_time"));
  auto wheels = std::dynamic_pointer_cast<framework::component::DateChoser>(
      framework::system::PopUp::currentPop());
  ASSERT_TRUE(wheels);
  // The limit is worked out from the server's date, not the device's clock. The comparison is by
  // formatted day, so a difference in the time of day does not matter.
  const Value latest = plim::backstage::course::MonthWeek::sameDayYearsOn(
      Value(framework::system::OrvoSystem::serverDate()), 10);
  EXPECT_EQ(framework::tools::DateUtil::formatDate(wheels->maximumDate, u"yyyy-MM-dd"),
            framework::tools::DateUtil::formatDate(latest, u"yyyy-MM-dd"));
  // Ten years back, the current year and ten years on: 10 + 1 + 10 = 21.
  EXPECT_EQ(wheels->yearChoser()->itemCount(), 21) << "ten years back to ten years on";
  framework::system::PopUp::close();
  pickToday(m, *base.row(u"start_time"));
  pickToday(m, *base.row(u"end_time"));
  const std::u16string today = framework::system::OrvoSystem::getServerDateTime(u"yyyy-MM-dd");
  EXPECT_EQ(base.row(u"end_time")->getValue().toString(), today);

  // The brief: a text and a picture kept by the server.
  m.tap(*base.row(u"brief"));
  auto brief = m.top<CourseProfile>();
  ASSERT_TRUE(brief);
  m.type(*brief->text(), u"每节课完成一幅画");
  registration::pickFromAlbum(m.road, *brief->pictures()->addButton());
  ASSERT_FALSE(brief->pictures()->files.toString().empty());
  m.answer();
  m.shot("course-brief");
  m.tapRight();
  ASSERT_EQ(m.top<CourseAdd>(), editor);
  // The row shows only a fixed word for a brief that is filled in, not its text.
  EXPECT_EQ(base.row(u"brief")->getValue().toString(), u"已填");

  // One ability of the first reaction group.
  m.tap(*editor->menu()->tabs()[2]);
  const auto& first = *editor->ability()->reaction()->groups().at(0);
  // A group's boxes can be tapped only once its heading has opened it.
  m.tap(*first.heading());
  ASSERT_TRUE(first.opened());
  m.tap(*first.group()->boxes().at(1));
  m.tap(*editor->menu()->tabs()[1]);
  m.shot("course-editor-education");

  // Saved from the second tab although the entries were made on the first and third, so the stored
  // row must gather the values of tabs that are not showing.
  m.tapRight();
  EXPECT_EQ(m.alert(), u"") << "a new course comes without a message";
  ASSERT_EQ(m.top<Courses>(), page);
  EXPECT_EQ(title(*page->courseRows().at(0)), u"美术-水彩启蒙");
  const std::string pictures = stored("brief", "水彩启蒙");
  // rfind with position 0 tests for a prefix. The text comes first and the picture after it; what
  // follows "center" is left out of the comparison.
  EXPECT_EQ(pictures.rfind(R"([["text",null,"每节课完成一幅画"],["img","center",")", 0), 0u)
      << pictures;
  // One entry for each group, in order: the box at index 1 of the first group is stored as "2",
  // and the two untouched groups as null.
  EXPECT_EQ(stored("ability", "水彩启蒙"), "[\"2\",null,null]");
  EXPECT_EQ(stored("target", "水彩启蒙"), "[null,null]");
  // In SQL, NULL joined with || gives NULL, so a result such as "|2026-03-01" shows that a new
  // course is stored with an empty string in is_release, not with NULL.
  EXPECT_EQ(stored("is_release || '|' || start_time", "水彩启蒙"),
            "|" + platform::value::toUtf8(today));
}

TEST_F(CourseCatalogueTest, TheEditorModifiesPublishesAndUnpublishesACourse) {
  auto page = open();
  m.shot("catalogue");
  auto row = rowNamed(*page, u"自然科学");
  ASSERT_TRUE(row && row->deleteIcon());
  auto editor = openCourse(*row);
  ASSERT_TRUE(editor);
  EXPECT_EQ(std::dynamic_pointer_cast<PageTop>(editor->pageTopUI())->rightLabel()->getText(),
            u"修改");
  EXPECT_EQ(editor->bottomButton()->getText(), u"发布");
  // Saving without a change still sends it.
  const int calls = m.calls();
  m.tapRight();
  EXPECT_EQ(m.answer(), u"修改成功！");
  EXPECT_GT(m.calls(), calls);
  EXPECT_EQ(m.top<Courses>(), page);

  // The row is looked up again after the save. After publishing, though, the test goes on reading
  // this same object, so its badge and delete mark have to change in place.
  row = rowNamed(*page, u"自然科学");
  editor = openCourse(*row);
  m.tap(*editor->bottomButton());
  EXPECT_EQ(m.answer(), u"发布成功！");
  EXPECT_EQ(m.top<Courses>(), page);
  EXPECT_EQ(row->badge()->getText(), u"已发布");
  EXPECT_FALSE(row->deleteIcon());
  EXPECT_EQ(stored("is_release", "自然科学"), "1");
  // Samples a point 4 units in from the badge's left edge at half its height, turned into stage
  // coordinates, to read the fill colour beside the caption.
  const auto badge = row->badge()->localToGlobal({4, row->badge()->height() / 2});
  EXPECT_EQ(m.pixel(badge.x, badge.y), CourseItem::kReleasedColor);

  editor = openCourse(*row);
  ASSERT_TRUE(editor);
  EXPECT_FALSE(std::dynamic_pointer_cast<PageTop>(editor->pageTopUI())->rightLabel());
  const int before = m.calls();
  // The button is gone, so this taps the place where it would be; neither a message nor a request
  // may follow.
  m.tapRight();
  EXPECT_EQ(m.alert(), u"");
  EXPECT_EQ(m.calls(), before) << "a published course cannot be saved";
  EXPECT_EQ(editor->bottomButton()->getText(), u"取消发布");
  m.tap(*editor->bottomButton());
  EXPECT_EQ(m.answer(), u"取消发布成功！");
  EXPECT_EQ(row->badge()->getText(), u"未发布");
  EXPECT_FALSE(row->deleteIcon()) << "a course published once is never deleted";
  // Taking a course back stores "0", which differs from the empty string of a course that was
  // never published. The two states look alike on the badge but differ in the delete mark.
  EXPECT_EQ(stored("is_release", "自然科学"), "0");
}

TEST_F(CourseCatalogueTest, TheEditBarChecksTheTickedCoursesConfirmsAndShowsWhatWasStored) {
  auto page = open();
  m.tapRight();
  EXPECT_EQ(std::dynamic_pointer_cast<PageTop>(page->pageTopUI())->rightLabel()->getText(),
            u"取消");
  ASSERT_EQ(page->editButtons().size(), 3u);
  EXPECT_EQ(page->bottomButton()->getText(), u"");
  m.shot("catalogue-edit");

  // A published course among the ticked ones stops a deletion before anything is sent.
  auto published = rowNamed(*page, u"创意美术");
  // In edit mode a tap ticks the row and opens no editor.
  m.tap(*published);
  EXPECT_TRUE(published->getValue().toBoolean());
  int calls = m.calls();
  m.tap(*editButton(*page, u"删除"));
  EXPECT_EQ(m.answer(), u"创意美术课程发布过，不能删除！");
  EXPECT_EQ(m.calls(), calls);
  // A second tap takes the tick off again; otherwise the question below would count three courses
  // instead of two.
  m.tap(*published);

  auto never = rowNamed(*page, u"自然科学");
  auto again = rowNamed(*page, u"水彩写生");
  m.tap(*never);
  m.tap(*again);
  m.tap(*editButton(*page, u"发布"));
  // Refusing sends nothing and keeps the ticks: the next tap on the button asks about the same two
  // courses, though none was ticked again.
  EXPECT_EQ(m.answer(u"取消"), u"确定将这2节排课发布？");
  EXPECT_EQ(m.calls(), calls);
  m.tap(*editButton(*page, u"发布"));
  EXPECT_EQ(m.answer(u"确定"), u"确定将这2节排课发布？");
  EXPECT_EQ(m.answer(), u"发布成功！");
  EXPECT_EQ(never->badge()->getText(), u"已发布");
  EXPECT_EQ(again->badge()->getText(), u"已发布");
  EXPECT_EQ(stored("is_release", "水彩写生"), "1");

  // One of two is deleted meanwhile: the other one is published and shows it.
  addCourses(2);
  // The courses were written straight to the database, so the page learns of them only by a
  // reload; their late creation times place them in the first batch.
  m.pull(*page->pm(), true);
  EXPECT_TRUE(page->currentEditable) << "a reload keeps edit mode";
  auto one = rowNamed(*page, u"批量1");
  auto two = rowNamed(*page, u"批量2");
  ASSERT_TRUE(one && two && one->editable);
  m.tap(*one);
  m.tap(*two);
  // Deleted after the ticks are set, so the page still shows and counts a course that the server
  // no longer has.
  m.execute("DELETE FROM courses WHERE name = '批量1'");
  m.tap(*editButton(*page, u"发布"));
  m.answer(u"确定");
  // One failure makes the whole message a failure, yet each row shows its own result: 批量2 is
  // published on the badge and in the table, while 批量1 keeps its old badge.
  EXPECT_EQ(m.answer(), u"发布失败！");
  EXPECT_EQ(two->badge()->getText(), u"已发布");
  EXPECT_EQ(one->badge()->getText(), u"未发布");
  EXPECT_EQ(stored("is_release", "批量2"), "1");

  // Out of edit mode the delete mark deletes a never-published course, without a message.
  m.tapRight();
  EXPECT_EQ(page->bottomButton()->getText(), u"添加");
  EXPECT_TRUE(page->editButtons().empty());
  // This adds 批量1 and 批量2 under names used before, so only 批量3 is sure to be unique, and it is the
  // one looked up and deleted.
  addCourses(3);
  m.pull(*page->pm(), true);
  auto doomed = rowNamed(*page, u"批量3");
  ASSERT_TRUE(doomed && doomed->deleteIcon());
  // 40 design pixels from the right edge is the middle of the delete zone; the ratio turns design
  // pixels into stage units.
  m.tapAt(*doomed, doomed->width() - 40 * Theme::ratio, doomed->height() / 2);
  EXPECT_EQ(m.answer(u"确定"), u"确定删除批量3课程？");
  EXPECT_EQ(m.alert(), u"");
  EXPECT_FALSE(rowNamed(*page, u"批量3"));
  EXPECT_EQ(stored("name", "批量3"), "none");
}

TEST_F(CourseCatalogueTest, TheDeleteZoneIsTheRowsRightmostEightyDesignPixels) {
  auto page = open();
  auto row = rowNamed(*page, u"自然科学");
  ASSERT_TRUE(row);
  const double r = Theme::ratio;
  // The two taps sit one design pixel on either side of the border. For a row 720 wide at ratio 1
  // they fall at x = 641, which asks about deletion, and x = 639, which opens the course. Refusing
  // the question keeps the row for the second tap.
  m.tapAt(*row, row->width() - 79 * r, 30 * r);
  EXPECT_EQ(m.answer(u"取消"), u"确定删除自然科学课程？");
  EXPECT_EQ(m.top<Courses>(), page);
  m.tapAt(*row, row->width() - 81 * r, 30 * r);
  EXPECT_EQ(m.alert(), u"");
  EXPECT_TRUE(m.top<CourseAdd>());
}

TEST_F(CourseCatalogueTest, AFailingAbilityListKeepsTheStoredChoices) {
  // Dropping the table makes the request for the ability list fail while the course itself still
  // loads. The stored lists have two entries and one.
  m.execute(
      "UPDATE courses SET ability = '[\"1,2\",null]', target = '[\"9\"]'"
      " WHERE name = '自然科学'; DROP TABLE abilities");
  auto page = open();
  auto editor = openCourse(*rowNamed(*page, u"自然科学"));
  ASSERT_TRUE(editor);
  EXPECT_NE(m.answer().find(u"服务器消息:"), std::u16string::npos);
  m.answer();
  m.tapRight();
  EXPECT_EQ(m.answer(), u"修改成功！");
  // Both columns come back exactly as written. With no groups to read, the save must not rebuild
  // them: `ability` keeps its two entries and is not filled up to three, as it is when the list
  // loads.
  EXPECT_EQ(stored("ability || target", "自然科学"), "[\"1,2\",null][\"9\"]");
}

}  // namespace
}  // namespace orvo::teacher::manager::course
