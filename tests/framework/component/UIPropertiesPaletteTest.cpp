/*
 * Calls the static builders of UIProperties and compares the rows they answer with literal
 * expectations. A list is unpacked by rowsOf into records, and these are reduced to text (a
 * summary, a field name or a group) so that a whole list can be compared at once, order included.
 * Where sharing matters, identities are compared instead of content. The last test walks the table
 * from builders() with all flags on and tallies the editors, so a row added to or dropped from a
 * builder there shows up even when no other test here names it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DescriptorCases.h"
#include "framework/component/UIProperties.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/Record.h"

// The builders of the designer's own palette, beyond what the table of every builder checks
// (UIPropertiesTest): groups carried by single rows, rows no flag switches, bare rows, shared
// option lists, and the count of editors over all builders.
namespace orvo::framework::component::test {
namespace {

using platform::value::Record;
using platform::value::Value;

// A row without the key yields "-", so the result keeps one entry per row and its indexes match
// those of rowsOf.
std::vector<std::string> groupsOf(const List& list) {
  std::vector<std::string> out;
  for (const RecordPtr& row : rowsOf(list))
    out.push_back(row->has(u"propertiesGroup") ? text(row->get(u"propertiesGroup")) : "-");
  return out;
}

TEST(UIPropertiesPalette, RowsThatCarryTheirOwnGroups) {
  EXPECT_EQ(groupsOf(UIProperties::comboBoxAndNumericStepper()),
            (std::vector<std::string>(4, "外观")));
  // The flag puts an ungrouped row in front, so the four grouped rows move from indexes 0-3 to
  // 1-4.
  const List withWay = UIProperties::comboBoxAndNumericStepper(true);
  EXPECT_EQ(field(rowsOf(withWay).at(0)), "wayOfGetValue");
  EXPECT_EQ(groupsOf(withWay), (std::vector<std::string>{"-", "外观", "外观", "外观", "外观"}));

  EXPECT_EQ(groupsOf(UIProperties::cascade()), (std::vector<std::string>(6, "外观")));
  const List withLevel = UIProperties::cascade(true, true, true, true, true, true, true);
  // The level row comes last and is filed under a group of its own, while the six default rows
  // share another.
  EXPECT_EQ(summary(rowsOf(withLevel).back()), "级别|level|stepper min1 max10");
  EXPECT_EQ(groupsOf(withLevel).back(), "数据源");

  EXPECT_EQ(groupsOf(UIProperties::scroll()), (std::vector<std::string>(9, "-")));
  EXPECT_EQ(groupsOf(UIProperties::textInputProperties()), (std::vector<std::string>{"外观"}));
}

TEST(UIPropertiesPalette, DefaultsOfTheRangeAndViewerBuilders) {
  // The range: all but its type; the two value-field flags add nothing.
  const std::vector<std::string> range = summaries(UIProperties::between());
  // An assertion that ends the test is needed here, since front() and back() on an empty vector
  // are undefined.
  ASSERT_EQ(range.size(), 11u);
  EXPECT_EQ(range.front(), "起始标签|startLabel|text");
  EXPECT_EQ(range.back(), "验证双组件|validateDoubleComponent|switch");
  EXPECT_EQ(summaries(UIProperties::between(false, true, true, true, true, true, true, true, true,
                                            true, false, false)),
            range);
  EXPECT_EQ(UIProperties::daoAbleViewer()->length(), 6);
  EXPECT_EQ(summaries(UIProperties::daoAbleViewer(true, false)),
            summaries(UIProperties::daoAbleViewer()));

  // The data viewer: without the two search forms, 50 grid rows, then the 19 column heads.
  const List viewer = UIProperties::dataViewer();
  // 50 + 19 = 69. The test must stop on any other length, because the slices below step to begin()
  // + 50.
  ASSERT_EQ(viewer->length(), 69);
  const std::vector<std::string> groups = groupsOf(viewer);
  EXPECT_EQ(std::vector<std::string>(groups.begin(), groups.begin() + 50),
            std::vector<std::string>(50, "数据视图属性"));
  EXPECT_EQ(std::vector<std::string>(groups.begin() + 50, groups.end()),
            std::vector<std::string>(19, "数据表头属性"));
  // Both names have to be searched for: neither is a substring of the other, so one search would
  // not find both rows.
  for (const std::string& s : summaries(viewer)) {
    EXPECT_EQ(s.find("showSearchFormOnTop"), std::string::npos);
    EXPECT_EQ(s.find("showSearchAsIndexFormOnTop"), std::string::npos);
  }

  // Every flag off still leaves 67 rows: 49 of the grid, 18 of the heads.
  const List bare = UIProperties::dataViewer(false, false, false, false);
  // Against the defaults each part loses one row, 50 to 49 and 19 to 18. Index 48 is therefore the
  // last grid row and index 49 the first column head.
  ASSERT_EQ(bare->length(), 67);
  const std::vector<RecordPtr> rows = rowsOf(bare);
  EXPECT_EQ(field(rows.front()), "multiPage");
  EXPECT_EQ(field(rows.at(49)), "dataGridFieldVisible");
  EXPECT_EQ(text(rows.at(49)->get(u"propertiesGroup")), "数据表头属性");
  EXPECT_EQ(text(rows.at(48)->get(u"propertiesGroup")), "数据视图属性");
}

TEST(UIPropertiesPalette, WorkflowRowsWithoutEditorsAreBare) {
  const std::vector<RecordPtr> arrow = rowsOf(UIProperties::workFlowArrow());
  std::vector<std::string> fields;
  for (const RecordPtr& row : arrow) fields.push_back(field(row));
  EXPECT_EQ(fields, (std::vector<std::string>{"id", "labelXY", "condition", "endComponentId",
                                              "arrowColor"}));
  // Indexes 0, 1 and 3 are id, labelXY and endComponentId. Comparing the full key list proves that
  // these rows have neither a label nor a classPath, and it fixes the order of the keys too.
  for (size_t i : {0u, 1u, 3u}) {
    EXPECT_EQ(arrow[i]->keys(), (std::vector<std::u16string>{u"args", u"propertiesGroup"}));
    EXPECT_EQ(argsOf(arrow[i])->keys(), std::vector<std::u16string>{u"valueField"});
    EXPECT_EQ(text(arrow[i]->get(u"propertiesGroup")), "流程属性");
  }
  EXPECT_FALSE(argsOf(arrow[2])->has(u"border"));

  // The two form-path browse fields differ in their width only.
  const RecordPtr node = rowsOf(UIProperties::workFlowTaskNode()).at(2);
  const RecordPtr flow = rowsOf(UIProperties::workFlow()).at(1);
  EXPECT_FALSE(argsOf(node)->has(u"width"));
  EXPECT_EQ(argsOf(flow)->get(u"width").toNumber(), 220);
  // Once the width is taken out, the remaining keys must match in name and order; their values are
  // not compared.
  argsOf(flow)->remove(u"width");
  EXPECT_EQ(argsOf(flow)->keys(), argsOf(node)->keys());
}

TEST(UIPropertiesPalette, TheEditablePropertiesRowFollowsAnyTrueishValue) {
  // The second argument of workFlowTaskNode is a Value, not a bool, and it is judged by its truth:
  // a record, a non-empty string and a non-zero number switch the row on, while null, an empty
  // string and 0 leave it out.
  struct Case {
    Value editPropertyList;
    bool row;
  } cases[] = {
      {Value(Record::make({{u"x", 1}})), true},
      {Value(u"x"), true},
      {Value(1), true},
      {Value(true), true},
      {Value(false), false},
      {Value::null(), false},
      {Value(u""), false},
      {Value(0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text(c.editPropertyList));
    const std::vector<std::string> rows =
        summaries(UIProperties::workFlowTaskNode(true, c.editPropertyList));
    // The row sits at index 1. Without it the list shrinks from 7 to 6 and another row moves up to
    // index 1, so the comparison below turns false.
    EXPECT_EQ(rows.size(), c.row ? 7u : 6u);
    EXPECT_EQ(rows.at(1) == "可编辑属性|editPropertyList|link", c.row);
  }
}

TEST(UIPropertiesPalette, EveryDateFormatRowHoldsTheOneList) {
  const Value shared(tools::DateUtil::dateFormatList());
  const RecordPtr ofField = rowsOf(UIProperties::dateFieldProperties()).at(0);
  const RecordPtr ofRange = rowsOf(UIProperties::between()).at(6);
  EXPECT_EQ(field(ofRange), "dateFormatString");
  // Identity is compared because a copy with equal entries would pass a comparison by content.
  EXPECT_EQ(argsOf(ofField)->get(u"dataProvider").identity(), shared.identity());
  EXPECT_EQ(argsOf(ofRange)->get(u"dataProvider").identity(), shared.identity());
}

TEST(UIPropertiesPalette, EditorsOverEveryBuilderWithEveryFlagOn) {
  // The tally covers just the builders in the table, so the table's size is pinned first.
  ASSERT_EQ(builders().size(), 30u);
  std::map<std::string, int> tally;
  for (const Builder& b : builders()) {
    // Rows without a classPath, such as the bare workflow rows, are counted under "(none)" and so
    // still enter the total.
    for (const RecordPtr& row : rowsOf(b.build(std::vector<bool>(b.params.size(), true))))
      ++tally[row->has(u"classPath") ? text(row->get(u"classPath")) : "(none)"];
  }
  // The two load-method rows of the option data build one row: 34 text inputs, not 35.
  const std::map<std::string, int> expected = {
      {"NumericStepper", 88}, {"Switch", 81},      {"TextInput", 34},
      {"ComboBox", 28},       {"ColorPicker", 25}, {"JSONTextInput", 4},
      {"LinkButton", 4},      {"Scan", 3},         {"orvo.framework.design.ValueFieldsComboBox", 3},
      {"DateField", 2},       {"(none)", 10},
  };
  // The maps must match in both directions: an editor that is not expected adds a key and fails as
  // surely as a wrong count. The counts add up to 282 rows.
  EXPECT_EQ(tally, expected);
}

}  // namespace
}  // namespace orvo::framework::component::test
