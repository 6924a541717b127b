/*
 * Pins down how Sort orders values, from its single comparisons up to sorting arrays and records
 * by fields. Arrays are mostly sorted in place and then flattened to one short text by joined or
 * ids, so an expectation such as "cab" shows the whole order at once. Many tests sort the same
 * array several times, so each call starts from the order the previous one left and the statements
 * can't be rearranged freely. The later tests cover field specs, their validation, the Sort
 * instance and the functions found through the global ClassRegistry.
 */
#include "framework/tools/Sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/tools/StringUtil.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Instance.h"
#include "platform/value/Record.h"

using orvo::framework::tools::Sort;
using orvo::framework::tools::StringUtil;
using orvo::platform::value::Array;
using orvo::platform::value::ClassRegistry;
using orvo::platform::value::IllegalOperationError;
using orvo::platform::value::Instance;
using orvo::platform::value::makeFunction;
using orvo::platform::value::Record;
using orvo::platform::value::Value;

namespace {

// NaN is unequal even to itself, so expectations look at its text "NaN" and not at the value.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

Value array(std::initializer_list<Value> items) { return Value(Array::of(items)); }
Value record(std::initializer_list<Record::Entry> entries) { return Value(Record::make(entries)); }

// The items as one text: "1,2,3"; null "null", NaN "NaN".
std::string joined(const Value& arr) {
  std::string out;
  for (const Value& v : arr.asArray()->items) {
    // The comma depends on text already written, not on the index, so an array that starts with an
    // empty text would show no comma for it.
    if (!out.empty()) out += ",";
    // Undefined isn't caught by isNull and prints as "undefined", which lets a test tell the two
    // apart. An item that is itself an array prints its own items with commas.
    out += v.isNull() ? "null" : v.toUtf8();
  }
  return out;
}

// The "id" of each record, in order.
std::string ids(const Value& arr) {
  std::string out;
  // There is no separator, so ids of several digits run together: "9" followed by "10" reads
  // "910".
  for (const Value& v : arr.asArray()->items) out += v.get(u"id").toUtf8();
  return out;
}

// Stands for the list type: an instance whose "source" is its array.
class ListOfItems : public Instance {
 public:
  explicit ListOfItems(Value source) : source_(std::move(source)) {}
  std::u16string classPath() const override { return u"test.ListOfItems"; }
  Value getProperty(std::u16string_view name) const override {
    // The returned Value refers to the same array as the test's own `source`, so sorting through
    // the list shows up there. Other names go to the base class.
    return name == u"source" ? source_ : Instance::getProperty(name);
  }

