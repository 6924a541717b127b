#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace orvo::framework::component {

class UIComponent;

// The pull label of pull-to-refresh: a Label made by class path and driven by name, so the
// container needs nothing of the text classes but their registration. What it asks of the
// class: the properties horizontalAlign, fontColor and fontSize, and the methods
// setValue(text), getValue() and textWidth() (the width the text needs, in pixels).
class PullLabel {
 public:
  PullLabel() = delete;

  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.Label";
  static constexpr uint32_t kFontColor = 0x909090;
  // The first text, which also fixes the label's width.
  static constexpr std::u16string_view kFirstText = u"    下拉刷新    ";

  // A new label: centred text in the theme's small font size and kFontColor, at y 20 design
  // pixels, hidden, showing kFirstText, refreshed and sized to its text width + 20 design
  // pixels by its own height. Null (and a trace line) when no Label class is registered.
  static std::shared_ptr<UIComponent> make();
  // The text the label shows.
  static std::u16string text(UIComponent& label);
  // Sets the text through the label's value setter.
  static void setText(UIComponent& label, std::u16string_view text);
  // The width the label's text needs; the label's width when the class cannot tell.
  static double textWidth(UIComponent& label);
};

}  // namespace orvo::framework::component
