// The class list and the class editor against tavelo-server: batches, a new class, an
// existing class's courses, sign-ups and removals, its save, and the sign-up form's lookup.
#include <gtest/gtest.h>

#include "ManagerRoad.h"
#include "framework/ArrayList.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/List.h"
#include "framework/component/TextInput.h"
#include "framework/component/VGroup.h"
#include "framework/system/Theme.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "teacher/MoreLabel.h"
#include "teacher/manager/ListPage.h"
#include "teacher/manager/clazz/ClazzAdd.h"
#include "teacher/manager/clazz/ClazzItem.h"
#include "teacher/manager/clazz/ClazzTile.h"
#include "teacher/manager/clazz/Clazzs.h"
#include "teacher/manager/course/CourseItem.h"
#include "teacher/manager/student/StudentDetail.h"
#include "teacher/manager/student/StudentItem.h"

namespace orvo::teacher::manager::clazz {
namespace {

using framework::component::FormItem;
using framework::system::Theme;
using platform::value::Value;
using student::StudentDetail;
using student::StudentItem;

// Tiles are compared by the text they show, so expected counts are strings such as "2".
std::u16string number(const ClazzTile& tile) { return tile.number()->getText(); }

// Collects the direct children of type `Row` in child order and skips the others. The result is a
// snapshot: after a row is added or removed it has to be called again, though the rows it holds
// stay alive.
template <class Row>
std::vector<std::shared_ptr<Row>> rowsOf(const framework::component::UIComponent& list) {
  std::vector<std::shared_ptr<Row>> out;
  for (int i = 0; i < list.numChildren(); ++i)
    if (auto row = std::dynamic_pointer_cast<Row>(list.getChildAt(i))) out.push_back(row);
  return out;
}

// The road is a member, so each test gets its own and what one test writes does not reach the
// next.
class ClassesTest : public ::testing::Test {
 protected:
  std::shared_ptr<Clazzs> open() { return m.push(std::make_shared<Clazzs>()); }
  // Searches only the rows loaded so far, so a class in a later batch gives null. The demo's five
  // classes fit in the first batch of seven.
  static std::shared_ptr<ClazzItem> rowNamed(const Clazzs& page, const std::u16string& name) {
    for (const auto& row : page.rows())
      if (row->data().get(u"name").toString() == name)
        return std::dynamic_pointer_cast<ClazzItem>(row);
    return nullptr;
  }
  // Taps a row's delete zone.
  void tapDelete(const framework::component::UIComponent& row) {
    // The zone is hit 30 design pixels in from the right edge, scaled by the theme, at half the
    // row's height.
    m.tapAt(row, row.width() - 30 * Theme::ratio, row.height() / 2);
  }
  // Picks the course named `name` on the course picker on top.
  void pickCourse(const std::u16string& name) {
    // Needs the picker to be the top page already. A tap on the first matching row ends the
    // search, and whether the picker then closes is left to the caller to check, since a duplicate
    // course keeps it open.
    auto picker = m.top<ListPage>();
    ASSERT_TRUE(picker && picker->list());
    for (const auto& row : rowsOf<FormItem>(*picker->list()))
      if (row->data().get(u"name").toString() == name) return m.tap(*row);
    FAIL() << "no course " << platform::value::toUtf8(name);
  }
  // Gives the first result row as text, or "none" when nothing matches. Checks on several columns
  // join them with '|' in the SQL, so that one string holds them all.
  std::string stored(const std::string& sql) {
    const auto r = m.rows(sql);
    return r.empty() ? "none" : r[0];
  }

