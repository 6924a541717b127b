#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class Image;
class Label;
class PageTop;
class VGroup;
}  // namespace orvo::framework::component

namespace orvo::teacher::organization {

// "店铺详情": one institution's profile (its detail record, the page's `data`): the logo and
// name, the introduction, then the manager, telephone and detailed address. With a
// right-hand text (the user centre's "编辑" for the manager of the institution in the manager
// view) a tap on it opens the institution form on the record; what the form saved is shown
// at once. A caller may give the page a bottom bar before pushing it (the application
// page's apply button); the page leaves it in place.
class OrganizationDetail : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.organization.OrganizationDetail";
  static constexpr std::u16string_view kDefaultLogo = u"images/course/defaultlogo.png";

  // `d`: the institution record; `rt`: the title bar's right-hand text, none when empty.
  explicit OrganizationDetail(Value d = Value::null(), std::u16string rt = u"");
  ~OrganizationDetail() override;
  std::u16string classPath() const override;

  void refresh() override;
  void destory() override;
  // Draws the profile of `data` anew.
  void refreshData();
  // The right-hand text's tap: the institution form in its editing mode.
  void edit();

  const std::shared_ptr<framework::component::PageTop>& pt() const { return pt_; }
  const std::shared_ptr<framework::component::VGroup>& pm() const { return pm_; }
  const std::shared_ptr<framework::component::Image>& logo() const { return logo_; }
  const std::shared_ptr<framework::component::Label>& nameLabel() const { return name_; }
  const std::shared_ptr<framework::component::Label>& profileLabel() const { return profile_; }
  // The manager, telephone and address lines.
  const std::shared_ptr<framework::component::Label>& contactLabel() const { return contact_; }

 private:
  std::u16string rightText_;
  std::shared_ptr<framework::component::PageTop> pt_;
  std::shared_ptr<framework::component::VGroup> pm_;
  std::shared_ptr<framework::component::Image> logo_;
  std::shared_ptr<framework::component::Label> name_;
  std::shared_ptr<framework::component::Label> profile_;
  std::shared_ptr<framework::component::Label> contact_;
};

}  // namespace orvo::teacher::organization
