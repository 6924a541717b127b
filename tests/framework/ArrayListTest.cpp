/*
 * Pins down how ArrayList wraps an array: when it shares the array and when it takes a new one,
 * what it does with indices out of range, and how generic code reaches it through Value and the
 * class registry. Most tests start from the small list abc() and compare contents as one joined
 * string. Reads out of range give null, while the inserts, writes and removals tried at such
 * indices throw IllegalOperationError, whose message errorOf returns for comparison. Moves and
 * swaps out of range do nothing instead.
 */
#include "framework/ArrayList.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Json.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

using orvo::framework::ArrayList;
using namespace orvo::platform::value;

namespace {

std::shared_ptr<ArrayList> abc() { return ArrayList::make(Value(Array::of({u"a", u"b", u"c"}))); }

std::u16string items(const ArrayList& l) { return l.join(u""); }

// Returns the message of the error, or "(none)" when nothing was thrown, so a missing error shows
// up as a plain mismatch. Other exception types pass through and fail the test.
std::u16string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const IllegalOperationError& e) {
    return e.message();
  }
  return u"(none)";
}

// A list holds the array it is given, not a copy, so a push on the array shows in the list. A list
// made from another list takes that list's array too.
TEST(ArrayList, SharesTheArrayItWasMadeFromUntilGivenAnother) {
  auto a = Array::of({1, 2});
  auto list = ArrayList::make(Value(a));
  EXPECT_EQ(list->source(), a);
  a->push(3);
  EXPECT_EQ(list->length(), 3);
  auto other = ArrayList::make(Value(list));
  EXPECT_EQ(other->source(), a);

  // removeAll gives the list a new empty array instead of emptying the old one. That is why the
  // array still has 3 items and the other list still sees them.
  list->removeAll();
  EXPECT_EQ(list->length(), 0);
  EXPECT_EQ(a->size(), 3u);
  EXPECT_EQ(other->length(), 3);
}

TEST(ArrayList, MadeFromNullOrASequence) {
  EXPECT_EQ(ArrayList::make()->length(), 0);
  EXPECT_TRUE(ArrayList::make()->source());
  // A record counts as a sequence when it has a length and items under index names; here "0" and
  // "1" are copied out as x and y.
  auto seq = Record::make({{u"length", 2}, {u"0", u"x"}, {u"1", u"y"}});
  auto list = ArrayList::make(Value(seq));
  EXPECT_EQ(items(*list), u"xy");
}

TEST(ArrayList, GenericCodeReadsSourceLengthAndIndexedItems) {
  auto list = abc();
  Value v(list);
  EXPECT_EQ(v.get(u"length").toInt32(), 3);
  EXPECT_EQ(v.get(u"source").asArray(), list->source());
  EXPECT_EQ(v.get(u"1").asString(), u"b");
  EXPECT_EQ(v.at(2).asString(), u"c");
  // Through Value a missing index is undefined, whereas getItemAt gives null. "01" isn't the plain
  // spelling of an index, so it names no item.
  EXPECT_TRUE(v.get(u"3").isUndefined());
  EXPECT_TRUE(v.get(u"01").isUndefined());

  EXPECT_TRUE(v.set(u"length", 2));
  EXPECT_EQ(items(*list), u"ab");
  // Writing at index 4 of a list of two extends it to 5, with nothing at 2 and 3.
  EXPECT_TRUE(v.set(u"4", u"e"));
  EXPECT_EQ(list->length(), 5);
  // A refused write reports false and doesn't throw: the length can't be negative and a number
  // can't serve as the source.
  EXPECT_FALSE(v.set(u"length", -1));
  EXPECT_FALSE(v.set(u"source", 5));
  auto a = Array::of({9});
  EXPECT_TRUE(v.set(u"source", Value(a)));
  EXPECT_EQ(list->source(), a);
  EXPECT_TRUE(v.set(u"note", u"dynamic"));
  EXPECT_EQ(v.get(u"note").asString(), u"dynamic");

  // With no array, reads are empty and the first write wraps a new array.
  EXPECT_TRUE(v.set(u"source", Value::null()));
  EXPECT_EQ(list->length(), 0);
  EXPECT_TRUE(list->getItemAt(0).isNull());
  list->addItem(1);
  EXPECT_EQ(list->length(), 1);
}