  ManagerRoad m;
};

TEST_F(ClassesTest, FifteenClassesComeSevenAtATimeByName) {
  // Ten beside the demo's five.
  m.execute(
      "WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq WHERE i < 10)"
      " INSERT INTO clazzes (org_id, name, num) SELECT 1, '舞蹈' || i || '班', 10 FROM seq");
  auto page = open();
  // Five demo classes and ten added make 15, shown as 7, then 14, then 15; the third pull has
  // nothing left to add.
  EXPECT_EQ(page->rows().size(), 7u);
  m.shot("classes");
  // Digits compare as numbers: 舞蹈2班 before 舞蹈10班.
  std::vector<std::u16string> names;
  for (const auto& row : page->rows()) names.push_back(row->data().get(u"name").toString());
  const auto two = std::find(names.begin(), names.end(), u"舞蹈2班");
  ASSERT_NE(two, names.end());
  // The count is taken after the first load and compared after the pulls, so it shows that later
  // batches come from rows already fetched, without another call to the server.
  const int calls = m.calls();
  for (size_t expected : {14u, 15u, 15u}) {
    m.pull(*page->pm(), false);
    EXPECT_EQ(page->rows().size(), expected);
  }
  EXPECT_EQ(m.calls(), calls);
  // Now that all 15 rows are shown, both names are present and their positions can be compared;
  // plain text order would put 舞蹈10班 first.
  names.clear();
  for (const auto& row : page->rows()) names.push_back(row->data().get(u"name").toString());
  EXPECT_LT(std::find(names.begin(), names.end(), u"舞蹈2班"),
            std::find(names.begin(), names.end(), u"舞蹈10班"));

  // A search for a name; the placeholder then loads every class again.
  m.type(*page->textInput(), u"美术");
  m.search(*page->textInput());
  EXPECT_EQ(page->rows().size(), 2u);
  // Repeating a search with an unchanged filter must not reach the server, so the number of calls
  // stays the same.
  const int searched = m.calls();
  m.search(*page->textInput());
  EXPECT_EQ(m.calls(), searched) << "the filter in force";
  m.type(*page->textInput(), u"");
  // Tapping elsewhere takes the focus from the empty input, which puts its placeholder back; the
  // search then counts as having no filter and shows the first seven again.
  m.tap(*page->pm());
  m.search(*page->textInput());
  EXPECT_EQ(page->rows().size(), 7u);
}

TEST_F(ClassesTest, ANewClassIsCheckedAndComesFirst) {
  auto page = open();
  // Kept so that the end of the test can find this same row object in second place, behind the new
  // class.
  const auto first = page->rows().front();
  m.tapRight();
  auto editor = m.top<ClazzAdd>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->title(), u"新增班级");
  EXPECT_FALSE(editor->signUpAction()) << "a new class has no sign-up";
  // The input still holds its prompt text here, and saving has to treat that as no name at all.
  m.tapRight();
  EXPECT_EQ(m.answer(), u"请输入班级名称");
  // A focus that leaves the input empty brings the prompt back: still no name.
  m.tap(*editor->nameInput());
  m.tap(*editor->numInput());
  EXPECT_EQ(editor->nameInput()->getText(), ClazzAdd::kNamePrompt);
  m.tapRight();
  EXPECT_EQ(m.answer(), u"请输入班级名称");

  m.type(*editor->nameInput(), u"美术一班");
  m.type(*editor->numInput(), u"1a2");
  EXPECT_EQ(editor->numInput()->getText(), u"12") << "a keystroke outside the pattern is undone";
  m.tap(*editor->addAction());
  pickCourse(u"创意美术");
  ASSERT_EQ(m.top<ClazzAdd>(), editor);
  EXPECT_EQ(number(*editor->courseTile()), u"1");
  // The second try at the same course is refused and leaves the picker open, which is why 少儿英语 is
  // picked next without tapping the add action again.
  m.tap(*editor->addAction());
  pickCourse(u"创意美术");
  EXPECT_EQ(m.answer(), u"不能添加重复的课程！");
  EXPECT_TRUE(m.top<ListPage>()) << "the picker stays";
  pickCourse(u"少儿英语");
  EXPECT_EQ(number(*editor->courseTile()), u"2");
  m.tapRight();
  // The refusal keeps the editor open with its courses and capacity, so only the name has to be
  // changed for the second save. The one stored 美术一班 is the demo's own.
  EXPECT_EQ(m.answer(), u"本机构已存在同名的班级美术一班");
  EXPECT_EQ(stored("SELECT COUNT(*) FROM clazzes WHERE name = '美术一班'"), "1");

