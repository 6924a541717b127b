// The teaching main road end to end, the app headless against tavelo-server on loopback with a
// fresh demo database and the demo teacher: from "录入表现" to the saved lesson record, the
// ratings and absences stored on the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TeachingRoad.h"
#include "framework/ArrayList.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/MediaButton.h"
#include "framework/component/MediaTable.h"
#include "framework/component/RadioButton.h"
#include "framework/component/RadioButtonGroup.h"
#include "framework/component/TextArea.h"
#include "framework/component/TextInput.h"
#include "framework/system/Application.h"
#include "platform/value/Utf.h"
#include "teacher/ImageRaidoButton.h"
#include "teacher/perform/ClassPerform.h"
#include "teacher/perform/ClassPerformForm.h"
#include "teacher/perform/ClassPerformStandard.h"
#include "teacher/perform/PerformRegister.h"
#include "teacher/perform/PerformSelect.h"
#include "teacher/perform/PerformSelectItem.h"
#include "teacher/perform/StudentSelect.h"

namespace orvo::teacher::perform {
namespace {

using framework::component::Container;
using framework::component::FormItem;
using framework::component::UIComponent;
using platform::value::Value;

// Index i here belongs to index i of `kScaleMessages`, and both follow the order in which the
// panel asks for its values; a change of order must be made in both.
constexpr const char16_t* kScaleKeys[] = {u"initiative_id", u"independ_id", u"heart_id",
                                          u"cognitive_style_id", u"date_id"};
constexpr const char16_t* kScaleMessages[] = {u"请选择主动性！", u"请选择独立性！",
                                              u"请选择心理情绪！", u"请选择认知方式！",
                                              u"请选择专注时间！"};

// A single row comes back unchanged, so comparing with a one-line text also proves that there is
// just one row.
std::string joined(const std::vector<std::string>& rows) {
  std::string out;
  for (const auto& r : rows) out += (out.empty() ? "" : "\n") + r;
  return out;
}

// Scrolls the panel so that `ui` shows, for a tap on the stage.
void reveal(Container& panel, const UIComponent& ui) {
  // The distance on screen plus the current scroll is the control's place in the content. A
  // control 900 below the panel's top while scrolled by 300 lies at 1200, and the panel scrolls to
  // 1000, leaving 200 above it. Near the top the result would be negative and is held at 0.
  const double y =
      ui.localToGlobal({0, 0}).y - panel.localToGlobal({0, 0}).y + panel.verticalScrollPosition();
  panel.positionChange(0, std::max(0.0, y - 200));
}

// The toggles of the pupil column, top to bottom.
std::vector<std::shared_ptr<ImageRaidoButton>> toggles(const StudentSelect& column) {
  // The list is a snapshot: pupils leave the column after a successful entry, so call this again
  // rather than keep the result.
  std::vector<std::shared_ptr<ImageRaidoButton>> out;
  for (int i = 0; i < column.numChildren(); ++i)
    if (auto t = std::dynamic_pointer_cast<ImageRaidoButton>(column.getChildAt(i)))
      out.push_back(t);
  return out;
}

// Ids come in column order, so comparing them with `pupilsOf` checks the order as well as the set.
std::vector<int64_t> shownPupils(const StudentSelect& column) {
  std::vector<int64_t> out;
  for (const auto& t : toggles(column))
    out.push_back(static_cast<int64_t>(t->data().get(u"baby_id").toNumber()));
  return out;
}

// Holds no road of its own: each test builds one, with its own preparation, and passes it to these
// helpers.
class TeachingRoadTest : public ::testing::Test {
 protected:
  // Taps a button of the rating panel ("录入", "缺勤") and answers the alert it brings.
  std::u16string press(TeachingRoad& road, PerformRegister& page, std::u16string_view text) {
    // A missing button fails the test and gives an empty text instead of dereferencing null; the
    // same empty text comes back when no alert shows.
    auto button = page.performSelect()->button(text);
    EXPECT_TRUE(button);
    if (!button) return u"";
    road.press(*button);
    return road.dismissAlert();
  }
  // A failed ASSERT leaves only this helper, and the calling test runs on. The tile is scrolled
  // into view first because the tap lands at its place on the stage.
  void choose(TeachingRoad& road, PerformSelect& panel, std::u16string_view key, size_t option) {
    auto tiles = panel.scale(key);
    ASSERT_TRUE(tiles);
    ASSERT_GT(tiles->tiles().size(), option);
    reveal(panel, *tiles->tiles()[option]);
    road.tap(*tiles->tiles()[option]);
  }
  // The options are the lesson record's own texts: 0 is its `good`, 1 its `bad` and 2 its `other`.
  void chooseStandard(TeachingRoad& road, PerformSelect& panel, size_t option) {
    auto buttons = panel.standards()->buttons();
    ASSERT_GT(buttons.size(), option);
    reveal(panel, *buttons[option]);
    road.tap(*buttons[option]);
  }
  // The old text is replaced before typing, so the field ends up with just `text`.
  void comment(TeachingRoad& road, PerformSelect& panel, const std::u16string& text) {
    reveal(panel, *panel.comment());
    panel.comment()->setValue(Value(u""));
    road.typeInto(*panel.comment(), text);
  }
};

TEST_F(TeachingRoadTest, WithoutALessonTodayThereIsNothingToRate) {
  // The lessons are withdrawn before sign-in, so the home page never gets one to offer.
  TeachingRoad road([](TeachingRoad& r) {
    r.execute(
        "UPDATE course_plans SET is_release = '0' WHERE attend_date = date('now', 'localtime')");
  });
  road.tapEntry();
  EXPECT_EQ(road.dismissAlert(), u"没有课程！");
  EXPECT_EQ(road.stackTitles().size(), 1u);
}

TEST_F(TeachingRoadTest, FromTheLessonRecordToSavedRatingsAndAbsences) {
  TeachingRoad road;
  const auto lessons = road.todaysLessons();
  // An ASSERT, since the lesson is taken by index next; the same holds for the four pupils, whose
  // indexes 0 to 3 are used further down.
  ASSERT_EQ(lessons.size(), 3u);
  const int64_t lesson = lessons[0];
  const auto pupils = road.pupilsOf(lesson);
  ASSERT_EQ(pupils.size(), 4u);

  // The first lesson of the day has no record: its first page opens.
  road.tapEntry();
  auto first = road.top<ClassPerform>();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->title(), u"上课记");
  EXPECT_TRUE(road.shot("lesson-record.png"));
  road.tapRight(*first);
  EXPECT_EQ(road.dismissAlert(), u"留下点什么吧！");
  road.typeInto(*first->form()->content(), std::u16string(ClassPerformForm::kPlaceholder));
  road.tapRight(*first);
  EXPECT_EQ(road.dismissAlert(), u"留下点什么吧！") << "the placeholder counts as no text";
  first->form()->content()->setValue(Value(u""));
  road.typeInto(*first->form()->content(), u"孩子们认识了三原色。");
  road.tapRight(*first);

