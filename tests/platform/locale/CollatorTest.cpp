/*
 * Compares pairs of UTF-16 texts with collators built from a locale name and a flag for numeric
 * digits, and with the shared sorting() collator. Each pair goes through one helper that checks it
 * in both directions.
 */
#include "platform/locale/Collator.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/value/Utf.h"

using orvo::platform::locale::Collator;
using orvo::platform::value::toUtf8;

namespace {

struct Case {
  std::u16string a;
  std::u16string b;
  int expected;
};

// Expects exactly -1, 0 or 1, not just the right sign. Swapping the texts must negate the result.
void expectOrder(const Collator& collator, const Case& c) {
  EXPECT_EQ(collator.compare(c.a, c.b), c.expected) << toUtf8(c.a) << " vs " << toUtf8(c.b);
  EXPECT_EQ(collator.compare(c.b, c.a), -c.expected) << toUtf8(c.b) << " vs " << toUtf8(c.a);
}

TEST(Collator, ChineseSortsByPinyinAndDigitRunsByValue) {
  const Collator zh("zh_CN", true);
  const Case cases[] = {
      {u"李四", u"张三", -1},     // li before zhang, though 张 has the lower code
      {u"第9课", u"第10课", -1},  // 9 < 10
      {u"9", u"10", -1},         {u"2024-01-09 08:00", u"2024-01-10 07:00", -1},
      {u"a", u"a", 0},           {u"", u"a", -1},
  };
  for (const Case& c : cases) expectOrder(zh, c);
}

TEST(Collator, WithoutNumericDigitsCompareOneByOne) {
  const Collator plain("zh_CN", false);
  // Compared digit by digit, 1 is less than 9, so the order is the reverse of the numeric case.
  expectOrder(plain, {u"第10课", u"第9课", -1});
}

TEST(Collator, UnknownLocalesAndIllFormedTextsStillCompare) {
  const Collator root("xx_YY", true);
  expectOrder(root, {u"b", u"a", 1});
  const Collator zh("zh_CN", true);
  // An unpaired surrogate stands at the start of both texts, so the letters after it decide.
  const std::u16string lone(1, char16_t(0xD800));
  expectOrder(zh, {lone + u"a", lone + u"b", -1});
}

TEST(Collator, TheSortingCollationIsTheDeviceLocalesWithNumbers) {
  // The tests run under LANG=zh_CN.UTF-8 (or with no locale, which means zh_CN).
  expectOrder(Collator::sorting(), {u"李四", u"张三", -1});
  expectOrder(Collator::sorting(), {u"第9课", u"第10课", -1});
  // Every call must return the same object.
  EXPECT_EQ(&Collator::sorting(), &Collator::sorting());
}

}  // namespace
