/*
 * Checks how a record describing a field (type name, flags, limits, renderers) becomes a Property,
 * and how that Property then converts values and describes a grid column. Most tests build single
 * properties through field(), naming just the members they are about; the index test goes through
 * Property::getProperties, since positions only show in a whole list. The larger tests run tables
 * of cases in a loop, with SCOPED_TRACE naming the row that fails. No state is shared between
 * tests, so they can run in any order.
 */
#include "framework/db/proprety/Property.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/tools/MathUtil.h"
#include "platform/value/Array.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Record.h"

namespace orvo::framework::db::proprety {
namespace {

using platform::value::Array;
using platform::value::IllegalOperationError;
using platform::value::Record;
using platform::value::Value;
using tools::MathUtil;

// Entries of `more` are set after the two defaults, so one named type or name replaces the value
// given here.
Property::PropertyPtr field(const char16_t* type, std::initializer_list<Record::Entry> more = {}) {
  auto map = Record::make({{u"type", Value(type)}, {u"name", Value(u"f")}});
  for (const auto& [k, v] : more) map->set(k, v);
  return Property::createProperty(0, 0, Value(map));
}

Value listOf(std::initializer_list<Value> items) {
  return Value(ArrayList::make(Value(Array::of(items))));
}

TEST(Property, StoreIndexesCountTheStoredFieldsBeforeEach) {
  auto maps = Array::make();
  // The text "false" and the number 0 switch storing off, while the text "0" leaves it on: numbers
  // go by their truth, texts by comparison with "false".
  for (Value store : {Value(), Value(u"false"), Value(true), Value(0), Value(u"0")}) {
    auto m = Record::make({{u"type", Value(u"字符串")}, {u"name", Value(u"f")}});
    // An undefined store is left out of the record, so row 0 tests a missing member and its
    // default.
    if (!store.isUndefined()) m->set(u"store", store);
    maps->push(Value(m));
  }
  const auto ps = Property::getProperties(Value(ArrayList::make(Value(maps))));
  ASSERT_EQ(ps.size(), 5u);
  // Stored fields are numbered 0, 1, 2 in order, and an unstored one repeats the index of the
  // stored field before it: row 1 expects 0 and row 3 expects 1.
  const int stores[] = {0, 0, 1, 1, 2};
  const bool stored[] = {true, false, true, false, true};
  for (size_t i = 0; i < ps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ps[i]->storeIndex(), stores[i]);
    EXPECT_EQ(ps[i]->store(), stored[i]);
    EXPECT_EQ(ps[i]->allIndex(), static_cast<int>(i));
  }
  EXPECT_TRUE(Property::getProperties(Value::null()).empty());
  // The copy keeps the unstored fields too: five go in and five come out, although three are
  // stored.
  EXPECT_EQ(Property::copyData(ps)->length(), 5);
}

TEST(Property, FlagsTakeTheirDefaultsAndTheTextFalse) {
  // The record asks for editable, but a field that is not stored can be neither edited nor added.
  const auto unstored = field(u"字符串", {{u"store", Value(u"false")}, {u"editable", Value(true)}});
  EXPECT_FALSE(unstored->editable());
  EXPECT_FALSE(unstored->canAdd());
  const auto plain = field(u"字符串");
  EXPECT_TRUE(plain->editable() && plain->visible() && plain->formVisible() && plain->canAdd());
  EXPECT_TRUE(plain->quickQuery());
  EXPECT_FALSE(plain->required());
  // formVisible is not given here; it follows visible, so hiding the field hides it in the form as
  // well.
  EXPECT_FALSE(field(u"字符串", {{u"visible", Value(0)}})->formVisible());

  struct Case {
    Value value;
    bool quickQuery;
    bool required;
  };
  // The two flags read the same value in opposite ways. quickQuery is on unless the value is
  // "false", 0 or null, so "no" and "TRUE" keep it on. required is off unless the value is exactly
  // true or "true", so 1 and "TRUE" do not set it.
  for (const Case& c : std::vector<Case>{{Value(u"no"), true, false},
                                         {Value(u"false"), false, false},
                                         {Value(u"true"), true, true},
                                         {Value(u"TRUE"), true, false},
                                         {Value(true), true, true},
                                         {Value(1), true, false},
                                         {Value(0), false, false},
                                         {Value::null(), false, false}}) {
    SCOPED_TRACE(c.value.toUtf8());
    EXPECT_EQ(field(u"字符串", {{u"quickQuery", c.value}})->quickQuery(), c.quickQuery);
    EXPECT_EQ(field(u"字符串", {{u"required", c.value}})->required(), c.required);
  }
}

TEST(Property, QueryModesAndLimitsFollowTheType) {
  EXPECT_EQ(field(u"时间")->queryMode(), u"like");
  // The mode "default" is no mode of its own: the type's choice applies, as it does when the
  // member is missing. An explicit mode such as startsWith is kept.
  EXPECT_EQ(field(u"整型", {{u"queryMode", Value(u"default")}})->queryMode(), u"=<>=");
  EXPECT_EQ(field(u"日期型")->queryMode(), u"=<>=");
  EXPECT_EQ(field(u"字符串", {{u"queryMode", Value(u"startsWith")}})->queryMode(), u"startsWith");

  // A limit is held to the range of the type, so -1e12 comes back as minInt.
  EXPECT_EQ(field(u"整型", {{u"minimum", Value(-1e12)}})->minimum(), MathUtil::minInt);
  EXPECT_EQ(field(u"整型", {{u"maximum", Value(u"12")}})->maximum(), 12);
  EXPECT_EQ(field(u"双精度型")->minimum(), MathUtil::minNumber);
  // An explicit null is read as 0 and is not the same as a missing minimum, which gives minNumber.
  // Text that is no number falls back to minNumber too.
  EXPECT_EQ(field(u"双精度型", {{u"minimum", Value::null()}})->minimum(), 0);
  EXPECT_EQ(field(u"双精度型", {{u"minimum", Value(u"abc")}})->minimum(), MathUtil::minNumber);
  EXPECT_EQ(field(u"长整型")->maximum(), MathUtil::maxLong);
  // 1 March 2014, 00:00 in Shanghai.
  EXPECT_EQ(field(u"日期型(短)", {{u"minimum", Value(u"2014-03")}})->minimum(), 1393603200000.0);
  EXPECT_EQ(field(u"日期型(短)", {{u"minimum", Value(u"")}})->minimum(), 0);
  // Text that cannot be read as a date leaves the limit at its default.
  EXPECT_EQ(field(u"日期型", {{u"maximum", Value(u"不是日期")}})->maximum(), MathUtil::maxNumber);
}

TEST(Property, EachKindConvertsValuesToItself) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char16_t* type;
    Value defaultValue;
    Value in;
    Value out;
  };
  const Value list = listOf({Value(1), Value(2)});
  // Rows read type, default, input, expected. Integer conversion cuts toward zero (-3.9 gives -3)
  // and wraps at 32 bits (4294967297 is 2^32 + 1 and gives 1), while the long type rounds down
  // (-2.5 gives -3). A default of the wrong kind is not always converted: 5.5 on an integer field
  // leaves null as null, yet 7.5 on a long field gives 7.
  const std::vector<Case> cases = {
      {u"字符串", Value(u"默认"), Value::null(), Value(u"默认")},
      {u"字符串", Value(3), Value::null(), Value::null()},
      {u"字符串", Value(), Value(4.5), Value(u"4.5")},
      {u"字符串", Value(u"默认"), Value(true), Value(u"默认")},
      {u"整型", Value(5), Value::null(), Value(5)},
      {u"整型", Value(5.5), Value::null(), Value::null()},
      {u"整型", Value(), Value(3.9), Value(3)},
      {u"整型", Value(), Value(-3.9), Value(-3)},
      {u"整型", Value(), Value(u"7.8"), Value(7)},
      {u"整型", Value(), Value(u"七"), Value(0)},
      {u"整型", Value(), Value(4294967297.0), Value(1)},
      {u"整型", Value(), Value(nan), Value(0)},
      {u"长整型", Value(u"12"), Value::null(), Value(0)},
      {u"长整型", Value(7.5), Value::null(), Value(7)},
      {u"长整型", Value(), Value(-2.5), Value(-3)},
      {u"长整型", Value(), Value(u"9.9"), Value(9)},
      {u"字节", Value(2), Value(u"9"), Value(2)},
      {u"字节", Value(), Value(9.7), Value(9)},
      {u"双精度型", Value(1.5), Value::null(), Value(1.5)},
      {u"双精度型", Value(), Value(u""), Value(0)},
      {u"浮点型", Value(), Value(u" 2.25 "), Value(2.25)},
      {u"浮点型", Value(2), Value(false), Value(2)},
      {u"布尔型", Value(), Value(2), Value(true)},
      {u"布尔型", Value(), Value(-1), Value(false)},
      {u"布尔型", Value(), Value(u"True"), Value(false)},
      {u"布尔型", Value(), Value(u"true"), Value(true)},
      {u"布尔型", Value(true), Value::null(), Value(true)},
      {u"对象", Value(u"默认"), Value::null(), Value(u"默认")},
      {u"对象", Value(u"默认"), Value(3), Value(3)},
      {u"数组", Value(u"默认"), Value::null(), Value::null()},
      {u"数组", Value(u"默认"), Value(5), Value(u"默认")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in.toUtf8()) + " as " + Value(c.type).toUtf8());
    auto p = field(c.type, {{u"defaultValue", c.defaultValue}});
    const Value got = p->getValue(c.in);
    // Comparing the kind keeps an undefined result from passing where null is expected.
    EXPECT_EQ(got.kind() == platform::value::Kind::Null, c.out.isNull());
    if (!c.out.isNull()) {
      EXPECT_TRUE(got.strictEquals(c.out)) << got.toUtf8();
    }
  }
  // NaN equals nothing, itself included, so these two results cannot be rows of the table above.
  EXPECT_TRUE(std::isnan(field(u"长整型")->getValue(Value(u"abc")).toNumber()));
  EXPECT_TRUE(std::isnan(field(u"双精度型")->getValue(Value(u"abc")).toNumber()));
  // Lists stay themselves; an array field takes a list's items as a new plain array.
  EXPECT_EQ(field(u"列表")->getValue(list).identity(), list.identity());
  // A list field takes the list type alone; a plain array gives null.
  EXPECT_TRUE(field(u"列表")->getValue(Value(Array::of({1}))).isNull());
  const Value items = field(u"数组")->getValue(list);
  ASSERT_TRUE(items.isArray());
  EXPECT_EQ(items.asArray()->size(), 2u);
  const Value plain = Value(Array::of({1}));
  // A plain array passes through an array field as the same object, with no copy made.
  EXPECT_EQ(field(u"数组")->getValue(plain).identity(), plain.identity());
  EXPECT_TRUE(field(u"整型")->isSimpleType());
  EXPECT_FALSE(field(u"列表")->isSimpleType());
}

