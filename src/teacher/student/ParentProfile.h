#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class Form;
class FormItem;
class VGroup;
}  // namespace orvo::framework::component

namespace orvo::teacher::student {

// "家长信息": the parent of a pupil (`data`, the record getParentInfo answers, with the pupil's
// `baby_id` added): the rows "头像", "名字", "联系方式" and "我的地址" (the address in its short
// display form), each with a touch highlight and no action. Built once from the record; it
// makes no call.
class ParentProfile : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.student.ParentProfile";

  ParentProfile();
  ~ParentProfile() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  void refresh() override;
  void destory() override;

  // The row of that label, or null.
  std::shared_ptr<framework::component::FormItem> row(std::u16string_view label) const;
  // The text a text row shows.
  std::u16string rowText(std::u16string_view label) const;

  const std::shared_ptr<framework::component::Form>& form() const { return form_; }

 private:
  std::shared_ptr<framework::component::VGroup> body_;
  std::shared_ptr<framework::component::Form> form_;
};

}  // namespace orvo::teacher::student
