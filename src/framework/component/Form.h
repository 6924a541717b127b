#pragma once

#include <string>
#include <string_view>

#include "framework/component/VGroup.h"

namespace orvo::framework::component {

// A data-entry form: a vertical group of form rows (FormItem) with 70 design pixels of room
// above and below and its children centred while horizontalAlign is unset. Every row is
// stretched to the width of the display area before it is placed; other children (gaps,
// buttons, notes) keep their width.
//
// The form is complex like any container: setValue(record) hands each row the value under its
// valueField, validate() checks the children top to bottom and stops at the first that fails
// (which shows its message), and getValue() answers one flat key per row, the upper of two
// rows with the same key winning. A row's value, filling and validation are its value
// component's.
class Form : public VGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.Form";

  // Sets top and bottom to 70 design pixels (the theme's ratio at this moment).
  Form();
  ~Form() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // "center" while unset; otherwise as for VGroup.
  std::u16string_view horizontalAlign() const;

 protected:
  // A FormItem child is first resized to (displayAreaWidth, its height); then the child is
  // placed as VGroup places it. Nothing once the form is torn down.
  void setChildXY(int index) override;
  std::u16string_view alignment() const override { return horizontalAlign(); }
};

}  // namespace orvo::framework::component
