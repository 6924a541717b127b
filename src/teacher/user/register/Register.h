#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class Form;
class FormItem;
class Label;
class RadioButtonGroup;
class TextArea;
}  // namespace orvo::framework::component

// "register" is a keyword of the language: the folder teacher/user/register is this namespace.
namespace orvo::teacher::user::register_ {

// The registration profile form: name, sex, birthday, school, years of practice, the
// institution (chosen on SelectOrganization, where a manager may describe a new store), the
// courses and a self-introduction, written into the record the page was given (`data`, no
// copy). A record with an "id" is the login reply of an account without a teacher record:
// "完成" registers it here. Otherwise the record is a new account's: "下一步" goes on to the
// password step.
//
// The class also holds the factories of the registration look (rows, buttons, the form, the
// hinted text areas), which the number step, the password step and the institution form use
// as well.
class Register : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.user.register.Register";
  static constexpr std::u16string_view kIntroHint = u"自我介绍";
  static constexpr std::u16string_view kDayFormat = u"yyyy年MM月dd日";
  static constexpr uint32_t kFormColor = 0xF9F8FA;
  static constexpr uint32_t kHintColor = 0xCCCCCC;

  // Titled "注册Tavelo".
  Register();
  ~Register() override;
  std::u16string classPath() const override;

  // A framed form row of the registration look, 90 design pixels high: the caption in a
  // light-blue box at the left, the value component (a frameless text field unless
  // `component` is given) and at the right the required marker, the arrow (`more` on a row
  // that is not required) or, in the code-row form, `component` beside a text field that
  // always takes typing. A value field containing "password" masks the text field.
  // `clickFun` runs with the row on a tap anywhere on it. Refreshed, not added.
  static std::shared_ptr<framework::component::FormItem> createFormItem(
      const Value& vf, const Value& label, bool req = true, const Value& validateTip = Value(),
      const Value& compnonetValue = Value(), const Value& component = Value(), bool editable = true,
      bool more = false, const Value& clickFun = Value(), bool isVertifyCode = false);
  // The orange rounded button, 220 by 75 design pixels, captioned `value`; a tap runs
  // `clickFun` with the button. Refreshed, not added.
  static std::shared_ptr<framework::component::Label> createCompleteButton(const Value& value,
                                                                           const Value& clickFun);
  // The middle part of a registration screen: a vertically scrolling form `width` wide on the
  // light background, 30 design pixels of room at the top, `side` at the left and right and
  // `gap` between its rows (design pixels).
  static std::shared_ptr<framework::component::Form> createForm(double width, double side,
                                                                double gap);
  // A framed text area of the registration look, `height` high, over `backgroundImage`
  // (none when empty), that shows `hint` in grey as its value until it is focused and again
  // when it is left empty. Refreshed, not added.
  static std::shared_ptr<framework::component::TextArea> createHintArea(
      const std::u16string& valueField, std::u16string_view hint, double width, double height,
      std::u16string_view backgroundImage = {});

  // The sex choice: "男" (value 0) and "女" (value 1) side by side in cells of `gridWidth` by
  // `gridHeight` pixels, without gaps. Not refreshed, not added.
  static std::shared_ptr<framework::component::RadioButtonGroup> createSexChoice(double gridWidth,
                                                                                 double gridHeight);
  // The earliest birthday the wheels offer: the day 60 years before `nowMs` (milliseconds
  // since 1970), at the same month, day and time.
  static Value sixtyYearsBefore(double nowMs);

  void refresh() override;
  void destory() override;

  // "下一步" / "完成": checks the form and hands the record on or registers it.
  void next();

  const std::shared_ptr<framework::component::Form>& form() const { return form_; }
  const std::shared_ptr<framework::component::Label>& nextButton() const { return nextButton_; }
  // The new stores described during this registration, at most one per name.
  const std::shared_ptr<framework::ArrayList>& newOrgs() const { return newOrgs_; }
  const std::shared_ptr<framework::component::FormItem>& birthdayRow() const {
    return birthdayRow_;
  }
  const std::shared_ptr<framework::component::FormItem>& departmentRow() const {
    return departmentRow_;
  }

  // Opens the birthday wheels and the institution choice (the rows' taps).
  void chooseBirthday();
  void chooseOrganization();

 private:
  // The institution choice's answer: shown in the row, kept as its data.
  void chosen(const Value& store);

  std::shared_ptr<framework::component::Form> form_;
  std::shared_ptr<framework::component::Label> nextButton_;
  std::shared_ptr<framework::ArrayList> newOrgs_;
  std::shared_ptr<framework::component::FormItem> birthdayRow_;
  std::shared_ptr<framework::component::FormItem> departmentRow_;
};

}  // namespace orvo::teacher::user::register_
