#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {

class LinkButton;
class Text;

// A text box with a row of small buttons at its right end, each running buttonClick with its
// caption: the designer's property editor for paths ("浏览" opens a chooser). The look is the
// inner text's; the component's own skin is drawn fully transparent.
//
// Layout: the inner text fills the component less (buttonWidth + buttonGap) per button; button
// i (from 0) sits at x = text right edge + (buttonWidth + buttonGap) × i + buttonGap, y 0, as
// high as the component, so the last one ends at the right edge. Every layout (refresh, a
// size change) replaces the buttons of the previous one.
//
// A tap on a button runs buttonClick as a handler value with (this, the button's caption, the
// tap event), as many as it declares. Sizes are plain pixels.
class Scan : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.Scan";
  static constexpr double kButtonWidth = 50;
  static constexpr double kButtonGap = 2;

  // Makes the inner text, bordered, at the component's size at that moment.
  Scan();
  ~Scan() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  const std::shared_ptr<Text>& text() const { return text_; }
  const std::vector<std::shared_ptr<LinkButton>>& buttons() const { return buttons_; }

  // --- Properties ---
  // Captions separated by commas; "" shows no button. "浏览" while unset.
  std::u16string buttonLabels() const { return buttonLabels_.value_or(u"浏览"); }
  void setButtonLabels(std::u16string labels) { buttonLabels_ = std::move(labels); }
  const Value& buttonClick() const { return buttonClick_; }
  void setButtonClick(Value handler) { buttonClick_ = std::move(handler); }
  // Reading either while unset stores its default, so that from then on it counts as set.
  double buttonWidth() const;
  void setButtonWidth(double w) { buttonWidth_ = w; }
  double buttonGap() const;
  void setButtonGap(double g) { buttonGap_ = g; }
  bool editable() const { return editable_.value_or(false); }
  void setEditable(bool on) { editable_ = on; }
  std::u16string fontFamily() const;
  void setFontFamily(std::u16string f) { fontFamily_ = std::move(f); }
  uint32_t fontColor() const;
  void setFontColor(uint32_t c) { fontColor_ = c; }
  double fontAlpha() const { return fontAlpha_.value_or(1); }
  void setFontAlpha(double a) { fontAlpha_ = a; }
  int32_t fontSize() const;
  void setFontSize(int32_t s) { fontSize_ = s; }
  bool bold() const { return bold_.value_or(false); }
  void setBold(bool on) { bold_ = on; }
  bool italic() const { return italic_.value_or(false); }
  void setItalic(bool on) { italic_ = on; }
  // On while unset; handed to the inner text.
  bool border() const override;
  // Theme::textBorderColor while unset.
  uint32_t borderColor() const override;

  // --- Value: the inner text's ---
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  void setValue(const Value& v, bool valueType = true) override;

  // --- Life cycle ---
  // The base refresh; the inner text takes the skin, editable and font settings and is
  // refreshed; then layout().
  void refresh() override;
  // The own skin with fill and border alpha 0.
  void drawSkin() override;
  // The base's; when the size changed, layout().
  bool sizeChange(double w, double h) override;
  // The inner text at the full size, then the buttons of buttonLabels.
  void layout();
  // Builds one button per caption, handler `clickFun` (run with the button and the tap
  // event); nothing for no captions or no handler.
  void addButtons(const std::vector<std::u16string>& bLabels, const Value& clickFun);
  void destory() override;

  // --- Designer support ---
  std::shared_ptr<ArrayList> propertyList() const override;
  bool storeChildren() const override { return false; }

 private:
  static PropertyAccessors buildTable();
  void removeButtons();
  // The handler given to every button: runs buttonClick on the Scan that holds the button.
  static Value buttonHandler();

  std::shared_ptr<Text> text_;
  std::vector<std::shared_ptr<LinkButton>> buttons_;

  std::optional<std::u16string> buttonLabels_;
  Value buttonClick_ = Value::null();
  mutable std::optional<double> buttonWidth_;
  mutable std::optional<double> buttonGap_;
  std::optional<bool> editable_;
  std::optional<std::u16string> fontFamily_;
  std::optional<uint32_t> fontColor_;
  std::optional<double> fontAlpha_;
  std::optional<int32_t> fontSize_;
  std::optional<bool> bold_;
  std::optional<bool> italic_;
};

}  // namespace orvo::framework::component
