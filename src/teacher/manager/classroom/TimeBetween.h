#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Label;
}

namespace orvo::teacher::manager::classroom {

class TimeItem;

// A classroom's usable time slots as a table: the title "上课时段：" with, when
// `showAddMenu` is on, the button "新增" at its right; below them a framed panel holding the
// caption row "开始时间" | "结束时间" and one TimeItem per slot, editable when `showAddMenu`
// is on. The component is as high as its content and re-lays its parent when a row is
// added.
//
// Its value is the time-slot text: the slot rows visited top to bottom, each filled row
// giving its slot followed by "," unless it is the table's last row, empty rows nothing
// ("" for a table without a filled row). So the text ends with "," when a row follows the
// last filled one, and filled rows with empty ones between them are joined by one ",".
// setValue reads such a text back: parts that are empty or "null" are skipped, each other
// part fills one row, in order, and empty rows follow up to four slot rows.
//
// Sizes are pixels; `top` is the title's distance from the component's top.
class TimeBetween : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.classroom.TimeBetween";
  static constexpr std::u16string_view kAddPicture = u"images/manager/addtime.png";
  static constexpr uint32_t kCaptionColor = 0xFF7B00;
  // Slot rows a fresh table shows, and those a filled one shows at least.
  static constexpr int kFreshRows = 3;
  static constexpr int kFilledRows = 4;

  TimeBetween();
  ~TimeBetween() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  bool showAddMenu = true;
  double itemHeight;
  uint32_t titleFontColor;
  int32_t titleFontSize;
  double top;

  // Builds the table anew with three empty slot rows.
  void refresh() override;
  bool sizeChange(double w, double h) override;
  // Null or "" leaves the table as it is; any other text replaces the slot rows.
  void setValue(const Value& obj, bool oneLevel = true) override;
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // Each slot row's own check, top to bottom, then for a filled row whether an earlier row
  // holds the same slot ("第" i "行和第" j "行时间段相同！", rows counted from 1 at the first
  // slot row); the first failure shows its message (when `showtip`) and answers false.
  bool validate(bool showtip = true) override;
  // "新增": one empty slot row more at the bottom.
  void addRow();

  const std::vector<std::shared_ptr<TimeItem>>& rows() const { return rows_; }
  const std::shared_ptr<TimeItem>& captionRow() const { return caption_; }
  const std::shared_ptr<UIComponent>& addButton() const { return addButton_; }
  const std::shared_ptr<framework::component::Label>& titleLabel() const { return title_; }

 private:
  std::shared_ptr<TimeItem> makeRow(bool slot) const;
  void appendRow();
  void layout();

  std::shared_ptr<framework::component::Label> title_;
  std::shared_ptr<UIComponent> addButton_;
  std::shared_ptr<UIComponent> panel_;
  std::shared_ptr<TimeItem> caption_;
  std::vector<std::shared_ptr<TimeItem>> rows_;
};

}  // namespace orvo::teacher::manager::classroom
