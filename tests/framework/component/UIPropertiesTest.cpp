/*
 * Drives the builders of UIProperties from the table that builders() answers, in which each entry
 * holds parameter names, defaults, a group and the full list of row summaries. The first tests
 * build with chosen flags and expect that full list less the rows switchedBy gives for the flags
 * that are off. The later ones call single builders directly for what the table cannot express:
 * positional arguments, flags that compete for a row, a record handed in by the caller, and which
 * objects are new or shared between calls.
 */
#include "framework/component/UIProperties.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DescriptorCases.h"
#include "framework/ArrayList.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::Record;
using platform::value::toUtf8;
using platform::value::Value;
using system::Theme;

// The flag vector is sized from the parameter names, so a table entry needs one name for each flag
// its build function reads.
TEST(UIProperties, EveryBuilderWithEveryFlagOnGivesItsRowsInOrderWithTheirEditors) {
  for (const Builder& b : builders()) {
    SCOPED_TRACE(b.name);
    const List list = b.build(std::vector<bool>(b.params.size(), true));
    EXPECT_EQ(summaries(list), b.allRows);
    for (const RecordPtr& row : rowsOf(list)) expectStandardSettings(row);
  }
}

// One flag is off at a time while the others stay on, so a flag that also removed a neighbour's
// row, or removed nothing, fails under the name shown in the trace.
TEST(UIProperties, EachFlagSwitchesItsOwnRowsOnly) {
  for (const Builder& b : builders()) {
    for (size_t i = 0; i < b.params.size(); ++i) {
      SCOPED_TRACE(std::string(b.name) + " without " + toUtf8(b.params[i]));
      // Subtracting a flag's rows gives the right answer only when no other flag decides those
      // rows, so flags marked as interlocked are passed over.
      if (b.interlocked.count(b.params[i])) continue;
      std::vector<bool> flags(b.params.size(), true);
      flags[i] = false;
      const std::vector<std::string> off = switchedBy(b, b.params[i]);
      EXPECT_EQ(summaries(b.build(flags)), without(b.allRows, {off.begin(), off.end()}));
    }
  }
}

// The expected list is the full one less the union of the rows of all flags that default to off.
// This ties the defaults in the table to the default arguments of the builders.
TEST(UIProperties, DefaultsLeaveOutTheRowsWhoseFlagsDefaultOff) {
  for (const Builder& b : builders()) {
    SCOPED_TRACE(b.name);
    std::set<std::string> off;
    for (size_t i = 0; i < b.params.size(); ++i) {
      if (b.defaults[i]) continue;
      for (const std::string& f : switchedBy(b, b.params[i])) off.insert(f);
    }
    EXPECT_EQ(summaries(b.buildWithDefaults()), without(b.allRows, off));
  }
  // These lengths are literals, so they hold the defaults in place even if the table and a builder
  // were changed together.
  EXPECT_EQ(UIProperties::basic()->length(), 19);
  EXPECT_EQ(UIProperties::icon()->length(), 16);
  EXPECT_EQ(UIProperties::layOut()->length(), 4);
  EXPECT_EQ(UIProperties::dataProviderProperties()->length(), 7);
}

TEST(UIProperties, EveryFlagOffLeavesOnlyTheRowsNoFlagSwitches) {
  for (const Builder& b : builders()) {
    SCOPED_TRACE(b.name);
    std::set<std::string> off;
    // The union runs over all parameters, whatever their defaults, so what remains are rows that
    // no flag controls.
    for (const std::u16string& p : b.params)
      for (const std::string& f : switchedBy(b, p)) off.insert(f);
    const List none = b.build(std::vector<bool>(b.params.size(), false));
    EXPECT_EQ(summaries(none), without(b.allRows, off));
    // Only the data viewer has rows of its own.
    if (std::string(b.name) != "dataViewer") {
      EXPECT_EQ(none->length(), 0);
    }
  }
}

TEST(UIProperties, RowsAreFiledUnderTheirBuildersGroup) {
  for (const Builder& b : builders()) {
    // A table entry with an empty group offers nothing to compare each row with.
    if (b.group.empty()) continue;
    SCOPED_TRACE(b.name);
    for (const RecordPtr& row : rowsOf(b.build(std::vector<bool>(b.params.size(), true))))
      EXPECT_EQ(row->get(u"propertiesGroup").asString(), b.group) << summary(row);
  }
  // Check boxes and radio buttons file each row apart.
  std::vector<std::u16string> groups;
  // Three flags give three rows, each with a different group, and the comparison also fixes their
  // order.
  for (const RecordPtr& row : rowsOf(UIProperties::checkBoxAndRadioButton(true, true, true)))
    groups.push_back(row->get(u"propertiesGroup").asString());
  EXPECT_EQ(groups, (std::vector<std::u16string>{u"外观", u"文本", u"基本属性"}));
  // With the fourth flag alone on, its row is the first in the list, hence index 0.
  EXPECT_EQ(rowsOf(UIProperties::checkBoxAndRadioButton(false, false, false, true))
                .at(0)
                ->get(u"propertiesGroup")
                .asString(),
            u"基本属性");
}

