#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class PageTop;
class VGroup;
}  // namespace orvo::framework::component

namespace orvo::teacher::organization {

class OrganizationItem;

// "店铺管理": the signed-in user's memberships, one row each, the current one highlighted.
// A tap on a row makes its institution the current one (the institution switch: every page
// stack closes and the silent sign-in answers for the new institution); the add picture
// applies to a further institution; a row awaiting review can be withdrawn. Pulling the
// list down loads it again. The rows are not reloaded after an addition or withdrawal.
class Organizations : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.organization.Organizations";
  static constexpr std::u16string_view kAddImage = u"images/top/add.png";
  static constexpr uint32_t kCurrentColor = 0xF6F6F6;

  Organizations();
  ~Organizations() override;
  std::u16string classPath() const override;

  // The membership records behind the rows, in row order.
  const std::shared_ptr<framework::ArrayList>& orgs() const { return orgs_; }
  // A new record mapping each membership's "org_id" to the membership.
  Value orgMap() const;

  void refresh() override;
  void destory() override;
  // Loads the rows again. A null or empty answer leaves no rows and keeps `orgs`.
  void refreshData();
  // Appends the row of membership `d`; with `isAdd` `d` joins `orgs` too.
  void createItem(const Value& d, bool isAdd);
  // Removes the row and its record from `orgs`.
  void deleteItem(const std::shared_ptr<OrganizationItem>& oi);
  // The add picture: the application page, without the institutions listed here.
  void add();
  // A tap on the row of membership `d`.
  void choose(const Value& d);
  // After the application for the current institution was withdrawn: the first active
  // membership becomes current; without one the sign-in page opens with the application
  // page on top of it.
  void leaveComplete();

  const std::shared_ptr<framework::component::VGroup>& pm() const { return pm_; }

 private:
  // Makes membership `id` current and signs in again; "店铺切换失败！" when refused.
  void switchTo(const Value& id);

  std::shared_ptr<framework::ArrayList> orgs_;
  std::shared_ptr<framework::component::PageTop> top_;
  std::shared_ptr<framework::component::VGroup> pm_;
};

}  // namespace orvo::teacher::organization
