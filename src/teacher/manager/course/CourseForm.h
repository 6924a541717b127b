#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/component/Form.h"

namespace orvo::framework::component {
class FormItem;
}

namespace orvo::teacher::manager::course {

// What the course editor's row forms share: one row per key of the course record, each
// row's data starting as the course map's value of its key (`data`, set before the first
// refresh), and picker rows that show an arrow and open their picker on a tap.
class CourseForm : public framework::component::Form {
 public:
  ~CourseForm() override;

  void destory() override;
  // The row of a key, or null.
  std::shared_ptr<framework::component::FormItem> row(std::u16string_view key) const;

 protected:
  CourseForm();
  // Adds a row bound to its valueField, takes its data from the course map and builds it.
  void addRow(const std::shared_ptr<framework::component::FormItem>& row);
  // Makes a row a picker: the arrow "images/more.png" (34 by 34 design pixels) at its right,
  // `open` run with the row on a tap anywhere on it.
  static void makePicker(
      const std::shared_ptr<framework::component::FormItem>& row,
      std::function<void(const std::shared_ptr<framework::component::FormItem>&)> open);
  // Every row shows the map's value of its key as text; a null map counts as empty.
  void showMap(const Value& map);

  std::vector<std::shared_ptr<framework::component::FormItem>> rows_;
};

}  // namespace orvo::teacher::manager::course
