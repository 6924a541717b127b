#include "platform/amf3/Amf3Input.h"

#include <gtest/gtest.h>

#include <string>

#include "Amf3TestSupport.h"
#include "platform/amf3/Amf3.h"
#include "platform/amf3/DecodeError.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"

using namespace orvo::platform;
using amf3test::describe;
using amf3test::hex;
using value::Value;

namespace {

// The wire name of the list type as an inline UTF-8-vr: length 33, then the bytes.
#define COLLECTION                                                                          \
  "43 66 6C 65 78 2E 6D 65 73 73 61 67 69 6E 67 2E 69 6F 2E 41 72 72 61 79 43 6F 6C 6C 65 " \
  "63 74 69 6F 6E"

class Amf3InputTest : public ::testing::Test {
 protected:
  void SetUp() override { amf3test::registerTestClasses(); }

  // Decodes one whole value; the fixture fails the test on an error.
  static Value decodeOk(const std::string& digits) {
    auto bytes = hex(digits);
    auto decoded = amf3::Amf3::decode(bytes);
    EXPECT_TRUE(decoded.ok) << digits << ": " << decoded.error;
    return decoded.value;
  }
  // What a fixture reads as, and that the writer's form of it reads as the same and writes
  // itself again unchanged (the model keeps no vectors, dictionaries or XML, so the first
  // writing may differ from the fixture).
  static void expectRead(const std::string& digits, const std::string& value) {
    const Value read = decodeOk(digits);
    EXPECT_EQ(describe(read), value) << digits;
    const auto written = amf3::Amf3::encode(read);
    auto again = amf3::Amf3::decode(written);
    ASSERT_TRUE(again.ok) << digits << ": " << again.error;
    EXPECT_EQ(describe(again.value), value) << digits;
    EXPECT_EQ(amf3::Amf3::encode(again.value), written) << digits;
  }
};

struct Fixture {
  const char* bytes;
  const char* value;
};

TEST_F(Amf3InputTest, ReadsEveryTypeMarkerAsPublished) {
  const Fixture cases[] = {
      {"00", "undefined"},
      {"01", "null"},
      {"02", "false"},
      {"03", "true"},
      // integer: U29 of 1 to 4 bytes, a signed 29-bit number
      {"04 00", "0"},
      {"04 7F", "127"},
      {"04 81 00", "128"},
      {"04 FF 7F", "16383"},
      {"04 81 80 00", "16384"},
      {"04 FF FF 7F", "2097151"},
      {"04 80 C0 80 00", "2097152"},
      {"04 BF FF FF FF", "268435455"},   // 2^28 - 1, the largest integer
      {"04 C0 80 80 00", "-268435456"},  // -2^28, the smallest
      {"04 FF FF FF FF", "-1"},
      // double: 8 bytes big-endian; whole numbers in the 32-bit range read as Int
      {"05 3F F8 00 00 00 00 00 00", "1.5d"},
      {"05 41 B0 00 00 00 00 00 00", "268435456"},   // 2^28, sent as double
      {"05 C1 B0 00 00 01 00 00 00", "-268435457"},  // -2^28 - 1, sent as double
      {"05 41 EF FF FF FF E0 00 00", "4294967295d"},
      {"05 80 00 00 00 00 00 00 00", "-0d"},
      {"05 7F F0 00 00 00 00 00 00", "Infinityd"},
      {"05 7F F8 00 00 00 00 00 00", "NaNd"},
      // string
      {"06 01", "\"\""},
      {"06 0B 68 65 6C 6C 6F", "\"hello\""},
      {"06 0D E8 AF BE E7 A8 8B", "\"课程\""},
      // XML document and XML, both as text
      {"07 09 3C 61 2F 3E", "\"<a/>\""},
      {"0B 09 3C 61 2F 3E", "\"<a/>\""},
      // date: U29D-value then milliseconds as a double
      {"08 01 00 00 00 00 00 00 00 00", "Date(0)"},
      {"08 01 42 74 A6 26 B3 20 00 00", "Date(1418990400000)"},
      // array: dense count, associative part up to the empty name, dense items
      {"09 01 01", "[]"},
      {"09 07 01 04 01 04 02 04 03", "[1,2,3]"},
      {"09 03 03 6B 06 03 76 01 04 01", "[1;k=\"v\"]"},
      {"09 01 03 6B 04 05 01", "[;k=5]"},
      // object: anonymous dynamic, typed sealed, sealed plus dynamic
      {"0A 0B 01 01", "{}"},
      {"0A 0B 01 03 61 04 01 03 62 02 01", "{a:1,b:false}"},
      {"0A 23 0D 4C 65 73 73 6F 6E 05 69 64 09 6E 61 6D 65 04 07 06 05 41 42",
       "Lesson{id:7,name:\"AB\"}"},
      {"0A 1B 03 50 03 78 04 01 03 79 04 02 01", "P{x:1,y:2}"},
      {"0A 13 01 01 04 01", "{:1}"},  // anonymous with a sealed member of empty name
      // byte array
      {"0C 01", "bytes()"},
      {"0C 07 01 02 03", "bytes(010203)"},
      // vectors: count, fixed flag, items
      {"0D 05 00 00 00 00 01 FF FF FF FF", "[1,-1]"},
      {"0E 03 00 FF FF FF FF", "[4294967295d]"},
      {"0F 05 01 3F F8 00 00 00 00 00 00 40 00 00 00 00 00 00 00", "[1.5d,2]"},
      {"10 05 00 01 06 03 61 01", "[\"a\",null]"},
      {"10 03 01 0D 53 74 72 69 6E 67 06 03 61", "[\"a\"]"},
      // dictionary: count, weak-keys flag, key-value pairs
      {"11 01 01", "{}"},
      {"11 05 00 06 03 6B 04 05 04 07 03", "{k:5,7:true}"},
  };
  for (const auto& c : cases) expectRead(c.bytes, c.value);
}

TEST_F(Amf3InputTest, ResolvesStringObjectAndTraitsReferences) {
  const Fixture cases[] = {
      {"09 05 01 06 05 68 69 06 00", "[\"hi\",\"hi\"]"},
      // the empty string takes no table slot: "a" is index 0
      {"09 07 01 06 01 06 03 61 06 00", "[\"\",\"a\",\"a\"]"},
      // names and texts share one table
      {"0A 0B 01 03 61 06 00 01", "{a:\"a\"}"},
      {"09 05 01 0A 0B 01 03 61 04 01 01 0A 02", "[{a:1},{a:1}]"},
      // the second object reuses traits 0 and names its member by string reference 0
      {"09 05 01 0A 0B 01 03 61 04 01 01 0A 01 00 04 02 01", "[{a:1},{a:2}]"},
      {"09 05 01 0A 23 0D 4C 65 73 73 6F 6E 05 69 64 09 6E 61 6D 65 04 07 06 05 41 42 "
       "0A 01 04 08 06 06",
       "[Lesson{id:7,name:\"AB\"},Lesson{id:8,name:\"AB\"}]"},
      // dates, byte arrays and XML take object table slots too
      {"09 05 01 08 01 00 00 00 00 00 00 00 00 08 02", "[Date(0),Date(0)]"},
      {"09 05 01 0C 03 AA 0C 02", "[bytes(aa),bytes(aa)]"},
      {"09 05 01 0B 03 78 0B 02", "[\"x\",\"x\"]"},
      // a nested object may reuse the traits of the object it is inside
      {"0A 0B 01 03 61 0A 01 00 04 01 01 01", "{a:{a:1}}"},
  };
  for (const auto& c : cases) expectRead(c.bytes, c.value);

  Value shared = decodeOk("09 05 01 0A 0B 01 03 61 04 01 01 0A 02");
  EXPECT_EQ(shared.at(0).identity(), shared.at(1).identity());
  Value bytes = decodeOk("09 05 01 0C 03 AA 0C 02");
  EXPECT_EQ(bytes.at(0).identity(), bytes.at(1).identity());
}

TEST_F(Amf3InputTest, ANameTwiceInOneObjectKeepsItsFirstPlaceAndItsLastValue) {
  std::string many = "0A 0B 01";  // dynamic names k0 .. k9, then k0 again (string 0)
  for (int i = 0; i < 10; ++i)
    many += " 05 6B " + std::to_string(30 + i) + " 04 0" + std::to_string(i);
  many += " 00 04 7F 01";
  const Fixture cases[] = {
      {"0A 0B 01 03 61 04 01 03 62 04 02 00 04 03 01", "{a:3,b:2}"},  // dynamic
      {"0A 23 03 4C 03 61 02 04 01 04 02", "L{a:2}"},                 // sealed
      {"0A 1B 03 4C 03 61 04 01 02 04 02 01", "L{a:2}"},              // sealed, then dynamic
      {"09 01 03 6B 04 01 00 04 02 01", "[;k=2]"},                    // an array's names
      {"11 05 00 06 03 6B 04 01 06 00 04 02", "{k:2}"},               // a dictionary
      {many.c_str(), "{k0:127,k1:1,k2:2,k3:3,k4:4,k5:5,k6:6,k7:7,k8:8,k9:9}"},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(decodeOk(c.bytes)), c.value) << c.bytes;
  // Lookups agree once the record of many names builds its index.
  const Value wide = decodeOk(many);
  EXPECT_EQ(wide.get(u"k0").asInt(), 127);
  EXPECT_EQ(wide.get(u"k9").asInt(), 9);
  EXPECT_TRUE(wide.get(u"k10").isUndefined());
}

TEST_F(Amf3InputTest, ReadsCyclicGraphsThatReferToThemselves) {
  Value self = decodeOk("0A 0B 01 09 73 65 6C 66 0A 00 01");
  EXPECT_EQ(describe(self), "{self:@cycle}");
  EXPECT_EQ(self.get(u"self").identity(), self.identity());
  amf3test::breakCycles(self);

  Value array = decodeOk("09 03 01 09 00");
  EXPECT_EQ(array.at(0).identity(), array.identity());
  amf3test::breakCycles(array);

  // The list is in the object table before its body, so its body can contain it.
  Value list = decodeOk("0A 07 " COLLECTION " 09 03 01 0A 00");
  ASSERT_TRUE(list.as<amf3test::TestList>());
  EXPECT_EQ(list.as<amf3test::TestList>()->source->at(0).identity(), list.identity());
  amf3test::breakCycles(list);
}

TEST_F(Amf3InputTest, MakesAliasedClassesThroughTheirFactories) {
  Value list = decodeOk("0A 07 " COLLECTION " 09 07 01 04 01 06 03 62 01");
  EXPECT_EQ(describe(list), "List[1,\"b\",null]");

  // The second list refers to the externalizable traits of the first.
  EXPECT_EQ(describe(decodeOk("09 05 01 0A 07 " COLLECTION " 09 01 01 0A 01 09 03 01 04 09")),
            "[List[],List[9]]");

  // A typed object under an alias: sealed and dynamic members go through setProperty.
  Value point = decodeOk("0A 1B 15 74 65 73 74 2E 50 6F 69 6E 74 03 78 04 01 03 79 04 02 01");
  ASSERT_TRUE(point.as<amf3test::Point>());
  EXPECT_EQ(point.get(u"x").asInt(), 1);
  EXPECT_EQ(point.get(u"y").asInt(), 2);
}

TEST_F(Amf3InputTest, DecodesUtf8IncludingSupplementaryCharacters) {
  struct Case {
    const char* bytes;
    std::u16string text;
  } cases[] = {
      {"06 09 F0 9F 98 80", u"\U0001F600"},
      {"06 19 61 F0 9F 98 80 E8 AF BE F0 A0 80 80", u"a\U0001F600课\U00020000"},
      // Java-based writers: a supplementary character as two 3-byte surrogates, NUL as C0 80
      {"06 0D ED A0 BD ED B8 80", u"\U0001F600"},
      {"06 05 C0 80", std::u16string(1, u'\0')},
      // malformed input becomes U+FFFD, one per bad sequence, and reading goes on
      {"06 07 ED A0 BD", u"\uFFFD"},
      {"06 07 61 FF 62", u"a\uFFFDb"},
      {"06 07 F0 9F 98", u"\uFFFD"},
      {"06 05 C1 BF", u"\uFFFD"},
      {"06 07 E0 80 80", u"\uFFFD"},
      {"06 09 F4 90 80 80", u"\uFFFD"},
      {"06 15 61 62 63 64 65 66 67 68 E8 AF", u"abcdefgh\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeOk(c.bytes).asString(), c.text) << c.bytes;
}

TEST_F(Amf3InputTest, ReadersServeExternalizableBodies) {
  auto bytes = hex("81 00 41 B0 00 00 00 00 00 00 05 68 69 06 00 AA BB");
  amf3::Amf3Input in(bytes);
  EXPECT_EQ(in.readU29(), 128u);
  EXPECT_EQ(in.readDouble(), 268435456.0);
  EXPECT_EQ(in.readString(), u"hi");
  EXPECT_EQ(in.readValue().asString(), u"hi");  // by reference to the string just read
  auto raw = in.readBytes(2);
  EXPECT_EQ(raw[1], 0xBB);
  EXPECT_TRUE(in.atEnd());
  EXPECT_THROW(in.readU8(), amf3::DecodeError);
}

}  // namespace
