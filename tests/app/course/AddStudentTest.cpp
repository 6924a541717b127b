// Enrolment from the lesson page end to end, the app headless against tavelo-server with the
// demo data and the demo teacher: the number checks, the children a number finds, the choice,
// "报名" and what the lesson page makes of the new pupils; and the number rule on its own.
#include "teacher/course/detail/AddStudent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/perform/TeachingRoad.h"
#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/component/TextInput.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/text/TextField.h"
#include "platform/value/Utf.h"
#include "teacher/MobileNumber.h"
#include "teacher/course/CurrentCourse.h"
#include "teacher/course/detail/CourseDetail.h"
#include "teacher/course/detail/StudentItem.h"
#include "teacher/head/Head.h"

namespace orvo::teacher::course::detail {
namespace {

using framework::component::UIComponent;
using framework::system::Application;
using platform::value::Value;

// Today's first lesson with three pupils: its fourth taken out of the class.
void threePupils(TeachingRoad& r) {
  // The update goes by child alone, so it marks that child's sign-ups in all classes, not just
  // this lesson's. The fixed index 3 needs a demo lesson with at least four pupils.
  const auto pupils = r.pupilsOf(r.todaysLessons()[0]);
  r.execute("UPDATE sign_ups SET tag = '1' WHERE baby_id = " + std::to_string(pupils[3]));
}

// Opens the enrolment page the way a teacher reaches it: the lesson tab's first row, its lesson
// page, then addStudents(). Each test starts with that page on top, an untouched input and a class
// of three.
class AddStudentTest : public ::testing::Test {
 protected:
  AddStudentTest() : road(threePupils, true) {
    auto tab = std::dynamic_pointer_cast<CurrentCourse>(road.head()->currentCourse());
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // set-up throws and the test body does not run on null pages.
    if (!tab || !tab->currentCourses) throw std::runtime_error("no lessons today");
    lesson = std::make_shared<CourseDetail>();
    // The tab's first row has to be the lesson that threePupils changed, todaysLessons()[0]; the
    // count of three checked below relies on it.
    lesson->setData(tab->currentCourses->getItemAt(0));
    Application::current()->addPage(lesson);
    road.settle();
    lesson->addStudents();
    road.settle();
    page = road.top<AddStudent>();
    if (!page) throw std::runtime_error("the enrolment page did not open");
  }

  // Types `number` into the emptied input and taps "搜索".
  void search(const std::u16string& number) {
    // A tap on the input while it shows its placeholder empties it.
    if (page->input()->getText() != AddStudent::kPlaceholder) page->input()->setValue(Value(u""));
    // An empty number is set directly because nothing is typed. On an untouched input the
    // placeholder would otherwise stay as the text, and the search would raise the alert for a
    // wrong number instead of the one for a missing number.
    if (number.empty())
      page->input()->setValue(Value(u""));
    else
      road.typeInto(*page->input(), number);
    // Settling lets the reply arrive and the list fill before a test reads the rows or the alert.
    page->search();
    road.settle();
  }
  std::vector<std::shared_ptr<UIComponent>> rows() const {
    std::vector<std::shared_ptr<UIComponent>> out;
    // Children of the list that are no UIComponent are skipped, so an index into the result may
    // differ from the child index in the list.
    for (int i = 0; i < page->list()->numChildren(); ++i)
      if (auto row = std::dynamic_pointer_cast<UIComponent>(page->list()->getChildAt(i)))
        out.push_back(row);
    return out;
  }
  std::shared_ptr<UIComponent> rowOf(const std::u16string& name) const {
    for (const auto& row : rows())
      if (row->data().get(u"bname").toString() == name) return row;
    // Tests dereference the result directly, so the name they ask for must be among the children
    // of the latest search.
    return nullptr;
  }
  uint32_t buttonColour() const { return page->button()->backgroundColor(); }

