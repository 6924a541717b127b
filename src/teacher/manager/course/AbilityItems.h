#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Label;
}

namespace orvo::teacher::manager::course {

class AbilityItem;

// One ability list of the course editor: a heading, then one group (AbilityItem) per
// AbilityGroup the server answers to `methodName` on `classPath`, in the answer's order. When
// the course map (`data`) holds a non-empty list under `valueField`, group i takes entry i.
// The list asks once, at its first refresh; a null answer counts as no groups.
class AbilityItems : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.course.AbilityItems";

  AbilityItems();
  ~AbilityItems() override;
  std::u16string classPath() const override;

  std::u16string serverPath;
  std::u16string methodName;
  std::u16string label;

  void refresh() override;
  void destory() override;
  // The heading at the top, the groups one under another 1 pixel below it; the list takes
  // their height.
  void layout();
  // An ArrayList of the groups' values in order; empty while the answer has not arrived.
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // Whether the server's groups have arrived.
  bool arrived() const { return arrived_; }
  // Takes the server's answer.
  void showGroups(const Value& groups);

  const std::vector<std::shared_ptr<AbilityItem>>& groups() const { return groups_; }

 private:
  std::shared_ptr<framework::component::Label> heading_;
  std::vector<std::shared_ptr<AbilityItem>> groups_;
  bool asked_ = false;
  bool arrived_ = false;
};

}  // namespace orvo::teacher::manager::course