  m.type(*editor->nameInput(), u"美术三班");
  m.tapRight();
  ASSERT_EQ(m.top<Clazzs>(), page);
  auto added = std::dynamic_pointer_cast<ClazzItem>(page->rows().front());
  ASSERT_TRUE(added);
  EXPECT_EQ(added->nameLabel()->getText(), u"美术三班");
  EXPECT_EQ(number(*added->courses()), u"2");
  EXPECT_EQ(number(*added->capacity()), u"12");
  EXPECT_EQ(page->rows()[1], first);
  // The course numbers are read from the database instead of written down. The class stores them
  // as a bracketed list in the order they were picked.
  const int64_t course = std::stoll(stored("SELECT auid FROM courses WHERE name = '创意美术'"));
  const int64_t english = std::stoll(stored("SELECT auid FROM courses WHERE name = '少儿英语'"));
  EXPECT_EQ(stored("SELECT num || '|' || course_ids || '|' || creator FROM clazzes"
                   " WHERE name = '美术三班'"),
            "12|[" + std::to_string(course) + "," + std::to_string(english) + "]|1");
}

TEST_F(ClassesTest, AnInstitutionWithoutClassesShowsThePanelUntilOneIsAdded) {
  m.execute("DELETE FROM clazzes WHERE org_id = 1");
  auto page = open();
  EXPECT_TRUE(page->rows().empty());
  // The single child is the panel for an empty list. After the save there is again one child, so
  // the row count is what shows that it is now a class.
  ASSERT_EQ(page->pm()->numChildren(), 1);
  m.tapRight();
  auto editor = m.top<ClazzAdd>();
  ASSERT_TRUE(editor);
  // Only a name is typed: a class can be saved without touching the capacity or adding a course.
  m.type(*editor->nameInput(), u"新班");
  m.tapRight();
  ASSERT_EQ(m.top<Clazzs>(), page);
  ASSERT_EQ(page->rows().size(), 1u);
  EXPECT_EQ(page->pm()->numChildren(), 1) << "the panel gave way to the row";
}

// One class is followed through all its changes, and each stage builds on the one before. Sign-ups
// and removals of pupils reach the server at once, while the name and the courses change there
// only on save.
TEST_F(ClassesTest, AnExistingClassSignsUpAndRemovesPupilsAtOnceAndSavesItsCourses) {
  auto page = open();
  auto row = rowNamed(*page, u"美术二班");
  ASSERT_TRUE(row);
  m.tap(*row);
  auto editor = m.top<ClazzAdd>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->title(), u"班级详情");
  ASSERT_EQ(rowsOf<course::CourseItem>(*editor->courseList()).size(), 1u);
  EXPECT_TRUE(rowsOf<StudentItem>(*editor->studentList()).empty());
  m.shot("class-detail-courses");

  // A course removed and the page left: nothing changed on the server.
  const std::string before = stored("SELECT course_ids FROM clazzes WHERE name = '美术二班'");
  tapDelete(*rowsOf<course::CourseItem>(*editor->courseList())[0]);
  // The first answer confirms the question with its 确定 button, and the second closes the notice
  // that follows.
  EXPECT_EQ(m.answer(u"确定"), u"确定删除创意美术课程？");
  EXPECT_EQ(m.answer(), u"删除成功！");
  EXPECT_EQ(number(*editor->courseTile()), u"0");
  m.back();
  EXPECT_EQ(m.top<Clazzs>(), page);
  EXPECT_EQ(stored("SELECT course_ids FROM clazzes WHERE name = '美术二班'"), before);

