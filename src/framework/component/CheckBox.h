#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/Text.h"

namespace orvo::platform::display {
class Shape;
}

namespace orvo::framework::component {

class CheckBoxGroup;
class Image;

// A three-state choice box with a label beside it: off (-1), on (1) and, when allowNull is on,
// a null state (0) reached only by setValue(null). Drawn as a square with drawn marks, or with
// shapeType "circle" as a ring that gives way to the check picture (CheckPicture) when on.
//
// Value: true / false ("是" / "否" with chineseMode), null in the null state. Every change of
// state, by tap or by setValue, is first put to the owning CheckBoxGroup's limits (none for a
// free box); a refused change or a set to the current state is dropped silently. A real change
// redraws the box and reports through valueChanged, which is how the group hears it.
//
// Taps: the toggle sits in the "begin" slot of the pointer click in place of the text's own
// tap handling; a tap on the label field counts only while isValueChangeByText is on and no
// designer edits the box. A circle-style tap reports once more after its setValue (a changing
// tap reports twice). A square-style box with isValueChangeByText off stops the click there.
//
// Layout (in place of the text's): the box at the left ("right" labels) or right of the label
// ("left"), the label field beside it; without a label the box is centred and the field
// hidden. Sizes are the component's pixels.
class CheckBox : public Text {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.CheckBox";
  static constexpr int kOff = -1;
  static constexpr int kNull = 0;
  static constexpr int kOn = 1;

  CheckBox();
  ~CheckBox() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // --- Properties (each reads its default while unset) ---
  // "right" (box first) while unset, or "left" (label first).
  std::u16string labelDirection() const { return labelDirection_.value_or(u"right"); }
  void setLabelDirection(std::optional<std::u16string> d) { labelDirection_ = std::move(d); }
  // "square" while unset, or "circle".
  std::u16string shapeType() const { return shapeType_.value_or(u"square"); }
  void setShapeType(std::optional<std::u16string> s) { shapeType_ = std::move(s); }
  bool bottomLine() const { return bottomLine_.value_or(false); }
  void setBottomLine(bool on) { bottomLine_ = on; }
  // Side of the square, diameter of the ring: 30 design pixels cut to whole pixels.
  int32_t boxSize() const;
  void setBoxSize(double s);
  // Whether a tap on the label field toggles; unset, the opposite of editable.
  bool isValueChangeByText() const { return isValueChangeByText_.value_or(!editable()); }
  void setIsValueChangeByText(bool on) { isValueChangeByText_ = on; }
  bool allowNull() const { return allowNull_.value_or(false); }
  void setAllowNull(bool on) { allowNull_ = on; }
  bool chineseMode() const { return chineseMode_.value_or(false); }
  void setChineseMode(bool on) { chineseMode_ = on; }
  // The field's plain text. Setting writes HTML while isHtmlText, else plain text; null is "".
  std::u16string label() const;
  void setLabel(const Value& label);

  // The owning group (set by the group; null for a free box). Not owned.
  std::shared_ptr<CheckBoxGroup> checkBoxGroup() const { return group_.lock(); }
  void setCheckBoxGroup(const std::shared_ptr<CheckBoxGroup>& group) { group_ = group; }

  // kOff, kNull or kOn.
  int state() const { return state_; }
  // The drawn box: the square and its marks, or the ring.
  const std::shared_ptr<platform::display::Shape>& mark() const { return mark_; }
  // The circle style's check picture; null until the first refresh in that style.
  const std::shared_ptr<Image>& checkPicture() const { return picture_; }
  // The label field's place as the layout puts it.
  double labelFieldWidth() const;

  // --- Value ---
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // See the class comment; the second argument is ignored.
  void setValue(const Value& v, bool valueType = true) override;

  // --- Styles that differ from the text's ---
  // Unset: 0.
  double backgroundAlpha() const override;
  // Unset: Theme::borderColor (the box's frame).
  uint32_t borderColor() const override;
  // Unset: 3 pixels, not scaled.
  double leftMargin() const override;
  double rightMargin() const override;

  // x, y, size, value (a switch), valueField, enabled, visible, printVisible, change; the
  // fill and press colours; the font rows; labelDirection, label and chineseMode.
  std::shared_ptr<ArrayList> propertyList() const override;

  // Circle style: makes the check picture the first time; then the text's refresh, which
  // lays out and draws the box; the label field hides while the label is empty.
  void refresh() override;
  // Draws the box and its mark for the current state, or the ring and the picture.
  void drawBox();

 protected:
  void layout() override;
  void _drawSkin(uint32_t fc, double fa, uint32_t lc, double la) override;
  void beginMouseOver(const Value& ui) override;
  void beginMouseOut(const Value& ui) override;
  void begin_CLICK(const Value& event) override;

 private:
  static PropertyAccessors buildTable();
  // Whether the group's limits let the box change from its current state.
  bool groupAllows() const;
  bool hasLabel() const;
  void drawSquare(double bs);
  void drawRing(double bs);

  int state_ = kOff;
  std::shared_ptr<platform::display::Shape> mark_;
  std::shared_ptr<Image> picture_;
  std::weak_ptr<CheckBoxGroup> group_;

  std::optional<std::u16string> labelDirection_;
  std::optional<std::u16string> shapeType_;
  std::optional<bool> bottomLine_;
  std::optional<int32_t> boxSize_;
  std::optional<bool> isValueChangeByText_;
  std::optional<bool> allowNull_;
  std::optional<bool> chineseMode_;
};

}  // namespace orvo::framework::component
