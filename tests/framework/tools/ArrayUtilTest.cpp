/*
 * Pins down how ArrayUtil's static helpers treat shared arrays: which answer a new array, which
 * change the given one, and what a null pointer does. Helpers that change an array in place ignore
 * a null one, and those that build an array answer an empty one for it. getItemIndex and removeAll
 * compare strictly, while startWith and indexOfByPro compare loosely. Contents are often compared
 * as JSON text, which shows order and the difference between 1 and "1" at once.
 */
#include "framework/tools/ArrayUtil.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/ArrayList.h"
#include "platform/value/Array.h"
#include "platform/value/Instance.h"
#include "platform/value/Json.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

using orvo::framework::ArrayList;
using orvo::framework::tools::ArrayUtil;
using namespace orvo::platform::value;

namespace {

std::string json(const std::shared_ptr<Array>& a) { return toUtf8(toJson(Value(a))); }

// Builds a new array on each call, because subarray2 takes items out of the one it is given.
std::shared_ptr<Array> abcd() { return Array::of({u"a", u"b", u"c", u"d"}); }

TEST(ArrayUtil, ToArrayKeepsArraysAndListArraysAndCopiesOtherSequences) {
  auto a = Array::of({1, 2});
  // Comparing the pointers shows that the very same array comes back, not an equal one.
  EXPECT_EQ(ArrayUtil::toArray(Value(a)), a);

  auto list = ArrayList::make(Value(Array::of({1})));
  auto own = ArrayUtil::toArray(Value(list));
  // The push goes through the answered array and is seen by the list, so the two share it.
  own->push(2);
  EXPECT_EQ(list->length(), 2);

  // A list given no array by its owner answers an array it then wraps.
  list->setSource(nullptr);
  ArrayUtil::toArray(Value(list))->push(7);
  EXPECT_EQ(list->getItemAt(0).toInt32(), 7);

  EXPECT_TRUE(ArrayUtil::toArray(Value::null())->empty());
  // A record with a length and numbered keys counts as a sequence and is copied item by item.
  auto seq = Record::make({{u"length", 2}, {u"0", u"x"}, {u"1", u"y"}});
  EXPECT_EQ(json(ArrayUtil::toArray(Value(seq))), R"(["x","y"])");
}

TEST(ArrayUtil, VectorToArrayCopiesOnlyWhatHasAUsableLength) {
  auto a = Array::of({1, 2});
  auto copied = ArrayUtil::vectorToArray(Value(a));
  EXPECT_NE(copied, a);
  EXPECT_EQ(json(copied), "[1,2]");
  EXPECT_EQ(json(ArrayUtil::vectorToArray(Value(ArrayList::make(Value(a))))), "[1,2]");
  // A text is refused although it has characters to count, and so is a length that is negative,
  // fractional or, like 4e9, above the largest signed 32-bit integer.
  for (const Value& v :
       {Value::null(), Value(5), Value(u"text"), Value(Record::make({{u"length", -1}})),
        Value(Record::make({{u"length", 1.5}})), Value(Record::make({{u"length", 4e9}}))})
    EXPECT_TRUE(ArrayUtil::vectorToArray(v)->empty()) << v.toUtf8();
}

TEST(ArrayUtil, GetItemIndexComparesStrictly) {
  auto r = Record::make();
  auto arr = Array::of({5, u"5", Value(r)});
  EXPECT_EQ(ArrayUtil::getItemIndex(u"5", arr), 1);
  // Strict comparison still treats 5.0 and 5 as the same number. Records match by identity, so a
  // new empty record is not found below.
  EXPECT_EQ(ArrayUtil::getItemIndex(5.0, arr), 0);
  EXPECT_EQ(ArrayUtil::getItemIndex(Value(r), arr), 2);
  EXPECT_EQ(ArrayUtil::getItemIndex(Value(Record::make()), arr), -1);
  EXPECT_EQ(ArrayUtil::getItemIndex(1, nullptr), -1);
}

TEST(ArrayUtil, StartWithComparesLoosely) {
  auto arr = Array::of({1, 2, 3});
  EXPECT_TRUE(ArrayUtil::startWith(arr, Array::of({1, 2})));
  EXPECT_TRUE(ArrayUtil::startWith(arr, Array::of({u"1", 2})));
  EXPECT_FALSE(ArrayUtil::startWith(arr, Array::of({1, 2, 3, 4})));
  EXPECT_FALSE(ArrayUtil::startWith(arr, Array::of({2})));
  EXPECT_TRUE(ArrayUtil::startWith(arr, Array::make()));
  // A null array starts with null but not with an empty array, although an empty array is a prefix
  // of a real one.
  EXPECT_TRUE(ArrayUtil::startWith(nullptr, nullptr));
  EXPECT_FALSE(ArrayUtil::startWith(nullptr, Array::make()));
}

// The end is exclusive and is cut to the size. A negative start counts as 0, not from the back, so
// -2 to 2 gives a and b; a start at or past the end gives an empty array.
TEST(ArrayUtil, SubarrayCutsTheRangeToTheArray) {
  struct Case {
    int start, end;
    const char* out;
  } cases[] = {
      {1, 3, R"(["b","c"])"}, {1, 9, R"(["b","c","d"])"}, {5, 9, "[]"}, {2, 0, "[]"}, {3, 2, "[]"},
      {4, 9, "[]"},           {-2, 2, R"(["a","b"])"},
  };
  for (const auto& c : cases) {
    auto arr = abcd();
    EXPECT_EQ(json(ArrayUtil::subarray(arr, c.start, c.end)), c.out) << c.start << ".." << c.end;
    EXPECT_EQ(arr->size(), 4u);
  }
  EXPECT_TRUE(ArrayUtil::subarray(nullptr, 0, 2)->empty());
}

TEST(ArrayUtil, Subarray2TakesTheRangeOut) {
  auto arr = abcd();
  EXPECT_EQ(json(ArrayUtil::subarray2(arr, 0, 2)), R"(["a","b"])");
  EXPECT_EQ(json(arr), R"(["c","d"])");
  // Only c and d are left, so 1 to 9 is cut to the single item d.
  EXPECT_EQ(json(ArrayUtil::subarray2(arr, 1, 9)), R"(["d"])");
  EXPECT_EQ(json(arr), R"(["c"])");
  EXPECT_TRUE(ArrayUtil::subarray2(arr, 0, 0)->empty());
  EXPECT_EQ(json(arr), R"(["c"])");
}

TEST(ArrayUtil, RemoveAllTakesOneIdenticalItemPerGivenItem) {
  auto r = Record::make();
  auto arr = Array::of({Value(r), u"b", Value(r), 1});
  // One given record removes only the first of its two places, and the text "1" does not match the
  // number 1. That leaves b, the record and 1, with the record at index 1.
  ArrayUtil::removeAll(arr, Array::of({Value(r), u"1", u"x"}));
  ASSERT_EQ(arr->size(), 3u);
  EXPECT_TRUE(arr->at(1).strictEquals(Value(r)));

  auto self = Array::of({1, 2, 1});
  // The array shrinks while it also serves as the list of items to remove, yet each of its three
  // items must still be handled.
  ArrayUtil::removeAll(self, self);
  EXPECT_TRUE(self->empty());
  ArrayUtil::removeAll(nullptr, self);
  ArrayUtil::removeAll(self, nullptr);
}

TEST(ArrayUtil, ToStringWritesNullItemsAsNull) {
  EXPECT_EQ(ArrayUtil::toString(Array::of({1, Value::null(), u"x"}), u",").asString(), u"1,null,x");
  EXPECT_EQ(ArrayUtil::toString(Array::of({2.5, true}), u" - ").asString(), u"2.5 - true");
  // An empty array gives an empty text, a null array a null value; callers can tell the two apart.
  EXPECT_EQ(ArrayUtil::toString(Array::make(), u",").asString(), u"");
  EXPECT_TRUE(ArrayUtil::toString(Array::make(), u",").isString());
  EXPECT_TRUE(ArrayUtil::toString(nullptr, u",").isNull());
}

// The target index applies to the array without the moved item: moving 0 to 2 takes out a, leaving
// b and c, and puts a behind them. A target of 3, the old size, also means the end; 4 or a
// negative index changes nothing.
TEST(ArrayUtil, MoveElementCountsTheTargetAfterTheRemoval) {
  struct Case {
    int from, to;
    const char* out;
  } cases[] = {
      {0, 2, R"(["b","c","a"])"}, {2, 0, R"(["c","a","b"])"},  {0, 3, R"(["b","c","a"])"},
      {3, 0, R"(["a","b","c"])"}, {-1, 0, R"(["a","b","c"])"}, {0, -1, R"(["a","b","c"])"},
      {1, 1, R"(["a","b","c"])"}, {0, 4, R"(["a","b","c"])"},
  };
  for (const auto& c : cases) {
    auto arr = Array::of({u"a", u"b", u"c"});
    ArrayUtil::moveElement(arr, c.from, c.to);
    EXPECT_EQ(json(arr), c.out) << c.from << " -> " << c.to;
  }
  ArrayUtil::moveElement(nullptr, 0, 1);
}

TEST(ArrayUtil, PushAllAppendsInOrderEvenOntoItself) {
  auto arr = Array::of({1});
  ArrayUtil::pushAll(arr, Array::of({2, 3}));
  EXPECT_EQ(json(arr), "[1,2,3]");
  // Only the three items present at the start are appended; following the growing array would not
  // end.
  ArrayUtil::pushAll(arr, arr);
  EXPECT_EQ(json(arr), "[1,2,3,1,2,3]");
  ArrayUtil::pushAll(arr, nullptr);
  ArrayUtil::pushAll(nullptr, arr);
  EXPECT_EQ(arr->size(), 6u);
}

TEST(ArrayUtil, IndexOfByProComparesLooselyAndPassesOverNonRecords) {
  auto arr = Array::of({Value::null(), u"id", Value(Record::make({{u"id", 1}})),
                        Value(Record::make({{u"id", 2}})), Value(Record::make({{u"x", 2}})),
                        Value(Record::make({{u"id", 2}}))});
  // The null and the text "id" are passed over but still counted, so the first match is at 3.
  // Starting from 4 skips it and finds 5.
  EXPECT_EQ(ArrayUtil::indexOfByPro(arr, u"id", u"2"), 3);
  EXPECT_EQ(ArrayUtil::indexOfByPro(arr, u"id", 2, 4), 5);
  EXPECT_EQ(ArrayUtil::indexOfByPro(arr, u"id", 2, -3), 3);
  EXPECT_EQ(ArrayUtil::indexOfByPro(arr, u"id", 9), -1);
  // A missing key does not count as a null value.
  EXPECT_EQ(ArrayUtil::indexOfByPro(arr, u"id", Value::null()), -1);
  EXPECT_EQ(ArrayUtil::indexOfByPro(nullptr, u"id", 1), -1);
}

TEST(ArrayUtil, CopyIsShallow) {
  auto inner = Record::make();
  auto arr = Array::of({Value(inner), 1});
  auto c = ArrayUtil::copy(arr);
  EXPECT_NE(c, arr);
  ASSERT_EQ(c->size(), 2u);
  EXPECT_EQ(c->at(0).asRecord(), inner);
  EXPECT_TRUE(ArrayUtil::copy(nullptr)->empty());
}

}  // namespace
