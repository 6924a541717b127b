#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/Container.h"

namespace orvo::platform::text {
class TextField;
}

namespace orvo::framework::component {

class Text;

// The multi-line text editor: one editable, multi-line, left- and top-aligned Text with a
// transparent background inside a bordered, clipped container. The inner text fills the
// display area (the size less the four paddings) and grows to its text at each fit (refresh
// or size change); the container then scrolls, by program only, so that the caret's line and
// one line on either side stay in view. Both scroll flags stay off.
//
// Styles reach the inner text at the next refresh, restrict and maxChars at once, editable is
// the inner text's own property. The value is the inner text's; every change it reports
// redraws the skin and runs the text area's change handler with the inner text as the changed
// component. A leaf for value binding while complex is unset; store data keeps no children.
//
// Skin defaults that differ from the container's: background alpha 1, border on, border
// colour Theme::textBorderColor, width Theme::borderSize, alpha Theme::textBorderAlpha.
class TextArea : public Container {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.TextArea";

  TextArea();
  ~TextArea() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // The inner text, for the whole life of the text area.
  const std::shared_ptr<Text>& text() const { return text_; }

  // --- Designer support and value ---
  std::shared_ptr<ArrayList> propertyList() const override;
  bool storeChildren() const override { return false; }
  // The inner text's setValue: a flag or number becomes its text, null the empty text; an
  // equal text changes nothing, another one is written and reported.
  void setValue(const Value& v, bool valueType = true) override;
  // Off while unset.
  bool complex() const override;
  // The inner text's value: its text, or its markup while isHtmlText.
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;

  // --- Life cycle ---
  // The container's refresh (its scroll range from the inner text as it is), the inner text
  // sized to the display area and given the styles, refreshed, then fitted.
  void refresh() override;
  // The container's; when the size changed, the fit.
  bool sizeChange(double w, double h) override;

  // --- Skin defaults ---
  double backgroundAlpha() const override;
  bool border() const override;
  double borderAlpha() const override;
  uint32_t borderColor() const override;
  double borderSize() const override;

  // --- Styles of the inner text (unset: Theme's font, size and colour; alpha 1; word wrap and
  // selectable on; the rest off or 0) ---
  std::u16string fontFamily() const;
  void setFontFamily(std::u16string f) { fontFamily_ = std::move(f); }
  int32_t fontSize() const;
  void setFontSize(int32_t s) { fontSize_ = s; }
  uint32_t fontColor() const;
  void setFontColor(uint32_t c) { fontColor_ = c; }
  double fontAlpha() const { return fontAlpha_.value_or(1); }
  void setFontAlpha(double a) { fontAlpha_ = a; }
  bool bold() const { return bold_.value_or(false); }
  void setBold(bool on) { bold_ = on; }
  bool italic() const { return italic_.value_or(false); }
  void setItalic(bool on) { italic_ = on; }
  bool underline() const { return underline_.value_or(false); }
  void setUnderline(bool on) { underline_ = on; }
  int32_t leading() const { return leading_.value_or(0); }
  void setLeading(int32_t l) { leading_ = l; }
  bool wordWrap() const { return wordWrap_.value_or(true); }
  void setWordWrap(bool on) { wordWrap_ = on; }
  bool selectable() const { return selectable_.value_or(true); }
  void setSelectable(bool on) { selectable_ = on; }
  bool isHtmlText() const { return isHtmlText_.value_or(false); }
  void setIsHtmlText(bool on) { isHtmlText_ = on; }
  // Reach the inner text at once.
  const std::optional<std::u16string>& restrict() const { return restrict_; }
  void setRestrict(std::optional<std::u16string> pattern);
  int32_t maxChars() const { return maxChars_.value_or(0); }
  void setMaxChars(int32_t n);
  bool editable() const;
  void setEditable(bool on);

  // --- Views of the inner text ---
  const std::shared_ptr<platform::text::TextField>& textField() const;
  int32_t numLines() const;
  double textWidth() const;
  double textHeight() const;
  int32_t selectionBeginIndex() const;
  int32_t selectionEndIndex() const;
  void setSelection(int32_t beginIndex, int32_t endIndex);

 protected:
  // Redraws the skin, then the base's report: the change handler and the parents'.
  void valueChanged(const Value& target = Value::null(), bool valueType = true) override;

 private:
  static PropertyAccessors buildTable();
  // The inner text as wide as the display area and at least as high, as high as its text when
  // that is taller; then the caret into view.
  void fit();
  // Scrolls so that line L of the caret has `margin` lines above and margin + 1 below in view
  // (margin 1: the caret; 3: a selection drag). Nothing while nothing can scroll.
  void scrollToLine(int32_t line, int32_t margin);
  void caretIntoView();
  void onKeyDown(const Value& event);
  void onSelectionDrag(const Value& event);

  std::shared_ptr<Text> text_;

  std::optional<std::u16string> fontFamily_;
  std::optional<int32_t> fontSize_;
  std::optional<uint32_t> fontColor_;
  std::optional<double> fontAlpha_;
  std::optional<bool> bold_;
  std::optional<bool> italic_;
  std::optional<bool> underline_;
  std::optional<int32_t> leading_;
  std::optional<bool> wordWrap_;
  std::optional<bool> selectable_;
  std::optional<bool> isHtmlText_;
  std::optional<std::u16string> restrict_;
  std::optional<int32_t> maxChars_;
  // Whether editable was set; the value itself is the inner text's.
  std::optional<bool> editable_;
};

}  // namespace orvo::framework::component
