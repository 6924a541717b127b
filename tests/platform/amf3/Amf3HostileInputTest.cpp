#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationProbe.h"
#include "Amf3TestSupport.h"
#include "platform/amf3/Amf3.h"
#include "platform/amf3/Amf3Format.h"

using namespace orvo::platform;
using amf3test::appendU29;
using amf3test::hex;
using value::Value;

namespace {

#define COLLECTION                                                                          \
  "43 66 6C 65 78 2E 6D 65 73 73 61 67 69 6E 67 2E 69 6F 2E 41 72 72 61 79 43 6F 6C 6C 65 " \
  "63 74 69 6F 6E"

class Amf3HostileInputTest : public ::testing::Test {
 protected:
  void SetUp() override { amf3test::registerTestClasses(); }

  // Decodes bytes that must be refused; answers the error text.
  static std::string refused(const std::vector<uint8_t>& bytes) {
    auto decoded = amf3::Amf3::decode(bytes);
    EXPECT_FALSE(decoded.ok);
    EXPECT_TRUE(decoded.value.isUndefined());
    return decoded.error;
  }
};

std::vector<uint8_t> repeat(const std::string& head, const std::string& unit, size_t times,
                            const std::string& tail) {
  auto out = hex(head);
  auto one = hex(unit);
  for (size_t i = 0; i < times; ++i) out.insert(out.end(), one.begin(), one.end());
  auto end = hex(tail);
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

TEST_F(Amf3HostileInputTest, EveryTruncationOfARichReplyIsAnError) {
  // An array with an associative entry and thirteen items of most kinds, the list
  // referring back to the outer array.
  const auto whole =
      hex("09 1B 03 6B 06 03 76 01"
          "04 BF FF FF FF"
          "05 3F F8 00 00 00 00 00 00"
          "06 09 F0 9F 98 80"
          "0B 09 3C 61 2F 3E"
          "08 01 42 74 A6 26 B3 20 00 00"
          "0A 23 0D 4C 65 73 73 6F 6E 05 69 64 09 6E 61 6D 65 04 07 06 05 41 42"
          "0A 01 04 08 06 0C"
          "0C 03 AA"
          "0D 03 00 00 00 00 01"
          "10 03 00 01 06 00"
          "11 03 00 06 02 04 05"
          "0A 07 " COLLECTION
          " 09 03 01 0A 00"
          "0A 1B 15 74 65 73 74 2E 50 6F 69 6E 74 03 78 04 01 03 79 04 02 01");
  auto decoded = amf3::Amf3::decode(whole);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.value.asArray()->size(), 13u);
  amf3test::breakCycles(decoded.value);
  // Every shorter prefix fails; the sanitizer build sees that the partial graphs, cyclic
  // ones included, are freed.
  for (size_t n = 0; n < whole.size(); ++n) {
    std::vector<uint8_t> prefix(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(n));
    EXPECT_FALSE(amf3::Amf3::decode(prefix).ok) << "prefix of " << n << " bytes";
  }
}

TEST_F(Amf3HostileInputTest, ClaimedLengthsBeyondTheInputAllocateNothing) {
  // Each claims 2^28 - 1 (a U29 of FF FF FF FF) in a buffer of 16 bytes; the padding is
  // null markers, so flags and type names read as harmless bytes.
  for (const char* head : {"06", "07", "0B", "0C", "09", "0D", "0E", "0F", "10", "11"}) {
    std::vector<uint8_t> bytes = hex(std::string(head) + " FF FF FF FF");
    bytes.resize(16, 0x01);
    amf3test::AllocationProbe probe;
    std::string error = refused(bytes);
    EXPECT_NE(error.find("needs"), std::string::npos) << head << ": " << error;
    EXPECT_LT(probe.largest(), 4096u) << head;
  }
  // A traits header claiming 2^25 - 1 sealed member names.
  std::vector<uint8_t> traits = hex("0A FF FF FF F3");
  traits.resize(16, 0x01);
  {
    amf3test::AllocationProbe probe;
    refused(traits);
    EXPECT_LT(probe.largest(), 4096u);
  }
  // The probe does see what a real length costs: a byte array of 100,000 bytes.
  {
    std::vector<uint8_t> big{0x0C};
    appendU29(big, (100000 << 1) | 1);
    big.resize(big.size() + 100000, 0x5A);
    amf3test::AllocationProbe probe;
    EXPECT_TRUE(amf3::Amf3::decode(big).ok);
    EXPECT_GE(probe.largest(), 100000u);
  }
  // Lengths just past the end.
  for (const char* bytes : {"06 0B 68 65", "0C 07 01 02", "0B 05 61", "09 05 01 04 01",
                            "0D 05 00 00 00 00 01", "0F 03 00 3F F8", "05 3F F8", "04 FF FF"})
    refused(hex(bytes));
}

TEST_F(Amf3HostileInputTest, ReferencesOutOfRangeAreErrors) {
  for (const char* bytes : {
           "06 00",                    // string 0 of an empty table
           "09 05 01 06 03 61 06 02",  // string 1 of one
           "0A 00", "09 00", "08 00", "0C 00", "0B 00", "07 00", "0D 00", "10 00", "11 00",
           "09 03 01 09 02",              // object 1 of one
           "0A 01",                       // the first traits, referring to themselves
           "0A 0B 01 03 61 0A 05 01",     // inner traits referring to their own index
           "09 05 01 0A 0B 01 01 0A 05",  // traits 1 of one
       }) {
    std::string error = refused(hex(bytes));
    EXPECT_NE(error.find("out of range"), std::string::npos) << bytes << ": " << error;
  }
}

TEST_F(Amf3HostileInputTest, DeepNestingStopsAtTheDepthLimit) {
  constexpr size_t kDeep = 100000;
  const std::vector<uint8_t> cases[] = {
      repeat("", "09 03 01", kDeep, "01"),
      repeat("0A 0B 01 03 61", "0A 01 00", kDeep, "01"),
      repeat("0A 07 " COLLECTION " 09 03 01", "0A 01 09 03 01", kDeep, "01"),
      repeat("", "11 03 00 04 01", kDeep, "01"),
  };
  for (const auto& bytes : cases) {
    std::string error = refused(bytes);
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
  }
  // The limit itself: kMaxDepth arrays inside one another read, one more does not.
  EXPECT_TRUE(amf3::Amf3::decode(repeat("", "09 03 01", amf3::kMaxDepth - 1, "09 01 01")).ok);
  refused(repeat("", "09 03 01", amf3::kMaxDepth, "09 01 01"));
}

TEST_F(Amf3HostileInputTest, ReferencesCannotMultiplyTheInputBeyondTheTextBudget) {
  // An array whose first item carries a text of 1,000 units and whose other items make a
  // copy of it for a few bytes each.
  auto reply = [](const std::string& head, const std::string& tail, const std::string& again,
                  uint32_t copies) {
    std::vector<uint8_t> bytes{0x09};
    appendU29(bytes, ((copies + 1) << 1) | 1);
    bytes.push_back(0x01);
    auto first = hex(head);
    bytes.insert(bytes.end(), first.begin(), first.end());
    appendU29(bytes, (1000 << 1) | 1);
    bytes.insert(bytes.end(), 1000, 'x');
    auto rest = hex(tail);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    auto one = hex(again);
    for (uint32_t i = 0; i < copies; ++i) bytes.insert(bytes.end(), one.begin(), one.end());
    return bytes;
  };
  struct Case {
    const char* head;   // up to the long text
    const char* tail;   // the rest of the first item
    const char* again;  // one more copy
  } cases[] = {
      {"06", "", "06 00"},  // a string, then references to it
      {"0B", "", "0B 02"},  // XML, then references to it (object 1)
      {"0B", "", "0A 02"},  // the same through the object marker
      // a typed record with one sealed member of that name, then records by traits reference
      {"0A 13 03 43", "04 01", "0A 01 04 01"},
      // the same as instances of an aliased class
      {"0A 13 15 74 65 73 74 2E 50 6F 69 6E 74", "04 01", "0A 01 04 01"},
  };
  for (const auto& c : cases) {
    // A thousand copies are an ordinary reply.
    auto ordinary = amf3::Amf3::decode(reply(c.head, c.tail, c.again, 1000));
    EXPECT_TRUE(ordinary.ok) << c.head << ": " << ordinary.error;
    // 200,000 would be 400 MB of text made from under 1 MB.
    std::string error = refused(reply(c.head, c.tail, c.again, 200000));
    EXPECT_NE(error.find("budget"), std::string::npos) << c.head << ": " << error;
  }
}

TEST_F(Amf3HostileInputTest, MalformedOrUnknownContentIsAnError) {
  struct Case {
    const char* bytes;
    const char* why;
  } cases[] = {
      {"", "needs 1"},
      {"01 01", "after the value"},
      {"12", "unknown type marker"},
      {"FF", "unknown type marker"},
      {"09 03 01 12", "unknown type marker"},
      // externalizable: its body cannot be skipped without its class
      {"0A 07 31 6F 72 76 6F 2E 74 65 73 74 2E 61 6D 66 33 2E 55 6E 61 6C 69 61 73 65 64",
       "has no alias"},
      {"0A 07 15 74 65 73 74 2E 50 6F 69 6E 74 04 01", "not externalizable"},
      {"0A 07 " COLLECTION " 04 01", "list body is not an array"},
      {"0A 0B 17 74 65 73 74 2E 42 72 6F 6B 65 6E 01", "constructor"},
      {"0A 0B 19 74 65 73 74 2E 4D 69 73 73 69 6E 67 01", "cannot be made"},
      {"11 03 00 09 01 01 04 01", "dictionary key"},
      {"0A 0B 01 03 61", "needs 1"},
  };
  for (const auto& c : cases) {
    std::string error = refused(hex(c.bytes));
    EXPECT_NE(error.find(c.why), std::string::npos) << c.bytes << ": " << error;
  }
}

TEST_F(Amf3HostileInputTest, AFailedDecodeFreesTheCyclicGraphItBuilt) {
  // A point whose sealed member is the point itself, cut off before its dynamic part ends.
  refused(hex("0A 1B 15 74 65 73 74 2E 50 6F 69 6E 74 03 78 0A 00 03 79"));
  EXPECT_TRUE(amf3test::Point::lastMade().expired());
  // The same graph complete decodes, and holds itself until taken apart.
  auto decoded = amf3::Amf3::decode(hex("0A 1B 15 74 65 73 74 2E 50 6F 69 6E 74 03 78 0A 00 01"));
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.value.get(u"x").identity(), decoded.value.identity());
  amf3test::breakCycles(decoded.value);
  decoded.value = Value();
  EXPECT_TRUE(amf3test::Point::lastMade().expired());
}

}  // namespace
