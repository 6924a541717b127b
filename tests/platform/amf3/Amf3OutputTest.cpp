/*
 * Checks the AMF3 writer byte for byte against hand-written hex, then against the reader:
 * expectWritten encodes a value, decodes the expected bytes and encodes the result again. That
 * second pass compares bytes, not values, so a type the reader changes still passes if it is
 * written the same way. SetUp registers the class aliases first, because instances go out under
 * their wire names. Other tests expect EncodeError for content the format cannot carry and for
 * graphs nested too deep, and the last drives one Amf3Output call by call.
 */
#include "platform/amf3/Amf3Output.h"

#include <gtest/gtest.h>

#include <limits>

#include "Amf3TestSupport.h"
#include "platform/amf3/Amf3.h"
#include "platform/amf3/Amf3Format.h"
#include "platform/amf3/EncodeError.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

using namespace orvo::platform;
using amf3test::hex;
using amf3test::toHex;
using value::Array;
using value::Record;
using value::Value;

namespace {

// The leading 43 is the inline length, (33 << 1) | 1 = 67, and the 33 bytes of the name follow.
// The text ends without a space, so whatever is joined after it brings its own.
#define COLLECTION                                                                          \
  "43 66 6C 65 78 2E 6D 65 73 73 61 67 69 6E 67 2E 69 6F 2E 41 72 72 61 79 43 6F 6C 6C 65 " \
  "63 74 69 6F 6E"

class Amf3OutputTest : public ::testing::Test {
 protected:
  void SetUp() override { amf3test::registerTestClasses(); }
  static std::string encoded(const Value& v) { return toHex(amf3::Amf3::encode(v)); }
  // Sends the expected digits through hex and toHex, so both sides of a comparison have one format
  // and spacing in the fixtures does not count.
  static std::string bytes(const char* digits) { return toHex(hex(digits)); }
  // The writer's form of v is exactly `digits`, and those bytes read back write themselves
  // again unchanged.
  static void expectWritten(const Value& v, const char* digits) {
    EXPECT_EQ(encoded(v), bytes(digits)) << digits;
    auto decoded = amf3::Amf3::decode(hex(digits));
    ASSERT_TRUE(decoded.ok) << digits << ": " << decoded.error;
    EXPECT_EQ(encoded(decoded.value), bytes(digits)) << "read back: " << digits;
    // A decoded record that contains itself would keep itself alive, so its links are cut here.
    amf3test::breakCycles(decoded.value);
  }
};

// A class name makes the writer send the members sealed, in entry order: two members give the
// traits header (2 << 4) | 3 = 0x23, where an anonymous record has 0x0B and sends its names one by
// one in the dynamic part.
std::shared_ptr<Record> typed(std::u16string className, std::initializer_list<Record::Entry> e) {
  auto r = Record::make(e);
  r->setClassName(std::move(className));
  return r;
}

TEST_F(Amf3OutputTest, WritesScalarsAsPublished) {
  struct Case {
    Value value;
    const char* bytes;
    bool readsBack = true;  // a whole double reads as an Int, which goes out as an integer
  } cases[] = {
      {Value(), "00"},
      {Value(nullptr), "01"},
      {Value(false), "02"},
      {Value(true), "03"},
      {Value(0), "04 00"},
      {Value(127), "04 7F"},
      {Value(128), "04 81 00"},
      {Value(16384), "04 81 80 00"},
      {Value(2097152), "04 80 C0 80 00"},
      {Value(268435455), "04 BF FF FF FF"},               // 2^28 - 1
      {Value(268435456), "05 41 B0 00 00 00 00 00 00"},   // 2^28: beyond 29 bits, a double
      {Value(-268435456), "04 C0 80 80 00"},              // -2^28
      {Value(-268435457), "05 C1 B0 00 00 01 00 00 00"},  // -2^28 - 1
      {Value(-1), "04 FF FF FF FF"},
      {Value(std::numeric_limits<int32_t>::max()), "05 41 DF FF FF FF C0 00 00"},
      {Value(1.5), "05 3F F8 00 00 00 00 00 00"},
      {Value(5.0), "05 40 14 00 00 00 00 00 00", false},  // a Double stays a double
      {Value(-0.0), "05 80 00 00 00 00 00 00 00"},
      {Value(u""), "06 01"},
      {Value(u"hello"), "06 0B 68 65 6C 6C 6F"},
      {Value(u"课程"), "06 0D E8 AF BE E7 A8 8B"},
      {Value(u"\U0001F600"), "06 09 F0 9F 98 80"},
      {Value(std::u16string(1, u'\xD800')), "06 07 EF BF BD"},  // a lone surrogate
      {Value(value::Date{0}), "08 01 00 00 00 00 00 00 00 00"},
      {Value(value::Date{1418990400000.0}), "08 01 42 74 A6 26 B3 20 00 00"},
  };
  for (const auto& c : cases) {
    // 5.0 would come back as Int 5 and go out as 04 05, so only its first writing is compared.
    // 2^28 also comes back as an Int, but is too large for 29 bits and goes out as the same
    // double.
    if (c.readsBack)
      expectWritten(c.value, c.bytes);
    else
      EXPECT_EQ(encoded(c.value), bytes(c.bytes)) << c.bytes;
  }
}

TEST_F(Amf3OutputTest, WritesContainersWithReferenceTables) {
  // Shared on purpose: the object table goes by identity. In {r, r} the outer array is object 0
  // and r is object 1, so the second r is written as 1 << 1 = 02. Two equal but separate records
  // share only their traits.
  auto r = Record::make({{u"a", 1}});
  auto named = Array::of({1});
  named->named = Record::make({{u"k", u"v"}});
  auto blob = value::ByteArray::make({1, 2, 3});
  struct Case {
    Value value;
    const char* bytes;
  } cases[] = {
      {Array::of({1, 2, 3}), "09 07 01 04 01 04 02 04 03"},
      {named, "09 03 03 6B 06 03 76 01 04 01"},
      {Record::make({{u"a", 1}}), "0A 0B 01 03 61 04 01 01"},
      {typed(u"Lesson", {{u"id", 7}, {u"name", u"AB"}}),
       "0A 23 0D 4C 65 73 73 6F 6E 05 69 64 09 6E 61 6D 65 04 07 06 05 41 42"},
      // an anonymous record with an empty key goes out sealed: the dynamic part cannot say it
      {Record::make({{u"", 1}}), "0A 13 01 01 04 01"},
      {blob, "0C 07 01 02 03"},
      // strings by text, the empty string never entered
      {Array::of({u"hi", u"hi"}), "09 05 01 06 05 68 69 06 00"},
      {Array::of({u"", u"a", u"a"}), "09 07 01 06 01 06 03 61 06 00"},
      {Record::make({{u"a", u"a"}}), "0A 0B 01 03 61 06 00 01"},
      // objects by identity; a date takes a slot, so r is object 2
      {Array::of({r, r}), "09 05 01 0A 0B 01 03 61 04 01 01 0A 02"},
      {Array::of({value::Date{0}, r, r}),
       "09 07 01 08 01 00 00 00 00 00 00 00 00 0A 0B 01 03 61 04 01 01 0A 04"},
      {Array::of({blob, blob}), "09 05 01 0C 07 01 02 03 0C 02"},
      // traits by class name and member list
      {Array::of({Record::make({{u"a", 1}}), Record::make({{u"a", 2}})}),
       "09 05 01 0A 0B 01 03 61 04 01 01 0A 01 00 04 02 01"},
      {Array::of({typed(u"Lesson", {{u"id", 7}, {u"name", u"AB"}}),
                  typed(u"Lesson", {{u"id", 8}, {u"name", u"AB"}})}),
       "09 05 01 0A 23 0D 4C 65 73 73 6F 6E 05 69 64 09 6E 61 6D 65 04 07 06 05 41 42 "
       "0A 01 04 08 06 06"},
  };
  for (const auto& c : cases) expectWritten(c.value, c.bytes);
}

TEST_F(Amf3OutputTest, WritesInstancesUnderTheirWireNames) {
  auto list = std::make_shared<amf3test::TestList>();
  list->source = Array::of({1});
  expectWritten(list, "0A 07 " COLLECTION " 09 03 01 04 01");
  // a second list refers to the externalizable traits of the first
  auto empty = std::make_shared<amf3test::TestList>();
  empty->source = Array::make();
  expectWritten(Array::of({list, empty}),
                "09 05 01 0A 07 " COLLECTION " 09 03 01 04 01 0A 01 09 01 01");

  auto point = std::make_shared<amf3test::Point>();
  point->setProperty(u"x", 1);
  expectWritten(point, "0A 0B 15 74 65 73 74 2E 50 6F 69 6E 74 03 78 04 01 01");

  // without a wire name: an anonymous object of the dynamic properties
  auto plain = std::make_shared<amf3test::Plain>();
  plain->setProperty(u"q", 1);
  // These bytes hold no class name, so they read back as a plain record, which has the same
  // written form.
  expectWritten(plain, "0A 0B 01 03 71 04 01 01");
}

TEST_F(Amf3OutputTest, WritesTheCallEnvelopeAsTheServerReadsIt) {
  auto envelope = Record::make({
      {u"baseLiraryVersion", u"2014-12-20"},
      {u"loginuid", nullptr},
      {u"address", u""},
      {u"auid", 0},
      {u"classPath", u"orvo.teacher.user.UserService"},
      {u"methodName", u"resetPassword"},
      {u"args", Array::of({u"13800000000", u"secret"})},
      {u"compression", false},
  });
  // Entry order and key spelling are part of the expected bytes, and null or empty entries are
  // written, not dropped: loginuid ends in 01, address in 06 01.
  expectWritten(envelope,
                "0A 0B 01"
                "23 62 61 73 65 4C 69 72 61 72 79 56 65 72 73 69 6F 6E"
                "06 15 32 30 31 34 2D 31 32 2D 32 30"
                "11 6C 6F 67 69 6E 75 69 64 01"
                "0F 61 64 64 72 65 73 73 06 01"
                "09 61 75 69 64 04 00"
                "13 63 6C 61 73 73 50 61 74 68"
                "06 3B 6F 72 76 6F 2E 74 65 61 63 68 65 72 2E 75 73 65 72 2E 55 73 65 72 53 65 "
                "72 76 69 63 65"
                "15 6D 65 74 68 6F 64 4E 61 6D 65"
                "06 1B 72 65 73 65 74 50 61 73 73 77 6F 72 64"
                "09 61 72 67 73"
                "09 05 01 06 17 31 33 38 30 30 30 30 30 30 30 30 06 0D 73 65 63 72 65 74"
                "17 63 6F 6D 70 72 65 73 73 69 6F 6E 02"
                "01");
}

TEST_F(Amf3OutputTest, RefusesWhatTheFormatCannotCarry) {
  auto withEmptyName = Array::make();
  // The empty name ends an array's associative part, so an entry under it could not be told from
  // the end. A record can fall back to sealed members; an array has no such form.
  withEmptyName->named = Record::make({{u"", 1}});
  const Value cases[] = {
      Value(value::makeFunction([] { return Value(); })),
      Value(value::ClassRegistry::global().find(amf3test::Point::kClassPath)),
      Value(std::make_shared<amf3test::Unaliased>()),
      Value(withEmptyName),
      Record::make({{u"inside", Array::of({Value(value::makeFunction([] { return Value(); }))})}}),
  };
  for (const auto& v : cases) EXPECT_THROW(amf3::Amf3::encode(v), amf3::EncodeError);
}

TEST_F(Amf3OutputTest, DeepGraphsFailClearlyInsteadOfOverflowingTheStack) {
  auto nest = [](int depth) {
    // The empty innermost array counts as level 1, so the loop adds depth - 1 wrappers.
    Value v = Array::make();
    for (int i = 1; i < depth; ++i) v = Array::of({v});
    return v;
  };
  // Takes a chain apart from the top so that freeing it does not recurse either.
  auto unnest = [](Value v) {
    // The inner value is held before the items are cleared; otherwise clearing would free the
    // whole rest of the chain, one nested destructor per level. The loop ends when the value taken
    // out is no array, after the empty innermost one.
    while (auto a = v.asArray()) {
      Value inner = a->at(0);
      a->items.clear();
      v = inner;
    }
  };
  Value limit = nest(amf3::kMaxDepth);
  EXPECT_NO_THROW(amf3::Amf3::encode(limit));
  unnest(limit);
  // The first depth pins the exact limit; the second shows that the writer gives up at the limit
  // instead of recursing all the way down.
  for (int depth : {amf3::kMaxDepth + 1, 100000}) {
    Value deep = nest(depth);
    try {
      amf3::Amf3::encode(deep);
      ADD_FAILURE() << "encoded " << depth << " levels";
    } catch (const amf3::EncodeError& e) {
      EXPECT_NE(std::string(e.what()).find("nested deeper"), std::string::npos);
    }
    unnest(deep);
  }
  // A cycle is no depth: it goes out as a reference.
  auto self = Record::make();
  // The record must enter the object table before its members are written, so that the member
  // finds it there and goes out as 0A 00, object 0. The clear() at the end breaks the ownership
  // loop.
  self->set(u"self", self);
  expectWritten(self, "0A 0B 01 09 73 65 6C 66 0A 00 01");
  self->clear();
}

TEST_F(Amf3OutputTest, WritersServeExternalizableBodies) {
  amf3::Amf3Output out;
  out.writeU29(128);
  out.writeDouble(268435456.0);
  out.writeString(u"hi");
  // writeString put out 05 68 69 with no marker but did enter the text in the string table, so
  // writeValue adds the marker 06 and then only the reference 00.
  out.writeValue(Value(u"hi"));
  const uint8_t raw[] = {0xAA, 0xBB};
  out.writeBytes(raw);
  out.writeU8(0x01);
  EXPECT_EQ(toHex({out.bytes().begin(), out.bytes().end()}),
            bytes("81 00 41 B0 00 00 00 00 00 00 05 68 69 06 00 AA BB 01"));
  EXPECT_THROW(out.writeU29(amf3::kU29Max + 1), amf3::EncodeError);
}

}  // namespace