// Writing past the end grows the list but reading past it doesn't. After writing index 4 the
// skipped index 3 is undefined, as a hole is, which tells it apart from the null of an index out
// of range.
TEST(ArrayList, ItemAccessAndLength) {
  auto list = abc();
  EXPECT_EQ(list->getItemAt(0).asString(), u"a");
  EXPECT_TRUE(list->getItemAt(3).isNull());
  EXPECT_TRUE(list->getItemAt(-1).isNull());
  list->setItemAt(u"e", 4);
  EXPECT_EQ(list->length(), 5);
  EXPECT_TRUE(list->getItemAt(3).isUndefined());
  list->setLength(1);
  EXPECT_EQ(items(*list), u"a");
  list->setLength(3);
  EXPECT_EQ(list->length(), 3);
  EXPECT_EQ(errorOf([&] { list->setItemAt(1, -1); }), u"索引超出范围：-1");
  // A huge index is refused rather than filled up with holes, and the list keeps its length of 3.
  EXPECT_EQ(errorOf([&] { list->setItemAt(1, 2000000000); }), u"索引超出范围：2000000000");
  EXPECT_EQ(list->length(), 3);
}

// indexOf compares strictly, so the text "5" doesn't find the number 5. The searches by field
// compare loosely, and there "5" does find the record whose id is 5.
TEST(ArrayList, SearchesCompareStrictlyAndFieldSearchesLoosely) {
  auto r5 = Record::make({{u"id", 5}});
  auto list = ArrayList::make(Value(Array::of({5, u"x", Value(r5), 5, u"id"})));
  EXPECT_EQ(list->indexOf(u"5"), -1);
  EXPECT_EQ(list->indexOf(5), 0);
  EXPECT_EQ(list->indexOf(5, 1), 3);
  EXPECT_EQ(list->getItemIndex(Value(r5)), 2);
  EXPECT_EQ(list->lastIndexOf(5), 3);
  EXPECT_EQ(list->lastIndexOf(6), -1);

  EXPECT_EQ(list->getItemByField(u"id", u"5").asRecord(), r5);
  EXPECT_TRUE(list->getItemByField(u"id", 6).isNull());
  EXPECT_EQ(list->indexOfByPro(u"id", u"5"), 2);
  // The third argument is the index to start from; starting at 3 passes over the record at 2.
  EXPECT_EQ(list->indexOfByPro(u"id", u"5", 3), -1);

  // Items without the field are left out, not added as null. The list has five items, but only the
  // record has an id, and the text "id" doesn't count as one.
  auto byField = list->getListByField(u"id");
  EXPECT_EQ(byField->length(), 1);
  EXPECT_EQ(byField->getItemAt(0).toInt32(), 5);
}

TEST(ArrayList, JoinStartWithAndMinMax) {
  auto list = abc();
  EXPECT_EQ(list->join(u","), u"a,b,c");
  EXPECT_TRUE(list->startWith(Value(Array::of({u"a", u"b"}))));
  EXPECT_FALSE(list->startWith(Value(Array::of({u"b"}))));
  // Null and an empty array count as a beginning of any list, while a prefix longer than the list
  // doesn't match.
  EXPECT_TRUE(list->startWith(Value::null()));
  EXPECT_TRUE(list->startWith(Value(Array::make())));
  EXPECT_FALSE(list->startWith(Value(Array::of({u"a", u"b", u"c", u"d"}))));
  EXPECT_TRUE(list->startWith(Value(ArrayList::make(Value(Array::of({u"a"}))))));

  // Items that aren't numbers are skipped and texts that read as numbers count: "x" is passed over
  // and "10" is the maximum.
  auto nums = ArrayList::make(Value(Array::of({3, u"x", -2, u"10"})));
  auto mm = nums->getMinAndMax();
  EXPECT_EQ(mm->get(u"min").toNumber(), -2);
  EXPECT_EQ(mm->get(u"max").toNumber(), 10);
  auto recs = ArrayList::make(
      Value(Array::of({Value(Record::make({{u"v", 4}})), Value(Record::make({{u"v", 8}}))})));
  EXPECT_EQ(recs->getMinAndMaxByField(u"v")->get(u"max").toNumber(), 8);
}