// The flags are plain bools, so two parameters swapped in a signature would still compile. For
// layOut the sixth and seventh arguments must pick horizontalAlign and gap, and nothing else.
TEST(UIProperties, FlagsPassedPositionallyPickTheirRows) {
  EXPECT_EQ(
      summaries(UIProperties::layOut(false, false, false, false, false, true, true)),
      (std::vector<std::string>{"水平对齐|horizontalAlign|combo 居左=left,居中=center,居右=right",
                                "间距|gap|stepper max200"}));
  const List skin = UIProperties::skin(true, true, true, true, true, true, false);
  std::vector<std::string> fields;
  for (const RecordPtr& row : rowsOf(skin)) fields.push_back(field(row));
  EXPECT_EQ(fields, (std::vector<std::string>{"background", "border", "borderAlpha", "cornerRadius",
                                              "backgroundAlpha", "backgroundColor", "borderColor",
                                              "mouseOverColor", "mouseOverAlpha"}));
  // The browse builder's rows keep their own order whatever the parameters' order.
  fields.clear();
  // Turning off the first parameter leaves seven rows, listed here in the order they are built.
  for (const RecordPtr& row : rowsOf(UIProperties::scan(false))) fields.push_back(field(row));
  EXPECT_EQ(fields, (std::vector<std::string>{"labelName", "buttonLabels", "buttonClick",
                                              "buttonGap", "buttonWidth", "gap", "editable"}));
}

// Both flags feed one row with the same caption. When both are on, loadFunction wins and
// loadChildren adds no second row, so the list never holds two load rows.
TEST(UIProperties, TheLoadRowEditsLoadFunctionElseLoadChildren) {
  struct {
    bool loadFunction, loadChildren;
    std::vector<std::string> rows;
  } cases[] = {
      {false, false, {}},
      {true, false, {"加载方法|loadFunction|text"}},
      {false, true, {"加载方法|loadChildren|text"}},
      {true, true, {"加载方法|loadFunction|text"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.loadFunction) + std::to_string(c.loadChildren));
    // The nine leading false values silence the other rows, so the list holds the load row or
    // nothing.
    const List list =
        UIProperties::dataProviderProperties(false, false, false, false, false, false, false, false,
                                             false, c.loadFunction, c.loadChildren);
    EXPECT_EQ(summaries(list), c.rows);
  }
}

TEST(UIProperties, TheItemRendererRowIsBareButGrouped) {
  const List list =
      UIProperties::dataProviderProperties(true, true, true, true, true, true, true, true);
  // The row is taken from the end of the list, so this also checks that itemRenderer comes last
  // when the first eight flags are on.
  const RecordPtr last = list->getItemAt(list->length() - 1).asRecord();
  EXPECT_EQ(last->keys(), (std::vector<std::u16string>{u"args", u"propertiesGroup"}));
  EXPECT_EQ(argsOf(last)->keys(), std::vector<std::u16string>{u"valueField"});
  EXPECT_EQ(field(last), "itemRenderer");
  EXPECT_EQ(last->get(u"propertiesGroup").asString(), u"数据源");
}

TEST(UIProperties, ACallersValueDescriptorTakesTheValueRowsPlace) {
  // The record starts out in a different group from the one basic() files its rows under, so the
  // test can tell whether the group is overwritten.
  const RecordPtr mine = Record::make({{u"label", u"值"},
                                       {u"classPath", u"ComboBox"},
                                       {u"args", Record::make({{u"valueField", u"value"}})},
                                       {u"propertiesGroup", u"外观"}});
  const std::vector<RecordPtr> rows =
      rowsOf(UIProperties::basic(true, true, true, true, true, Value(mine)));
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(rows[4], mine);  // the very record, not a copy
  // The builder writes its own group into the caller's record and leaves the classPath alone. A
  // caller who keeps or reuses the record will see the changed group.
  EXPECT_EQ(mine->get(u"propertiesGroup").asString(), u"基本属性");
  EXPECT_EQ(mine->get(u"classPath").asString(), u"ComboBox");

  // Without a value row "绑定" follows "高"; a value that is neither flag nor record counts as
  // its truth value.
  for (const Value& value : {Value(false), Value::null(), Value(0)}) {
    const std::vector<RecordPtr> r =
        rowsOf(UIProperties::basic(true, true, true, true, true, value));
    // 19 rows less the value row makes 18, and the row that stood at index 5 moves up to index 4.
    ASSERT_EQ(r.size(), 18u);
    EXPECT_EQ(field(r[4]), "valueField");
  }
  EXPECT_EQ(field(rowsOf(UIProperties::basic(true, true, true, true, true, Value(1)))[4]), "value");
  // The value argument is false here and the last flag is on, so valueType takes index 4, where
  // the value row would otherwise be.
  const std::vector<RecordPtr> typed =
      rowsOf(UIProperties::basic(true, true, true, true, true, false, true, true, true, true, true,
                                 true, true, true, true, true, true, false, false, true));
  EXPECT_EQ(field(typed[4]), "valueType");
}

