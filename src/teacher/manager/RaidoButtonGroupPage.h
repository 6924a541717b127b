#pragma once

#include <string>
#include <string_view>

#include "teacher/manager/ChoiceGroupPage.h"

namespace orvo::framework::component {
class RadioButtonGroup;
}

namespace orvo::teacher::manager {

// The picker page for one item among radio buttons, taken with "选择完成" (see
// ChoiceGroupPage). Once the user has tapped an item one stays selected.
class RaidoButtonGroupPage : public ChoiceGroupPage {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.RaidoButtonGroupPage";

  RaidoButtonGroupPage();
  ~RaidoButtonGroupPage() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // Selects the item whose value (itemValueField, else itemLabelField, a text item itself)
  // equals the value and unselects the others; ignored before the page is built.
  void setValue(const Value& value, bool oneLevel = true) override;
  // The selected item's value; null when none is selected or before the page is built.
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // The selected item's itemLabelField; "" when none is selected, for a text item and before
  // the page is built.
  std::u16string getLabelValue() const;

  std::shared_ptr<framework::component::RadioButtonGroup> radioGroup() const;

 protected:
  std::shared_ptr<framework::component::ChoiceGroup> makeGroup() const override;
};

}  // namespace orvo::teacher::manager
