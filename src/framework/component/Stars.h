#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/component/HGroup.h"

namespace orvo::framework::component {

namespace star {
class Star;
}

// A row of five stars showing a rating in percent, each star a fifth of it, the star in
// which the rating ends filled in part (star::Star). As a simple picker, setValue(n) colours
// the first n stars in selectColor and getValue() answers the position of the last star whose
// colour differs from the row's backgroundColor.
//
// Every refresh (and drawStar) replaces the stars by five new ones, each as wide and high as
// the row is high, with the row's backgroundColor, borderColor and borderSize, border =
// starBorder and click = itemClick; colours given by setValue are lost then. The row's own
// background stays invisible (alpha 0 while unset). Made with a gap of 15 design pixels (cut
// to whole pixels) and a height of 30 design pixels.
class Stars : public HGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.Stars";
  static constexpr int kCount = 5;

  Stars();
  ~Stars() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // The rating, 0 to 100; NaN (unset) shows five full stars.
  double percent() const { return percent_; }
  void setPercent(double p) { percent_ = p; }
  bool starBorder() const { return starBorder_; }
  void setStarBorder(bool on) { starBorder_ = on; }
  uint32_t selectColor() const { return selectColor_; }
  void setSelectColor(uint32_t rgb) { selectColor_ = rgb; }
  // Given to every star as its click handler.
  const Value& itemClick() const { return itemClick_; }
  void setItemClick(const Value& h) { itemClick_ = h.isNullish() ? Value::null() : h; }

  // The group's refresh, then drawStar().
  void refresh() override;
  // Removes and destroys the children and appends five new stars.
  void drawStar();
  // The 1-based position of the last star coloured apart from the row; 0 when none is.
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // Colours stars 1 to n (n read as a number, at most 5) in selectColor and redraws them;
  // nothing for null, "", 0 or what is not a positive number. Reports nothing.
  void setValue(const Value& obj, bool oneLevel = true) override;
  // False, after an alert with validateTip, while getValue() is 0 (whatever showtip and
  // required say); true otherwise.
  bool validate(bool showtip = true) override;
  bool complex() const override;

 private:
  static PropertyAccessors buildTable(const PropertyAccessors& base);
  std::shared_ptr<star::Star> starAt(int i) const;

  double percent_;
  bool starBorder_ = true;
  uint32_t selectColor_ = 0x000000;
  Value itemClick_ = Value::null();
};

}  // namespace orvo::framework::component
