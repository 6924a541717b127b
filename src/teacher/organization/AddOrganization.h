#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class Form;
class FormItem;
class Image;
}  // namespace orvo::framework::component

namespace orvo::teacher::organization {

// The institution form: a store's logo (uploaded to the back end), name, telephone, address
// (picked on the address wheels), detailed address and introduction. Three roads, told
// apart by the title:
//   "填写店铺" (default): a new store during a manager's registration; "下一步" checks its
//     name with the institution search below and hands the store back, "id" set to its name;
//   "修改店铺": the store of `data` (the institution's detail record, with "auid"); "完成"
//     sends the update, and only once the server has taken it do the values reach the record;
//   "申请店铺": a new store for a manager's application; no button of its own, the
//     application page reads the form.
// An accepted form leaves its page before `complete` runs with the store.
class AddOrganization : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.organization.AddOrganization";
  static constexpr std::u16string_view kDefaultLogo = u"images/register/defaultLogo.png";
  static constexpr std::u16string_view kLogoFolder = u"图标/机构logo";

  explicit AddOrganization(std::u16string mytitle = u"填写店铺", Value d = Value::null());
  ~AddOrganization() override;
  std::u16string classPath() const override;

  // Run with the accepted store; null: nothing is handed back.
  std::function<void(const Value& store)> complete;

  void refresh() override;
  void destory() override;

  // "下一步" / "完成".
  void accept();
  // The logo tile's tap: the picture sheet, then the upload.
  void uploadLogo();
  // The address row's tap: the wheels across the bottom of the screen.
  void chooseAddress();

  const std::shared_ptr<framework::component::Form>& form() const { return form_; }
  const std::shared_ptr<framework::component::Image>& logo() const { return logo_; }
  const std::shared_ptr<framework::component::FormItem>& addressRow() const { return addressRow_; }

 private:
  // Hands the store on: leaves the page, then runs `complete`.
  void done(const Value& store);

  std::shared_ptr<framework::component::Form> form_;
  std::shared_ptr<framework::component::Image> logo_;
  std::shared_ptr<framework::component::FormItem> addressRow_;
};

}  // namespace orvo::teacher::organization
