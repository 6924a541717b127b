#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/Table.h"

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
// The group is a leaf for value binding (complex off while unset) and keeps no children in
// its store data. Sizes in design pixels are scaled by Theme.ratio.
class RadioButtonGroup : public Table {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.RadioButtonGroup";
  // The caption of the items setItemNumber adds, followed by the position.
  static constexpr std::u16string_view kNewItem = u"单选框";
  // setItemNumber makes no more items than this.
  static constexpr int32_t kMaxItems = 10000;

  RadioButtonGroup();
  ~RadioButtonGroup() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // --- The items ---
  // The stored list; in a designer mode a new list of the buttons' labels.
  std::shared_ptr<ArrayList> dataProvider() const;
  // Removes and destroys the buttons; a null or empty list stops there and leaves the
  // previous list stored; another is stored and gets one button per item.
  void setDataProvider(std::shared_ptr<ArrayList> list);
  // Resizes the provider to n items (at most kMaxItems) for a designer; nothing for n < 0.
  void setItemNumber(int32_t n);
  std::vector<std::shared_ptr<RadioButton>> buttons() const;

  // --- Properties (each reads its default while unset) ---
  std::u16string itemLabelField() const { return itemLabelField_.value_or(u"label"); }
  void setItemLabelField(std::optional<std::u16string> f) { itemLabelField_ = std::move(f); }
  std::u16string itemValueField() const { return itemValueField_.value_or(u"value"); }
  void setItemValueField(std::optional<std::u16string> f) { itemValueField_ = std::move(f); }
  bool isHtmlText() const { return isHtmlText_.value_or(false); }
  void setIsHtmlText(bool on) { isHtmlText_ = on; }
  bool multiline() const { return multiline_.value_or(false); }
  void setMultiline(bool on) { multiline_ = on; }
  bool wordWrap() const { return wordWrap_.value_or(false); }
  void setWordWrap(bool on) { wordWrap_ = on; }
  // 30 design pixels while unset.
  double boxSize() const;
  void setBoxSize(double s) { boxSize_ = s; }
  std::u16string fontFamily() const;
  void setFontFamily(std::optional<std::u16string> f) { fontFamily_ = std::move(f); }
  uint32_t fontColor() const;
  void setFontColor(uint32_t rgb) { fontColor_ = rgb; }
  double fontAlpha() const { return fontAlpha_.value_or(1); }
  void setFontAlpha(double a) { fontAlpha_ = a; }
  int32_t fontSize() const;
  void setFontSize(int32_t s) { fontSize_ = s; }

  // --- Selection and value ---
  // The first selected button's record (its label when it has none); an empty record when
  // none is selected.
  Value selectedItem() const;
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  void setValue(const Value& v, bool oneLevel = true) override;

  // --- Defaults that differ from the grid's ---
  bool complex() const override;
  bool storeChildren() const override { return false; }
  // 400 design pixels wide and Theme::componentHeight high while unset.
  double width() const override;
  double height() const override;
  bool background() const override;
  bool border() const override;
  std::u16string_view orientation() const override;
  // 20 design pixels (whole pixels) while unset.
  int32_t gridVGap() const override;
  int32_t gridHGap() const override;
  // 180 design pixels by Theme::componentHeight while unset.
  double gridWidth() const override;
  double gridHeight() const override;
  // Store the size, then give it to every button and refresh the button.
  void setGridWidth(double w) override;
  void setGridHeight(double h) override;

  // The grid's refresh, then the label style again for every button (last to first) and its
  // refresh.
  void refresh() override;
  std::shared_ptr<ArrayList> propertyList() const override;

 protected:
  void valueChanged(const Value& target = Value::null(), bool valueType = true) override;

 private:
  static PropertyAccessors buildTable(const PropertyAccessors& base);
  void applyLabelStyle(RadioButton& button) const;
  // A button's value: its label without a record, else the record's item value.
  Value buttonValue(const RadioButton& button) const;
  std::shared_ptr<RadioButton> firstSelected() const;

  std::shared_ptr<ArrayList> dataProvider_;
  std::optional<std::u16string> itemLabelField_;
  std::optional<std::u16string> itemValueField_;
  std::optional<bool> isHtmlText_;
  std::optional<bool> multiline_;
  std::optional<bool> wordWrap_;
  std::optional<double> boxSize_;
  std::optional<std::u16string> fontFamily_;
  std::optional<uint32_t> fontColor_;
  std::optional<double> fontAlpha_;
  std::optional<int32_t> fontSize_;
};

}  // namespace orvo::framework::component
