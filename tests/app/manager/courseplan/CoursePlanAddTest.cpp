// The lesson editor's own rules against tavelo-server: the times it starts with, the checks
// before a save, a teacher page left without a choice, and a change in place that sends
// nothing.
#include "teacher/manager/courseplan/CoursePlanAdd.h"

#include <gtest/gtest.h>

#include "ScheduleRoad.h"
#include "framework/component/FormItem.h"
#include "framework/system/Application.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/manager/RaidoButtonGroupPage.h"

namespace orvo::teacher::manager::courseplan::test {
namespace {

using framework::system::Application;
using platform::value::Record;
using platform::value::Value;

// Covers an editor used without the server: with needAddData off, finishing writes the choices
// into the lesson's own map and hands it to complete.
TEST(CoursePlanAdd, AChangeInPlaceTakesTheOpeningTimeAndWritesOnlyItsMap) {
  ScheduleRoad s(u"2026-10-01 14:05");
  // The map has no attend_time or finish_time at all, so both rows start at the opening time,
  // 14:05. Times that are present but empty behave differently, as the next test shows.
  const Value lesson(Record::make({{u"weekStr", Value(u"第4周【周四】")},
                                   {u"attend_date", Value(u"2026-10-01")},
                                   {u"state", Value(u"未上课")}}));
  auto editor = std::make_shared<CoursePlanAdd>();
  editor->needAddData = false;
  editor->setData(lesson);
  Value completed, isNew;
  // Both results are captured by reference and set by the editor's last step, so they stay
  // undefined until it finishes.
  editor->complete = Value(
      platform::value::makeFunction([&](Value l, Value added) { completed = l, isNew = added; }));
  Application::current()->addPage(editor);
  s.road.settle();
  EXPECT_EQ(editor->mode(), u"完成");
  EXPECT_EQ(editor->rowText(u"attend_time"), u"14:05");
  EXPECT_EQ(editor->rowText(u"finish_time"), u"14:05");

  s.pick(*editor, u"clazz_name", u"美术一班");
  s.pick(*editor, u"class_title", u"创意美术");
  s.pick(*editor, u"teacher_name", u"演示老师");
  // "选择完成" with nothing selected empties the row.
  s.tap(*editor->row(u"teacher_name"));
  auto teachers = s.top<RaidoButtonGroupPage>();
  ASSERT_TRUE(teachers);
  EXPECT_EQ(teachers->getValue().toNumber(), 2) << "the row's teacher is selected";
  // Clears the selection on the choice page; confirming it must then clear both the id and the
  // text of the editor's row, not keep the old teacher.
  teachers->setValue(Value::null());
  s.tapTitleRight(*teachers);
  EXPECT_EQ(s.topPage(), editor);
  EXPECT_TRUE(editor->rowId(u"teacher_name").isNull());
  EXPECT_EQ(editor->rowText(u"teacher_name"), u"");
  s.tapTitleRight(*editor);
  EXPECT_EQ(s.takeAlert(), u"请选择授课老师！");

  s.pick(*editor, u"teacher_name", u"演示老师");
  // Counted after the picks, so that only calls made by finishing the editor would change the
  // number.
  const int asked = s.calls();
  s.tapTitleRight(*editor);
  EXPECT_EQ(s.alert(), u"");
  EXPECT_EQ(s.calls(), asked) << "nothing goes to the server";
  EXPECT_NE(s.topPage(), editor);
  EXPECT_FALSE(isNew.toBoolean());
  // The same record comes back, not a copy, which is why the values below can be read from the
  // lesson itself.
  EXPECT_TRUE(completed.strictEquals(lesson));
  // The rows show bare times, but the map gets them joined with attend_date: 14:05 becomes
  // "2026-10-01 14:05". Each choice is written as an id and a name. No classroom was chosen, so
  // its id is 0 and its name empty, and the save still passes.
  const struct {
    const char16_t* key;
    Value value;
  } written[] = {
      {u"attend_time", Value(u"2026-10-01 14:05")},
      {u"finish_time", Value(u"2026-10-01 14:05")},
      {u"clazz_id", Value(1)},
      {u"class_id", Value(1)},
      {u"teacher_id", Value(2)},
      {u"clazzroom_id", Value(0)},
      {u"clazz_name", Value(u"美术一班")},
      {u"class_title", Value(u"创意美术")},
      {u"teacher_name", Value(u"演示老师")},
      {u"clazzroom_name", Value(u"")},
      {u"attendAndFinishTime", Value(u"14:05-14:05")},
      {u"state", Value(u"未上课")},
  };
  for (const auto& w : written)
    EXPECT_TRUE(lesson.get(w.key).looseEquals(w.value)) << platform::value::Value(w.key).toUtf8();
}

// The start is checked before the end, and both before the class, course and teacher, which are
// also missing here but are not the ones reported.
TEST(CoursePlanAdd, ALessonWithoutTimesIsCheckedFirstForThem) {
  ScheduleRoad s;
  // An empty text counts as a given value, so the opening time does not replace it and the row
  // stays unfilled.
  const struct {
    Value begin, end;
    const char16_t* refusal;
  } cases[] = {
      {Value(u""), Value(u"2026-10-01 09:00"), u"请选择上课时间！"},
      {Value(u"2026-10-01 08:00"), Value(u""), u"请选择下课时间！"},
  };
  for (const auto& c : cases) {
    auto editor = std::make_shared<CoursePlanAdd>();
    editor->setData(Value(Record::make({{u"weekStr", Value(u"第4周【周四】")},
                                        {u"attend_date", Value(u"2026-10-01")},
                                        {u"attend_time", c.begin},
                                        {u"finish_time", c.end}})));
    Application::current()->addPage(editor);
    s.road.settle();
    s.tapTitleRight(*editor);
    EXPECT_EQ(s.takeAlert(), c.refusal);
    // The refused editor is still open and has to be left before the next case adds its own.
    Application::current()->back();
  }
}

}  // namespace
}  // namespace orvo::teacher::manager::courseplan::test
