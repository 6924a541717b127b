#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {

class Label;

// One row of a form: a label at the left (followed by "：" unless needColon is off), a value
// component filling the middle and an optional right component (an arrow, a unit, a button).
// The row is a simple value under its own valueField: its value, its filling and its
// validation are the value component's, which takes the row's label as its valueField so
// that its messages name the field. The row's own required, reg and validateTip are not
// used.
//
// The value and right components are given as an instance, a class or a class path (see
// ComponentPart). Every refresh builds the row again: the label anew, a class or class path
// as a new instance; a component given as an instance is the same object each time, taken
// out and placed again with its handlers and state kept.
//
// Sizes: r is Theme::ratio. The row is made 720r wide and 115r high; its fields take their
// defaults from the theme when the row is made. Positions are the row's pixels.
class FormItem : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.FormItem";

  FormItem();
  ~FormItem() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // --- The label ---
  // Its text, and the value component's valueField; nullopt: no label.
  const std::optional<std::u16string>& label() const { return label_; }
  void setLabel(std::optional<std::u16string> text) { label_ = std::move(text); }
  bool needColon() const { return needColon_; }
  void setNeedColon(bool on) { needColon_ = on; }
  // Pixels; 0 makes the label as wide as its text.
  double labelWidth() const { return labelWidth_; }
  void setLabelWidth(double w) { labelWidth_ = w; }
  const std::u16string& horizontalAlign() const { return horizontalAlign_; }
  void setHorizontalAlign(std::u16string a) { horizontalAlign_ = std::move(a); }
  const std::u16string& verticalAlign() const { return verticalAlign_; }
  void setVerticalAlign(std::u16string a) { verticalAlign_ = std::move(a); }
  double leftMargin() const { return leftMargin_; }
  void setLeftMargin(double m) { leftMargin_ = m; }
  double rightMargin() const { return rightMargin_; }
  void setRightMargin(double m) { rightMargin_ = m; }
  int32_t fontSize() const { return fontSize_; }
  void setFontSize(int32_t size) { fontSize_ = size; }
  uint32_t fontColor() const { return fontColor_; }
  void setFontColor(uint32_t rgb) { fontColor_ = rgb; }
  const std::u16string& fontFamily() const { return fontFamily_; }
  void setFontFamily(std::u16string family) { fontFamily_ = std::move(family); }
  bool bold() const { return bold_; }
  void setBold(bool on) { bold_ = on; }
  bool isHtmlText() const { return isHtmlText_; }
  void setIsHtmlText(bool on) { isHtmlText_ = on; }
  bool labelBackground() const { return labelBackground_; }
  void setLabelBackground(bool on) { labelBackground_ = on; }
  uint32_t labelBackgroundColor() const { return labelBackgroundColor_; }
  void setLabelBackgroundColor(uint32_t rgb) { labelBackgroundColor_ = rgb; }
  // nullopt (or NaN) leaves the label's own default.
  const std::optional<double>& labelBackgroundAlpha() const { return labelBackgroundAlpha_; }
  void setLabelBackgroundAlpha(std::optional<double> a);
  bool labelBorder() const { return labelBorder_; }
  void setLabelBorder(bool on) { labelBorder_ = on; }
  double labelCornerRadius() const { return labelCornerRadius_; }
  void setLabelCornerRadius(double r) { labelCornerRadius_ = r; }

  // --- Insets of the row's content, in pixels ---
  double left() const { return left_; }
  void setLeft(double v) { left_ = v; }
  double right() const { return right_; }
  void setRight(double v) { right_ = v; }
  double top() const { return top_; }
  void setTop(double v) { top_ = v; }
  double bottom() const { return bottom_; }
  void setBottom(double v) { bottom_ = v; }

  // --- The components ---
  const Value& component() const { return component_; }
  void setComponent(Value part) { component_ = std::move(part); }
  const Value& rightComponent() const { return rightComponent_; }
  void setRightComponent(Value part) { rightComponent_ = std::move(part); }
  // Refresh the value component when it is first placed (after it has its size).
  bool componentNeedRefresh() const { return componentNeedRefresh_; }
  void setComponentNeedRefresh(bool on) { componentNeedRefresh_ = on; }
  // A line along the bottom edge instead of the border.
  bool bottomLine() const { return bottomLine_; }
  void setBottomLine(bool on) { bottomLine_ = on; }
  // The built parts; null until built.
  const std::shared_ptr<UIComponent>& componentUI() const { return componentUI_; }
  const std::shared_ptr<UIComponent>& rightComponentUI() const { return rightComponentUI_; }
  const std::shared_ptr<Label>& labelUI() const { return labelUI_; }

  // --- Value, by the value component (null, true or nothing without one) ---
  bool validate(bool showtip = true) override;
  void setValue(const Value& v, bool oneLevel = true) override;
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  Value getValidateValue() const override;

  // --- Life cycle ---
  // Rebuilds the row: the children are taken out (those given as instances kept, the others
  // torn down), the skin is drawn, the value component is built and named by the label, the
  // right component is built, added and refreshed, the label is built, added and given its
  // text; then layout().
  void refresh() override;
  // Label at the left (labelWidth wide, or as wide as its text), right component at the
  // right edge with its own size, centred in the inner height, and the value component
  // between them, 20r clear of the right component, as high as the inner height (the row's
  // height less top, bottom, borderSize and 1). A value component that has no parent yet is
  // added on top and, with componentNeedRefresh, refreshed.
  virtual void layout();
  // The base size change; when the size changed, layout(). Answers whether it changed.
  bool sizeChange(double w, double h) override;
  // The base teardown; the built parts are forgotten.
  void destory() override;

 protected:
  // The row's skin in place of the base's: background and border (a row with a bottom line
  // outlines in its background colour), then the bottom line.
  void _drawSkin(uint32_t fc, double fa, uint32_t lc, double la) override;

 private:
  // Takes every child out, last to first; tears down those not given as instances.
  void takeChildrenOut();
  void buildLabel();

  std::optional<std::u16string> label_;
  bool needColon_ = true;
  double labelWidth_;
  std::u16string horizontalAlign_{u"right"};
  std::u16string verticalAlign_{u"center"};
  double leftMargin_ = 0;
  double rightMargin_ = 0;
  int32_t fontSize_;
  uint32_t fontColor_;
  std::u16string fontFamily_;
  bool bold_ = false;
  bool isHtmlText_ = false;
  bool labelBackground_ = false;
  uint32_t labelBackgroundColor_ = 0xFFFFFF;
  std::optional<double> labelBackgroundAlpha_;
  bool labelBorder_ = false;
  double labelCornerRadius_;
  double left_ = 0;
  double right_ = 0;
  double top_ = 0;
  double bottom_ = 0;
  Value component_ = Value::null();
  Value rightComponent_ = Value::null();
  bool componentNeedRefresh_ = true;
  bool bottomLine_ = true;

  std::shared_ptr<UIComponent> componentUI_;
  std::shared_ptr<UIComponent> rightComponentUI_;
  std::shared_ptr<Label> labelUI_;
};

}  // namespace orvo::framework::component