TEST(Property, ColumnDescriptionsTakeTheRenderersValueField) {
  // With no renderer given, a boolean column shows a disabled check box: it cannot be edited in
  // the grid but can in the form.
  const auto check = field(u"布尔型")->toDataGridHeadProvider();
  EXPECT_EQ(check->get(u"itemRenderer").get(u"classPath").toString(), u"CheckBox");
  EXPECT_FALSE(check->get(u"itemRenderer").get(u"args").get(u"enabled").toBoolean());
  EXPECT_FALSE(check->get(u"editable").toBoolean());
  EXPECT_TRUE(check->get(u"formEditable").toBoolean());

  auto renderer =
      Record::make({{u"classPath", Value(u"Label")},
                    {u"args", Value(Record::make({{u"valueField", Value(u"shown")}}))}});
  const auto head =
      field(u"布尔型", {{u"itemRenderer", Value(renderer)},
                        {u"headRenderer",
                         Value(Record::make(
                             {{u"classPath", Value(u"Text")},
                              {u"args", Value(Record::make({{u"valueField", Value(u"head")}}))}}))},
                        {u"formItemRenderer", Value(Record::make({{u"args", Value(1)}}))}})
          ->toDataGridHeadProvider();
  // Both renderers carry a valueField, and the head renderer's "head" wins over the item
  // renderer's "shown".
  EXPECT_EQ(head->get(u"dataField").toString(), u"head");
  EXPECT_EQ(head->get(u"itemRenderer").get(u"classPath").toString(), u"Label");
  // The column gets its own renderer record, so changing it leaves the description's record alone.
  EXPECT_NE(head->get(u"itemRenderer").identity(), Value(renderer).identity());
  // A renderer without a classPath is left out of the column.
  EXPECT_FALSE(head->has(u"formItemRenderer"));
  EXPECT_EQ(field(u"整型")->toDataGridHeadProvider()->get(u"dataField").toString(), u"f");
}

TEST(Property, AnUnknownTypeNameFails) {
  try {
    field(u"颜色");
    // Reached only when nothing was thrown. An exception of another type passes the handler below
    // and fails the test as well.
    FAIL() << "no error";
  } catch (const IllegalOperationError& e) {
    EXPECT_EQ(e.message(), u"未识别的类型：颜色");
  }
}

}  // namespace
}  // namespace orvo::framework::db::proprety
