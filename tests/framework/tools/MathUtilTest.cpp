/*
 * Pins down the number helpers through tables of input and expected output: limits, rounding to
 * text, field bounds, loose conversion, hexadecimal text, amounts in Chinese capital numerals, and
 * minimum and maximum over arrays. Most inputs are dynamic values, so the tables also fix what
 * null, empty text, NaN and unreadable text turn into, and that differs from one helper to the
 * next. The date cases compare with times computed for UTC+8 and so need the process to run in
 * that zone.
 */
#include "framework/tools/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

using orvo::framework::tools::MathUtil;
using namespace orvo::platform::value;

namespace {

// Stands for "no limit" in both directions, negated for the lower one.
// numeric_limits<double>::min() would not do for that, being the smallest positive normal value.
const double kMaxDouble = std::numeric_limits<double>::max();

TEST(MathUtil, LimitsAreTheServerFieldLimits) {
  EXPECT_EQ(MathUtil::maxInt, 2147483647);
  // One above the lowest 32-bit integer, which makes the integer range symmetric around zero.
  EXPECT_EQ(MathUtil::minInt, -2147483647);
  EXPECT_EQ(MathUtil::maxNumber, kMaxDouble);
  EXPECT_EQ(MathUtil::maxFloat, kMaxDouble);
  EXPECT_EQ(MathUtil::minDouble, -kMaxDouble);
  // A double cannot hold 2^63 - 1; the nearest one is 2^63 itself, which is why the limit is
  // written as a power of two.
  EXPECT_EQ(MathUtil::maxLong, std::ldexp(1.0, 63));
  EXPECT_EQ(MathUtil::minLong, -std::ldexp(1.0, 63));
}

// Halves go towards positive infinity, so 2.5 gives 3 but -2.5 gives -2. Decimals are dropped only
// when all of them are zero: 2 with two digits is "2", while 1.5 keeps "1.50". A result that
// rounds to zero loses its minus sign. Null and empty text count as 0, whereas unreadable text,
// NaN and infinity give an empty text.
TEST(MathUtil, ToFixedRoundsHalvesUpAndDropsAllZeroDecimals) {
  struct Case {
    Value value;
    int digits;
    std::u16string out;
  } cases[] = {
      {3.14159, 2, u"3.14"},
      {2, 2, u"2"},
      {1.5, 2, u"1.50"},
      {0, 0, u"0"},
      {-3, 0, u"-3"},
      {-0.004, 2, u"0"},
      {-0.0, 3, u"0"},
      {2.5, 0, u"3"},
      {-2.5, 0, u"-2"},
      {-1.25, 1, u"-1.2"},
      {-1.26, 1, u"-1.3"},
      // 1.005 * 100 as a double lies just below 100.5.
      {1.005, 2, u"1"},
      // 0.49999999999999994 + 0.5 rounds to 1 in doubles; the half test must not.
      {0.49999999999999994, 0, u"0"},
      {0.05, 1, u"0.1"},
      {0.001, 3, u"0.001"},
      {123.456, 9, u"123.456000000"},
      {1e21, 2, u"1000000000000000000000"},
      {-1e300, 9, u"-1" + std::u16string(300, u'0')},
      {u"12.345", 1, u"12.3"},
      {u"", 2, u"0"},
      {Value::null(), 0, u"0"},
      {u"abc", 2, u""},
      {Value(), 2, u""},
      {std::numeric_limits<double>::infinity(), 0, u""},
      {std::nan(""), 0, u""},
      // Out-of-range decimal counts are brought into 0 .. 9.
      {1.23456789012, 20, u"1.234567890"},
      {2.7, -1, u"3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MathUtil::ToFixed(c.value, c.digits), c.out)
        << c.value.toUtf8() << " with " << c.digits;
}

// Each function clamps on its own side only. For an integer field, -1e12 is raised to -2147483647
// as a minimum but stays -1e12 as a maximum, so the two results can cross. Null and unreadable
// text mean "not set" and give the type's limit, while empty text counts as the number 0.
TEST(MathUtil, BoundsOfNumericFieldsAreClampedToTheTypeLimits) {
  struct Case {
    const char16_t* type;
    Value value;
    double min, max;
  } cases[] = {
      {u"整型", Value::null(), -2147483647, 2147483647},
      {u"整型", -1e12, -2147483647, -1e12},
      {u"整型", u"12", 12, 12},
      {u"整型", u"", 0, 0},
      {u"整型", u"abc", -2147483647, 2147483647},
      {u"长整型", 1e30, 1e30, std::ldexp(1.0, 63)},
      {u"浮点型", Value(), -kMaxDouble, kMaxDouble},
      {u"字符串", 5.5, 5.5, 5.5},
      {u"其他", Value::null(), -kMaxDouble, kMaxDouble},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MathUtil::getMinVlaue(c.type, c.value), c.min) << toUtf8(c.type) << c.value.toUtf8();
    EXPECT_EQ(MathUtil::getMaxVlaue(c.type, c.value), c.max) << toUtf8(c.type) << c.value.toUtf8();
  }
}

// Local midnight in the tests' time zone (Asia/Shanghai, UTC+8 without summer time).
double shanghaiMidnight(int year, int month, int day) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  // timegm reads the fields as UTC whatever the process's zone is. Midnight at UTC+8 comes eight
  // hours earlier, hence the 28,800,000 ms taken off.
  return static_cast<double>(timegm(&t)) * 1000 - 8 * 3600 * 1000.0;
}

// Unlike in numeric fields, empty text here means "not set", and the open range starts at time 0
// rather than at a negative limit. A missing month or day counts as the first, so "2015-03" is 1
// March. A Date holding NaN is treated as not set.
TEST(MathUtil, BoundsOfDateFieldsAreTimeValuesOfTheConfiguredDate) {
  struct Case {
    const char16_t* type;
    Value value;
    double min, max;
  } cases[] = {
      {u"日期型", u"", 0, kMaxDouble},
      {u"日期型", Value::null(), 0, kMaxDouble},
      {u"日期型", u"abc", 0, kMaxDouble},
      {u"日期型", u"2015-03-10", shanghaiMidnight(2015, 3, 10), shanghaiMidnight(2015, 3, 10)},
      {u"日期型(短)", u"2015-03", shanghaiMidnight(2015, 3, 1), shanghaiMidnight(2015, 3, 1)},
      {u"日期型(年)", u"2015", shanghaiMidnight(2015, 1, 1), shanghaiMidnight(2015, 1, 1)},
      {u"日期型", Value(Date{1000}), 1000, 1000},
      {u"日期型", Value(Date{std::nan("")}), 0, kMaxDouble},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MathUtil::getMinVlaue(c.type, c.value), c.min) << toUtf8(c.type) << c.value.toUtf8();
    EXPECT_EQ(MathUtil::getMaxVlaue(c.type, c.value), c.max) << toUtf8(c.type) << c.value.toUtf8();
  }
}

