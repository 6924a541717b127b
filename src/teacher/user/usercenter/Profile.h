#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class Form;
class FormItem;
}  // namespace orvo::framework::component
namespace orvo::framework::icon {
class Icon;
}

namespace orvo::teacher::user::usercenter {

// "个人设置": the signed-in user's own teacher profile on a copy of the user record: the
// portrait (replaced from the camera or the album; the picture shown on its own when tapped)
// with name, sex and age, then sex, birthday (on the date wheels), school, years of practice,
// the institution (read-only), courses and self-introduction. "保存修改" checks the rows and
// hands the values to the user service's profile update, which sends only what changed; the
// page leaves once the update is done ("更新信息成功") and stays on a null answer
// ("更新信息失败").
class Profile : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.user.usercenter.Profile";
  static constexpr uint32_t kValueColor = 0x999999;

  Profile();
  ~Profile() override;
  std::u16string classPath() const override;

  void refresh() override;
  void destory() override;

  // Appends a row to the form: label `lab` for record key `vf`; the default value is a
  // frameless text field (editable with `edit`); `required` rows stop the save with `lab`
  // followed by "未填"; `component` replaces the text field (and "profile" gets a taller
  // row); `rightComponent` replaces the arrow shown with `more`; `clickFun` runs on a tap on
  // the row. Answers the row.
  std::shared_ptr<framework::component::FormItem> createFormItem(
      const std::u16string& lab, const std::u16string& vf, bool edit = true, bool required = true,
      const Value& component = Value::null(), const Value& rightComponent = Value::null(),
      bool more = true, bool bottomLine = true, const Value& clickFun = Value::null());

  // "保存修改".
  void save();
  // The birthday row's tap: the wheels from 60 years back to today.
  void chooseBirthday();

  const std::shared_ptr<framework::component::Form>& form() const { return form_; }
  const std::shared_ptr<framework::component::FormItem>& userFormItem() const {
    return userFormItem_;
  }
  const std::shared_ptr<framework::icon::Icon>& portrait() const { return portrait_; }
  // The row of record key `vf`, or null.
  std::shared_ptr<framework::component::FormItem> row(std::u16string_view vf) const;

 private:
  void addUserRow();

  std::shared_ptr<framework::component::Form> form_;
  std::shared_ptr<framework::component::FormItem> userFormItem_;
  std::shared_ptr<framework::icon::Icon> portrait_;
  std::shared_ptr<framework::component::FormItem> birthdayRow_;
};

}  // namespace orvo::teacher::user::usercenter
