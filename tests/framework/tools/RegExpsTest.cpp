/*
 * Checks the table of named patterns: which texts each validator accepts, which names count as
 * validators, and the caption and message that belong to each. Validation goes through
 * validateByName, which takes the name first and the text second; a refused name gives false or an
 * empty text and leaves a trace instead of throwing. The remaining tests cover the single shared
 * table, the work limit on costly searches, access through the class registry and the list offered
 * for selection.
 */
#include "framework/tools/RegExps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/ArrayList.h"
#include "platform/debug/Trace.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::framework::tools {
namespace {

using platform::debug::TraceCapture;
using platform::value::Value;

// One row: the validator's name, the text to check and the expected answer. The text is UTF-16, so
// full-width digits and accented letters can be given as single units.
struct Case {
  std::u16string name;
  std::u16string text;
  bool passes;
};

// Some patterns are searched for anywhere in the text and others must cover all of it: a date
// passes inside "on 2015-12-31.", but 12 followed by a line break is no integer. Rows that fail by
// one character mark the edges, such as 12 digits against 13 for qq.
TEST(RegExpsTest, ValidatorsPassAndFailTheTextsTheirPatternsDescribe) {
  const Case cases[] = {
      // Eleven digits anywhere, or the whole text a local number with optional area code and
      // extension.
      {u"mob", u"13812345678", true},
      {u"mob", u"010-1234567", true},
      {u"mob", u"1234567-12", true},
      {u"mob", u"12345", false},
      {u"mob", u"ab13812345678cd", true},
      {u"tel", u"0755-12345678-1234", true},
      {u"tel", u"12345678-12345", false},
      {u"phone", u"1234567", true},
      {u"phone", u"123456789", false},
      {u"phone", u"1234567\n", false},  // "$" is the end of the text, not of a line
      {u"phone", u"\uff10\uff11\uff12\uff13\uff14\uff15\uff16\uff17\uff18\uff19\uff10",
       false},  // full-width digits are not \d
      {u"email", u"first.last-x@mail-srv.example.com", true},
      {u"email", u"write to me@x.cn please", true},
      {u"email", u"me@localhost", false},
      {u"email", u"\u00e9@x.cn", false},
      {u"integer", u"0", true},
      {u"integer", u"-0", true},
      {u"integer", u"-12", true},
      {u"integer", u"012", false},
      {u"integer", u"1.0", false},
      {u"integer", u"+1", false},
      {u"integer", u"12\n", false},
      {u"number", u"12.", true},
      {u"number", u"0.5", true},
      {u"number", u"-3.25", true},
      {u"number", u"100", true},
      {u"number", u".5", false},
      {u"number", u"01.5", false},
      {u"number", u"1.2.3", false},
      {u"number", u"-", false},
      {u"qq", u"12345", true},
      {u"qq", u"123456789012", true},
      {u"qq", u"1234", false},
      {u"qq", u"1234567890123", false},
      {u"date", u"2015-02-28", true},
      {u"date", u"2016-02-29", true},
      {u"date", u"2000-02-29", true},
      {u"date", u"on 2015-12-31.", true},
      {u"date", u"2015-02-29", false},
      {u"date", u"2015-04-31", false},
      {u"date", u"1900-02-29", false},
      {u"date", u"1600-02-29", false},
      {u"date", u"0000-01-01", false},
      {u"date", u"2015-2-3", false},
      {u"studentNumber", u"123456789", true},
      {u"studentNumber", u"x1234567890", true},
      {u"studentNumber", u"12345678", false},
      {u"idCard", u"123456789012345", true},
      {u"idCard", u"12345678901234567X", true},
      {u"idCard", u"12345678901234", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RegExps::validateByName(Value(c.name), Value(c.text)), c.passes)
        << platform::value::toUtf8(c.name) << " on \"" << platform::value::toUtf8(c.text) << "\"";
  }
}

// An empty text fails before any pattern could accept it, and a missing name is answered with
// false rather than an error.
TEST(RegExpsTest, EmptyOrMissingTextOrNameNeverPasses) {
  EXPECT_FALSE(RegExps::validateByName(Value(u"qq"), Value(u"")));
  EXPECT_FALSE(RegExps::validateByName(Value(u"qq"), Value::null()));
  EXPECT_FALSE(RegExps::validateByName(Value(u"qq"), Value()));
  EXPECT_FALSE(RegExps::validateByName(Value(u""), Value(u"12345")));
  EXPECT_FALSE(RegExps::validateByName(Value::null(), Value(u"12345")));
  // A number is checked as its text.
  EXPECT_TRUE(RegExps::validateByName(Value(u"qq"), Value(12345)));
}

TEST(RegExpsTest, OnlyTheTenNamesAreValidators) {
  // Member names that are not validators: a caption or message would otherwise be taken as
  // a pattern.
  for (const char16_t* name : {u"phone_cn", u"mob_tip", u"current", u"Mob", u"regs"}) {
    TraceCapture trace;
    EXPECT_FALSE(RegExps::validateByName(Value(name), Value(u"13812345678")))
        << platform::value::toUtf8(name);
    // An unknown name gives an empty text, not null, so a caller can show the result directly.
    EXPECT_EQ(RegExps::getTip(Value(name)).asString(), u"");
    EXPECT_EQ(RegExps::getChineseName(Value(name)).asString(), u"");
    // The trace has to quote the refused name, which lets a mistyped validator be found although
    // the caller only sees false.
    EXPECT_TRUE(trace.contains(name));
  }
}

TEST(RegExpsTest, CaptionsAndMessagesAreFoundByName) {
  // Columns are the validator name, its caption and its error message.
  const std::u16string_view table[][3] = {
      {u"phone", u"电话", u"电话号码格式错误！"},
      {u"tel", u"固定电话", u"固定电话号码格式错误！"},
      {u"mob", u"手机", u"手机号码格式错误！"},
      {u"email", u"邮箱", u"邮箱格式错误！"},
      {u"idCard", u"身份证", u"身份证号码格式错误！"},
      {u"date", u"日期", u"日期格式错误！"},
      {u"integer", u"整数", u"不是一个整数！"},
      {u"number", u"数值", u"不是一个数值！"},
      {u"qq", u"QQ", u"不符合QQ号码规则"},
      {u"studentNumber", u"学号", u"学号格式错误！"},
  };
  const auto& table0 = RegExps::current();
  for (const auto& row : table) {
    Value name(row[0]);
    EXPECT_EQ(RegExps::getChineseName(name).asString(), row[1]);
    EXPECT_EQ(RegExps::getTip(name).asString(), row[2]);
    // The same constants are members of the table.
    std::u16string member(row[0]);
    // Member names are built from the validator name plus a suffix, so a new validator needs all
    // three members: the pattern, _cn and _tip.
    EXPECT_EQ(table0->getProperty(member + u"_cn").asString(), row[1]);
    EXPECT_EQ(table0->getProperty(member + u"_tip").asString(), row[2]);
    EXPECT_FALSE(table0->getProperty(member).asString().empty());
  }
  // Mobile numbers are checked with the same pattern text as the phone constant, so changing that
  // constant changes both.
  EXPECT_EQ(table0->getProperty(u"mob").asString(), RegExps::phone);
  // The write is refused by returning false, not by throwing; the second read proves that the
  // pattern is still the old one.
  EXPECT_FALSE(table0->setProperty(u"mob", Value(u".*")));
  EXPECT_EQ(table0->getProperty(u"mob").asString(), RegExps::phone);
}

TEST(RegExpsTest, TableIsASingleton) {
  const auto& first = RegExps::current();
  // The table exists from here on, which is what makes the constructions below fail.
  ASSERT_TRUE(first);
  EXPECT_EQ(RegExps::current().get(), first.get());
  try {
    RegExps second;
    // Reached only if the constructor did not throw. FAIL records the failure and returns from the
    // test, so the handler below does not swallow it.
    FAIL() << "a second table was made";
  } catch (const platform::value::IllegalOperationError& e) {
    EXPECT_EQ(e.message(), u"RegExps为单例模式！");
  }
  // make_shared passes on what the constructor throws, so this way around the singleton is closed
  // as well.
  EXPECT_THROW(std::make_shared<RegExps>(), platform::value::IllegalOperationError);
}

TEST(RegExpsTest, HostileLongTextFailsWithinTheTimeLimit) {
  // The e-mail pattern backtracks quadratically over a long run of word characters with no
  // "@"; the search gives up and the text does not pass.
  std::u16string text(300000, u'a');
  TraceCapture trace;
  EXPECT_FALSE(RegExps::validateByName(Value(u"email"), Value(text)));
  // Giving up looks like an ordinary mismatch to the caller, so the trace is the only sign of it
  // and must name the validator.
  EXPECT_TRUE(trace.contains(u"email"));
  EXPECT_FALSE(trace.contains(u"aaaa"));  // the text itself never reaches the trace
  // A long text that is cheap to search is searched whole: the match sits at its very end.
  std::u16string digits = std::u16string(2000000, u'x') + u"123456789012345";
  EXPECT_TRUE(RegExps::validateByName(Value(u"idCard"), Value(digits)));
}

TEST(RegExpsTest, StaticsAreReachableByClassPath) {
  auto& registry = platform::value::ClassRegistry::global();
  // Looked up by path and name, the statics take their arguments in the same order as in C++.
  auto validate = registry.findStatic(RegExps::kClassPath, u"validateByName").asFunction();
  auto tip = registry.findStatic(RegExps::kClassPath, u"getTip").asFunction();
  ASSERT_TRUE(validate && tip);
  EXPECT_TRUE(validate->call({Value(u"qq"), Value(u"12345")}).asBool());
  EXPECT_EQ(tip->call({Value(u"mob")}).asString(), u"手机号码格式错误！");
}

TEST(RegExpsTest, OfferedListIsNewOnEveryReadAndLeavesOutStudentNumber) {
  auto first = RegExps::regs();
  auto second = RegExps::regs();
  // Stops the test on a wrong length, since the loop below reads nine items by index.
  ASSERT_EQ(first->length(), 9);
  const char16_t* values[] = {u"phone", u"tel",     u"mob",    u"email", u"idCard",
                              u"date",  u"integer", u"number", u"qq"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(first->getItemAt(i).get(u"value").asString(), values[i]);
  // These two labels differ from the captions 整数 and 数值 that getChineseName gives for the same
  // names, so the list cannot be built from the captions alone.
  EXPECT_EQ(first->getItemAt(6).get(u"label").asString(), u"整型");
  EXPECT_EQ(first->getItemAt(7).get(u"label").asString(), u"数值型");
  // Changes an item and then the list itself, because both levels must be new: a fresh list around
  // shared item records would carry the changed label into the second list and later reads.
  first->getItemAt(0).set(u"label", Value(u"changed"));
  first->removeItemAt(1);
  EXPECT_EQ(second->length(), 9);
  EXPECT_EQ(second->getItemAt(0).get(u"label").asString(), u"电话");
  EXPECT_EQ(RegExps::regs()->getItemAt(0).get(u"label").asString(), u"电话");
}

}  // namespace
}  // namespace orvo::framework::tools
