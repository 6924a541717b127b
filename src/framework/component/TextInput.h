#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/Text.h"

namespace orvo::framework::component {

// The app's input box: a Text that is editable, bordered and selectable while those are
// unset. With signStyle on, refresh() switches the border off for good and draws one line of
// borderSize, borderColor and borderAlpha along the bottom edge instead.
class TextInput : public Text {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.TextInput";

  TextInput() = default;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // Unset: on.
  bool border() const override;
  bool signStyle() const { return signStyle_.value_or(false); }
  void setSignStyle(bool on) { signStyle_ = on; }

  void refresh() override;
  // Text's list, then the switch "签名样式" of signStyle in the skin group.
  std::shared_ptr<ArrayList> propertyList() const override;

 protected:
  bool defaultEditable() const override { return true; }
  bool defaultSelectable() const override { return true; }

 private:
  static PropertyAccessors buildTable();

  std::optional<bool> signStyle_;
};

}  // namespace orvo::framework::component
