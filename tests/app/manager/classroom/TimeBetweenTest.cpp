// The time-slot table and its rows: the slot text they write and read, the checks of a row
// and of the table, and the rows that take no taps.
#include "teacher/manager/classroom/TimeBetween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/signin/SignInRoad.h"
#include "framework/component/Label.h"
#include "framework/system/PopUp.h"
#include "platform/value/Utf.h"
#include "teacher/manager/classroom/TimeItem.h"

namespace orvo::teacher::manager::classroom {
namespace {

using framework::system::PopUp;
using platform::value::Value;

// A table on a started app (its alert layer shows the messages), not signed in.
class TimeBetweenTest : public ::testing::Test {
 protected:
  // The app has to be started first, because validate() reports through its alert layer. The width
  // is set before the refresh that builds the rows.
  void SetUp() override {
    road.startApp();
    table = std::make_shared<TimeBetween>();
    table->setWidth(600);
    table->refresh();
  }
  // Fills the slot rows in order ("" leaves a row empty), adding rows as needed.
  void fill(const std::vector<std::u16string>& slots) {
    // Starts again from three empty rows, whatever the previous case left behind; a longer case
    // then adds the rows it lacks.
    table->refresh();
    while (table->rows().size() < slots.size()) table->addRow();
    for (size_t i = 0; i < slots.size(); ++i) table->rows()[i]->setValue(Value(slots[i]));
  }
  std::vector<std::u16string> shown() const {
    std::vector<std::u16string> out;
    for (const auto& row : table->rows()) {
      const Value v = row->getValue();
      // An empty row reads as null or undefined, and both become "" so that cases can be compared
      // as plain texts.
      out.push_back(v.isNullish() ? u"" : v.toString());
    }
    return out;
  }
  // What validate() shows ("" when the table passes), the alert closed again.
  std::u16string failure() {
    // The result and the alert must agree: a passing table shows no alert, a failing one always
    // does. The alert is closed so that the next case does not read the old message.
    const bool ok = table->validate();
    const std::u16string text = road.alertText();
    EXPECT_EQ(ok, text.empty());
    if (!text.empty()) road.pressAlert(u"确定");
    return text;
  }