// Each builder runs twice with the same flags, and the results are compared by pointer from the
// outside in: list, backing array, row, args, option list, single option. A builder that cached
// any of these would let one caller's edits reach the next.
TEST(UIProperties, EveryCallAnswersNewRecordsButSharesTheFontAndDateFormatLists) {
  for (const Builder& b : builders()) {
    SCOPED_TRACE(b.name);
    const std::vector<bool> on(b.params.size(), true);
    const List first = b.build(on), second = b.build(on);
    EXPECT_NE(first, second);
    EXPECT_NE(first->source(), second->source());
    const std::vector<RecordPtr> a = rowsOf(first), z = rowsOf(second);
    // The loop reads both vectors by the same index, so their sizes must agree before it starts.
    ASSERT_EQ(a.size(), z.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_NE(a[i], z[i]);
      EXPECT_NE(argsOf(a[i]), argsOf(z[i]));
      const Value options1 = argsOf(a[i])->get(u"dataProvider");
      const Value options2 = argsOf(z[i])->get(u"dataProvider");
      // Rows whose editor has no option list have nothing further to compare.
      if (options1.isUndefined()) continue;
      // The font and date-format lists are shared by every row that offers them.
      if (options1.identity() == Value(Theme::fontList()).identity() ||
          options1.identity() == Value(tools::DateUtil::dateFormatList()).identity()) {
        // These two lists are the exception: both calls must hold the same object, so an edit to
        // one of them would be seen by each row that offers it.
        EXPECT_EQ(options1.identity(), options2.identity());
        continue;
      }
      EXPECT_NE(options1.identity(), options2.identity()) << summary(a[i]);
      // Options come either as a plain array or wrapped in an ArrayList; both are brought down to
      // the underlying array so that one loop can compare the items.
      auto items1 = options1.isArray() ? options1.asArray() : options1.as<ArrayList>()->source();
      auto items2 = options2.isArray() ? options2.asArray() : options2.as<ArrayList>()->source();
      for (size_t k = 0; k < items1->size(); ++k)
        EXPECT_NE(items1->at(k).identity(), items2->at(k).identity()) << summary(a[i]);
    }
  }
}

// Changes one answered list at two depths, the label of an option and the width in a row's args,
// then builds again. The fresh rows must show the old option labels and the width of 300.
TEST(UIProperties, ChangingAnAnsweredListLeavesTheNextOneAlone) {
  const List first = UIProperties::text();
  argsOf(first->getItemAt(3).asRecord())
      ->get(u"dataProvider")
      .asArray()
      ->at(0)
      .asRecord()
      ->set(u"label", u"changed");
  argsOf(first->getItemAt(0).asRecord())->set(u"width", 1);
  const std::vector<std::string> fresh = summaries(UIProperties::text());
  EXPECT_EQ(fresh[3], "水平对齐|horizontalAlign|combo 居左=left,居中=center,居右=right");
  EXPECT_EQ(argsOf(UIProperties::text()->getItemAt(0).asRecord())->get(u"width").toNumber(), 300);
}

TEST(UIProperties, SetPropretiesGroupOverwritesEveryRecordAndSkipsTheRest) {
  // The first and fourth flags give two records; the number and the null added next must be passed
  // over without an error.
  const List list =
      UIProperties::skin(true, false, false, true, false, false, false, false, false, false);
  list->addItem(Value(7));
  list->addItem(Value::null());
  UIProperties::setPropretiesGroup(list, u"布局");
  EXPECT_EQ(list->getItemAt(0).get(u"propertiesGroup").asString(), u"布局");
  EXPECT_EQ(list->getItemAt(1).get(u"propertiesGroup").asString(), u"布局");
  // A null list is accepted, and the call simply returns.
  UIProperties::setPropretiesGroup(nullptr, u"布局");
}

// A caption does not identify a row: the same one stands for leftMargin in the text group and for
// left in the layout group. Rows have to be told apart by their field.
TEST(UIProperties, TwoRowsMayShareACaptionAndEditDifferentProperties) {
  const RecordPtr ofText = rowsOf(UIProperties::text()).at(13);
  const RecordPtr layout = rowsOf(UIProperties::layOut()).at(2);
  EXPECT_EQ(ofText->get(u"label").asString(), u"左边距");
  EXPECT_EQ(layout->get(u"label").asString(), u"左边距");
  EXPECT_EQ(field(ofText), "leftMargin");
  EXPECT_EQ(ofText->get(u"propertiesGroup").asString(), u"文本");
  EXPECT_EQ(field(layout), "left");
  EXPECT_EQ(layout->get(u"propertiesGroup").asString(), u"布局");
}

TEST(UIProperties, TheConstantsAreTheEditorsSettings) {
  EXPECT_EQ(UIProperties::w, 300);
  EXPECT_EQ(UIProperties::switchW, 150);
  EXPECT_EQ(UIProperties::colorW, 60);
  EXPECT_EQ(UIProperties::backColor, 0x626262);
  EXPECT_EQ(UIProperties::fntColor, 0xE1E1E1);
  EXPECT_EQ(UIProperties::fntSize, 13);
}

}  // namespace
}  // namespace orvo::framework::component::test