  // Declared first, so it is built before the two pages and destroyed after them: the pages need
  // the running app.
  TeachingRoad road;
  std::shared_ptr<CourseDetail> lesson;
  std::shared_ptr<AddStudent> page;
};

TEST_F(AddStudentTest, NumbersThatAreNoMobileNumberSendNothing) {
  // Opening the pages has already made calls, so the test compares with this count instead of with
  // zero.
  const int calls = road.callsReceived();
  // Untouched, the input holds its placeholder.
  page->search();
  road.settle();
  // The placeholder is the input's real text here, so it fails the number rule like any other
  // wrong text and does not count as empty.
  EXPECT_EQ(road.dismissAlert(), u"请输入正确的手机号！") << "the placeholder";
  // One digit short, one too many, a second digit of 2 and of 6, a letter and a space in place of
  // a digit. The empty text comes last and has an alert of its own.
  const struct {
    const char16_t* typed;
    const char16_t* alert;
  } cases[] = {
      {u"1380000000", u"请输入正确的手机号！"},
      {u"138000000000", u"请输入正确的手机号！"},
      {u"12800000000", u"请输入正确的手机号！"},
      {u"16800000000", u"请输入正确的手机号！"},
      {u"1380000000a", u"请输入正确的手机号！"},
      {u"1380000 000", u"请输入正确的手机号！"},
      {u"", u"请输入手机号！"},
  };
  for (const auto& c : cases) {
    search(c.typed);
    EXPECT_EQ(road.dismissAlert(), c.alert) << platform::value::toUtf8(c.typed);
  }
  // An unchanged count shows that the refusals were made in the app, without asking the server.
  EXPECT_EQ(road.callsReceived(), calls);
  EXPECT_TRUE(rows().empty());
}

TEST_F(AddStudentTest, ChildrenAreFoundChosenAndSignedUpInTheLesson) {
  EXPECT_EQ(lesson->countLabel()->textField()->text(), u"上课学生（3）");
  search(u"15800000202");
  EXPECT_EQ(road.dismissAlert(), u"未搜索到宝贝！") << "a parent without children";
  EXPECT_TRUE(rows().empty());

  // A child of the lesson is refused and changes nothing.
  search(u"15800000101");
  // Fatal on purpose, as the next line indexes the first row.
  ASSERT_EQ(rows().size(), 1u);
  road.tap(*rows()[0]);
  EXPECT_EQ(road.dismissAlert(), u"该学生已报名！");
  EXPECT_FALSE(AddStudent::chosen(*rows()[0]));
  EXPECT_EQ(buttonColour(), AddStudent::kIdleColor);

  // The parent with two children: one ticked, the other ticked and unticked.
  search(u"15800000201");
  ASSERT_EQ(rows().size(), 2u);
  road.tap(*rowOf(u"小雨"));
  road.tap(*rowOf(u"小雪"));
  road.tap(*rowOf(u"小雪"));
  // Three taps leave one choice: the first child on, the second on and off again. Fatal, because
  // the next line reads item 0.
  ASSERT_EQ(page->selectedItems()->length(), 1);
  EXPECT_EQ(page->selectedItems()->getItemAt(0).get(u"bname").toString(), u"小雨");
  EXPECT_TRUE(AddStudent::chosen(*rowOf(u"小雨")));
  EXPECT_FALSE(AddStudent::chosen(*rowOf(u"小雪")));
  EXPECT_EQ(buttonColour(), framework::system::Theme::systemColor);
  EXPECT_TRUE(road.shot("add-student.png"));

  // "报名" sends the number that listed the children, whatever the input holds now.
  page->input()->setValue(Value(u"13900000000"));
  // Only the input's text has changed since the search. The number stored with the sign-up,
  // checked at the end of this test, tells which of the two was sent.
  road.tap(*page->button());
  EXPECT_EQ(road.dismissAlert(), u"报名成功！");
  EXPECT_EQ(road.top<CourseDetail>(), lesson) << "the page left";
  // Tiles, count label and pupil list each have to go from 3 to 4. They are checked one by one
  // because one could follow while another keeps its old state.
  EXPECT_EQ(lesson->tiles().size(), 4u);
  // The new pupil is appended, so the three earlier tiles keep their places.
  EXPECT_EQ(lesson->tiles().back()->data().get(u"baby_name").toString(), u"小雨");
  EXPECT_EQ(lesson->countLabel()->textField()->text(), u"上课学生（4）") << "the count follows";
  EXPECT_TRUE(lesson->button()->enabled());
  EXPECT_EQ(lesson->students()->length(), 4);
  // The columns are joined with "|" so that one string compares them all. The single expected row
  // also shows that the child was signed up once, and its number is the one searched for, not the
  // one put into the input afterwards.
  EXPECT_EQ(road.rows("SELECT s.user_name || '|' || s.user_phone || '|' || s.operate_id FROM"
                      " sign_ups s JOIN children c ON c.id = s.baby_id WHERE c.name = '小雨'"),
            std::vector<std::string>{"王女士|15800000201|2"});
}

TEST_F(AddStudentTest, ANewSearchClearsTheChoiceAndAFullClassIsTheServersRefusal) {
  search(u"15800000201");
  road.tap(*rowOf(u"小雨"));
  EXPECT_EQ(page->selectedItems()->length(), 1);
  // The same number again, so the same children are listed and the lost choice can only come from
  // searching anew.
  search(u"15800000201");
  EXPECT_EQ(page->selectedItems()->length(), 0) << "a new search starts a new choice";
  EXPECT_FALSE(AddStudent::chosen(*rowOf(u"小雨")));
  EXPECT_EQ(buttonColour(), AddStudent::kIdleColor);
  // Pressing with nothing chosen is answered by an alert; the button's idle colour does not stop
  // the tap.
  road.tap(*page->button());
  EXPECT_EQ(road.dismissAlert(), u"请选择学生！");

  // The class has three pupils already, so a limit of 3 leaves no place. It is set after the page
  // has opened and searched, so the refusal depends on what the server finds when the sign-up
  // arrives.
  road.execute("UPDATE clazzes SET num = 3 WHERE name = '美术一班'");
  road.tap(*rowOf(u"小雪"));
  road.tap(*page->button());
  EXPECT_EQ(road.dismissAlert(), u"班级人数已满");
  EXPECT_EQ(road.top<AddStudent>(), page) << "the page stays for another try";
  // The query covers all classes, so the demo data must not have this child signed up anywhere.
  EXPECT_TRUE(road.rows("SELECT s.auid FROM sign_ups s JOIN children c ON c.id = s.baby_id"
                        " WHERE c.name = '小雪'")
                  .empty());
}

// Accepted are a 1, then 3, 4, 5, 7 or 8, then nine more digits. The table varies one condition at
// a time: second digits 9, 6 and 2, a first digit 2, ten and twelve digits, and a letter at the
// end. Full-width digits are refused as well, although they read as a number.
TEST(MobileNumber, ElevenCharactersOfOneThenThreeFourFiveSevenOrEight) {
  const struct {
    const char16_t* text;
    bool mobile;
  } cases[] = {
      {u"13800000000", true},
      {u"14800000000", true},
      {u"15800000000", true},
      {u"17800000000", true},
      {u"18800000000", true},
      {u"19800000000", false},
      {u"16800000000", false},
      {u"12800000000", false},
      {u"23800000000", false},
      {u"1380000000", false},
      {u"138000000000", false},
      {u"1380000000a", false},
      {u"１３８００００００００", false},
      {u"手机号", false},
      {u"", false},
  };
  // A failed expectation does not end the loop, so one run reports all wrong cases, each with its
  // text.
  for (const auto& c : cases)
    EXPECT_EQ(MobileNumber::valid(c.text), c.mobile) << platform::value::toUtf8(c.text);
}

}  // namespace
}  // namespace orvo::teacher::course::detail
