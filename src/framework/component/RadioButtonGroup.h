#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/ChoiceGroup.h"

namespace orvo::framework::component {

class RadioButton;

// The single-choice control: a grid of radio buttons built from dataProvider (texts or
// records, ChoiceItem), of which the user selects at most one and cannot clear the choice.
//
// Value: the item value of the first selected button (a text item is its own value), null
// when none is selected. setValue selects every button whose value equals the given one
// loosely (ChoiceItem::equals), so two equal items are both selected; null, "", 0 and false
// never select an item whose value is the flag false. A tap that changes the choice and a
// setValue that changes the value each report the group once (its change handler, then its
// parent); the buttons' own handlers do not run for the buttons turned off.
//
// Sizes in design pixels are scaled by Theme.ratio.
class RadioButtonGroup : public ChoiceGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.RadioButtonGroup";
  // The caption of the items setItemNumber adds, followed by the position.
  static constexpr std::u16string_view kNewItem = u"单选框";

  RadioButtonGroup();
  ~RadioButtonGroup() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // --- The items ---
  // Removes and destroys the buttons; a null or empty list stops there and leaves the
  // previous list stored; another is stored and gets one button per item.
  void setDataProvider(std::shared_ptr<ArrayList> list) override;
  std::vector<std::shared_ptr<RadioButton>> buttons() const;

  // --- Properties (each reads its default while unset) ---
  bool isHtmlText() const { return isHtmlText_.value_or(false); }
  void setIsHtmlText(bool on) { isHtmlText_ = on; }
  // 30 design pixels while unset.
  double boxSize() const;
  void setBoxSize(double s) { boxSize_ = s; }

  // --- Selection and value ---
  // The first selected button's record (its label when it has none); an empty record when
  // none is selected.
  Value selectedItem() const;
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  void setValue(const Value& v, bool oneLevel = true) override;

  // --- Defaults that differ from the choice group's ---
  // 400 design pixels wide while unset.
  double width() const override;
  // 20 design pixels (whole pixels) while unset.
  int32_t gridVGap() const override;
  int32_t gridHGap() const override;
  // 180 design pixels wide while unset.
  double gridWidth() const override;

  // The grid's refresh, then the label style again for every button (last to first) and its
  // refresh.
  void refresh() override;

 protected:
  void valueChanged(const Value& target = Value::null(), bool valueType = true) override;
  std::u16string_view newItemCaption() const override { return kNewItem; }
  std::vector<std::shared_ptr<Text>> itemControls() const override;
  std::shared_ptr<ArrayList> itemLabels() const override;

 private:
  static PropertyAccessors buildTable(const PropertyAccessors& base);
  // The group's text style, isHtmlText and boxSize.
  void applyLabelStyle(RadioButton& button) const;
  // A button's value: its label without a record, else the record's item value.
  Value buttonValue(const RadioButton& button) const;
  std::shared_ptr<RadioButton> firstSelected() const;

  std::optional<bool> isHtmlText_;
  std::optional<double> boxSize_;
};

}  // namespace orvo::framework::component