TEST(ArrayList, AddingItems) {
  auto list = abc();
  list->addItem(u"d");
  list->push(u"e");
  list->addItemAt(u"0", 0);
  // An index equal to the length is allowed and appends. The list then has 7 items, so 9 is out of
  // range.
  list->addItemAt(u"f", list->length());
  EXPECT_EQ(items(*list), u"0abcdef");
  EXPECT_EQ(errorOf([&] { list->addItemAt(u"x", 9); }), u"索引超出范围：9");

  auto l2 = abc();
  l2->addAll(Value(Array::of({1, 2})));
  l2->addAll(Value::null());
  l2->addAllAt(Value(Array::of({u"x", u"y"})), 1);
  // A list may be inserted into itself. Its 7 items are taken as they stood before the insert, so
  // the result is the same run twice, 14 items, and unshift then returns 15.
  l2->addAllAt(Value(l2), 0);
  EXPECT_EQ(items(*l2), u"axybc12axybc12");
  EXPECT_EQ(l2->unshift(u"z"), 15);
  EXPECT_EQ(l2->getItemAt(0).asString(), u"z");
}

// The comparator gets the new item first and an existing one second, and the item goes in before
// the first one for which the answer is 1. For 6 that is 5, at index 1. If there is none, or no
// comparator is given, the item goes to the end; the index used is returned.
TEST(ArrayList, AddItemBySortFieldInsertsBeforeTheFirstSmallerItem) {
  auto greater = makeFunction([](Value a, Value b) { return a.toNumber() > b.toNumber() ? 1 : 0; });
  auto list = ArrayList::make(Value(Array::of({9, 5, 1})));
  EXPECT_EQ(list->addItemBySortField(6, Value(greater)), 1);
  EXPECT_EQ(list->join(u","), u"9,6,5,1");
  EXPECT_EQ(list->addItemBySortField(0, Value(greater)), 4);
  EXPECT_EQ(list->addItemBySortField(10, Value(greater)), 0);
  EXPECT_EQ(list->addItemBySortField(7, Value::null()), 6);
  EXPECT_EQ(list->join(u","), u"10,9,6,5,1,0,7");
}

TEST(ArrayList, RemovingItems) {
  auto list = abc();
  // Removing null is an error, but removing an item that isn't in the list just gives null. Failed
  // calls leave the list as it was.
  EXPECT_EQ(errorOf([&] { list->removeItem(Value::null()); }), u"item不能為null!");
  EXPECT_EQ(errorOf([&] { list->removeItemAt(3); }), u"索引超出范围：3");
  EXPECT_EQ(errorOf([&] { list->removeItemAt(-1); }), u"索引超出范围：-1");
  EXPECT_EQ(items(*list), u"abc");

  EXPECT_EQ(list->removeItem(u"b").asString(), u"b");
  EXPECT_TRUE(list->removeItem(u"q").isNull());
  EXPECT_EQ(list->removeItemAt(1).asString(), u"c");
  EXPECT_EQ(items(*list), u"a");

  auto l2 = ArrayList::make(Value(Array::of({u"a", u"b", u"a", u"c"})));
  // Each given item removes one occurrence, the first: "abac" without one a and one c is "ba", and
  // z has no effect.
  l2->removeItems(Value(Array::of({u"a", u"c", u"z"})));
  EXPECT_EQ(items(*l2), u"ba");
  // A plain text is no list of items, so nothing is removed, although the list contains "b".
  l2->removeItems(Value(u"b"));
  EXPECT_EQ(items(*l2), u"ba");
  l2->removeItems(Value(ArrayList::make(Value(Array::of({u"b"})))));
  EXPECT_EQ(items(*l2), u"a");
}

