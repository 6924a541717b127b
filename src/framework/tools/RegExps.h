#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/value/Instance.h"
#include "platform/value/Value.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::tools {

// The table of named input validators. A component's `reg` names one of them; its pattern is
// the member of that name, its caption the member name + "_cn" and its failure message the
// member name + "_tip". Patterns are ECMAScript regular expressions, searched anywhere in the
// text; only "^" and "$" inside a pattern tie it to the whole text.
//
// The table exists once, as current(), made at first use; any other construction fails with
// an illegal-operation error.
class RegExps : public platform::value::Instance {
 public:
  static constexpr char16_t kClassPath[] = u"orvo.framework.tools.RegExps";

  // The patterns. phone, tel and mob share one.
  static constexpr std::u16string_view phone =
      uR"re(((\d{11})|^((\d{7,8})|(\d{4}|\d{3})-(\d{7,8})|(\d{4}|\d{3})-(\d{7,8})-(\d{4}|\d{3}|\d{2}|\d{1})|(\d{7,8})-(\d{4}|\d{3}|\d{2}|\d{1}))$))re";
  static constexpr std::u16string_view tel = phone;
  static constexpr std::u16string_view mob = phone;
  static constexpr std::u16string_view email =
      uR"re(\w+([-+.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)re";
  static constexpr std::u16string_view idCard = uR"re(\d{18}|\d{15})re";
  static constexpr std::u16string_view date =
      uR"re((([0-9]{3}[1-9]|[0-9]{2}[1-9][0-9]{1}|[0-9]{1}[1-9][0-9]{2}|[1-9][0-9]{3})-(((0[13578]|1[02])-(0[1-9]|[12][0-9]|3[01]))|((0[469]|11)-(0[1-9]|[12][0-9]|30))|(02-(0[1-9]|[1][0-9]|2[0-8]))))|((([0-9]{2})(0[48]|[2468][048]|[13579][26])|((0[48]|[2468][048]|[3579][26])00))-02-29))re";
  static constexpr std::u16string_view integer = uR"re(^[-]?([0-9]|([1-9]+[0-9]*))$)re";
  static constexpr std::u16string_view number =
      uR"re(^[-]?([0-9]|([1-9]+[0-9]*)|([1-9]+[0-9]*\.[0-9]*)|([0-9]\.[0-9]*))$)re";
  static constexpr std::u16string_view qq = uR"re(^([0-9]{5,12})$)re";
  static constexpr std::u16string_view studentNumber = uR"re(\d{9}|\d{10})re";

  // Captions.
  static constexpr std::u16string_view phone_cn = u"电话";
  static constexpr std::u16string_view tel_cn = u"固定电话";
  static constexpr std::u16string_view mob_cn = u"手机";
  static constexpr std::u16string_view email_cn = u"邮箱";
  static constexpr std::u16string_view idCard_cn = u"身份证";
  static constexpr std::u16string_view date_cn = u"日期";
  static constexpr std::u16string_view integer_cn = u"整数";
  static constexpr std::u16string_view number_cn = u"数值";
  static constexpr std::u16string_view qq_cn = u"QQ";
  static constexpr std::u16string_view studentNumber_cn = u"学号";

  // Failure messages.
  static constexpr std::u16string_view phone_tip = u"电话号码格式错误！";
  static constexpr std::u16string_view tel_tip = u"固定电话号码格式错误！";
  static constexpr std::u16string_view mob_tip = u"手机号码格式错误！";
  static constexpr std::u16string_view email_tip = u"邮箱格式错误！";
  static constexpr std::u16string_view idCard_tip = u"身份证号码格式错误！";
  static constexpr std::u16string_view date_tip = u"日期格式错误！";
  static constexpr std::u16string_view integer_tip = u"不是一个整数！";
  static constexpr std::u16string_view number_tip = u"不是一个数值！";
  static constexpr std::u16string_view qq_tip = u"不符合QQ号码规则";
  static constexpr std::u16string_view studentNumber_tip = u"学号格式错误！";

  // Always fails with "RegExps为单例模式！" except when made as current().
  RegExps();
  ~RegExps() override;
  RegExps(const RegExps&) = delete;
  RegExps& operator=(const RegExps&) = delete;

  // The one table.
  static const std::shared_ptr<RegExps>& current();

  // The validators offered to the form designer: a new list of new {label, value} records
  // on every read, so that a caller may change it freely. Nine entries; studentNumber is not
  // offered.
  static std::shared_ptr<ArrayList> regs();

  // Whether the pattern of validator `name` occurs in `str` (a non-text is taken as its
  // text). False for a null or empty text, a null or empty name, and a name that is not one
  // of the ten validators. A search that exceeds its time limit (a hostile or enormous text)
  // also answers false, as a text that does not pass; the debug trace says so, without the
  // text.
  static bool validateByName(const platform::value::Value& name, const platform::value::Value& str);
  // The caption of validator `name`; "" for a name that is not a validator.
  static platform::value::Value getChineseName(const platform::value::Value& name);
  // The failure message of validator `name`; "" for a name that is not a validator.
  static platform::value::Value getTip(const platform::value::Value& name);

  std::u16string classPath() const override { return kClassPath; }
  // The thirty constants by member name ("mob", "mob_cn", "mob_tip", ...), then the
  // instance's dynamic keys. The constants cannot be set.
  platform::value::Value getProperty(std::u16string_view name) const override;
  bool setProperty(std::u16string_view name, platform::value::Value v) override;
  bool hasProperty(std::u16string_view name) const override;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace orvo::framework::tools
