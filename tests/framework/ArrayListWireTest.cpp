/*
 * Checks how an ArrayList crosses AMF3, both from handwritten bytes and through a round trip of
 * encoding and decoding. The fixture registers the class alias before a test runs, which ties the
 * list to its wire name. `collection` wraps a body in the header of an externalizable object, so a
 * test need only spell out the array inside. Results are then read back through the list's source,
 * length or items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ArrayList.h"
#include "platform/amf3/Amf3.h"
#include "platform/value/Array.h"
#include "platform/value/Json.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

using orvo::framework::ArrayList;
using orvo::platform::amf3::Amf3;
using namespace orvo::platform::value;

namespace {

const std::string kWireName = "flex.messaging.io.ArrayCollection";

// A collection as the server writes it: an externalizable object whose body is `body`.
std::vector<uint8_t> collection(const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out;
  out.reserve(3 + kWireName.size() + body.size());
  out.push_back(0x0A);  // object
  out.push_back(0x07);  // inline traits, externalizable
  // An inline AMF3 string starts with its length shifted left and the low bit set: 33 characters
  // give 67, or 0x43. A single byte holds this up to length 63.
  out.push_back(static_cast<uint8_t>((kWireName.size() << 1) | 1));
  for (char c : kWireName) out.push_back(static_cast<uint8_t>(c));
  for (uint8_t b : body) out.push_back(b);
  return out;
}

class ArrayListWire : public ::testing::Test {
 protected:
  void SetUp() override { ArrayList::registerClassAlias(); }
};

// In the body, 0x07 is the length 3 with the low bit set, and the 0x01 after it is the empty key
// that ends the array's named part.
TEST_F(ArrayListWire, AServerCollectionArrivesAsAListInOrder) {
  // The array [1, "b", true].
  auto decoded = Amf3::decode(collection({0x09, 0x07, 0x01, 0x04, 0x01, 0x06, 0x03, 'b', 0x03}));
  ASSERT_TRUE(decoded.ok) << decoded.error;
  auto list = decoded.value.as<ArrayList>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->length(), 3);
  EXPECT_EQ(toUtf8(toJson(Value(list->source()))), R"([1,"b",true])");
}

TEST_F(ArrayListWire, AListInARequestGoesOutAsACollectionAndComesBack) {
  auto list = ArrayList::make(Value(Array::of({u"x", 2.5, Value(Record::make({{u"id", 7}}))})));
  auto request = Record::make({{u"args", Value(list)}});
  std::vector<uint8_t> bytes = Amf3::encode(Value(request));
  std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find(kWireName), std::string::npos);

  auto decoded = Amf3::decode(bytes);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  auto back = decoded.value.get(u"args").as<ArrayList>();
  ASSERT_TRUE(back);
  EXPECT_EQ(toUtf8(toJson(Value(back->source()))), R"(["x",2.5,{"id":7}])");
}

TEST_F(ArrayListWire, AListWithoutAnArrayGoesOutEmpty) {
  auto list = ArrayList::make();
  list->setSource(nullptr);
  auto decoded = Amf3::decode(Amf3::encode(Value(list)));
  ASSERT_TRUE(decoded.ok) << decoded.error;
  auto back = decoded.value.as<ArrayList>();
  ASSERT_TRUE(back && back->source());
  EXPECT_EQ(back->length(), 0);
}

TEST_F(ArrayListWire, ABodyThatIsNoArrayFailsTheDecoding) {
  EXPECT_TRUE(Amf3::decode(collection({0x01})).ok);  // null: an empty list
  auto text = Amf3::decode(collection({0x06, 0x03, 'b'}));
  EXPECT_FALSE(text.ok);
  // The array header promises three items, but the bytes end right after the first item's integer
  // marker.
  EXPECT_FALSE(Amf3::decode(collection({0x09, 0x07, 0x01, 0x04})).ok);  // cut short
}

TEST_F(ArrayListWire, AListThatHoldsItselfTravelsAsACycle) {
  auto list = ArrayList::make();
  list->addItem(Value(list));
  auto decoded = Amf3::decode(Amf3::encode(Value(list)));
  // Emptying the list breaks its hold on itself. It comes before the assertion, because a failed
  // ASSERT leaves the test at once.
  list->removeAll();
  ASSERT_TRUE(decoded.ok) << decoded.error;
  auto back = decoded.value.as<ArrayList>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getItemAt(0).as<ArrayList>(), back);
  back->removeAll();
}

}  // namespace