  SignInRoad road;
  std::shared_ptr<TimeBetween> table;
};

// Looks at a new table before anything is read into it, then at its add button: one tap gives one
// more row, and the table gets taller by exactly one row height.
TEST_F(TimeBetweenTest, AFreshTableHasTheCaptionRowAndThreeEmptySlotRows) {
  EXPECT_EQ(table->titleLabel()->getText(), u"上课时段：");
  ASSERT_TRUE(table->addButton());
  EXPECT_EQ(table->captionRow()->startLabel()->getText(), u"开始时间");
  EXPECT_EQ(table->captionRow()->endLabel()->getText(), u"结束时间");
  EXPECT_FALSE(table->captionRow()->editable);
  // Three slot rows only; the caption row is kept apart and is not among rows().
  EXPECT_EQ(shown(), (std::vector<std::u16string>(3)));
  EXPECT_EQ(table->getValue().toString(), u"") << "no filled row is a valid, empty text";
  EXPECT_EQ(failure(), u"");
  const double high = table->height();
  // Taps go through the stage, so the table has to be on it. It is taken off again at the end of
  // the test.
  road.stage().stage().addChild(table);
  road.tap(*table->addButton());
  EXPECT_EQ(table->rows().size(), 4u) << "新增";
  EXPECT_DOUBLE_EQ(table->height(), high + table->itemHeight) << "the table grows with its rows";
  road.tap(*table->rows()[3]->startLabel());
  EXPECT_TRUE(PopUp::currentPop()) << "an editable row opens the wheels";
  PopUp::close();
  road.stage().stage().removeChild(table.get());
}

// Empty rows are skipped when writing, but a comma follows every filled row that is not the
// table's last row. With 08:00-09:00 and 10:00-11:00 above one empty row the text ends in a comma;
// with the empty row between them it does not.
TEST_F(TimeBetweenTest, TheSlotTextEndsWithACommaWhenARowFollowsTheLastFilledOne) {
  const struct {
    std::vector<std::u16string> rows;
    std::u16string text;
  } cases[] = {
      {{u"", u"", u""}, u""},
      {{u"08:00-09:00", u"10:00-11:00", u""}, u"08:00-09:00,10:00-11:00,"},
      {{u"08:00-09:00", u"10:00-11:00", u"", u""}, u"08:00-09:00,10:00-11:00,"},
      {{u"08:00-09:00", u"", u"10:00-11:00"}, u"08:00-09:00,10:00-11:00"},
      {{u"", u"", u"10:00-11:00"}, u"10:00-11:00"},
      {{u"08:00-09:00", u"09:00-10:00", u"10:00-11:00"}, u"08:00-09:00,09:00-10:00,10:00-11:00"},
  };
  for (const auto& c : cases) {
    fill(c.rows);
    EXPECT_EQ(table->getValue().toString(), c.text) << platform::value::toUtf8(c.text);
  }
}

// Filled parts move up in their order, empty parts and the word "null" are dropped, and the table
// is padded to at least four rows. So "null,18:00-19:30" puts its slot in the first row, and five
// slots get five rows without padding.
TEST_F(TimeBetweenTest, ReadingASlotTextClosesUpTheSlotsAndPadsToFourRows) {
  const struct {
    Value text;
    std::vector<std::u16string> rows;
  } cases[] = {
      {Value(u"08:00-09:00,10:00-11:00,"), {u"08:00-09:00", u"10:00-11:00", u"", u""}},
      {Value(u"08:00-09:00,,10:00-11:00"), {u"08:00-09:00", u"10:00-11:00", u"", u""}},
      {Value(u"null,18:00-19:30"), {u"18:00-19:30", u"", u"", u""}},
      {Value(u","), {u"", u"", u"", u""}},
      {Value(u"09:00"), {u"09:00-", u"", u"", u""}},
      {Value(u"08:00-09:00,09:30-10:30,11:00-12:00,14:00-15:00,16:00-17:00"),
       {u"08:00-09:00", u"09:30-10:30", u"11:00-12:00", u"14:00-15:00", u"16:00-17:00"}},
  };
  for (const auto& c : cases) {
    table->refresh();
    table->setValue(c.text);
    EXPECT_EQ(shown(), c.rows) << c.text.toUtf8();
  }
  // The table still holds the five slots of the last case, so this makes a sixth row.
  table->addRow();
  EXPECT_EQ(table->rows().size(), 6u) << "新增 has no upper limit";

  // Nothing to read leaves the table as it is.
  fill({u"08:00-09:00"});
  // The row count shows that nothing was read: reading any text would have padded the table to
  // four rows, but the three from fill() remain.
  for (const Value& nothing : {Value(u""), Value::null(), Value()}) {
    table->setValue(nothing);
    EXPECT_EQ(shown(), (std::vector<std::u16string>{u"08:00-09:00", u"", u""}));
  }
}

// Two empty halves are an unused row and pass. With one half given, the missing one is named; with
// both, equal times and a start after the end get separate messages. One minute, as from 09:59 to
// 10:00, is long enough.
TEST_F(TimeBetweenTest, ARowChecksItsHalvesInOrder) {
  const struct {
    std::u16string start, end, message;
  } cases[] = {
      {u"", u"", u""},
      {u"10:00", u"", u"请选择结束时间！"},
      {u"", u"10:00", u"请选择开始时间！"},
      {u"10:00", u"10:00", u"开始时间不能等于结束时间！"},
      {u"10:00", u"09:00", u"开始时间不能大于结束时间！"},
      {u"09:59", u"10:00", u""},
      {u"23:58", u"23:59", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TimeItem::check(c.start, c.end), c.message)
        << platform::value::toUtf8(c.start + u"-" + c.end);
}

// Rows are taken from the top, and each is also compared with the others before the walk ends. In
// the last case the repeated slot in rows 1 and 2 is reported before the missing end in row 3.
// Empty rows are not compared with each other but still count in the row numbers, hence rows 1 and
// 3.
TEST_F(TimeBetweenTest, TheTableStopsAtTheFirstFailingRowAndNamesRepeatedSlotsByTheirRows) {
  const struct {
    std::vector<std::u16string> rows;
    std::u16string message;
  } cases[] = {
      {{u"10:00-09:00", u"08:00"}, u"开始时间不能大于结束时间！"},
      {{u"08:00-09:00", u"-09:00"}, u"请选择开始时间！"},
      {{u"08:00-09:00", u"", u"08:00-09:00"}, u"第1行和第3行时间段相同！"},
      {{u"07:00-08:00", u"08:00-09:00", u"", u"08:00-09:00"}, u"第2行和第4行时间段相同！"},
      {{u"08:00-09:00", u"08:30-09:30"}, u""},  // overlapping but different slots pass
      {{u"08:00-09:00", u"08:00-09:00", u"10:00"}, u"第1行和第2行时间段相同！"},
  };
  for (const auto& c : cases) {
    fill(c.rows);
    EXPECT_EQ(failure(), c.message) << platform::value::toUtf8(c.rows.front());
  }
}

TEST_F(TimeBetweenTest, AReadOnlyTableHasNoAddButtonAndItsRowsOpenNoWheels) {
  // The table was already built with its button in SetUp, so the flag only takes effect through
  // another refresh.
  table->showAddMenu = false;
  table->refresh();
  table->setValue(Value(u"18:00-19:30"));
  road.stage().stage().addChild(table);
  EXPECT_FALSE(table->addButton());
  for (const auto& row : table->rows()) EXPECT_FALSE(row->editable);
  // One filled row and one empty row are tapped; neither opens anything, and the texts stay as
  // they were read.
  road.tap(*table->rows()[0]->startLabel());
  road.tap(*table->rows()[1]->endLabel());
  EXPECT_FALSE(PopUp::currentPop());
  EXPECT_EQ(shown(), (std::vector<std::u16string>{u"18:00-19:30", u"", u"", u""}));
  road.stage().stage().removeChild(table.get());
}

}  // namespace
}  // namespace orvo::teacher::manager::classroom