 private:
  Value source_;
};

// Texts are read as numbers here: "9" against "10" gives -1, although character by character "9"
// is the greater. NaN on either side gives 0.
TEST(Sort, NumberCompareIsNumericAndTiesOnNaN) {
  struct Case {
    Value a;
    Value b;
    int out;
  } cases[] = {
      {1, 2, -1},   {2, 1, 1},         {2, 2.0, 0},   {kNaN, 1, 0},
      {1, kNaN, 0}, {u"9", u"10", -1}, {-0.5, -1, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Sort::numberCompare(c.a, c.b), c.out) << c.a.toUtf8() << " vs " << c.b.toUtf8();
}

TEST(Sort, CompareTakesNumbersByValueAndEverythingElseByCollation) {
  struct Case {
    Value a;
    Value b;
    int out;
  } cases[] = {
      {9, 10, -1},
      {10, u"9", 1},     // a number against a text compares as its text
      {u"10", u"9", 1},  // digit runs by value
      {u"第9课", u"第10课", -1},
      {u"李四", u"张三", -1},  // pinyin order: li, zhang
      {u"abc", u"abc", 0},
      {Value::null(), u"", 0},  // no text counts as ""
      {u"2024-01-09 08:00", u"2024-01-10 07:00", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sort::compare(c.a, c.b), c.out) << c.a.toUtf8() << " vs " << c.b.toUtf8();
    // Swapping the arguments must flip the sign, so every row is checked both ways; a tie stays 0.
    EXPECT_EQ(Sort::compare(c.b, c.a), -c.out) << c.b.toUtf8() << " vs " << c.a.toUtf8();
  }
  EXPECT_EQ(Sort::stringCompare(u"第9课", u"第10课"), -1);
  // Undefined and null both count as the empty text, so they tie.
  EXPECT_EQ(Sort::stringCompare(Value(), Value::null()), 0);
}

// Two texts that are both numbers compare by value, so "-10" comes before "-5" and "1" ties with
// "1.0". An empty or null text comes before a filled one, even before "a", which is no number.
TEST(Sort, StringNumberComparePutsEmptyTextsFirstAndNumbersByValue) {
  struct Case {
    Value a;
    Value b;
    int out;
  } cases[] = {
      {u"", u"", 0},           {u"", u"1", -1},   {u"a", u"", 1},
      {Value::null(), u"", 0}, {u"10", u"9", 1},  {u"-2", u"1.5", -1},
      {u"-10", u"-5", -1},     {u"1", u"1.0", 0}, {u"b2", u"b10", -1},  // not numbers: by collation
  };
  for (const auto& c : cases)
    EXPECT_EQ(Sort::stringNumberCompare(c.a, c.b), c.out) << c.a.toUtf8() << " vs " << c.b.toUtf8();
}

TEST(Sort, SortOrdersValuesInPlace) {
  Value a = array({3, 1, 2});
  // Keeps the array object from before the sort. The later pointer comparison proves that the
  // items moved inside it and that no new array took its place, so other holders see the new
  // order.
  auto held = a.asArray();
  Sort::sort(a);
  EXPECT_EQ(joined(a), "1,2,3");
  EXPECT_EQ(a.asArray(), held);
  Sort::sort(a, true);
  EXPECT_EQ(joined(a), "3,2,1");

  Value mixed = array({10, u"9"});
  Sort::sort(mixed);
  EXPECT_EQ(joined(mixed), "9,10");
  // The number 10 and the text "9" were compared as texts, but the items keep their types: the
  // first one is still a string.
  EXPECT_TRUE(mixed.at(0).isString());

  Value texts = array({u"张三", u"第10课", u"李四", u"第9课"});
  Sort::sort(texts);
  EXPECT_EQ(joined(texts), "第9课,第10课,李四,张三");
}

TEST(Sort, SortUsesTheGivenComparison) {
  // Lengths are 4, 1 and 3 units, so ascending order is 李, 王小明, 欧阳修远. The descending flag reverses
  // what the function says.
  Value byLength =
      makeFunction([](Value a, Value b) { return StringUtil::compareStringLength(a, b); });
  Value names = array({u"欧阳修远", u"李", u"王小明"});
  Sort::sort(names, false, byLength);
  EXPECT_EQ(joined(names), "李,王小明,欧阳修远");
  Sort::sort(names, true, byLength);
  EXPECT_EQ(joined(names), "欧阳修远,王小明,李");

  // Any number counts: its sign decides, NaN and non-numbers tie.
  Value byValue =
      makeFunction([](Value a, Value b) { return (a.toNumber() - b.toNumber()) * 0.5; });
  // The function answers with sizes up to 3, as for 5 against -1: (5 + 1) * 0.5. A sort that
  // looked only for exactly 1 or -1 would get this wrong.
  Value numbers = array({5, -1, 3});
  Sort::sort(numbers, false, byValue);
  EXPECT_EQ(joined(numbers), "-1,3,5");
}

TEST(Sort, NullItemsComeFirstAscendingAndLastDescending) {
  // The count shows at the end that the given comparison really ran; without it, the check inside
  // the function could pass by never being reached.
  int calls = 0;
  Value counting = makeFunction([&calls](Value a, Value b) {
    ++calls;
    // Sort has to set null and undefined aside before comparing, so a given function never needs
    // to handle them.
    EXPECT_FALSE(a.isNullish() || b.isNullish());
    return Sort::compare(a, b);
  });
  Value a = array({2, Value::null(), 1, Value(), 3});
  Sort::sort(a, false, counting);
  EXPECT_EQ(joined(a), "null,undefined,1,2,3");
  Sort::sort(a, true, counting);
  // Null stays ahead of undefined in both directions: the group of missing items moves to the
  // other end as a block and isn't reversed within itself.
  EXPECT_EQ(joined(a), "3,2,1,null,undefined");
  EXPECT_GT(calls, 0);
}

// NaN ties with every number under numberCompare, so 3 and 1 both tie with it though 3 is greater
// than 1. Ties like these would leave the numbers around a NaN unsorted, so NaN needs a place of
// its own. Unlike null, it moves to the front when descending.
TEST(Sort, NaNGoesAfterTheNumbersWhichStillComeInOrder) {
  Value a = array({3, kNaN, 1, 2, kNaN, 0});
  Sort::sort(a);
  EXPECT_EQ(joined(a), "0,1,2,3,NaN,NaN");
  Sort::sort(a, true);
  EXPECT_EQ(joined(a), "NaN,NaN,3,2,1,0");

  Value records = array({record({{u"id", u"a"}, {u"v", 3}}), record({{u"id", u"b"}, {u"v", kNaN}}),
                         record({{u"id", u"c"}, {u"v", 1}})});
  Sort::sortOn(records, array({record({{u"name", u"v"}, {u"type", u"Number"}})}));
  // By v the order is 1 (c), 3 (a), NaN (b), so a field typed Number places NaN just as a plain
  // sort does.
  EXPECT_EQ(ids(records), "cab");
}

TEST(Sort, AnInconsistentComparisonStillGivesAPermutationInBoundedCalls) {
  // The fixed seed makes the random answers the same on each run, so a failure can be repeated.
  std::mt19937 random(7);
  size_t calls = 0;
  Value coinFlip = makeFunction([&](Value, Value) {
    ++calls;
    // Gives -1, 0 or 1 without regard to the arguments, so the answers contradict each other.
    // Passing such a function to std::sort would be undefined behaviour.
    return static_cast<int32_t>(random() % 3) - 1;
  });
  std::vector<Value> items;
  // The remainder gives values 0 to 96, each ten or eleven times, so a lost or doubled item shows
  // even among duplicates.
  for (int i = 0; i < 1000; ++i) items.push_back(Value(i % 97));
  Value a(Array::make(items));
  Sort::sort(a, false, coinFlip);

  std::vector<int> before;
  std::vector<int> after;
  for (const Value& v : items) before.push_back(v.asInt());
  for (const Value& v : a.asArray()->items) after.push_back(v.asInt());
  // No particular order can be expected from random answers, so both sides are sorted and only
  // their contents compared.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before, after);
  // For 1000 items ceil(log2 1000) is 10, which allows 10000 calls.
  EXPECT_LE(calls, 1000u * 10u);  // n · ceil(log2 n)
}

TEST(Sort, AComparisonThatThrowsLeavesTheArrayAsItWas) {
  int calls = 0;
  Value failing = makeFunction([&calls](Value a, Value b) {
    // Ordering six items takes at least five comparisons, so the fifth call is sure to come, after
    // four have already succeeded.
    if (++calls == 5) throw std::runtime_error("comparison failed");
    return Sort::compare(a, b);
  });
  Value a = array({5, 4, 3, 2, 1, 0});
  EXPECT_THROW(Sort::sort(a, false, failing), std::runtime_error);
  // Not even a partly sorted order may show: the items have to stay put until the last comparison
  // has returned.
  EXPECT_EQ(joined(a), "5,4,3,2,1,0");
}

TEST(Sort, AComparisonThatChangesTheArrayCannotCorruptTheSort) {
  Value a = array({3, 1, 2});
  // The captured `a` refers to the same array that is being sorted. Each comparison empties it and
  // leaves a single 99, so a sort that read its items from the array while comparing would lose
  // them.
  Value clearing = makeFunction([a](Value x, Value y) {
    a.asArray()->items.clear();
    a.asArray()->items.push_back(Value(99));
    return Sort::compare(x, y);
  });
  Sort::sort(a, false, clearing);
  // The sorted items replace whatever the comparison left behind, so the 99 is gone.
  EXPECT_EQ(joined(a), "1,2,3");
}

TEST(Sort, SortsTheSourceOfAList) {
  Value source = array({u"b", u"c", u"a"});
  Value list(std::make_shared<ListOfItems>(source));
  Sort::sort(list);
  EXPECT_EQ(joined(source), "a,b,c");
  Sort::sortOn(list, u"x");  // texts hold no fields: all tie
  EXPECT_EQ(joined(source), "a,b,c");

  // Anything else is no array and stays as it is.
  Sort::sort(Value::null());
  // Nothing is expected after these calls; the test fails only if one of them throws.
  Sort::sort(u"cba");
  Sort::sortOn(record({{u"a", 1}}), u"a");
}

TEST(Sort, SortOnPutsRecordsWithoutTheFieldFirstAscendingAndLastDescending) {
  Value a = array({record({{u"id", u"z"}, {u"name", u"张三"}}), record({{u"id", u"n"}}),
                   record({{u"id", u"l"}, {u"name", u"李四"}}),
                   record({{u"id", u"0"}, {u"name", Value::null()}})});
  Sort::sortOn(a, u"name");
  // A null name counts as missing, so n and 0 tie and keep their given order. 李四 (l) then precedes
  // 张三 (z) by pinyin.
  EXPECT_EQ(ids(a), "n0lz");
  Sort::sortOn(a, u"name", true);
  // The named records swap, but n stays before 0: items that tie keep their order when descending
  // too.
  EXPECT_EQ(ids(a), "zln0");
}

TEST(Sort, LaterFieldsDecideWhereEarlierOnesTie) {
  Value a = array({
      record({{u"id", u"1"}, {u"is_release", 1}, {u"attendAndFinishTime", u"2024-03-01 09:00"}}),
      record({{u"id", u"2"}, {u"attendAndFinishTime", u"2024-03-02 10:00"}}),
      record({{u"id", u"3"}, {u"attendAndFinishTime", u"2024-03-01 18:30"}}),
      record({{u"id", u"4"}, {u"is_release", 0}, {u"attendAndFinishTime", u"2024-02-28 08:00"}}),
  });
  Sort::sortOn(a, array({u"is_release", u"attendAndFinishTime"}));
  // Records 2 and 3 have no is_release and come first, with 3 ahead by its earlier time. Then
  // follow 4 with the value 0 and 1 with the value 1, so a 0 isn't taken for a missing field.
  EXPECT_EQ(ids(a), "3241");
}

TEST(Sort, FieldTypesChooseTheComparison) {
  // As numbers, -10 comes before -5; as texts, the digit runs compare 5 before 10.
  Value a =
      array({record({{u"id", u"a"}, {u"age", u"-5"}}), record({{u"id", u"b"}, {u"age", u"-10"}})});
  // The order carries over from pass to pass: the first type turns ab into ba, and comparing as
  // texts under a later type would turn it back.
  for (const char16_t* numeric : {u"Number", u"int", u"整型", u"浮点型", u"双精度型"}) {
    Sort::sortOn(a, array({record({{u"name", u"age"}, {u"type", numeric}})}));
    EXPECT_EQ(ids(a), "ba") << Value(numeric).toUtf8();
  }
  for (const char16_t* text : {u"String", u"字符串", u"Date", u""}) {
    Sort::sortOn(a, array({record({{u"name", u"age"}, {u"type", text}})}));
    EXPECT_EQ(ids(a), "ab") << Value(text).toUtf8();
  }
  Sort::sortOn(a, array({record({{u"name", u"age"}, {u"type", u"StringNumber"}})}));
  EXPECT_EQ(ids(a), "ba");

  Value ages =
      array({record({{u"id", u"10"}, {u"age", 10}}), record({{u"id", u"9"}, {u"age", 9}})});
  Sort::sortOn(ages, array({record({{u"name", u"age"}, {u"type", u"整型"}})}));
  // Order 9, 10, written without a separator.
  EXPECT_EQ(ids(ages), "910");
  Value lessons = array({record({{u"id", u"b"}, {u"title", u"第10课"}}),
                         record({{u"id", u"a"}, {u"title", u"第9课"}})});
  // A plain field name has no type and uses the default comparison, which takes the digit runs in
  // 第9课 and 第10课 by value.
  Sort::sortOn(lessons, u"title");
  EXPECT_EQ(ids(lessons), "ab");
}

TEST(Sort, FieldSpecsOverrideTheCallsDirectionAndComparison) {
  Value reversed = makeFunction([](Value a, Value b) { return -Sort::compare(a, b); });
  Value a = array({record({{u"id", u"1"}, {u"g", 1}, {u"n", u"b"}}),
                   record({{u"id", u"2"}, {u"g", 2}, {u"n", u"a"}}),
                   record({{u"id", u"3"}, {u"g", 1}, {u"n", u"a"}})});
  // g: its own direction (descending) and its type's comparison; n: the call's direction
  // (ascending) and the call's comparison (reversed), so "b" before "a".
  Sort::sortOn(a,
               array({record({{u"name", u"g"}, {u"descending", true}, {u"type", u"int"}}), u"n"}),
               false, reversed);
  // Record 2 leads with the greater g. Records 1 and 3 tie on g, and the reversed n puts "b" (1)
  // before "a" (3).
  EXPECT_EQ(ids(a), "213");
  // n: its own comparison (reversed) wins over its type, and the call's direction (descending)
  // reverses it again, so "a" before "b"; g: its own direction (ascending), the default
  // comparison.
  Sort::sortOn(
      a,
      array({record({{u"name", u"n"}, {u"type", u"String"}, {u"compareFunction", reversed}}),
             record({{u"name", u"g"}, {u"descending", false}})}),
      true);
  // Records 2 and 3 share n "a" and go ahead of 1; between them the smaller g puts 3 first.
  EXPECT_EQ(ids(a), "321");
}

TEST(Sort, NumbersAsKeysIndexItemsThatAreArrays) {
  Value rows = array({array({2, u"b"}), array({1, u"c"}), array({3, u"a"})});
  // The key 0 is a real key and mustn't be taken for no field. A lone number works like a list of
  // one.
  Sort::sortOn(rows, 0);
  EXPECT_EQ(joined(rows), "1,c,2,b,3,a");
  Sort::sortOn(rows, array({1}));
  EXPECT_EQ(joined(rows), "3,a,2,b,1,c");
}

// The number at the end of each message is the position of the field at fault, counted from 0. In
// the second and third case the fields before it are valid, yet nothing may be sorted by them: the
// specs are checked before any item moves.
TEST(Sort, AFieldSpecWithoutANameFailsAndLeavesTheArrayUnsorted) {
  struct Case {
    Value fields;
    std::u16string message;
  } cases[] = {
      {array({record({{u"descending", true}})}), u"必须制定排序字段：0"},
      {array({u"a", Value::null()}), u"必须制定排序字段：1"},
      {array({u"a", u"b", record({{u"name", Value::null()}})}), u"必须制定排序字段：2"},
      {array({true}), u"必须制定排序字段：0"},
  };
  for (const auto& c : cases) {
    Value a = array({record({{u"a", 2}}), record({{u"a", 1}})});
    try {
      Sort::sortOn(a, c.fields);
      // Reached only if sortOn returns normally; without it a missing error would pass unnoticed.
      ADD_FAILURE() << "no error for " << Value(c.message).toUtf8();
    } catch (const IllegalOperationError& e) {
      EXPECT_EQ(e.message(), c.message);
    }
    EXPECT_EQ(a.at(0).get(u"a").toNumber(), 2);
    EXPECT_THROW(Sort(c.fields), IllegalOperationError);
  }
}

TEST(Sort, CreateSortFieldsBuildsFieldRecords) {
  auto& registry = ClassRegistry::global();
  // These are the functions the built records should carry, so the checks below can compare them
  // by strictEquals and not by how they behave.
  const Value compare = registry.findStatic(Sort::kClassPath, u"compare");
  const Value number = registry.findStatic(Sort::kClassPath, u"numberCompare");
  const Value string = registry.findStatic(Sort::kClassPath, u"stringCompare");
  ASSERT_TRUE(compare.isFunction() && number.isFunction() && string.isFunction());
  Value own = makeFunction([](Value, Value) { return 0; });

  // Mixes the accepted forms: a text, a number and records with a type, a direction or a
  // comparison of their own. The call's descending flag fills in wherever a record says nothing,
  // so only c ends up ascending.
  Value fields = Sort::createSortFields(
      array({u"a", 3, record({{u"name", u"b"}, {u"type", u"int"}}),
             record({{u"name", u"c"}, {u"type", u"字符串"}, {u"descending", false}}),
             record({{u"name", u"d"}, {u"compareFunction", own}})}),
      true);
  ASSERT_TRUE(fields.isArray());
  ASSERT_EQ(fields.asArray()->size(), 5u);
  struct Expect {
    Value name;
    bool descending;
    Value compareFunction;
  } expected[] = {
      {u"a", true, compare}, {3, true, compare}, {u"b", true, number},
      {u"c", false, string}, {u"d", true, own},
  };
  for (size_t i = 0; i < 5; ++i) {
    Value f = fields.at(i);
    // The strict comparison makes sure the key 3 stays a number and isn't turned into the text
    // "3".
    EXPECT_TRUE(f.get(u"name").strictEquals(expected[i].name)) << i;
    EXPECT_EQ(f.get(u"descending").toBoolean(), expected[i].descending) << i;
    EXPECT_TRUE(f.get(u"compareFunction").strictEquals(expected[i].compareFunction)) << i;
  }

  // The call's comparison becomes the default; null fields give none.
  Value withDefault = Sort::createSortFields(u"x", false, own);
  EXPECT_TRUE(withDefault.at(0).get(u"compareFunction").strictEquals(own));
  EXPECT_EQ(Sort::createSortFields(Value::null()).asArray()->size(), 0u);
}

TEST(Sort, SortOn2TakesFieldRecordsAsGiven) {
  Value a = array({record({{u"id", u"1"}, {u"k", 1}}), record({{u"id", u"2"}, {u"k", 2}})});
  Sort::sortOn2(a, array({record({{u"name", u"k"}, {u"descending", true}})}));
  EXPECT_EQ(ids(a), "21");  // no comparison given: compare
  Sort::sortOn2(a, Sort::createSortFields(u"k"));
  EXPECT_EQ(ids(a), "12");
  // No fields, or fields without a key, leave the order alone.
  Sort::sortOn2(a, array({}));
  Sort::sortOn2(a, Value::null());
  // A record without a name is skipped here, whereas sortOn throws for the same field.
  Sort::sortOn2(a, array({record({{u"descending", true}})}));
  EXPECT_EQ(ids(a), "12");
}

TEST(Sort, AnInstanceComparesRecordsByItsFields) {
  // Without fields there is nothing to compare by, so any two records tie.
  const Sort none;
  EXPECT_TRUE(none.sortFields().isNull());
  EXPECT_EQ(none.sortCompare(record({{u"a", 1}}), record({{u"a", 2}})), 0);

  // Ascending by a, then descending by b. With a equal, b 1 against 2 gives -1, which the
  // direction turns into 1.
  const Sort byAB(array({u"a", record({{u"name", u"b"}, {u"descending", true}})}));
  ASSERT_TRUE(byAB.sortFields().isArray());
  struct Case {
    Value x;
    Value y;
    int out;
  } cases[] = {
      {record({{u"a", 1}}), record({{u"a", 2}}), -1},
      {record({}), record({{u"a", 2}}), -1},                                // missing first
      {record({{u"a", Value::null()}}), record({}), 0},                     // null is missing
      {record({{u"a", 1}, {u"b", 1}}), record({{u"a", 1}, {u"b", 2}}), 1},  // b descending
      {record({{u"a", 1}}), record({{u"a", 1}, {u"b", 2}}), 1},  // missing last when descending
      {Value::null(), record({{u"a", 1}}), -1},                  // a null item holds no field
  };
  for (const auto& c : cases) EXPECT_EQ(byAB.sortCompare(c.x, c.y), c.out);
}

TEST(Sort, ConvertStringGivesPinyinInitials) {
  // Null comes back as null and not as an empty text.
  EXPECT_TRUE(Sort::convertString(Value::null()).isNull());
  EXPECT_TRUE(Sort::convertString(u"张三A").strictEquals(Value(u"zsA")));
  EXPECT_TRUE(Sort::convertString(u"").strictEquals(Value(u"")));
}

TEST(Sort, StaticsResolveByClassPathAndSortAsTheBuiltIns) {
  Value compare = ClassRegistry::global().findStatic(Sort::kClassPath, u"compare");
  ASSERT_TRUE(compare.isFunction());
  EXPECT_TRUE(compare.asFunction()->call({u"9", 10}).strictEquals(Value(-1)));
  // The registry's function is passed as if it were a caller's own, yet NaN must still end up
  // behind the numbers, as it does when no comparison is given.
  Value a = array({2, kNaN, 1});
  Sort::sort(a, false, compare);
  EXPECT_EQ(joined(a), "1,2,NaN");
}

}  // namespace
