#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationProbe.h"
#include "Amf3TestSupport.h"
#include "platform/amf3/Amf3.h"
#include "platform/amf3/Amf3Input.h"
#include "platform/amf3/DecodeError.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"

using namespace orvo::platform;
using amf3::Amf3Input;
using amf3test::appendU29;
using value::Array;
using value::Record;
using value::Value;

namespace {

constexpr size_t kMiB = size_t{1} << 20;

class Amf3MemoryCapTest : public ::testing::Test {
 protected:
  void SetUp() override { amf3test::registerTestClasses(); }
};

// A dense array of about `bytes` bytes: `first` once, then `unit` as often as fits.
std::vector<uint8_t> arrayOf(size_t bytes, const std::string& first, const std::string& unit) {
  const auto head = amf3test::hex(first);
  const auto one = amf3test::hex(unit);
  const auto count = static_cast<uint32_t>((bytes - head.size()) / one.size());
  std::vector<uint8_t> out{0x09};
  appendU29(out, ((count + (head.empty() ? 0 : 1)) << 1) | 1);
  out.push_back(0x01);
  out.insert(out.end(), head.begin(), head.end());
  out.reserve(bytes + 16);
  for (uint32_t i = 0; i < count; ++i) out.insert(out.end(), one.begin(), one.end());
  return out;
}

// 1 MiB of objects, each with traits of its own whose 200 sealed names all refer to one long
// name: every name costs one byte and stands for 60,000 units of text.
std::vector<uint8_t> traitBody() {
  std::vector<uint8_t> out{0x09};
  const uint32_t names = 200;
  const size_t objectBytes = 3 + names * 2;
  const auto count = static_cast<uint32_t>((kMiB - 60010) / objectBytes);
  appendU29(out, ((count + 1) << 1) | 1);
  out.push_back(0x01);
  out.push_back(0x06);  // the long name, string 0
  appendU29(out, (60000 << 1) | 1);
  out.insert(out.end(), 60000, 'n');
  for (uint32_t i = 0; i < count; ++i) {
    out.push_back(0x0A);
    appendU29(out, (names << 4) | 0x03);  // inline traits of `names` sealed members
    out.push_back(0x01);                  // anonymous
    out.insert(out.end(), names, 0x00);   // each name: string reference 0
    out.insert(out.end(), names, 0x01);   // each member: null
  }
  return out;
}

// What decoding the bytes with that cap allocates, all of it counted; whether it decoded.
struct Outcome {
  bool decoded = false;
  size_t allocated = 0;
};
Outcome decodeCapped(const std::vector<uint8_t>& bytes, size_t cap) {
  Outcome outcome;
  amf3test::AllocationProbe probe;
  {
    Amf3Input in(bytes, cap);
    try {
      Value v = in.readValue();
      outcome.decoded = in.atEnd();
      in.releaseObjects();
    } catch (const amf3::DecodeError&) {
    }
  }
  outcome.allocated = probe.total();
  return outcome;
}

TEST_F(Amf3MemoryCapTest, HostileRequestsStopAtTheirCap) {
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"1 MiB of traits repeating a long name", traitBody()},
      {"8 MiB of nulls", arrayOf(8 * kMiB, "", "01")},
      {"8 MiB of empty objects", arrayOf(8 * kMiB, "0A 0B 01 01", "0A 01 01")},
      {"8 MiB of empty arrays", arrayOf(8 * kMiB, "", "09 01 01")},
      {"8 MiB of empty byte arrays", arrayOf(8 * kMiB, "", "0C 01")},
      {"8 MiB of one-member objects", arrayOf(8 * kMiB, "0A 0B 01 03 61 01 01", "0A 01 00 01 01")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t cap = Amf3Input::requestMemoryCap(c.bytes.size());
    const Outcome outcome = decodeCapped(c.bytes, cap);
    EXPECT_FALSE(outcome.decoded);
    EXPECT_LE(outcome.allocated, cap);
  }
  // A reply is read without the cap: the nulls are an ordinary, if large, array there.
  const auto nulls = arrayOf(8 * kMiB, "", "01");
  const auto reply = amf3::Amf3::decode(nulls);
  ASSERT_TRUE(reply.ok) << reply.error;
  EXPECT_GT(reply.value.asArray()->size(), 8 * kMiB - 10);
}

// Requests as the app sends them: a record of the call and its arguments.
Value request(Value args) {
  return Record::make({{u"classPath", u"orvo.teacher.CourseService"},
                       {u"methodName", u"saveLessons"},
                       {u"auid", 0},
                       {u"args", std::move(args)}});
}

Value lessons(int count) {
  auto list = Array::make();
  for (int i = 0; i < count; ++i) {
    list->push(Record::make({{u"id", 1000 + i},
                             {u"courseName", u"少儿美术"},
                             {u"remark", u"第" + Value(i).toString() + u"课：色彩与构图"},
                             {u"startTime", value::Date{1420070400000.0 + i * 60000.0}},
                             {u"fee", 120.5},
                             {u"published", i % 2 == 0},
                             {u"substitute", nullptr}}));
  }
  return list;
}

TEST_F(Amf3MemoryCapTest, RequestsAsTheAppSendsThemStayWithinTheCap) {
  auto wide = Record::make();
  for (int i = 0; i < 40; ++i) wide->set(u"field" + Value(i).toString(), i);
  auto list = std::make_shared<amf3test::TestList>();
  list->source = Array::of({1, u"二", nullptr});
  auto point = std::make_shared<amf3test::Point>();
  point->setProperty(u"x", 1);
  point->setProperty(u"y", u"北");
  auto named = Array::of({1, 2});
  named->named = Record::make({{u"total", 2}});
  auto dictionary = amf3test::hex("11 05 00 06 03 6B 04 05 04 07 03");
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"a save of 2,000 lessons", amf3::Amf3::encode(request(Array::of({lessons(2000)})))},
      {"a wide record, a list, an aliased class, an array with names",
       amf3::Amf3::encode(request(Array::of({wide, list, point, named})))},
      {"a long text", amf3::Amf3::encode(request(Array::of({std::u16string(100000, u'课')})))},
      {"a picture", amf3::Amf3::encode(request(Array::of(
                        {value::ByteArray::make(std::vector<uint8_t>(3 * kMiB, 0xAB))})))},
      {"a dictionary", dictionary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t cap = Amf3Input::requestMemoryCap(c.bytes.size());
    const Outcome outcome = decodeCapped(c.bytes, cap);
    EXPECT_TRUE(outcome.decoded);
    // The reader counts at least what it really allocates: a cap just below that is refused.
    EXPECT_FALSE(decodeCapped(c.bytes, outcome.allocated - 1).decoded);
  }
}

}  // namespace