  auto second = road.top<ClassPerformStandard>();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->title(), u"课堂记录");
  // Rows 0, 1 and 2 are the positive, negative and other behaviour. The cast gives null for a
  // child that is not a `FormItem`, and callers dereference it at once.
  auto rowOf = [&](int i) {
    return std::dynamic_pointer_cast<FormItem>(second->form()->getChildAt(i));
  };
  road.typeInto(*rowOf(0)->componentUI(), u"积极举手");
  EXPECT_TRUE(road.shot("lesson-standards.png"));
  // The rows are filled one at a time, so each attempt is stopped by the next empty row and its
  // message can be told apart.
  road.tapRight(*second);
  EXPECT_EQ(road.dismissAlert(), u"请填写负向表现！");
  road.typeInto(*rowOf(1)->componentUI(), u"走神");
  road.tapRight(*second);
  EXPECT_EQ(road.dismissAlert(), u"请填写其他表现！");
  road.typeInto(*rowOf(2)->componentUI(), u"安静");
  // The attempts so far stored nothing: the record is written only once all three rows are filled.
  EXPECT_TRUE(
      road.rows("SELECT id FROM class_performs WHERE course_plan_id = " + std::to_string(lesson))
          .empty());
  road.tapRight(*second);
  EXPECT_EQ(road.dismissAlert(), u"上课记录入成功！");
  // Both record pages have left the stack, so the register lies directly on the home page.
  EXPECT_EQ(road.stackTitles(), (std::vector<std::u16string>{u"课堂,学生", u"表现录入"}));
  // The two bars after the content enclose an empty `files`; a null there would have turned the
  // whole row into null. The 2 is the teacher's uid, and the final 1 is SQL's true for `course_id`
  // matching the lesson's class.
  EXPECT_EQ(
      joined(road.rows("SELECT content || '|' || files || '|' || good || '|' || bad || '|' ||"
                       " other || '|' || uid || '|' || (course_id = (SELECT class_id FROM"
                       " course_plans WHERE auid = " +
                       std::to_string(lesson) +
                       ")) FROM class_performs WHERE course_plan_id = " + std::to_string(lesson))),
      "孩子们认识了三原色。||积极举手|走神|安静|2|1");

  // The register: every pupil of the lesson, ticked.
  auto page = road.top<PerformRegister>();
  ASSERT_TRUE(page);
  auto column = page->studentSelect();
  auto panel = page->performSelect();
  EXPECT_EQ(shownPupils(*column), pupils);
  for (const auto& t : toggles(*column)) EXPECT_TRUE(t->getValue().toBoolean());
  EXPECT_TRUE(road.shot("perform-register.png"));

