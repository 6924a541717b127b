#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {

class ChooserItem;

// A pair of whole numbers picked on two wheels side by side, given as one text: the first
// wheel's label, the separator and the second wheel's label (an hour and minute picker is
// 0 to 23 and 0 to 59 with ":" and leading zeros).
//
// The first wheel is made at construction, the second at the first refresh; every refresh
// rebuilds both in place. A wheel that snaps to another row reports through the picker: its
// change handler runs without a target and the report goes on to the parent. The picker
// takes no part in value binding.
//
// Sizes are in the picker's pixels; the wheels fill it less the insets and the gap.
class NumberChoser : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.NumberChoser";
  // Most rows a wheel is given; a wider range is cut there (with a trace line), so a careless
  // range cannot build millions of rows.
  static constexpr int kMaxRows = 10000;

  // Height 7 x Theme::componentHeight; the first wheel made and added.
  NumberChoser();
  ~NumberChoser() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  // The base's properties and the public fields below by name (results read only).
  const PropertyAccessors& accessors() const override;

  // Ranges of the wheels, both ends included; the minimum's fraction is dropped.
  double firstMinimum = 0;
  double firstMaximum = 100;
  double secondMinimum = 0;
  double secondMaximum = 100;
  // Text after every number of that wheel.
  std::u16string firstUnit;
  std::u16string secondUnit;
  // Between the two labels in the value, and where defaultText is split.
  std::u16string separator = u".";
  // Numbers below 10 get a leading "0".
  bool zeroize = false;
  // The pair selected at refresh: first + separator + second; a missing or non-numeric part
  // reads as 0, a fraction is dropped.
  std::optional<std::u16string> defaultText;
  // Space between the wheels and insets around them, in pixels.
  double gap = 0;
  double top = 0;
  double bottom = 0;
  double left = 0;
  double right = 0;

  // Before the first refresh the first wheel's selection (null); afterwards first label +
  // separator + second label, or the first label alone when the second is exactly "0月".
  // A wheel without rows gives "" for its label.
  Value selectedItem() const;
  // "0" + n when zeroize is on and n is from 0 to below 10, else n as text.
  std::u16string getNumString(double n) const;

  // Builds both wheels (see the class comment) and selects the default pair.
  void refresh() override;

  const std::shared_ptr<ChooserItem>& firstChoser() const { return first_; }
  const std::shared_ptr<ChooserItem>& secondChoser() const { return second_; }

 private:
  void build(ChooserItem& wheel, double minimum, double maximum, const std::u16string& unit,
             double chosen, double x, double w, double h);

  std::shared_ptr<ChooserItem> first_;
  std::shared_ptr<ChooserItem> second_;
};

}  // namespace orvo::framework::component
