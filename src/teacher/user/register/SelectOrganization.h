#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class List;
class PageTop;
class TextInput;
}  // namespace orvo::framework::component

namespace orvo::teacher::user::register_ {

// "选择机构": the stores a registering user may belong to, found by name on the server
// (teachers see those with a manager, managers those without), together with the new stores
// described earlier in the same registration (`newOrgs`), sorted by name. A tap on a row
// hands its store to `selectComplete` and leaves the page. A manager's registration gives the
// page the right-hand text "添加", which opens the institution form for a new store.
//
// `data`: the store chosen before, or null; its "id" marks the row drawn highlighted.
class SelectOrganization : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath =
      u"orvo.teacher.user.register.SelectOrganization";

  // Titled "选择机构"; a non-empty `rt` makes it a manager's search with rt at the right of
  // its title bar.
  explicit SelectOrganization(std::u16string rt = u"");
  ~SelectOrganization() override;
  std::u16string classPath() const override;

  bool is_manager = false;
  std::u16string searchText = u"输入机构名";
  // Run with the chosen store, after this page has been left.
  std::function<void(const Value& store)> selectComplete;
  // The new stores of this registration, listed with every result; not copied.
  std::shared_ptr<framework::ArrayList> newOrgs;

  void refresh() override;
  void destory() override;

  // Whether a new store may take `newDeptName`: true when no listed store has that name;
  // otherwise the name followed by "机构已注册！" is shown and the answer is false.
  bool checkOrgName(const std::u16string& newDeptName);
  // "搜索": loads again when the search text (the placeholder counting as "") differs from
  // the name searched last.
  void search();
  // "添加": the institution form for a new store; an accepted store leaves this page too.
  void addStore();

  const std::shared_ptr<framework::component::List>& list() const { return list_; }
  const std::shared_ptr<framework::component::TextInput>& textInput() const { return textInput_; }
  const std::u16string& currentname() const { return currentname_; }

 private:
  void load();
  void loaded(const Value& reply);
  void rowChosen(const Value& row);
  // Leaves this page, then hands `store` to selectComplete.
  void complete(const Value& store);

  std::u16string rightText_;
  std::u16string currentname_;
  std::shared_ptr<framework::component::PageTop> top_;
  std::shared_ptr<framework::component::List> list_;
  std::shared_ptr<framework::component::TextInput> textInput_;
};

}  // namespace orvo::teacher::user::register_
