// The teacher row's parts: the sex and age words, the portrait it shows and the cut of the
// course line.
#include "teacher/manager/teacher/TeacherItem.h"

#include <gtest/gtest.h>

#include <string>

#include "app/signin/SignInRoad.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/text/TextField.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::teacher::manager::teacher {
namespace {

using framework::tools::DateUtil;
using platform::value::Record;
using platform::value::Value;

// Turns yyyy-MM-dd text into a date value, so the age cases below rest on fixed days and not on
// the clock.
Value day(std::u16string_view text) { return DateUtil::unformatDate(text, u"yyyy-MM-dd"); }

// The number 1, the text "1" and 1.0 count as one, while the boolean true does not, so a plain
// conversion to a number would break the last case. Null, empty and default-constructed values
// fall to the male word.
TEST(TeacherItemTest, OnlyASexOfOneIsFemale) {
  const struct {
    Value sex;
    std::u16string word;
  } cases[] = {{Value(1), u"女"},   {Value(u"1"), u"女"},   {Value(1.0), u"女"},
               {Value(0), u"男"},   {Value(u"0"), u"男"},   {Value(u""), u"男"},
               {Value(), u"男"},    {Value::null(), u"男"}, {Value(2), u"男"},
               {Value(true), u"男"}};
  for (const auto& c : cases) EXPECT_EQ(TeacherItem::sexText(c.sex), c.word) << c.sex.toUtf8();
}

TEST(TeacherItemTest, TheAgeIsWholeYearsOrMonthsAndNothingWithoutABirthday) {
  // Counted to this fixed day, 2020-06-15 gives 6 whole years and 2026-05-10 gives 7 whole months.
  // A birthday on the day itself already counts, hence 36 for 1990-12-24, and a child born today
  // is 0 years old, not 0 months.
  const Value now = day(u"2026-12-24");
  const struct {
    Value birthday;
    std::u16string age;
  } cases[] = {
      {day(u"2020-06-15"), u"6岁"},
      {day(u"1990-12-24"), u"36岁"},
      {day(u"2026-05-10"), u"7个月"},
      {day(u"2026-12-24"), u"0岁"},
      {Value(u"2020-06-15"), u"6岁"},
      {Value::null(), u""},
      {Value(), u""},
      {Value(u"不是日期"), u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TeacherItem::ageText(c.birthday, now), c.age) << c.birthday.toUtf8();
}

// The default path comes back unchanged, just like null and empty text. Any prefix put on it would
// send the bundled picture to the cloud address meant for keys such as Fk3abc.
TEST(TeacherItemTest, TheDefaultPortraitPathIsNoCloudKey) {
  for (const Value& none : {Value::null(), Value(u""), Value(u"images/register/head.png")})
    EXPECT_EQ(TeacherItem::portraitOf(none).toString(), u"images/register/head.png");
  EXPECT_EQ(TeacherItem::portraitOf(Value(u"Fk3abc")).toString(),
            u"qiniu:Fk3abc?imageView2/1/w/200/h/200");
}

// The callback stands in for measuring, with one unit of width per UTF-16 unit. In a room of 5,
// ABCDEFG ends as ABCD…, and a room of 0 still yields the bare ellipsis. AB with two emoji is 6
// units long and is expected as AB… in a room of 5.
TEST(TeacherItemTest, TheCutDropsOneMoreCharacterBeforeTheEllipsisEachPass) {
  const struct {
    std::u16string text;
    size_t room;  // units that fit
    std::u16string shown;
  } cases[] = {
      {u"ABCDEFG", 7, u"ABCDEFG"},
      {u"ABCDEFG", 6, u"ABCDE…"},
      {u"ABCDEFG", 5, u"ABCD…"},
      {u"ABCDEFG", 2, u"A…"},
      {u"ABCDEFG", 1, u"…"},
      {u"ABCDEFG", 0, u"…"},
      {u"", 0, u""},
      {u"AB", 1, u"…"},
      // Surrogate pairs stay whole.
      {u"AB\U0001F600\U0001F600", 5, u"AB…"},
      {u"A\U0001F600BCD", 4, u"A\U0001F600…"},
  };
  for (const auto& c : cases) {
    int passes = 0;
    const std::u16string shown = TeacherItem::shorten(c.text, [&](const std::u16string& t) {
      ++passes;
      return t.size() <= c.room;
    });
    EXPECT_EQ(shown, c.shown) << platform::value::toUtf8(c.text) << " in " << c.room;
    // No text here is longer than 7 units, so a cut that shrinks on each pass stays well below 12
    // calls.
    EXPECT_LT(passes, 12);
  }
}

TEST(TeacherItemTest, ALongCourseEndsInAnEllipsisThatFitsTheTextBlock) {
  SignInRoad road;
  road.startApp();
  auto row = std::make_shared<TeacherItem>();
  row->setData(Value(Record::make(
      {{u"name", Value(u"陈思远")},
       {u"course", Value(u"创意美术，少儿英语，乐高编程，自然科学，书法，围棋，舞蹈，钢琴")},
       {u"state", Value(u"正常")}})));
  // The width comes before the refresh because the cut depends on the room the text block gets.
  row->setWidth(720);
  row->refresh();
  const std::u16string& shown = row->courseShown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), u'…');
  // A separate label in the small font measures the shown course, so the check does not lean on
  // the row's own arithmetic.
  framework::component::Label measure;
  measure.setFontSize(framework::system::Theme::fontSize_small);
  measure.refresh();
  measure.setValue(Value(shown));
  EXPECT_LE(measure.textField()->textWidth(), row->text()->width());
  EXPECT_EQ(row->badge()->getText(), u"正常");
  EXPECT_EQ(row->badge()->backgroundColor(), TeacherItem::kActiveColor);

  // The same row takes new data, so nothing of the first course or badge may linger. Tags and
  // entities must come out as typed, and the state 过期 shares the pending badge.
  row->setData(Value(Record::make({{u"name", Value(u"<i>赵敏</i>")},
                                   {u"course", Value(u"美术&amp;")},
                                   {u"state", Value(u"过期")}})));
  row->drawSkin();
  row->updateState();
  EXPECT_EQ(row->courseShown(), u"美术&amp;");
  EXPECT_EQ(row->text()->textField()->text().substr(0, 9), u"<i>赵敏</i>") << "shown as typed";
  EXPECT_EQ(row->badge()->getText(), u"未审核");
  EXPECT_EQ(row->badge()->backgroundColor(), TeacherItem::kPendingColor);
}

}  // namespace
}  // namespace orvo::teacher::manager::teacher