  m.tap(*row);
  // Opening the row again makes a new editor from the stored class, so the course removed but not
  // saved is back.
  editor = m.top<ClazzAdd>();
  ASSERT_TRUE(editor);
  m.tap(*editor->signUpAction());
  auto form = m.top<StudentDetail>();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->title(), u"学生报名");
  m.shot("sign-up");
  // Each step gets one check further: an empty name, then 11 characters, then exactly 10, which is
  // allowed and so moves the complaint on to the birthday.
  const struct {
    std::u16string name, phone;
    const char16_t* alert;
  } steps[] = {
      {u"", u"", u"请填写宝贝小名！"},
      {u"一二三四五六七八九十一", u"", u"请填写10位字数以内的宝贝小名！"},
      {u"一二三四五六七八九十", u"", u"请填写宝贝生日！"},
  };
  auto& bottom = *form->pageBottomUI();
  for (const auto& step : steps) {
    m.type(*form->row(u"baby_name")->componentUI(), step.name);
    m.tap(bottom);
    EXPECT_EQ(m.answer(), step.alert);
  }
  form->row(u"birthday")->setValue(Value(u"2020-03-01"));
  // Emptied on purpose, as a fresh form already passes this check: the sign-up to the full class
  // further down never sets a relation.
  form->row(u"relation_name")->setValue(Value(u""));
  m.tap(bottom);
  EXPECT_EQ(m.answer(), u"请选择家长称呼！");
  m.tap(*form->row(u"relation_name"));
  auto relations = m.top<framework::component::Page>();
  ASSERT_TRUE(relations);
  EXPECT_EQ(relations->title(), u"关系");
  auto list = std::dynamic_pointer_cast<framework::component::List>(relations->pageMiddleUI());
  ASSERT_TRUE(list);
  m.tap(*rowsOf<FormItem>(*list).at(0));
  ASSERT_EQ(m.top<StudentDetail>(), form);
  EXPECT_EQ(form->row(u"relation_name")->getValue().toString(), u"爸爸");
  m.tap(bottom);
  EXPECT_EQ(m.answer(), u"请填写联系方式！");
  // The first and third have the full 11 digits but a refused beginning, and the second is one
  // digit short.
  for (const char16_t* wrong : {u"12900000088", u"1390000008", u"16900000088"}) {
    m.type(*form->row(u"phonenum")->componentUI(), wrong);
    m.tap(bottom);
    EXPECT_EQ(m.answer(), u"请输入正确的手机号码") << platform::value::toUtf8(wrong);
  }
  m.type(*form->row(u"phonenum")->componentUI(), u"13900000088");
  m.tap(bottom);
  EXPECT_EQ(m.answer(), u"报名成功");
  ASSERT_EQ(m.top<ClazzAdd>(), editor) << "the form goes, the class stays open";
  EXPECT_EQ(editor->tab(), u"学生");
  EXPECT_FALSE(editor->courseList()->visible());
  auto pupils = rowsOf<StudentItem>(*editor->studentList());
  ASSERT_EQ(pupils.size(), 1u);
  EXPECT_EQ(pupils.back()->data().get(u"bname").toString(), u"一二三四五六七八九十");
  EXPECT_EQ(number(*editor->pupilTile()), u"1");
  // `row` was taken from the list before the sign-up, so this shows that the existing row is
  // updated and not replaced.
  EXPECT_EQ(number(*row->pupils()), u"1") << "the class row behind follows";
  EXPECT_EQ(
      stored("SELECT c.sex || '|' || c.birthday || '|' || s.user_phone || '|' ||"
             " s.clazz_id FROM sign_ups s JOIN children c ON c.id = s.baby_id"
             " WHERE c.name = '一二三四五六七八九十'"),
      "0|2020-03-01|13900000088|" + platform::value::toUtf8(row->data().get(u"auid").toString()));
  m.shot("class-detail-students");
  // Samples one point near the corner of each tab, to check that only the chosen one has the
  // highlight colour.
  const auto chosen = editor->studentTab()->localToGlobal({20, 10});
  const auto other = editor->courseTab()->localToGlobal({20, 10});
  EXPECT_EQ(m.pixel(chosen.x, chosen.y), 0x8CDBF8u);
  EXPECT_EQ(m.pixel(other.x, other.y), 0xFFFFFFu);

  // A full class answers with the server's text.
  m.execute("UPDATE clazzes SET num = 1 WHERE name = '美术二班'");
  // The capacity was lowered to 1 directly in the database while one pupil is enrolled, so the
  // refusal has to come from the server's own count.
  m.tap(*editor->signUpAction());
  form = m.top<StudentDetail>();
  m.type(*form->row(u"baby_name")->componentUI(), u"多一个");
  form->row(u"birthday")->setValue(Value(u"2020-03-01"));
  m.type(*form->row(u"phonenum")->componentUI(), u"13900000089");
  m.tap(*form->pageBottomUI());
  EXPECT_EQ(m.answer(), u"班级人数已满");
  EXPECT_EQ(m.top<StudentDetail>(), form);
  m.back();

  // Taking the pupil out: at once, the counts down here and behind.
  tapDelete(*pupils.back());
  EXPECT_EQ(m.answer(u"确定"), u"确定将一二三四五六七八九十学生移除？");
  EXPECT_EQ(m.answer(), u"移除成功！");
  EXPECT_TRUE(rowsOf<StudentItem>(*editor->studentList()).empty());
  EXPECT_EQ(number(*editor->pupilTile()), u"0");
  EXPECT_EQ(number(*row->pupils()), u"0");
  EXPECT_EQ(editor->tab(), u"学生");
  // Removing a pupil keeps the sign-up row and sets its tag to 1; the row is not deleted.
  EXPECT_EQ(stored("SELECT tag FROM sign_ups s JOIN children c ON c.id = s.baby_id"
                   " WHERE c.name = '一二三四五六七八九十'"),
            "1");

  // Saving: the row shows the saved class, the editor closes and the class opens again as
  // an existing one.
  m.type(*editor->nameInput(), u"美术精品班");
  m.tap(*editor->addAction());
  pickCourse(u"乐高编程");
  m.tapRight();
  ASSERT_EQ(m.top<Clazzs>(), page);
  EXPECT_EQ(row->nameLabel()->getText(), u"美术精品班");
  // Two courses: the stored one, whose removal was never saved, and 乐高编程.
  EXPECT_EQ(number(*row->courses()), u"2");
  // The saved record must keep its `auid`, since the row is opened again right after this and has
  // to come up as an existing class with a sign-up action.
  EXPECT_TRUE(row->data().asRecord()->has(u"auid"));
  m.tap(*row);
  editor = m.top<ClazzAdd>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(rowsOf<course::CourseItem>(*editor->courseList()).size(), 2u);
  EXPECT_TRUE(editor->signUpAction());

  // A taken name is the server's refusal; the editor stays.
  m.type(*editor->nameInput(), u"英语启蒙班");
  m.tapRight();
  // On an existing class the refusal carries the prefix 服务器消息:, which the same refusal lacks when
  // a new class is added.
  EXPECT_EQ(m.answer(), u"服务器消息:本机构已存在同名的班级英语启蒙班");
  EXPECT_EQ(m.top<ClazzAdd>(), editor);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM clazzes WHERE name = '美术精品班'"), "1");
}

