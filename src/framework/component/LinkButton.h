#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Text.h"

namespace orvo::framework::component {

// The small flat button: a read-only caption on a filled background with the press effect on.
// While a touch is down on it, the background turns mouseOverColor and the caption
// mouseOverFontColor; when the touch ends on it the click handler runs first, then both go
// back; a touch that leaves it restores them without a click. Its value is the caption.
//
// Defaults that differ from the text's, each while the property is unset: 80 pixels wide (not
// scaled), a white centred caption on opaque 0x094AB2, pressed 0xDDDDDD at alpha 1 with a
// black caption, no border, and Theme's border colour and alpha rather than the text's.
class LinkButton : public Text {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.LinkButton";
  static constexpr double kWidth = 80;
  static constexpr uint32_t kBackgroundColor = 0x094AB2;
  static constexpr uint32_t kPressColor = 0xDDDDDD;

  LinkButton();
  ~LinkButton() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  uint32_t mouseOverColor() const override;
  double mouseOverAlpha() const override;
  double width() const override;
  double backgroundAlpha() const override;
  uint32_t backgroundColor() const override;
  bool border() const override;
  double borderAlpha() const override;
  uint32_t borderColor() const override;
  uint32_t mouseOverFontColor() const override;
  std::u16string horizontalAlign() const override;
  uint32_t fontColor() const override;

  // Position, size, value and binding, click, enabled, visible, printing and its handlers;
  // the skin; font, styles, pressed font colour and alpha, styled text and decimal digits.
  std::shared_ptr<ArrayList> propertyList() const override;
};

}  // namespace orvo::framework::component
