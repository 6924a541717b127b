#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Image;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher::organization {

// One row of an institution list, drawn from `data`: the memberships page's OrgMembership,
// or the application page's OrgRecord with "org_id", "org_name" and "org_logo" copied in.
// The logo in a circle, the name, "店长：" and the manager's name, and, for a membership, the
// role tag ("店长" or "教师", "(审核中)" on grey while the membership awaits review) and, while
// it awaits review, the button "放弃申请", which withdraws it without the row's own tap.
class OrganizationItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.organization.OrganizationItem";
  static constexpr std::u16string_view kPending = u"未审核";
  static constexpr uint32_t kPendingTag = 0xCCCCCC;
  static constexpr uint32_t kActiveTag = 0xB0D754;

  OrganizationItem();
  ~OrganizationItem() override;
  std::u16string classPath() const override;

  // Run after this row's membership, of the signed-in user's current institution, has been
  // withdrawn.
  std::function<void()> leaveComplete;

  // Draws the row from `data`; it is as high as the logo plus 40 design pixels.
  void refresh() override;
  // "放弃申请": withdraws the application; once the server has taken it the row leaves the
  // memberships page on top of its stack, then leaveComplete runs for the current
  // institution. "操作失败！" when it has not.
  void leave();

  const std::shared_ptr<framework::component::Image>& logo() const { return logo_; }
  const std::shared_ptr<framework::component::Label>& nameLabel() const { return name_; }
  const std::shared_ptr<framework::component::Label>& managerLabel() const { return manager_; }
  // Null without a role or button.
  const std::shared_ptr<framework::component::Label>& tag() const { return tag_; }
  const std::shared_ptr<framework::component::Label>& leaveButton() const { return leave_; }

 private:
  std::shared_ptr<framework::component::Image> logo_;
  std::shared_ptr<framework::component::Label> name_;
  std::shared_ptr<framework::component::Label> manager_;
  std::shared_ptr<framework::component::Label> tag_;
  std::shared_ptr<framework::component::Label> leave_;
};

}  // namespace orvo::teacher::organization
