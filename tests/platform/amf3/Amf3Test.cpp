/*
 * Sends value graphs through the AMF3 encoder and decoder and checks that the same graph comes
 * back. Most checks compare the text that describe makes of both graphs, which shows kinds, member
 * order and contents. That text does not tell a shared object from two equal ones, so identity is
 * compared separately through pointers. The last tests start from fixed bytes instead, which pins
 * the wire form and not just the agreement of the two directions. The fixture registers the test
 * classes and aliases before each test, as the typed instances need them.
 */
#include "platform/amf3/Amf3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Amf3TestSupport.h"
#include "platform/amf3/Amf3Input.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"

using namespace orvo::platform;
using amf3test::describe;
using value::Array;
using value::Record;
using value::Value;

namespace {

class Amf3Test : public ::testing::Test {
 protected:
  void SetUp() override { amf3test::registerTestClasses(); }

  // A failed decode is reported but does not stop the test, so the caller goes on with whatever
  // value the decoder returned.
  static Value roundTrip(const Value& v) {
    auto decoded = amf3::Amf3::decode(amf3::Amf3::encode(v));
    EXPECT_TRUE(decoded.ok) << decoded.error;
    return decoded.value;
  }
};

// A reply-like graph with every kind the app exchanges.
Value everyKind() {
  auto lesson = Record::make({{u"id", 7}, {u"name", u"周一 美术 🎨"}, {u"fee", 120.5}});
  lesson->setClassName(u"orvo.plim.backstage.course.CoursePlan");
  auto wide = Record::make();
  for (int i = 0; i < 20; ++i) wide->set(u"f" + std::u16string(1, u'a' + i), i * 1000003);
  auto withNames = Array::of({1, 2});
  // Gives the array a dense part and named members at once, which have to survive side by side in
  // one value.
  withNames->named = Record::make({{u"total", 2}, {u"page", u"1"}});
  auto list = std::make_shared<amf3test::TestList>();
  list->source = Array::of({u"甲", u"乙", Value(nullptr)});
  auto point = std::make_shared<amf3test::Point>();
  point->setProperty(u"x", -3);
  // The integers sit at the edges of AMF3's signed 29-bit range: -268435456 is -2^28, the lowest
  // that fits, and 268435456 is one above the highest. That one and int32max must travel as
  // doubles, yet come back as Int, because describe marks a Double with a trailing d and the texts
  // would differ.
  return Record::make({
      {u"undefined", Value()},
      {u"null", nullptr},
      {u"yes", true},
      {u"no", false},
      {u"small", 5},
      {u"negative", -268435456},
      {u"large", 268435456},
      {u"int32max", std::numeric_limits<int32_t>::max()},
      {u"fraction", 0.1 + 0.2},
      {u"negativeZero", -0.0},
      {u"infinity", HUGE_VAL},
      {u"huge", 1.7976931348623157e308},
      {u"empty", u""},
      {u"text", u"课程表\U0001F600 \"quoted\"\n"},
      {u"date", value::Date{1418990400000.0}},
      {u"lesson", lesson},
      {u"wide", wide},
      {u"withNames", withNames},
      {u"bytes", value::ByteArray::make({0, 255, 7})},
      {u"list", list},
      {u"point", point},
      {u"nested", Array::of({Array::of({Array::make(), Record::make()})})},
  });
}

TEST_F(Amf3Test, EveryKindRoundTrips) {
  Value original = everyKind();
  Value back = roundTrip(original);
  EXPECT_EQ(describe(back), describe(original));
  EXPECT_EQ(back.get(u"lesson").asRecord()->className(), u"orvo.plim.backstage.course.CoursePlan");
  // The wire names must lead back to the typed classes through the aliases, not to plain records
  // that carry a name.
  ASSERT_TRUE(back.get(u"list").as<amf3test::TestList>());
  ASSERT_TRUE(back.get(u"point").as<amf3test::Point>());
  EXPECT_TRUE(std::signbit(back.get(u"negativeZero").asDouble()));
  // Encoding what was decoded gives the same bytes again.
  EXPECT_EQ(amf3::Amf3::encode(back), amf3::Amf3::encode(original));
}

TEST_F(Amf3Test, SharedObjectsStaySharedAndCyclesTerminate) {
  auto shared = Record::make({{u"v", 1}});
  auto bytes = value::ByteArray::make({1});
  auto cycleA = Record::make();
  auto cycleB = Record::make({{u"back", cycleA}});
  cycleA->set(u"next", cycleB);
  auto list = std::make_shared<amf3test::TestList>();
  list->source->push(list);  // a list holding itself
  auto loop = Array::make();
  loop->push(loop);
  Value graph = Array::of({shared, shared, bytes, bytes, cycleA, list, loop, list});

  Value back = roundTrip(graph);
  auto items = back.asArray();
  // The checks below index up to item 7, so a wrong count has to end the test here.
  ASSERT_EQ(items->size(), 8u);
  EXPECT_EQ(items->at(0).identity(), items->at(1).identity());
  EXPECT_EQ(items->at(2).identity(), items->at(3).identity());
  EXPECT_EQ(items->at(4).get(u"next").get(u"back").identity(), items->at(4).identity());
  auto backList = items->at(5).as<amf3test::TestList>();
  ASSERT_TRUE(backList);
  // This holds only if the list enters the reference table before its body is read, since the body
  // already refers back to it.
  EXPECT_EQ(backList->source->at(0).identity(), backList.get());
  EXPECT_EQ(items->at(6).at(0).identity(), items->at(6).identity());
  EXPECT_EQ(items->at(7).identity(), items->at(5).identity());
  EXPECT_NE(items->at(0).identity(), shared.get());  // a new graph, not the old objects

  // Objects that hold each other by shared_ptr are not freed by themselves, so the original and
  // the decoded graph are both taken apart.
  amf3test::breakCycles(graph);
  amf3test::breakCycles(back);
}

TEST_F(Amf3Test, LargeTablesUseWiderReferenceIndexes) {
  // 20,000 texts, records and classes: indexes past the one-, two- and three-byte forms.
  auto items = Array::make();
  auto records = Array::make();
  for (int i = 0; i < 20000; ++i) {
    std::u16string text = u"t" + Value(i).toString();
    // The key is the same text that items holds, so it can go out as a string reference. A
    // reference is written as twice the index: t19999 gives 39998, above the 16383 that fits in
    // two bytes.
    auto record = Record::make({{text, i}});
    // The 300 names repeat, so later records meet classes that were already written.
    record->setClassName(u"C" + Value(i % 300).toString());
    items->push(text);
    records->push(record);
  }
  Value graph = Array::of({items, records, items, records});
  Value back = roundTrip(graph);
  EXPECT_EQ(describe(back), describe(graph));
  // The second mention of each array must resolve to the first object and not to an equal copy.
  EXPECT_EQ(back.at(0).identity(), back.at(2).identity());
  EXPECT_EQ(back.at(1).at(19999).identity(), back.at(3).at(19999).identity());
  EXPECT_EQ(back.at(1).at(19999).asRecord()->className(), u"C" + Value(19999 % 300).toString());
}

TEST_F(Amf3Test, TheCollectionAliasCarriesTheListInOrder) {
  // An array of three items, sent as the server's collection type.
  const auto bytes = amf3test::hex(
      "0A 07 43 66 6C 65 78 2E 6D 65 73 73 61 67 69 6E 67 2E 69 6F 2E 41 72 72 61 79 43 6F 6C "
      "6C 65 63 74 69 6F 6E 09 07 01 06 03 61 04 02 0A 0B 01 05 69 64 04 03 01");
  auto decoded = amf3::Amf3::decode(bytes);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  auto list = decoded.value.as<amf3test::TestList>();
  ASSERT_TRUE(list);
  EXPECT_EQ(describe(decoded.value), "List[\"a\",2,{id:3}]");
  // and a list goes out in the same form
  EXPECT_EQ(amf3::Amf3::encode(decoded.value), bytes);
}

TEST_F(Amf3Test, ReadingGoesOnAcrossValuesOfOneStream) {
  // Two values in one stream share the tables: the second refers to the first's objects.
  auto bytes = amf3test::hex("0A 0B 01 03 61 04 01 01 09 03 01 0A 00");
  amf3::Amf3Input in(bytes);
  Value first = in.readValue();
  Value second = in.readValue();
  // Both values together have to use up the stream exactly.
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(second.at(0).identity(), first.identity());
  // A failure in a later value releases only what that value made.
  auto more = amf3test::hex("0A 0B 01 03 61 04 01 01 09 05 01 0A 00");
  amf3::Amf3Input cut(more);
  Value kept = cut.readValue();
  EXPECT_ANY_THROW(cut.readValue());
  // The value read before the failure is still whole, although it came from the same input.
  EXPECT_EQ(kept.get(u"a").asInt(), 1);
}

}  // namespace