  // Nobody ticked: neither button sends anything.
  for (const auto& t : toggles(*column)) road.tap(*t);
  // No scale is chosen yet either, so this also shows that the pupils are checked before the
  // values.
  EXPECT_EQ(press(road, *page, u"录入"), u"请选择学生！");
  EXPECT_EQ(press(road, *page, u"缺勤"), u"请选择学生！");
  for (const auto& t : toggles(*column)) road.tap(*t);

  // The values are asked for in the panel's order, each message as its value is missing.
  for (size_t i = 0; i < 5; ++i) {
    // With i scales filled, the message must name scale i: at i = 3 the first three are set and
    // the fourth is asked for.
    EXPECT_EQ(press(road, *page, u"录入"), kScaleMessages[i]);
    // Option 1 has id 2 and option 3 has id 4, so the five scales are stored as 2, 2, 2, 2, 4, the
    // "22224" expected below.
    choose(road, *panel, kScaleKeys[i], i == 4 ? 3 : 1);
  }
  EXPECT_EQ(press(road, *page, u"录入"), u"请选择孩子的表现！");
  chooseStandard(road, *panel, 0);
  EXPECT_EQ(press(road, *page, u"录入"), u"请填写评语！");
  comment(road, *panel, u"写评语");
  EXPECT_EQ(press(road, *page, u"录入"), u"请填写评语！") << "the placeholder counts as empty";
  comment(road, *panel, u"认真听讲");
  reveal(*panel, *panel->pictures());
  road.pickFromAlbum(*panel->pictures()->addButton());
  const std::u16string files = panel->pictures()->files.toString();
  // Must not be empty, or the later comparisons with `files` would hold without any picture.
  ASSERT_FALSE(files.empty());
  // None of the refused entries left a row behind.
  EXPECT_TRUE(road.rows(std::string("SELECT id FROM ") + TeachingRoad::kTodaysPerforms).empty());

  // The third pupil unticked: the others are rated.
  road.tap(*toggles(*column)[2]);
  EXPECT_EQ(press(road, *page, u"录入"), u"录入成功！");
  EXPECT_EQ(shownPupils(*column), std::vector<int64_t>{pupils[2]});
  // The column is read afresh, so index 0 is now the pupil who stood at index 2 and had been
  // unticked.
  EXPECT_TRUE(toggles(*column)[0]->getValue().toBoolean()) << "the remaining pupil is ticked again";
  for (const char16_t* key : kScaleKeys) EXPECT_TRUE(panel->scale(key)->getValue().isNull());
  EXPECT_TRUE(panel->standards()->getValue().isNull());
  // A cleared comment shows its placeholder, the same text that was refused above as empty.
  EXPECT_EQ(panel->comment()->getText(), u"写评语");
  EXPECT_EQ(panel->pictures()->files.toString(), files) << "the pictures stay for the next group";
  const std::string record = road.rows("SELECT id FROM class_performs WHERE course_plan_id = " +
                                       std::to_string(lesson))[0];
  std::vector<std::string> expected;
  // Index 2 is the unticked pupil and gets no row. The 2 after the record's id is the teacher's
  // uid, and the closing 0 means not absent.
  for (size_t i : {0, 1, 3})
    expected.push_back(std::to_string(pupils[i]) + "|" + record + "|2|22224|积极举手|认真听讲|" +
                       platform::value::toUtf8(files) + "|0");
  // Rows come by `baby_id` but `expected` follows the sign-ups, so the two agree only while the
  // pupils' ids rise in sign-up order.
  EXPECT_EQ(
      road.rows(std::string(
                    "SELECT baby_id || '|' || class_perform_id || '|' || uid || '|' ||"
                    " initiative_id || independ_id || heart_id || cognitive_style_id || date_id"
                    " || '|' || perform || '|' || content || '|' || files || '|' || absent FROM") +
                TeachingRoad::kTodaysPerforms + " ORDER BY baby_id"),
      expected);

  // The last pupil marked absent: the page closes.
  EXPECT_EQ(press(road, *page, u"缺勤"), u"操作成功！");
  EXPECT_EQ(road.stackTitles(), std::vector<std::u16string>{u"课堂,学生"});
  // A null rating is turned into '-' so that it does not make the whole row null. The query is not
  // limited to today's lessons, so it needs the pupil to have no other performs row.
  EXPECT_EQ(road.rows("SELECT absent || '|' || COALESCE(initiative_id, '-') || '|' || perform FROM"
                      " performs WHERE baby_id = " +
                      std::to_string(pupils[2])),
            std::vector<std::string>{"1|-|"});

  // Again: the record is there, nobody is left to rate.
  road.tapEntry();
  auto again = road.top<PerformRegister>();
  ASSERT_TRUE(again);
  // `students` is set although nobody is shown: the list was answered and is empty, unlike the
  // register without a network at the end of the next test.
  EXPECT_TRUE(again->studentSelect()->students);
  EXPECT_EQ(again->studentSelect()->numChildren(), 0);
  EXPECT_EQ(press(road, *again, u"录入"), u"请选择学生！");
  // Its back zone returns to the home page, never to a record page.
  const auto back = again->pageTopUI()->localToGlobal({20, again->pageTopUI()->height() / 2});
  road.stage().tap(back.x, back.y);
  road.settle();
  EXPECT_EQ(road.stackTitles(), std::vector<std::u16string>{u"课堂,学生"});
}

TEST_F(TeachingRoadTest, ARecordSavedMeanwhileAPupilTakenOutAndAStoppedServerChangeNothing) {
  TeachingRoad road;
  const auto lessons = road.todaysLessons();
  const std::string lesson = std::to_string(lessons[0]);

  // Another teacher wrote the lesson's record while this one was typing.
  road.tapEntry();
  auto first = road.top<ClassPerform>();
  ASSERT_TRUE(first);
  road.typeInto(*first->form()->content(), u"内容");
  road.tapRight(*first);
  auto second = road.top<ClassPerformStandard>();
  ASSERT_TRUE(second);
  for (int i = 0; i < 3; ++i)
    road.typeInto(
        *std::dynamic_pointer_cast<FormItem>(second->form()->getChildAt(i))->componentUI(), u"x");
  // Written straight into the database after the pages opened, so the app still takes the lesson
  // for one without a record.
  road.execute(
      "INSERT INTO class_performs (org_id, course_plan_id, course_id, uid, good, bad,"
      " other, create_time) VALUES (1, " +
      lesson + ", 0, 1, 'a', 'b', 'c', '')");
  road.tapRight(*second);
  EXPECT_EQ(road.dismissAlert(), u"上课记录入失败！");
  // Both pages stay open after the refusal.
  EXPECT_EQ(road.stackTitles(),
            (std::vector<std::u16string>{u"课堂,学生", u"上课记", u"课堂记录"}));
  // One row with the other teacher's "a": the late save neither added a second record nor
  // overwrote the first.
  EXPECT_EQ(road.rows("SELECT good FROM class_performs WHERE course_plan_id = " + lesson),
            std::vector<std::string>{"a"});
  auto stack = framework::system::Application::current();
  // Two steps back, one for each record page, lead to the home page.
  stack->back();
  stack->back();

  // The register of that record; a pupil leaves the class before "录入".
  road.tapEntry();
  // The same button now opens the register at once, because the lesson has its record.
  auto page = road.top<PerformRegister>();
  ASSERT_TRUE(page);
  auto panel = page->performSelect();
  for (size_t i = 0; i < 5; ++i) choose(road, *panel, kScaleKeys[i], 0);
  chooseStandard(road, *panel, 2);
  comment(road, *panel, u"好");
  const auto pupils = road.pupilsOf(lessons[0]);
  // The page already shows this pupil and is not told of the change, so the entry still includes
  // them.
  road.execute("UPDATE sign_ups SET tag = '1' WHERE baby_id = " + std::to_string(pupils[0]));
  // One pupil who has left makes the whole entry fail: the other three get no row either, as the
  // empty query below shows.
  EXPECT_EQ(press(road, *page, u"录入"), u"录入失败！");
  EXPECT_EQ(shownPupils(*page->studentSelect()), pupils);
  // Option 2 is the `other` text of the inserted record, and the failed entry has left it chosen.
  EXPECT_EQ(panel->standards()->getValue().toString(), u"c");
  EXPECT_EQ(panel->comment()->getText(), u"好");
  EXPECT_TRUE(road.rows(std::string("SELECT id FROM ") + TeachingRoad::kTodaysPerforms).empty());

  road.stopServer();
  EXPECT_EQ(press(road, *page, u"缺勤"), u"网络请求失败");
  EXPECT_EQ(shownPupils(*page->studentSelect()), pupils);

  // Without the network a register opens with an empty column and no message.
  auto offline = std::make_shared<PerformRegister>();
  // The page is built by hand, so the record and data it works from are copied from the open
  // register before it joins the stack.
  offline->classPerform = page->classPerform;
  offline->setData(page->data());
  framework::system::Application::current()->addPage(offline);
  road.settle();
  EXPECT_EQ(offline->studentSelect()->numChildren(), 0);
  // Null rather than an empty list tells a failed query from a lesson with nobody left to rate.
  EXPECT_FALSE(offline->studentSelect()->students);
  EXPECT_EQ(road.alertText(), u"");
}

}  // namespace
}  // namespace orvo::teacher::perform
