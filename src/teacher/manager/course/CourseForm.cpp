/*
 * Holds the rows of a course form in rows_ and ties each to one key of the course map. addRow
 * seeds a row's data from the map, showMap later writes only the visible text, and row finds a row
 * by its key for the subclass.
 */
#include "teacher/manager/course/CourseForm.h"

#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/system/Theme.h"
#include "platform/value/Function.h"

namespace orvo::teacher::manager::course {

using framework::component::FormItem;
using framework::system::Theme;
using platform::value::Value;

CourseForm::CourseForm() {
  setTop(0);
  setBottom(0);
  setVerticalScrollEnabled(true);
}

CourseForm::~CourseForm() = default;

void CourseForm::destory() {
  Form::destory();
  // An empty rows_ is the sign CourseEducation::refresh takes for building the rows again.
  rows_.clear();
}

std::shared_ptr<FormItem> CourseForm::row(std::u16string_view key) const {
  for (const auto& r : rows_)
    if (r->valueField() == key) return r;
  return nullptr;
}

void CourseForm::addRow(const std::shared_ptr<FormItem>& row) {
  if (!data().isNullish() && row->valueField()) {
    // Stored before row->refresh() so that the row builds with its data in place; a key the map
    // lacks becomes null.
    const Value held = data().get(*row->valueField());
    row->setData(held.isUndefined() ? Value::null() : held);
  }
  rows_.push_back(row);
  addChild(row);
  row->refresh();
}

void CourseForm::makePicker(const std::shared_ptr<FormItem>& row,
                            std::function<void(const std::shared_ptr<FormItem>&)> open) {
  const double r = Theme::ratio;
  auto arrow = std::make_shared<framework::component::Image>();
  arrow->setWidth(34 * r);
  arrow->setHeight(34 * r);
  arrow->setValue(Value(u"images/more.png"));
  row->setRightComponent(Value(arrow));
  // The handler owns `open`, and a click source that is no FormItem is ignored.
  row->setClick(Value(platform::value::makeFunction([open = std::move(open)](Value ui) {
    if (auto tapped = ui.as<FormItem>()) open(tapped);
  })));
}

void CourseForm::showMap(const Value& map) {
  for (const auto& r : rows_) {
    const Value v = map.isNullish() ? Value::null() : map.get(*r->valueField());
    r->setValue(Value(v.isNullish() ? u"" : v.toString()));
  }
}

}  // namespace orvo::teacher::manager::course
