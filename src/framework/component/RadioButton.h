#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/Text.h"

namespace orvo::platform::display {
class Shape;
}

namespace orvo::framework::component {

class Image;

// A two-state choice button with a label beside it: a ring while off, the check picture
// (CheckPicture) in its place while on. Its value is whether it is on.
//
// setValue only shows the state: it reports nothing and consults no group. A tap on a button
// that is off turns it on and reports through valueChanged, which lets RadioButtonGroup (or a
// screen) turn the others off; a tap on a button that is on does nothing, except that a
// designer (design mode 3 or more) turns it off without a report. The toggle sits in the
// "begin" slot of the pointer click in place of the text's own tap handling.
//
// Layout: the text's, then the label field moves beside the ring ("right": ring first,
// "left": label first); without a label the ring is centred. Sizes are the component's pixels.
class RadioButton : public Text {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.RadioButton";

  // Makes the ring and the hidden check picture.
  RadioButton();
  ~RadioButton() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // "right" (ring first) while unset, or "left".
  std::u16string labelDirection() const { return labelDirection_.value_or(u"right"); }
  void setLabelDirection(std::optional<std::u16string> d) { labelDirection_ = std::move(d); }
  // Diameter of the ring and side of the picture: 30 design pixels while unset, not cut.
  double boxSize() const;
  void setBoxSize(double s);
  // The field's HTML text while isHtmlText, else its plain text. Setting writes HTML or
  // plain text by isHtmlText; null shows an empty label.
  std::u16string label() const;
  void setLabel(const Value& label);

  const std::shared_ptr<platform::display::Shape>& ring() const { return ring_; }
  const std::shared_ptr<Image>& checkPicture() const { return picture_; }

  // Whether the check picture shows; never null.
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // On for true, "true" or "是", off for anything else; shows it without a report.
  void setValue(const Value& v, bool valueType = true) override;

  // Unset: 0.
  double backgroundAlpha() const override;
  // The text's list, then labelDirection and label.
  std::shared_ptr<ArrayList> propertyList() const override;
  // Draws the ring and places the picture for the current state.
  void drawRing();

 protected:
  void layout() override;
  void begin_CLICK(const Value& event) override;

 private:
  static PropertyAccessors buildTable();
  bool on() const;

  std::shared_ptr<platform::display::Shape> ring_;
  std::shared_ptr<Image> picture_;
  std::optional<std::u16string> labelDirection_;
  std::optional<double> boxSize_;
};

}  // namespace orvo::framework::component