TEST(ArrayList, Reordering) {
  auto moved = abc();
  // The second index is where the item ends up after the move: a goes from 0 to 2, giving "bca".
  moved->moveElement(0, 2);
  EXPECT_EQ(items(*moved), u"bca");
  moved->moveElement(3, 0);
  moved->moveElement(0, 4);
  EXPECT_EQ(items(*moved), u"bca");

  auto swapped = abc();
  swapped->swapItem(0, 2);
  EXPECT_EQ(items(*swapped), u"cba");
  // Indices out of range are ignored here without an error, unlike in removeItemAt.
  swapped->swapItem(0, 3);
  swapped->swapItem(-1, 0);
  swapped->swapItem(1, 1);
  EXPECT_EQ(items(*swapped), u"cba");

  auto list = abc();
  // reverse works on the list itself and returns it, while reverse2 in the next test builds a new
  // list.
  EXPECT_EQ(&list->reverse(), list.get());
  EXPECT_EQ(items(*list), u"cba");
}

TEST(ArrayList, NewListsLeaveTheListAlone) {
  auto list = abc();
  auto r = list->reverse2();
  EXPECT_EQ(items(*r), u"cba");
  EXPECT_EQ(items(*list), u"abc");
  // The end is cut to the length, and a start beyond the list or behind the end gives an empty
  // list.
  EXPECT_EQ(items(*list->subarray(1, 9)), u"bc");
  EXPECT_EQ(list->subarray(4, 9)->length(), 0);
  EXPECT_EQ(list->subarray(1, 0)->length(), 0);

  auto inner = Record::make();
  auto holder = ArrayList::make(Value(Array::of({Value(inner)})));
  // The copy has its own array but the same items, so changing a record through one list shows in
  // the other.
  auto c = holder->copy();
  EXPECT_NE(c->source(), holder->source());
  EXPECT_EQ(c->getItemAt(0).asRecord(), inner);
}

TEST(ArrayList, LoopExecuteWalksBackwardsByDefaultAndStopsOnTrue) {
  auto list = abc();
  std::u16string seen;
  // This callback returns nothing, which doesn't stop the walk; only the later one, returning true
  // at b, does. The item that stops it has still been visited.
  auto visit = makeFunction([&](Value item) { seen += item.asString(); });
  list->loopExecute(Value(visit));
  EXPECT_EQ(seen, u"cba");
  seen.clear();
  list->loopExecute(Value(visit), true);
  EXPECT_EQ(seen, u"abc");

  seen.clear();
  auto stopAtB = makeFunction([&](Value item) {
    seen += item.asString();
    return item.asString() == u"b";
  });
  list->loopExecute(Value(stopAtB));
  EXPECT_EQ(seen, u"cb");
  seen.clear();
  list->loopExecute(Value(stopAtB), true);
  EXPECT_EQ(seen, u"ab");

  std::vector<int> indices;
  // A callback with two parameters gets the item's index as well.
  list->loopExecute(
      Value(makeFunction([&](Value, Value index) { indices.push_back(index.toInt32()); })));
  EXPECT_EQ(indices, (std::vector<int>{2, 1, 0}));
}

