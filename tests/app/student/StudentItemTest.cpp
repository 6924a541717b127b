// The pupil row and the tab's search on their own.
#include "teacher/student/StudentItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "framework/tools/Qiniu.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "teacher/student/Students.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::student {
namespace {

using framework::system::Theme;
using platform::value::Record;
using platform::value::toUtf8;
using platform::value::Value;

// The text is matched character for character, never as a pattern: "[小]" would find 小明 as a
// regular expression but is expected to miss, while "(" and "." are found only where the name
// really holds them. An empty text matches even an empty name.
TEST(StudentsSearch, TheTextIsAPlainPartOfTheName) {
  const struct {
    std::u16string name, text;
    bool found;
  } cases[] = {
      {u"小明", u"小", true},      {u"小明", u"明", true}, {u"小明", u"", true},
      {u"小明", u"大", false},     {u"小明", u"(", false}, {u"小明", u".*", false},
      {u"小明", u"[小]", false},   {u"乐(乐", u"(", true}, {u"a.b", u".", true},
      {u"小明", u"小明明", false}, {u"", u"", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Students::matches(c.name, c.text), c.found)
        << toUtf8(c.name) << " / " << toUtf8(c.text);
}

TEST(StudentItem, TheThirdLineAndThePortrait) {
  // A null count reads as 0, so the line still shows a number when the record carries none.
  EXPECT_EQ(StudentItem::workText(Value(0)), u"0项作业进行中");
  EXPECT_EQ(StudentItem::workText(Value::null()), u"0项作业进行中");
  EXPECT_EQ(StudentItem::workText(Value(11)), u"11项作业进行中");
  const Value fallback(user::UserService::defaultBabyImage);
  const struct {
    Value portrait, shown;
  } cases[] = {
      {Value::null(), fallback},
      {Value(u""), fallback},
      {fallback, fallback},
      {Value(u"key-1"), framework::tools::Qiniu::createThumbUrl(Value(u"key-1"), 200, 200)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StudentItem::portraitOf(c.portrait).toString(), c.shown.toString());
}

// The flags and the width are set before setData, so they are in place when the row takes its data
// and refresh lays it out. The page variant turns on the toggle and the note, which the tab's row
// leaves at their defaults.
std::shared_ptr<StudentItem> row(const Value& record, bool page) {
  auto item = std::make_shared<StudentItem>();
  item->setWidth(720);
  if (page) {
    item->needmoreImage = item->needGap = false;
    item->needFocus = item->needNote = true;
  }
  item->setData(record);
  item->refresh();
  return item;
}

TEST(StudentItem, ThePagesRowAddsTheToggleAndTheNoteLine) {
  Theme::reset();
  const Value record(Record::make({{u"id", Value(7)},
                                   {u"bname", Value(u"小明")},
                                   {u"birthday", Value::null()},
                                   {u"currentWorkNum", Value(2)},
                                   {u"attention_id", Value(3)},
                                   {u"content", Value(u"爱画画")}}));
  auto tab = row(record, false);
  EXPECT_FALSE(tab->focusUI());
  EXPECT_FALSE(tab->noteLabel());
  EXPECT_EQ(tab->ageLabel()->getText(), u"") << "no birthday, no age";
  EXPECT_EQ(tab->workLabel()->getText(), u"2项作业进行中");

  auto page = row(record, true);
  ASSERT_TRUE(page->focusUI());
  EXPECT_EQ(page->focusUI()->getValue().toString(), StudentItem::kCancelFocus);
  ASSERT_TRUE(page->noteLabel());
  EXPECT_EQ(page->noteLabel()->getText(), u"爱画画");
  const double oneLine = page->height();
  // At a row width of 720, 200 characters would need to be under 3.6 wide each to fit one line, so
  // this note has to wrap. The height measured just before is the one-line baseline.
  page->updateNotes(Value(std::u16string(200, u'长')));
  EXPECT_GT(page->height(), oneLine) << "the row ends under a longer note";
  EXPECT_GE(page->height(), page->noteLabel()->y() + page->noteLabel()->height());
  page->updateNotes(Value::null());
  EXPECT_EQ(page->noteLabel()->getText(), u"");

  // The set goes through to the record that the Value refers to, so the row built next from the
  // same Value sees no attention_id and an empty note. The toggle then offers kFocus instead of
  // kCancelFocus.
  record.asRecord()->set(u"attention_id", Value::null());
  record.asRecord()->set(u"content", Value(u""));
  page = row(record, true);
  EXPECT_EQ(page->focusUI()->getValue().toString(), StudentItem::kFocus);
  EXPECT_EQ(page->noteLabel()->getText(), u"");
}

}  // namespace
}  // namespace orvo::teacher::student