TEST(MathUtil, LooseConversionsAnswerZeroForNonNumbers) {
  EXPECT_EQ(MathUtil::getNumber(Value::null()), 0);
  EXPECT_EQ(MathUtil::getNumber(u""), 0);
  EXPECT_EQ(MathUtil::getNumber(u"abc"), 0);
  EXPECT_EQ(MathUtil::getNumber(Value()), 0);
  EXPECT_EQ(MathUtil::getNumber(u" 2.5 "), 2.5);
  EXPECT_EQ(MathUtil::getNumber(true), 1);

  EXPECT_EQ(MathUtil::getInteger(u"12.9"), 12);
  EXPECT_EQ(MathUtil::getInteger(u"-12.9"), -12);
  EXPECT_EQ(MathUtil::getInteger(u"abc"), 0);
  // Integers wrap to 32 signed bits: 4294967295 is 2^32 - 1 and becomes -1. Fractions are cut
  // towards zero, as the two cases of 12.9 show.
  EXPECT_EQ(MathUtil::getInteger(4294967295.0), -1);
  EXPECT_EQ(MathUtil::getInteger(std::numeric_limits<double>::infinity()), 0);
}

TEST(MathUtil, HexTextsAreUpperCaseWithoutLeadingZeros) {
  EXPECT_EQ(MathUtil::byteToHEX(0), u"0");
  EXPECT_EQ(MathUtil::byteToHEX(255), u"FF");
  // The width is not fixed: 0x0A0B loses its leading zero and comes out as three digits, so texts
  // from several calls cannot simply be joined and split again.
  EXPECT_EQ(MathUtil::byteToHEX(0x0A0B), u"A0B");
  EXPECT_EQ(MathUtil::byteToHEX(0xFF000000u), u"FF000000");
  EXPECT_EQ(MathUtil::byteToHEX(0xFFFFFFFFu), u"FFFFFFFF");
  EXPECT_EQ(MathUtil::byteToHEX2(255), u"0xFF");
  EXPECT_EQ(MathUtil::byteToHEX2(0), u"0x0");
}