TEST_F(ClassesTest, TheScanButtonFindsNobodyUntilItsSettingsNameAChild) {
  auto page = open();
  m.tap(*rowNamed(*page, u"美术二班"));
  m.tap(*m.top<ClazzAdd>()->signUpAction());
  auto form = m.top<StudentDetail>();
  ASSERT_TRUE(form);
  // Counts sign-up rows, so the last check can show that a failed lookup enrols nobody.
  const int children = std::stoi(stored("SELECT COUNT(*) FROM sign_ups"));
  m.tapRight();
  EXPECT_EQ(m.answer(), u"找不到编号为:493的宝贝！");
  EXPECT_FALSE(form->locked());
  EXPECT_EQ(form->row(u"baby_name")->getValue().toString(), u"");
  EXPECT_EQ(std::stoi(stored("SELECT COUNT(*) FROM sign_ups")), children);
}

// Stands outside the fixture because the scan settings are given when the road is constructed, and
// the fixture builds its road without any.
TEST(ClassesScan, TheScanSettingsNamingASeededChildLockTheFormAndItsDoneEnrolsIt) {
  // The demo's 小红, of the parent 15800000102, by her number on a fresh server.
  std::string child;
  {
    // This road lives only inside the block and is gone before the next one starts. The number
    // read from it holds there too, because each fresh server gives the seeded child the same one.
    ManagerRoad probe;
    child = probe.rows("SELECT id FROM children WHERE name = '小红'").at(0);
  }
  ManagerRoad m("15800000102", child);
  auto page = m.push(std::make_shared<Clazzs>());
  std::shared_ptr<ClazzItem> row;
  for (const auto& r : page->rows())
    if (r->data().get(u"name").toString() == u"美术二班")
      row = std::dynamic_pointer_cast<ClazzItem>(r);
  ASSERT_TRUE(row);
  m.tap(*row);
  m.tap(*m.top<ClazzAdd>()->signUpAction());
  auto form = m.top<StudentDetail>();
  ASSERT_TRUE(form);
  m.tapRight();
  EXPECT_EQ(m.alert(), u"");
  // A child who is found fills in the name, phone and relation and locks the form, so its text
  // fields can no longer be edited.
  ASSERT_TRUE(form->locked());
  EXPECT_EQ(form->row(u"baby_name")->getValue().toString(), u"小红");
  EXPECT_EQ(form->row(u"phonenum")->getValue().toString(), u"15800000102");
  EXPECT_EQ(form->row(u"relation_name")->getValue().toString(), u"妈妈");
  EXPECT_FALSE(std::dynamic_pointer_cast<framework::component::TextInput>(
                   form->row(u"baby_name")->componentUI())
                   ->editable());
  m.tap(*form->pageBottomUI());
  EXPECT_EQ(m.answer(), u"报名成功");
  // Two rows are her earlier sign-up and this one. Both carry the same `baby_id`, so the form
  // enrolled the child it found and did not create another of the same name.
  EXPECT_EQ(m.rows("SELECT COUNT(*) FROM sign_ups WHERE baby_id = " + child).at(0), "2")
      << "the very child, in a second class";
}

}  // namespace
}  // namespace orvo::teacher::manager::clazz
