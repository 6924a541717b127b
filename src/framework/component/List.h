#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/Form.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::component {

class FormItem;

// The vertical pick list: one full-width row per item of dataProvider, the row whose value
// equals the current value highlighted, and a tap that makes the tapped row's value the
// current one and hands the row to clickComplete. A tap is no value change: the change
// handler never runs for it.
//
// An item is a text, number or flag (its own text and value), a record (its itemLabelField
// and itemValueField fields) or null (the empty text and the value null). Values match
// loosely (a number equals its decimal text); null matches only null.
//
// Rows: a FormItem without label, itemHeight high, the item as its data, white with the row's
// bottom line, its value component a Label with centred text in 0x999999; the highlighted row
// shows its text in Theme::systemColor on 0xF5F5F5. The rows are rebuilt, all of them, when
// dataProvider is written and at every refresh; with needToRealHeight the list and its
// enclosing containers then fit their content.
//
// Made with no insets, a white background at alpha 0 and a height of 750 design pixels; both
// scroll flags stay off. Complex like any container, so an enclosing form never reads it;
// callers use getValue().
class List : public Form {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.List";
  static constexpr uint32_t kPlainColor = 0x999999;
  static constexpr uint32_t kHighlightBackground = 0xF5F5F5;

  List();
  ~List() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // --- Items ---
  const std::shared_ptr<ArrayList>& dataProvider() const { return dataProvider_; }
  // Stores the list, then rebuilds the rows.
  void setDataProvider(std::shared_ptr<ArrayList> items);
  const std::u16string& itemLabelField() const { return itemLabelField_; }
  void setItemLabelField(std::u16string f) { itemLabelField_ = std::move(f); }
  const std::u16string& itemValueField() const { return itemValueField_; }
  void setItemValueField(std::u16string f) { itemValueField_ = std::move(f); }
  // Height of every row; 75 design pixels (of the theme when the list was made) while unset.
  double itemHeight() const { return itemHeight_; }
  void setItemHeight(double h) { itemHeight_ = h; }
  bool needToRealHeight() const { return needToRealHeight_; }
  void setNeedToRealHeight(bool on) { needToRealHeight_ = on; }
  // Called with the tapped row, after the value has changed; null: none.
  const Value& clickComplete() const { return clickComplete_; }
  void setClickComplete(Value f) { clickComplete_ = std::move(f); }
  // Stored; the rows do not use them.
  double itemLeft() const { return itemLeft_; }
  void setItemLeft(double v) { itemLeft_ = v; }
  double itemRight() const { return itemRight_; }
  void setItemRight(double v) { itemRight_ = v; }

  // The text and the value a row shows for an item (see the class comment).
  std::u16string rowText(const Value& item) const;
  Value rowValue(const Value& item) const;

  // --- Value ---
  // Stores the current value; the highlight follows at the next rebuild.
  void setValue(const Value& v, bool oneLevel = true) override;
  // The current value; the arguments are ignored.
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // The item of the first row whose value matches the current value; null when none.
  Value selectedItem() const;
  // The itemLabelField of selectedItem by the row rule; null when there is none.
  Value getLabelValue() const;

  // --- Life cycle ---
  // The form's refresh, then the rows are rebuilt.
  void refresh() override;
  // Fits the list to its rows (plus insets), then a container parent does the same.
  void toRealHealHeight() override;

 private:
  static PropertyAccessors buildTable();
  void buildRows();
  std::shared_ptr<FormItem> makeRow(const Value& item, bool highlighted);
  // Shows the row plain or highlighted, redrawn.
  static void paintRow(FormItem& row, bool highlighted);
  void rowTapped(const std::shared_ptr<FormItem>& row);
  // Loose matching with null matching only null.
  static bool sameValue(const Value& a, const Value& b);

  std::shared_ptr<ArrayList> dataProvider_;
  std::u16string itemLabelField_{u"label"};
  std::u16string itemValueField_{u"value"};
  double itemHeight_;
  bool needToRealHeight_ = true;
  Value clickComplete_ = Value::null();
  double itemLeft_ = 0;
  double itemRight_ = 0;
  Value value_ = Value::null();
};

}  // namespace orvo::framework::component