// Digits are read in groups of four, and a run of zeros between spoken digits becomes a single 零:
// 100100 splits into 10 and 0100, giving 壹拾万零壹佰元整. 整 closes an amount without 角 or 分. Rounding to
// 分 comes before the range and sign checks, so 999999999999.996 reaches 1e12 and is out of range,
// and -0.001 becomes plain zero.
TEST(MathUtil, AmountsInCapitalNumerals) {
  struct Case {
    double value;
    const char16_t* out;
  } cases[] = {
      {0, u"零元整"},
      {0.004, u"零元整"},
      {0.05, u"伍分"},
      {0.5, u"伍角"},
      {0.55, u"伍角伍分"},
      {1, u"壹元整"},
      {10.5, u"壹拾元伍角"},
      {100.07, u"壹佰元零柒分"},
      {1001, u"壹仟零壹元整"},
      {1010, u"壹仟零壹拾元整"},
      {10000, u"壹万元整"},
      {100100, u"壹拾万零壹佰元整"},
      {1000000, u"壹佰万元整"},
      {12000345, u"壹仟贰佰万零叁佰肆拾伍元整"},
      {100000000, u"壹亿元整"},
      {100010000, u"壹亿零壹万元整"},
      {100001234, u"壹亿零壹仟贰佰叁拾肆元整"},
      {123456789.01, u"壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元零壹分"},
      {1020304.05, u"壹佰零贰万零叁佰零肆元零伍分"},
      {90000.5, u"玖万元伍角"},
      {999999999999.99, u"玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
      {999999999999.996, u"数值超出范围"},
      {1e12, u"数值超出范围"},
      {1e300, u"数值超出范围"},
      {-12.5, u"负壹拾贰元伍角"},
      {-0.001, u"零元整"},
      {std::nan(""), u"数值超出范围"},
      {std::numeric_limits<double>::infinity(), u"数值超出范围"},
  };
  for (const auto& c : cases) EXPECT_EQ(MathUtil::numToCNY(c.value), c.out) << c.value;
}

TEST(MathUtil, MinAndMaxSkipValuesThatAreNotNumbers) {
  auto empty = MathUtil::getMinAndMax(Value(Array::make()));
  // With nothing to read, the minimum is the largest double and the maximum the lowest, so min >
  // max tells a caller that no number was found.
  EXPECT_EQ(empty->get(u"min").toNumber(), kMaxDouble);
  EXPECT_EQ(empty->get(u"max").toNumber(), -kMaxDouble);
  auto none = MathUtil::getMinAndMax(Value::null());
  EXPECT_EQ(none->get(u"min").toNumber(), kMaxDouble);

  // All numbers are negative here, so a maximum that started from 0 would show up as a wrong
  // result.
  auto r = MathUtil::getMinAndMax(Value(Array::of({-5, u"x", -3, Value()})));
  EXPECT_EQ(r->get(u"min").toNumber(), -5);
  EXPECT_EQ(r->get(u"max").toNumber(), -3);
  auto texts = MathUtil::getMinAndMax(Value(Array::of({u"2.5", 7})));
  EXPECT_EQ(texts->get(u"min").toNumber(), 2.5);
  EXPECT_EQ(texts->get(u"max").toNumber(), 7);
}

TEST(MathUtil, MinAndMaxByFieldReadsOnlyItemsHoldingTheField) {
  // Of the six items only two count: 4, and the text "-1", which is converted. The null, the plain
  // text, the record without the field and the unreadable "bad" are passed over.
  auto items = Array::of({Value(Record::make({{u"n", 4}})), Value::null(), u"text",
                          Value(Record::make({{u"m", 100}})), Value(Record::make({{u"n", u"-1"}})),
                          Value(Record::make({{u"n", u"bad"}}))});
  auto r = MathUtil::getMinAndMaxByField(Value(items), u"n");
  EXPECT_EQ(r->get(u"min").toNumber(), -1);
  EXPECT_EQ(r->get(u"max").toNumber(), 4);
  auto none = MathUtil::getMinAndMaxByField(Value(items), u"zz");
  EXPECT_EQ(none->get(u"max").toNumber(), -kMaxDouble);
}

}  // namespace
