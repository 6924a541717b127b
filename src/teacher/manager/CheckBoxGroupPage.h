#pragma once

#include <string>
#include <string_view>

#include "teacher/manager/ChoiceGroupPage.h"

namespace orvo::framework::component {
class CheckBoxGroup;
}

namespace orvo::teacher::manager {

// The picker page for any number of items among round check boxes, taken with "选择完成"
// (see ChoiceGroupPage). Each item toggles on its own; the page sets no limits.
class CheckBoxGroupPage : public ChoiceGroupPage {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.CheckBoxGroupPage";

  CheckBoxGroupPage();
  ~CheckBoxGroupPage() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  // The value's form: "String" (joined by ","), "Array" or "ArrayList".
  std::u16string valueType = u"String";
  // A line under each cell but the last.
  bool bottomLine = false;

  // Ticks every item whose value, or the value's text, is in the list, array or
  // comma-separated text (a number counts as its text); ignored before the page is built.
  void setValue(const Value& value, bool oneLevel = true) override;
  // The ticked items' values in list order, in valueType's form; null when none is ticked or
  // before the page is built.
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // The ticked items' captions joined by ","; null when none is ticked, "" before the page is
  // built.
  Value getLabelValue() const;

  std::shared_ptr<framework::component::CheckBoxGroup> checkGroup() const;

 protected:
  std::shared_ptr<framework::component::ChoiceGroup> makeGroup() const override;
};

}  // namespace orvo::teacher::manager
