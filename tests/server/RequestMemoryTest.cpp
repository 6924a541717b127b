#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerHarness.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/rpc/CallAnswer.h"
#include "server/rpc/CallContext.h"

using namespace orvo::server;
using orvo::platform::value::Array;
using orvo::platform::value::Value;

namespace {

// A request is read under a memory cap proportional to its size: a body built to take far
// more memory than it has bytes is refused like any malformed body, and the server goes on.
class RequestMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.methods().add({u"test.Sink",
                           u"take",
                           false,
                           {{rpc::ArgKind::Any}},
                           [](rpc::CallContext&, const Array& args) {
                             return rpc::CallAnswer::ok(Value(static_cast<int32_t>(
                                 args.at(0).isArray() ? args.at(0).asArray()->size() : -1)));
                           }});
    harness.start();
  }

  calls::Reply post(const std::string& body) {
    auto res = harness.postCall(body);
    EXPECT_TRUE(res);
    if (!res) return {};
    EXPECT_EQ(res->status, 200);
    return calls::decode(res->body);
  }

  // An envelope for test.Sink.take whose argument is an array of `count` nulls: one byte each
  // on the wire, a whole value each once read.
  std::string withNulls(size_t count) {
    auto nulls = Array::make(std::vector<Value>(count, Value(nullptr)));
    return calls::encode(Value(calls::envelope(u"test.Sink", u"take", {Value(nulls)})));
  }

  ServerHarness harness;
};

void appendU29(std::string& out, uint32_t v) {
  if (v < 0x80) {
    out += static_cast<char>(v);
  } else if (v < 0x4000) {
    out += static_cast<char>(0x80 | (v >> 7));
    out += static_cast<char>(v & 0x7F);
  } else {
    out += static_cast<char>(0x80 | (v >> 14));
    out += static_cast<char>(0x80 | ((v >> 7) & 0x7F));
    out += static_cast<char>(v & 0x7F);
  }
}

// 1 MiB of objects whose traits each name 200 sealed members, every name a one-byte reference
// to one name of 60,000 characters.
std::string traitBody() {
  const uint32_t names = 200;
  const auto count = static_cast<uint32_t>((1024 * 1024 - 60010) / (3 + names * 2));
  std::string out = "\x09";
  appendU29(out, ((count + 1) << 1) | 1);
  out += '\x01';
  out += '\x06';
  appendU29(out, (60000 << 1) | 1);
  out.append(60000, 'n');
  for (uint32_t i = 0; i < count; ++i) {
    out += '\x0A';
    appendU29(out, (names << 4) | 0x03);
    out += '\x01';
    out.append(names, '\x00');
    out.append(names, '\x01');
  }
  return out;
}

TEST_F(RequestMemoryTest, BodiesThatWouldTakeMoreThanTheirCapAnswerMalformed) {
  // The same call with a modest argument is answered.
  const auto small = post(withNulls(1000));
  ASSERT_TRUE(small.decoded);
  EXPECT_TRUE(small.error.isNull()) << small.errorText();
  EXPECT_EQ(small.data.asInt(), 1000);

  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"a well-formed call with 8 million nulls", withNulls(8'000'000)},
      {"1 MiB of traits repeating a long name", traitBody()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.body.size(), harness.settings().callLimit);
    const auto reply = post(c.body);
    ASSERT_TRUE(reply.decoded);
    EXPECT_EQ(reply.errorText(), "请求格式错误");
    EXPECT_TRUE(reply.data.isNull());
  }
  const auto after = post(withNulls(10));
  EXPECT_EQ(after.data.asInt(), 10);
}

}  // namespace
