/*
 * Checks how a bound field judges its value and which text it shows on failure, and then how a
 * group passes the judgement on to the fields inside it. Fields and groups come from the shared
 * fixtures. A TraceCapture that is alive while validate() runs collects the shown text, so each
 * expectation pairs the verdict with the exact message.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "BindingFixtures.h"
#include "platform/debug/Trace.h"

namespace orvo::framework::component::test {
namespace {

using platform::debug::TraceCapture;

// The rows pin an order of precedence: a non-empty tip wins, then the message of the validator
// named by reg, then the required message built from the value field. So an empty required field
// with reg "mob" reports a bad phone format, not a missing value.
TEST(Validation, AFieldShowsTheFirstMessageThatApplies) {
  using Text = std::optional<std::u16string>;
  struct Case {
    const char* what;
    bool required;
    Text valueField, reg, tip;
    Value value;
    bool valid;
    std::u16string shown;  // the alert's text, "" for none
  } cases[] = {
      {"empty, not required", false, u"手机号", u"mob", {}, Value(u""), true, u""},
      {"null, required", true, u"手机号", {}, {}, Value::null(), false, u"手机号不允许为空！"},
      {"no value field", true, {}, {}, {}, Value(u""), false, u"不允许为空！"},
      {"empty value field", true, u"", {}, {}, Value(u""), false, u"不允许为空！"},
      {"the validator's message when empty",
       true,
       u"手机号",
       u"mob",
       {},
       Value(u""),
       false,
       u"手机号码格式错误！"},
      {"malformed", false, u"手机号", u"mob", {}, Value(u"123"), false, u"手机号码格式错误！"},
      {"well formed", true, u"手机号", u"mob", {}, Value(u"13800000000"), true, u""},
      {"a tip replaces both, empty", true, u"手机号", u"mob", u"请填写手机", Value(u""), false,
       u"请填写手机"},
      {"a tip replaces both, malformed", true, u"手机号", u"mob", u"请填写手机", Value(u"1"), false,
       u"请填写手机"},
      {"an empty tip counts as none", true, u"QQ号", u"qq", u"", Value(u"12"), false,
       u"不符合QQ号码规则"},
      {"zero is a value", true, u"年龄", u"integer", {}, Value(0), true, u""},
      {"the text 0 is a value", true, u"年龄", {}, {}, Value(u"0"), true, u""},
      {"a number is checked as its text",
       false,
       u"年龄",
       u"integer",
       {},
       Value(1.5),
       false,
       u"不是一个整数！"},
      {"an email", true, u"邮箱", u"email", {}, Value(u"a@b.cn"), true, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = field(c.valueField, c.value);
    f->setRequired(c.required);
    f->setReg(c.reg);
    f->setValidateTip(c.tip);
    {
      // This capture ends with its block, before the quiet one below starts, so the text of the
      // first run cannot count against the second.
      TraceCapture trace;
      EXPECT_EQ(f->validate(), c.valid);
      // A shown message is traced with a line end, while a passing field traces nothing at all,
      // not even an empty line.
      EXPECT_EQ(trace.text(), c.shown.empty() ? u"" : c.shown + u"\n");
    }
    TraceCapture quiet;
    // Passing false mutes the message but must leave the verdict as it was.
    EXPECT_EQ(f->validate(false), c.valid);
    EXPECT_EQ(quiet.text(), u"");
  }
}

TEST(Validation, TheTipIsTheTextSetElseTheValidatorsMessage) {
  auto f = field(u"x");
  EXPECT_EQ(f->validateTip(), u"");
  f->setReg(u"idCard");
  EXPECT_EQ(f->validateTip(), u"身份证号码格式错误！");
  f->setValidateTip(u"自己的提示");
  EXPECT_EQ(f->validateTip(), u"自己的提示");
  // A reg that names no known validator supplies no message, so once the own tip is cleared with
  // nullopt the answer is the empty text again.
  f->setReg(u"nonsense");
  f->setValidateTip(std::nullopt);
  EXPECT_EQ(f->validateTip(), u"");
}

TEST(Validation, AFormStopsAtTheFirstFailingFieldOnScreen) {
  auto name = field(u"姓名", Value(u"小明"));
  auto phone = field(u"手机号", Value(u"12"));
  auto age = field(u"年龄", Value(u""));
  auto later = field(u"备注", Value(u""));
  phone->setReg(u"mob");
  age->setRequired(true);
  later->setRequired(true);
  // On screen the order is name, phone, age, later: phone and age sit one level down in the
  // section, and are still reached before later.
  auto section = with(group(u"s"), {phone, age});
  auto form = with(group(), {name, section, later});
  // The complex components' own rules are not used.
  form->setRequired(true);
  form->setReg(u"qq");
  {
    TraceCapture trace;
    EXPECT_FALSE(form->validate());
    EXPECT_EQ(trace.text(), u"手机号码格式错误！\n");  // one message only
  }
  // The counters show where the walk ended: name passed, phone failed, and the two fields after it
  // were not asked, though both are required and empty.
  EXPECT_EQ(name->validated, 1);
  EXPECT_EQ(phone->validated, 1);
  EXPECT_EQ(age->validated, 0);
  EXPECT_EQ(later->validated, 0);

  // With the phone repaired the walk gets one field further and fails at age; later is empty too
  // but adds no second message.
  phone->setValue(u"13800000000");
  {
    TraceCapture trace;
    EXPECT_FALSE(form->validate());
    EXPECT_EQ(trace.text(), u"年龄不允许为空！\n");
  }
  age->setValue(7);
  later->setValue(u"无");
  TraceCapture trace;
  EXPECT_TRUE(form->validate());
  EXPECT_EQ(trace.text(), u"");
  EXPECT_TRUE(group()->validate());  // nothing to check
}

}  // namespace
}  // namespace orvo::framework::component::test
