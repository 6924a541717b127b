/*
 * Turns a list of records into stacked form rows, built anew on every refresh. refresh() runs
 * buildRows() once to measure the labels and, if one is too wide, once more with a wider column.
 * createFormItem() adds, refreshes and if need be enlarges a row before handing it back, so
 * buildRows() can stack by its final height. The width, the margins and itemHeight are read while
 * rows are built and must be set beforehand.
 */
#include "teacher/PerformItem.h"

#include <algorithm>
#include <cmath>

#include "framework/ArrayList.h"
#include "framework/component/ComponentProperties.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "teacher/FieldAccessor.h"
#include "teacher/Stars.h"

namespace orvo::teacher {

using framework::ArrayList;
using framework::component::FormItem;
using framework::component::Label;
using framework::component::PropertyAccessors;
using framework::system::Theme;
using platform::value::Value;

namespace {

// Design pixels: the narrowest label column, the value's left margin and the thumb row's width.
constexpr double kLabelWidth = 110;
constexpr double kValueMargin = 40;
constexpr double kStarsWidth = 190;

std::u16string text(const Value& v) { return v.isNullish() ? std::u16string() : v.toString(); }

}  // namespace

PerformItem::PerformItem() : itemHeight(60 * Theme::ratio) {}

PerformItem::~PerformItem() = default;

std::u16string PerformItem::classPath() const { return std::u16string(kClassPath); }

void PerformItem::refresh() {
  std::shared_ptr<ArrayList> records;
  FieldAccessor::fromValue(data(), records);
  const double column = kLabelWidth * Theme::ratio;
  // A label wider than the column (the feedback's with its colon) widens the column of every
  // row, so that the labels show whole and the values stay in line.
  const double widest = buildRows(records, column);
  // With a column of 110 and a widest label of 132 every row is rebuilt at 132. The second answer
  // is not needed, so there are never more than two passes.
  if (widest > column) buildRows(records, widest);
  // Comes after the rows because they set the height that the background fills.
  UIComponent::refresh();
}

double PerformItem::buildRows(const std::shared_ptr<ArrayList>& records, double labelWidth) {
  clearChildren();
  double y = 0;
  double widest = 0;
  // No list counts as an empty one, which leaves the height at 0.
  const int32_t n = records ? records->length() : 0;
  for (int32_t i = 0; i < n; ++i) {
    auto row = createFormItem(records->getItemAt(i), itemBorder && i + 1 < n, labelWidth);
    row->moveTo(left, y);
    // Uses the row's real height, as a feedback row may have grown: rows of 60, 100 and 60 start
    // at 0, 60 and 160 and give a height of 220.
    y = row->y() + row->height();
    // Rounded up, so that a text 120.3 wide asks for 121 and not for less than it needs.
    if (row->labelUI()) widest = std::max(widest, std::ceil(row->labelUI()->textWidth()));
  }
  setHeight(y);
  return widest;
}

std::shared_ptr<FormItem> PerformItem::createFormItem(const Value& record, bool bottomLine,
                                                      double labelWidth) {
  const double r = Theme::ratio;
  // A record without a name reads as "" here and becomes an ordinary row.
  const bool feedback = text(record.get(u"name")) == kFeedback;
  auto row = std::make_shared<FormItem>();
  row->setBackground(false);
  row->setLabelWidth(labelWidth);
  row->setBottomLine(bottomLine);
  row->setBorderColor(kLineColor);
  row->setFontSize(Theme::fontSize);
  row->setWidth(width() - left - right);
  row->setHeight(itemHeight);
  row->setHorizontalAlign(u"left");
  row->setNeedColon(feedback);
  row->setLabel(text(record.get(u"name")));

  auto value = std::make_shared<Label>();
  value->setBorder(false);
  value->setFontColor(feedback ? kFeedbackColor : kValueColor);
  value->setHorizontalAlign(u"left");
  value->setLeftMargin(kValueMargin * r);
  if (feedback) {
    value->setMultiline(true);
    value->setWordWrap(true);
    row->setFontColor(kFeedbackColor);
  } else {
    row->setFontColor(kLabelColor);
    auto stars = std::make_shared<Stars>();
    stars->setBackground(false);
    stars->level = record.get(u"level").toInt32();
    stars->setWidth(kStarsWidth * r);
    stars->setHeight(itemHeight);
    row->setRightComponent(Value(stars));
  }
  row->setComponent(Value(value));
  addChild(row);
  row->refresh();
  // The row's value: no form reads the ratings, so setting it reports nothing.
  value->setValueWithOutChange(Value(text(record.get(u"value"))));
  if (feedback) {
    // Measured only after the row is refreshed and the text set. In a row 60 high, a text of 150
    // with 5 above and below makes the row 160 high, while a text of 60 or less leaves it alone.
    const double textHeight = value->textHeight();
    if (textHeight > row->height()) {
      row->sizeChange(row->width(), textHeight + row->top() + row->bottom());
      value->sizeChange(value->width(), textHeight);
    }
  }
  return row;
}

const PropertyAccessors& PerformItem::accessors() const {
  static const PropertyAccessors t = [] {
    PropertyAccessors table = framework::component::ComponentProperties::table();
    table.add(u"itemBorder", FieldAccessor::of(&PerformItem::itemBorder));
    table.add(u"left", FieldAccessor::of(&PerformItem::left));
    table.add(u"right", FieldAccessor::of(&PerformItem::right));
    table.add(u"itemHeight", FieldAccessor::of(&PerformItem::itemHeight));
    return table;
  }();
  return t;
}

platform::value::ClassInfo PerformItem::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<PerformItem>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return PerformItem::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher
