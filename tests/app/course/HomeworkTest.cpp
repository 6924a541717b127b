// Homework for a finished lesson end to end, the app headless against tavelo-server with the
// demo data and the demo teacher: choosing the pupils on the lesson page, the homework
// chooser page by page, a new homework written in the editor, the assignment stored and what
// the lesson page makes of it.
#include "teacher/work/Homework.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/perform/TeachingRoad.h"
#include "framework/ArrayList.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/TextArea.h"
#include "framework/component/TextInput.h"
#include "framework/system/Application.h"
#include "platform/text/TextField.h"
#include "platform/value/Utf.h"
#include "server/rpc/MethodTable.h"
#include "support/server/CallRecorder.h"
#include "teacher/Menu.h"
#include "teacher/course/CourseService.h"
#include "teacher/course/CurrentCourse.h"
#include "teacher/course/detail/CourseDetail.h"
#include "teacher/course/detail/StudentItem.h"
#include "teacher/head/Head.h"
#include "teacher/work/AddWork.h"

namespace orvo::teacher::work {
namespace {

using course::detail::CourseDetail;
using course::detail::StudentItem;
using framework::component::FormItem;
using framework::component::TextInput;
using framework::system::Application;
using platform::value::Value;

// Today's second lesson (英语启蒙班, with the demo's lesson record) over since the small
// hours, its first two pupils rated, the other two not yet.
void finished(TeachingRoad& r) {
  const auto lesson = std::to_string(r.todaysLessons()[1]);
  const auto pupils = r.pupilsOf(r.todaysLessons()[1]);
  // The lesson keeps today's date, so it is still among today's lessons, and ends at 00:01, so it
  // is over for all but the first minute of the day.
  r.execute(
      "UPDATE course_plans SET attend_time = date('now', 'localtime') || ' 00:00',"
      " finish_time = date('now', 'localtime') || ' 00:01' WHERE auid = " +
      lesson);
  // Rating just two of the four pupils gives the tests both kinds of tile: the first two can be
  // chosen for homework, the others cannot.
  for (size_t i = 0; i < 2; ++i)
    r.execute(
        "INSERT INTO performs (org_id, course_plan_id, baby_id, uid, initiative_id,"
        " independ_id, heart_id, cognitive_style_id, date_id, perform, content, dateline)"
        " VALUES (1, " +
        lesson + ", " + std::to_string(pupils[i]) +
        ", 2, 1, 1, 1, 1, 1, '积极开口跟读', '好', datetime('now', 'localtime'))");
}

class HomeworkTest : public ::testing::Test {
 protected:
  // Opens the lesson page directly, with the second of the tab's lessons, the one finished()
  // prepared. That function is handed to road as its setup, so the tab already loads the lesson as
  // over.
  HomeworkTest()
      : road(finished, true, [this](server::rpc::MethodTable& m) {
          const std::u16string service(course::CourseService::kClassPath);
          // Only queryTask and addWork are recorded. The tests below that expect exactly one call
          // rely on it, as other calls do not show up.
          recorder.install(m, {{service, u"queryTask"}, {service, u"addWork"}});
        }) {
    auto tab = std::dynamic_pointer_cast<course::CurrentCourse>(road.head()->currentCourse());
    if (!tab || !tab->currentCourses) throw std::runtime_error("no lessons today");
    lesson = std::make_shared<CourseDetail>();
    lesson->setData(tab->currentCourses->getItemAt(1));
    Application::current()->addPage(lesson);
    road.settle();
  }

  // Only the form items of the list are rows; other children are passed over. Tests call it afresh
  // after each load instead of keeping the result.
  std::vector<std::shared_ptr<FormItem>> rows(const Homework& page) const {
    std::vector<std::shared_ptr<FormItem>> out;
    for (int i = 0; i < page.list()->numChildren(); ++i)
      if (auto row = std::dynamic_pointer_cast<FormItem>(page.list()->getChildAt(i)))
        out.push_back(row);
    return out;
  }
  std::u16string buttonText(const framework::component::Label& l) const {
    return l.textField()->text();
  }
  // The input of row `index` of a form.
  static std::shared_ptr<TextInput> input(const framework::component::Form& form, int index) {
    // Null if the child is no form item or holds no text input. Callers use the result unchecked,
    // so index has to name a text row.
    auto row = std::dynamic_pointer_cast<FormItem>(form.getChildAt(index));
    return row ? std::dynamic_pointer_cast<TextInput>(row->componentUI()) : nullptr;
  }

  tests::CallRecorder recorder;
  TeachingRoad road;
  std::shared_ptr<CourseDetail> lesson;
};

TEST_F(HomeworkTest, ChosenPupilsGetTheChosenHomeworkAndANewOne) {
  const auto tiles = lesson->tiles();
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_EQ(buttonText(*lesson->button()), u"布置作业");
  road.tap(*lesson->button());
  // The button works in two steps: the first tap lets pupils be chosen, the second goes on to the
  // homework with those chosen.
  EXPECT_EQ(buttonText(*lesson->button()), u"下一步");
  EXPECT_TRUE(tiles[0]->selectable());
  EXPECT_TRUE(tiles[1]->selectable());
  EXPECT_FALSE(tiles[2]->selectable()) << "not rated yet";
  road.tap(*lesson->button());
  EXPECT_EQ(road.dismissAlert(), u"请选择学生！");
  road.tap(*tiles[1]);
  road.tap(*tiles[1]);
  EXPECT_EQ(lesson->selectedStudents()->length(), 0) << "ticked and unticked";
  road.tap(*tiles[0]);
  road.tap(*tiles[1]);
  EXPECT_EQ(lesson->selectedStudents()->length(), 2);
  // A tile not selectable still shows its pupil.
  road.tap(*tiles[2]);
  EXPECT_EQ(road.alertText(), u"还没有该学生的课堂表现");
  road.pressAlert(u"去录入");
  road.settle();
  // Leaves the page that the alert opened. The lesson page is still in its choosing step with both
  // ticks, so the next tap on the button goes straight to the homework.
  Application::current()->back();

  road.tap(*lesson->button());
  auto chooser = road.top<Homework>();
  ASSERT_TRUE(chooser);
  EXPECT_EQ(chooser->title(), u"选择作业");
  // The next page is asked for by creation time. A time alone cannot part two tasks of the same
  // second, so the eleventh comes along with the tenth and is not lost between two pages.
  EXPECT_EQ(rows(*chooser).size(), 11u) << "ten and the one of the tenth's second";
  EXPECT_EQ(buttonText(*chooser->button()), u"(已选0项) 布置");
  road.tap(*chooser->button());
  EXPECT_EQ(road.dismissAlert(), u"请选择要布置的作业！");
  EXPECT_TRUE(road.shot("homework.png"));

  // The next page is keyed by the last row's creation time.
  const Value last = rows(*chooser).back()->data();
  recorder.clear();
  chooser->loadNextPage();
  road.settle();
  ASSERT_EQ(rows(*chooser).size(), 12u);
  ASSERT_EQ(recorder.callsWithArguments().size(), 1u);
  // The closing bracket in the pattern makes the time the last argument.
  EXPECT_NE(recorder.callsWithArguments()[0].find("\"" + last.get(u"createTime").toUtf8() + "\"]"),
            std::string::npos);

  // One task chosen; a search lists it again ticked, and it stays chosen once.
  road.tap(*rows(*chooser)[0]);
  EXPECT_EQ(buttonText(*chooser->button()), u"(已选1项) 布置");
  chooser->loadFirstPage();
  road.settle();
  // The rows are fetched again after the load. The tick has to come back on the new listing, and
  // the list of selected items must not gain the task a second time.
  EXPECT_TRUE(Homework::ticked(*rows(*chooser)[0]));
  EXPECT_EQ(chooser->selectedItems()->length(), 1);

  // A new homework.
  road.tapRight(*chooser);
  auto editor = road.top<AddWork>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->title(), u"新增作业");
  road.tapRight(*editor);
  EXPECT_EQ(road.dismissAlert(), u"请填写标题！");
  road.typeInto(*editor->titleInput(), u"唱颜色歌");
  road.tapRight(*editor);
  EXPECT_EQ(road.dismissAlert(), u"请填写内容！") << "the placeholder counts as no content";
  road.typeInto(*editor->contentInput(), u"回家唱给爸爸妈妈听。");
  // Written straight into the field, as its form is not the one showing. The rows 0, 1 and 2 are
  // the good, bad and other standard; with row 1 left out the save must be refused by name.
  input(*editor->standards(), 0)->setValue(Value(u"唱完整"));
  road.tapRight(*editor);
  EXPECT_EQ(road.dismissAlert(), u"请填写负向表现！");
  EXPECT_TRUE(editor->basic()->visible()) << "the tab strip does not move";
  EXPECT_FALSE(editor->standards()->visible());
  input(*editor->standards(), 1)->setValue(Value(u"不开口"));
  input(*editor->standards(), 2)->setValue(Value(u"跟着哼"));
  EXPECT_TRUE(road.shot("add-work.png"));
  recorder.clear();
  // The strip's tabs show their forms and keep what was typed.
  road.tap(*editor->menu()->tabs()[1]);
  EXPECT_TRUE(editor->abilities()->visible());
  EXPECT_TRUE(road.shot("add-work-abilities.png"));
  road.tap(*editor->menu()->tabs()[2]);
  EXPECT_TRUE(editor->standards()->visible());
  EXPECT_FALSE(editor->basic()->visible());
  EXPECT_TRUE(Menu::isChosen(*editor->menu()->tabs()[2]));
  EXPECT_TRUE(road.shot("add-work-standards.png"));
  road.tapRight(*editor);
  EXPECT_EQ(road.dismissAlert(), u"新增成功！");
  ASSERT_EQ(recorder.callsWithArguments().size(), 1u);
  // In the order sent: the lesson, two further values, title and content, then "" for the missing
  // picture and null for the missing intelligence, and last the three standards in row order.
  EXPECT_EQ(recorder.callsWithArguments()[0],
            "orvo.teacher.course.CourseService.addWork [" +
                std::to_string(road.todaysLessons()[1]) +
                ",2,\"1\",\"唱颜色歌\",\"回家唱给爸爸妈妈听。\",\"\",null,\"唱完整\",\"不开口\","
                "\"跟着哼\"]")
      << "no picture, no intelligence";
  EXPECT_EQ(road.top<Homework>(), chooser);
  // The new task leads the list but is not chosen by itself, so the count still stands for the
  // first task alone.
  EXPECT_EQ(rows(*chooser)[0]->data().get(u"taskName").toString(), u"唱颜色歌");
  EXPECT_FALSE(Homework::ticked(*rows(*chooser)[0]));
  EXPECT_EQ(buttonText(*chooser->button()), u"(已选1项) 布置") << "the count is unchanged";
  // The columns good, bad and other are joined without a separator; the text ends in | because
  // files is empty.
  EXPECT_EQ(road.rows("SELECT content || '|' || good || bad || other || '|' || files FROM"
                      " library_tasks WHERE taskName = '唱颜色歌'"),
            std::vector<std::string>{"回家唱给爸爸妈妈听。|唱完整不开口跟着哼|"});

  // Both given to both pupils.
  road.tap(*rows(*chooser)[0]);
  EXPECT_EQ(buttonText(*chooser->button()), u"(已选2项) 布置");
  road.tap(*chooser->button());
  EXPECT_EQ(road.dismissAlert(), u"布置成功！");
  EXPECT_EQ(road.top<CourseDetail>(), lesson);
  // Two tasks for two pupils make four rows.
  EXPECT_EQ(road.rows("SELECT COUNT(*) FROM baby_tasks WHERE course_plan_id = " +
                      std::to_string(road.todaysLessons()[1])),
            std::vector<std::string>{"4"});
  EXPECT_FALSE(tiles[0]->enabled());
  EXPECT_FALSE(tiles[1]->enabled());
  EXPECT_TRUE(tiles[0]->data().get(u"hasWork").toBoolean());
  EXPECT_FALSE(tiles[0]->getValue().toBoolean());
  EXPECT_EQ(buttonText(*lesson->button()), u"布置作业");
  // Null and not an empty list: the page is back to where it was before the first tap on its
  // button.
  EXPECT_TRUE(lesson->selectedStudents() == nullptr);
  // Were a tile of a pupil with homework tapped, it would say so and stay unticked.
  tiles[0]->setEnabled(true);
  road.tap(*tiles[0]);
  EXPECT_EQ(road.dismissAlert(), u"已布置作业！");
  EXPECT_FALSE(tiles[0]->getValue().toBoolean());
  // Nobody rated is left without homework.
  road.tap(*lesson->button());
  // Two pupils have their homework and two are not rated, so no tile could be chosen and the
  // button asks for ratings instead of changing to the choice.
  EXPECT_EQ(road.alertText(), u"先录入学生表现");
  EXPECT_EQ(road.alertButtons(), std::vector<std::u16string>{u"去录入"});
  road.pressAlert(u"去录入");
  road.settle();
  EXPECT_EQ(road.stackTitles().back(), u"表现录入") << "the lesson has its record";
}

TEST_F(HomeworkTest, AnEmptyLibraryOpensWithItsAlertAndPagesNoFurther) {
  road.execute("DELETE FROM library_tasks");
  auto chooser = std::make_shared<Homework>();
  chooser->course_plan_id = lesson->data().get(u"auid");
  recorder.clear();
  Application::current()->addPage(chooser);
  road.settle();
  EXPECT_EQ(road.dismissAlert(), u"没有作业！");
  EXPECT_TRUE(rows(*chooser).empty());
  EXPECT_EQ(buttonText(*chooser->button()), u"(已选0项) 布置");
  ASSERT_EQ(recorder.callsWithArguments().size(), 1u);
  EXPECT_NE(recorder.callsWithArguments()[0].find("queryTask [2,\"\",\""), std::string::npos)
      << "the placeholder searches for everything";
  // With no last row there is no creation time to go on from, so no call may be made and the count
  // stays at 1.
  chooser->loadNextPage();
  road.settle();
  EXPECT_EQ(recorder.callsWithArguments().size(), 1u) << "nothing to page after";
}

TEST_F(HomeworkTest, AContentOfSpacesIsSentAsTyped) {
  auto editor = std::make_shared<AddWork>();
  editor->course_plan_id = lesson->data().get(u"auid");
  Application::current()->addPage(editor);
  road.settle();
  road.typeInto(*editor->titleInput(), u"空白");
  // Three spaces differ from the untouched placeholder, which is what the editor refuses. They are
  // neither trimmed nor taken for empty.
  road.typeInto(*editor->contentInput(), u"   ");
  // The standards are required as well; left empty, they would stop the save before the content is
  // sent.
  for (int i = 0; i < 3; ++i) input(*editor->standards(), i)->setValue(Value(u"x"));
  recorder.clear();
  road.tapRight(*editor);
  EXPECT_EQ(road.dismissAlert(), u"新增成功！");
  ASSERT_EQ(recorder.callsWithArguments().size(), 1u);
  EXPECT_NE(recorder.callsWithArguments()[0].find(",\"空白\",\"   \","), std::string::npos);
}

TEST_F(HomeworkTest, AFailedAssignmentKeepsThePageAndItsChoice) {
  road.tap(*lesson->button());
  road.tap(*lesson->tiles()[0]);
  road.tap(*lesson->button());
  auto chooser = road.top<Homework>();
  ASSERT_TRUE(chooser);
  road.tap(*rows(*chooser)[0]);
  // The ids are kept for comparison rather than expected to be none, so homework already in the
  // demo data does not matter.
  const auto given = road.rows("SELECT id FROM baby_tasks ORDER BY id");
  // The pupil left the class meanwhile: the server gives nothing.
  road.execute("UPDATE sign_ups SET tag = '1' WHERE baby_id = " +
               lesson->tiles()[0]->data().get(u"baby_id").toUtf8());
  road.tap(*chooser->button());
  EXPECT_EQ(road.dismissAlert(), u"布置失败！");
  EXPECT_EQ(road.top<Homework>(), chooser);
  EXPECT_EQ(chooser->selectedItems()->length(), 1);
  EXPECT_EQ(road.rows("SELECT id FROM baby_tasks ORDER BY id"), given) << "nothing is given";
}

}  // namespace
}  // namespace orvo::teacher::work