TEST(ArrayList, LoopExecuteSurvivesCallbacksThatRemoveItems) {
  auto list = ArrayList::make(Value(Array::of({1, 2, 3, 4})));
  auto* raw = list.get();
  // Walking backwards makes removal harmless to the rest of the walk: taking out 4 at index 3 and
  // 2 at index 1 shifts only items already visited.
  list->loopExecute(Value(makeFunction([raw](Value item) {
    if (item.toInt32() % 2 == 0) raw->removeItem(item);
  })));
  EXPECT_EQ(list->join(u","), u"1,3");

  // A callback that empties the list ends the walk.
  int calls = 0;
  auto l2 = ArrayList::make(Value(Array::of({1, 2, 3})));
  auto* raw2 = l2.get();
  l2->loopExecute(Value(makeFunction([&calls, raw2](Value) {
    ++calls;
    raw2->removeAll();
  })));
  EXPECT_EQ(calls, 1);
  calls = 0;
  l2 = ArrayList::make(Value(Array::of({1, 2, 3})));
  raw2 = l2.get();
  // The forward walk has to notice the shorter list too. After the first call the length is 0, so
  // index 1 must not be visited.
  l2->loopExecute(Value(makeFunction([&calls, &raw2](Value) {
                    ++calls;
                    raw2->removeAll();
                  })),
                  true);
  EXPECT_EQ(calls, 1);
}

// Code that knows only the class path can create a list and call its methods. The body takes the
// object and an array of arguments, and an error thrown by the method reaches the caller
// unchanged.
TEST(ArrayList, IsRegisteredWithAFactoryAndMethodsByName) {
  auto& registry = ClassRegistry::global();
  auto info = registry.find(u"orvo.framework.ArrayList");
  ASSERT_TRUE(info && info->factory);
  auto made = std::dynamic_pointer_cast<ArrayList>(info->factory());
  ASSERT_TRUE(made);
  EXPECT_EQ(made->classPath(), u"orvo.framework.ArrayList");

  const Method* add = registry.findMethod(made->classPath(), u"addItem");
  ASSERT_TRUE(add);
  Value args[] = {Value(u"x")};
  add->body(*made, args);
  const Method* get = registry.findMethod(made->classPath(), u"getItemAt");
  ASSERT_TRUE(get);
  Value index[] = {Value(0)};
  EXPECT_EQ(get->body(*made, index).asString(), u"x");
  const Method* removeAt = registry.findMethod(made->classPath(), u"removeItemAt");
  Value bad[] = {Value(5)};
  EXPECT_THROW(removeAt->body(*made, bad), IllegalOperationError);
  // In JSON the list is written as the bare array, without the wrapper's own fields.
  EXPECT_EQ(toUtf8(toJson(Value(made))), R"(["x"])");
}

TEST(ArrayList, SortsItsOwnArrayInPlace) {
  auto a = Array::of({3, 1, 2});
  auto list = ArrayList::make(Value(a));
  list->sort();
  EXPECT_EQ(list->join(u","), u"1,2,3");
  // Sorting reorders the shared array itself, so others holding it see the new order.
  EXPECT_EQ(list->source(), a);
  list->sort(true);
  EXPECT_EQ(list->join(u","), u"3,2,1");
  auto byLastDigit =
      makeFunction([](Value x, Value y) { return (x.toInt32() % 10) - (y.toInt32() % 10); });
  auto nums = ArrayList::make(Value(Array::of({21, 13, 32})));
  // The comparator replaces the default order: by last digit 21, 32 and 13 rank as 1, 2 and 3.
  nums->sort(false, Value(byLastDigit));
  EXPECT_EQ(nums->join(u","), u"21,32,13");

  auto rec = [](int id, const char16_t* name) {
    return Value(Record::make({{u"id", id}, {u"name", name}}));
  };
  auto people = ArrayList::make(Value(Array::of({rec(2, u"b"), rec(1, u"c"), rec(2, u"a")})));
  // Both records with id 2 keep their former order, b before a, so the names read "cba".
  people->sortOn(Value(u"id"));
  EXPECT_EQ(people->getListByField(u"name")->join(u""), u"cba");
  // The flag turns every field around: id 2 comes before 1, and within id 2 the name b comes
  // before a.
  people->sortOn(Value(Array::of({u"id", u"name"})), true);
  EXPECT_EQ(people->getListByField(u"name")->join(u""), u"bac");

  // A bad field spec fails before anything moves.
  EXPECT_THROW(people->sortOn(Value(Array::of({Value(Record::make())}))), IllegalOperationError);
  EXPECT_EQ(people->getListByField(u"name")->join(u""), u"bac");
}

}  // namespace
