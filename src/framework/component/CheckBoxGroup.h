#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/ChoiceGroup.h"

namespace orvo::platform::value {
class Array;
}

namespace orvo::framework::component {

class CheckBox;

// The multi-choice control: a grid of check boxes built from dataProvider (texts or records,
// ChoiceItem), at least minSelected and at most maxSelected of them ticked; maxSelected 1
// makes a single choice. The boxes ask the group before they change (CheckBox), so the limits
// hold for taps and for setValue alike.
//
// Value: the item values of the ticked boxes in box order, as texts joined by "," (valueType
// "String"), an array ("Array") or a list ("ArrayList"); null when nothing is ticked or the
// count is outside the limits. setValue ticks by exact match of a given value against an
// item's value or that value's text, so the text 3 ticks an item of the number 3 but the
// number 3 does not tick an item of the text 3.
//
// Changes: every box report reaches valueChanged, which in single choice unticks the other
// boxes (without their change handlers, their reports still reaching the group) and then
// reports the group itself. A tap that changes a box runs the group's change handler once per
// changed box; setValue once more at its end.
//
// Sizes are plain pixels unless noted.
class CheckBoxGroup : public ChoiceGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.CheckBoxGroup";
  // The caption of the items setItemNumber adds, followed by the position.
  static constexpr std::u16string_view kNewItem = u"复选框";

  CheckBoxGroup();
  ~CheckBoxGroup() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // --- The items ---
  // Removes and destroys the boxes, stores the list (null and empty included) and makes one
  // box per item.
  void setDataProvider(std::shared_ptr<ArrayList> list) override;
  // The boxes, in order.
  std::vector<std::shared_ptr<CheckBox>> boxes() const;

  // --- Properties (each reads its default while unset) ---
  int32_t minSelected() const { return minSelected_.value_or(0); }
  void setMinSelected(int32_t n) { minSelected_ = n; }
  int32_t maxSelected() const { return maxSelected_.value_or(1000); }
  // Below the number ticked, the first maxSelected ticked boxes stay ticked (through setValue,
  // which reports a change).
  void setMaxSelected(int32_t n);
  std::u16string valueType() const { return valueType_.value_or(u"String"); }
  void setValueType(std::optional<std::u16string> t) { valueType_ = std::move(t); }
  // Run at refresh while there is no provider, with (group, deliver); deliver(list) sets the
  // provider.
  const Value& loadFunction() const { return loadFunction_; }
  void setLoadFunction(const Value& f) { loadFunction_ = f.isNullish() ? Value::null() : f; }
  std::u16string shapeType() const { return shapeType_.value_or(u"square"); }
  void setShapeType(std::optional<std::u16string> s) { shapeType_ = std::move(s); }
  // A line under every box but the last.
  bool bottomLine() const { return bottomLine_.value_or(false); }
  void setBottomLine(bool on) { bottomLine_ = on; }

  // --- Selection and value ---
  // A new list of the ticked boxes' records (their labels when they have none), in order.
  std::shared_ptr<ArrayList> selectedItems() const;
  int32_t selectedCount() const;
  // The item values of selectedItems; null when nothing is ticked.
  Value getValueAsArray() const;
  // Their item labels; null when nothing is ticked.
  Value getLabelAsArray() const;
  // The labels joined by ","; null when nothing is ticked.
  Value getLabelValue() const;
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // v: an array, a list, or a text (or number) of values joined by ","; anything else ticks
  // nothing. At most maxSelected values count; a value equal to the current one (loosely,
  // element by element) while something is ticked changes and reports nothing.
  void setValue(const Value& v, bool oneLevel = true) override;

  // --- Defaults that differ from the choice group's ---
  // 300 wide while unset.
  double width() const override;
  // 70 wide while unset.
  double gridWidth() const override;

  // The grid's refresh, the label style again for every box (last to first) and its refresh;
  // then, without a provider, loadFunction.
  void refresh() override;
  // The grid's teardown; loadFunction is dropped too, so a loader that holds the group makes
  // no cycle.
  void destory() override;
  // The choice group's rows and the selection limits.
  std::shared_ptr<ArrayList> propertyList() const override;

 protected:
  void valueChanged(const Value& target = Value::null(), bool valueType = true) override;
  std::u16string_view newItemCaption() const override { return kNewItem; }
  std::vector<std::shared_ptr<Text>> itemControls() const override;
  std::shared_ptr<ArrayList> itemLabels() const override;

 private:
  static PropertyAccessors buildTable(const PropertyAccessors& base);
  // shapeType, left margin and the group's text style.
  void applyLabelStyle(CheckBox& box) const;
  // A box's value: its label without a record, else the record's item value.
  Value boxValue(const CheckBox& box) const;
  std::shared_ptr<platform::value::Array> tickedValues() const;

  std::optional<int32_t> minSelected_;
  std::optional<int32_t> maxSelected_;
  std::optional<std::u16string> valueType_;
  Value loadFunction_ = Value::null();
  std::optional<std::u16string> shapeType_;
  std::optional<bool> bottomLine_;
};

}  // namespace orvo::framework::component
