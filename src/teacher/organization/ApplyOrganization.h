#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class PageTop;
class TextInput;
class VGroup;
}  // namespace orvo::framework::component

namespace orvo::teacher::organization {

class AddOrganization;
class OrganizationDetail;

// "选择机构": applying to an institution. It lists the stores the server finds by name, less
// those in `existOrgMap`; a tap on one opens its detail page with the apply button that
// fits it ("申请教师" for a store with a manager, "申请店长" for one without a manager or a
// pending manager application, none otherwise). "添加" at the right of the title bar applies
// as the manager of a new store described in the institution form. An accepted application
// leaves the detail (or form) page and this page, then hands the new membership to
// `applyComplete`; a refusal text is shown as it comes, a null answer as "申请失败！".
//
// The opener sets the public fields before pushing the page.
class ApplyOrganization : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.organization.ApplyOrganization";
  static constexpr std::u16string_view kApplyTeacher = u"申请教师";
  static constexpr std::u16string_view kApplyManager = u"申请店长";

  ApplyOrganization();
  ~ApplyOrganization() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  // Who applies ("id", "info_id"); null: the signed-in user at the moment of applying,
  // kept for later applications from this page.
  Value userMap = Value::null();
  // Sent with every application: whether the new membership becomes the current one.
  bool changeDefaultOrg = false;
  // Stores not to list, keyed by store id; null: none left out.
  Value existOrgMap = Value::null();
  // A function run with the new membership record.
  Value applyComplete = Value::null();
  std::u16string searchText = u"输入机构名";

  void refresh() override;
  void destory() override;

  // Whether a new store may take `newDeptName`: true when no listed store has it; otherwise
  // the name followed by "机构已注册！" shows and the answer is false.
  bool checkOrgName(const std::u16string& newDeptName);
  // "搜索": loads again when the search text (the placeholder counting as "") differs from
  // the name searched last.
  void search();
  // A tap on a store's row: its detail page with the fitting apply button.
  void view(const Value& store);
  // The apply button of `detail`.
  void apply(const std::shared_ptr<OrganizationDetail>& detail, const std::u16string& caption);
  // "添加": the institution form for a new store, with the button "申请店长".
  void addStore();
  // That button: the form's store, checked, goes as a manager application.
  void applyWithStore(const std::shared_ptr<AddOrganization>& form);

  const std::shared_ptr<framework::component::VGroup>& pm() const { return pm_; }
  const std::shared_ptr<framework::component::TextInput>& textInput() const { return textInput_; }
  const std::u16string& currentname() const { return currentname_; }

 private:
  // Queries by `currentname`; with `placeholderOnFailure` a network failure empties the
  // list and shows the no-network panel in it.
  void load(bool placeholderOnFailure);
  void loaded(const Value& reply);
  // Sends the application and handles its answer.
  void send(const Value& org, const Value& role);
  Value applicant();

  std::u16string currentname_;
  std::shared_ptr<framework::component::PageTop> top_;
  std::shared_ptr<framework::component::VGroup> pm_;
  std::shared_ptr<framework::component::TextInput> textInput_;
};

}  // namespace orvo::teacher::organization
