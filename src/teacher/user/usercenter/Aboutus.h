#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/VGroup.h"

namespace orvo::framework::component {
class Label;
}

namespace orvo::teacher::user::usercenter {

// The about page's panel: a paragraph on the operator, then its e-mail address, web address
// and telephone number (settings of the app), as plain text.
class Aboutus : public framework::component::VGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.user.usercenter.Aboutus";
  static const std::u16string kAbout;

  Aboutus();
  ~Aboutus() override;
  std::u16string classPath() const override;

  void refresh() override;

  const std::shared_ptr<framework::component::Label>& paragraph() const { return paragraph_; }
  // The shown value of the row `label` ("电子邮箱", "网址", "电话"); "" for none.
  std::u16string contact(std::u16string_view label) const;

 private:
  std::shared_ptr<framework::component::Label> paragraph_;
};

}  // namespace orvo::teacher::user::usercenter
