/*
 * Checks MD5 digests of script values against fixed expected texts, then the steps before hashing:
 * how UTF-16 units become bytes and how values that are not text become text. The md5 helper reads
 * the result as text, so the cases that expect null call getMD5 directly. The last test reaches
 * the same digest through an instance, a registered static and a registered method; nothing here
 * registers the class, so its entry must already be in the global registry.
 */
#include "framework/tools/MD5.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::framework::tools {
namespace {

using platform::value::Value;

std::u16string md5(const Value& s) { return MD5::getMD5(s).asString(); }

struct Vector {
  std::u16string text;
  std::u16string digest;
};

TEST(MD5Test, DigestsAsciiTextsLikeStandardMd5) {
  // RFC 1321 appendix A.5, then lengths around the padding boundaries (55, 56, 64, 119 bytes),
  // where the length field moves into a second block.
  const Vector vectors[] = {
      {u"", u"d41d8cd98f00b204e9800998ecf8427e"},
      {u"a", u"0cc175b9c0f1b6a831c399e269772661"},
      {u"abc", u"900150983cd24fb0d6963f7d28e17f72"},
      {u"message digest", u"f96b697d7cb7938d525a2f31aaf161d0"},
      {u"abcdefghijklmnopqrstuvwxyz", u"c3fcd3d76192e4007dfb496cca67e13b"},
      {u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       u"d174ab98d277d9f5a5611c2c9f419d9f"},
      {u"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
       u"0",
       u"57edf4a22be3c955ac49da2e2107b67a"},
      {std::u16string(55, u'x'), u"04364420e25c512fd958a70738aa8f72"},
      {std::u16string(56, u'x'), u"668a72d5ba17f08e62dabcafad6db14b"},
      {std::u16string(64, u'x'), u"c1bb4f81d892b2d57947682aeb252456"},
      {std::u16string(119, u'x'), u"ab347a5f68c8a443cfcddc633f12c24f"},
  };
  for (const auto& v : vectors) {
    EXPECT_EQ(md5(Value(v.text)), v.digest) << "length " << v.text.size();
  }
}

TEST(MD5Test, DigestsOnlyTheLowByteOfEachUnit) {
  // U+4E2D keeps 0x2D, which is "-"; U+00E9 keeps 0xE9 (not its two UTF-8 bytes).
  EXPECT_EQ(md5(Value(u"中")), u"336d5ebc5436534e61d16e63ddfca327");
  // Two different texts share a digest here: units that differ only in their high byte cannot be
  // told apart by it.
  EXPECT_EQ(md5(Value(u"中")), md5(Value(u"-")));
  EXPECT_EQ(md5(Value(u"\u00e9A")), u"8932273a5a94c270622d8d6fc1d3e3cd");
}

TEST(MD5Test, NullHasNoDigestAndOtherValuesDigestTheirText) {
  // Null and a default-constructed Value give null, not the digest of an empty text.
  EXPECT_TRUE(MD5::getMD5(Value::null()).isNull());
  EXPECT_TRUE(MD5::getMD5(Value()).isNull());
  // The number is hashed as its decimal text "5", the single byte 0x35.
  EXPECT_EQ(md5(Value(5)), u"e4da3b7fbbce2345d7772b0674a318d5");
}

TEST(MD5Test, InstanceAndRegisteredFormsAnswerTheSame) {
  MD5 instance;
  EXPECT_EQ(instance._getMD5(Value(u"abc")).asString(), u"900150983cd24fb0d6963f7d28e17f72");

  auto& registry = platform::value::ClassRegistry::global();
  auto getMD5 = registry.findStatic(MD5::kClassPath, u"getMD5").asFunction();
  ASSERT_TRUE(getMD5);
  EXPECT_EQ(getMD5->call({Value(u"abc")}).asString(), u"900150983cd24fb0d6963f7d28e17f72");

  auto info = registry.find(MD5::kClassPath);
  ASSERT_TRUE(info && info->factory);
  auto made = info->factory();
  const auto* method = registry.findMethod(MD5::kClassPath, u"_getMD5");
  ASSERT_TRUE(method);
  // The span passed below points at this variable, so it has to be named and outlive the call.
  Value arg(u"abc");
  EXPECT_EQ(method->body(*made, {&arg, 1}).asString(), u"900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
}  // namespace orvo::framework::tools
