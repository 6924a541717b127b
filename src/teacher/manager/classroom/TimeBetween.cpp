/*
 * Builds a table of time slots and converts it to and from one comma-separated text. refresh()
 * creates the title, the optional add button, the framed panel and the rows; setValue() swaps the
 * slot rows for those of a text, while getValue() and validate() read them back through each
 * TimeItem. Every path that changes the rows ends in layout(), which stacks them and sets the
 * component's own height. A slot row belongs in both rows_ and panel_: the first gives order and
 * values, the second puts it on screen.
 */
#include "teacher/manager/classroom/TimeBetween.h"

#include "framework/component/ComponentProperties.h"
#include "framework/component/Label.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/system/Alert.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/NumberText.h"
#include "platform/value/Record.h"
#include "teacher/FieldAccessor.h"
#include "teacher/Tool.h"
#include "teacher/manager/classroom/TimeItem.h"

namespace orvo::teacher::manager::classroom {

using framework::component::Label;
using framework::component::PropertyAccessors;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

namespace {

// The "新增" button's width and the space between the title and the panel, in design pixels.
constexpr double kAddWidth = 130;
constexpr double kPanelGap = 10;

std::u16string number(size_t n) { return platform::value::numberToString(static_cast<double>(n)); }

}  // namespace

TimeBetween::TimeBetween()
    : itemHeight(Theme::componentHeight),
      titleFontColor(Theme::fontColor),
      titleFontSize(Theme::fontSize),
      top(20 * Theme::ratio) {
  setBackground(false);
}

TimeBetween::~TimeBetween() = default;

std::u16string TimeBetween::classPath() const { return std::u16string(kClassPath); }

// The caption is not editable even with showAddMenu on, as its halves hold headings and not times.
// The font colour has to be set before refresh(), which is when TimeItem passes it to its labels.
std::shared_ptr<TimeItem> TimeBetween::makeRow(bool slot) const {
  auto row = std::make_shared<TimeItem>();
  row->editable = slot && showAddMenu;
  if (!slot) row->fontColor = kCaptionColor;
  row->setWidth(width());
  row->setHeight(itemHeight);
  row->refresh();
  return row;
}

void TimeBetween::refresh() {
  const double r = Theme::ratio;
  clearChildren();
  rows_.clear();
  // Without this reset, a table rebuilt with showAddMenu off would keep its former button and
  // layout() would go on placing it.
  addButton_.reset();

  title_ = std::make_shared<Label>();
  title_->setBackground(false);
  title_->setFontColor(titleFontColor);
  title_->setFontSize(titleFontSize);
  // The title gives up the button's width only when there is a button: at ratio 1 a table 700 wide
  // leaves it 570.
  title_->setWidth(width() - (showAddMenu ? kAddWidth * r : 0));
  title_->setHeight(Theme::componentHeight);
  title_->refresh();
  title_->setValue(Value(u"上课时段："));
  addChild(title_);

  if (showAddMenu) {
    // The table owns the button and the button its handler, so a strong pointer here would keep
    // all of them alive for good.
    const std::weak_ptr<TimeBetween> weak =
        std::dynamic_pointer_cast<TimeBetween>(shared_from_this());
    addButton_ =
        Tool::createIcon(Value(Record::make({{u"icon", Value(kAddPicture)},
                                             {u"direction", Value(u"right")},
                                             {u"fontColor", Value(Theme::systemColor)},
                                             {u"click", Value(platform::value::makeFunction([weak] {
                                                if (auto self = weak.lock()) self->addRow();
                                              }))}})),
                         Value(u"新增"), kAddWidth * r, Theme::componentHeight, 0, 0);
    if (addButton_) addChild(addButton_);
  }

  panel_ = std::make_shared<UIComponent>();
  panel_->setBackground(true);
  panel_->setBackgroundColor(0xFFFFFF);
  panel_->setBackgroundAlpha(1);
  panel_->setBorder(true);
  panel_->setBorderColor(TimeItem::kLineColor);
  panel_->setCornerRadius(Value(Theme::cornerRadius));
  addChild(panel_);

  caption_ = makeRow(false);
  // TimeItem splits this text at the "-" as it does a slot, which puts one heading in each half.
  caption_->setValue(Value(u"开始时间-结束时间"));
  panel_->addChild(caption_);
  for (int i = 0; i < kFreshRows; ++i) appendRow();
  layout();
}

// Leaves the new row unplaced, so a caller can append several and call layout() once at the end.
void TimeBetween::appendRow() {
  rows_.push_back(makeRow(true));
  if (panel_) panel_->addChild(rows_.back());
}

void TimeBetween::addRow() {
  appendRow();
  layout();
}

// Only a new width calls for a new layout, because the height follows from the rows. layout() sets
// that height through the base class's sizeChange(), so it does not come back through here.
bool TimeBetween::sizeChange(double w, double h) {
  const double before = width();
  const bool changed = UIComponent::sizeChange(w, h);
  if (changed && before != w) layout();
  return changed;
}

void TimeBetween::layout() {
  if (!panel_) return;
  const double r = Theme::ratio;
  title_->moveTo(0, top);
  if (addButton_) addButton_->moveTo(width() - addButton_->width(), top);
  // With ratio 1, top 20 and a component height of 80, the panel starts at 20 + 80 + 10 = 110.
  const double panelTop = top + Theme::componentHeight + kPanelGap * r;
  panel_->moveTo(0, panelTop);
  // Runs on from the caption into the slot rows. With itemHeight 80 and three slots, the caption
  // lies at 0, the slots at 80, 160 and 240, and the panel becomes 320 high.
  double y = 0;
  for (const auto& row : {caption_}) {
    row->moveTo(0, y);
    row->sizeChange(width(), itemHeight);
    y += itemHeight;
  }
  for (const auto& row : rows_) {
    row->moveTo(0, y);
    row->sizeChange(width(), itemHeight);
    y += itemHeight;
  }
  panel_->sizeChange(width(), y);
  panel_->drawSkin();
  UIComponent::sizeChange(width(), panelTop + y);
  drawSkin();
}

void TimeBetween::setValue(const Value& obj, bool) {
  if (obj.isNullish()) return;
  const std::u16string text = obj.toString();
  if (text.empty()) return;
  for (const auto& row : rows_) {
    if (panel_) panel_->removeChild(row.get());
    row->destory();
  }
  rows_.clear();
  size_t begin = 0;
  // The bound includes text.size() because begin may stand right behind a final comma. For "a,"
  // the second pass has begin 2, finds an empty part, skips it and sets begin to 3, which ends the
  // loop.
  while (begin <= text.size()) {
    const size_t comma = std::min(text.find(u',', begin), text.size());
    const std::u16string part = text.substr(begin, comma - begin);
    if (!part.empty() && part != u"null") {
      appendRow();
      rows_.back()->setValue(Value(part));
    }
    begin = comma + 1;
  }
  while (rows_.size() < static_cast<size_t>(kFilledRows)) appendRow();
  layout();
}

Value TimeBetween::getValue(const Value&, bool) const {
  std::u16string text;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Value slot = rows_[i]->getValue();
    if (slot.isNullish()) continue;
    text += slot.toString();
    // The comma depends on the row's position and not on what follows: four rows with only the
    // first and third filled give "a,c,".
    if (i + 1 < rows_.size()) text += u",";
  }
  return Value(text);
}

bool TimeBetween::validate(bool showtip) {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (!rows_[i]->validate(showtip)) return false;
    const Value slot = rows_[i]->getValue();
    if (slot.isNullish()) continue;
    // Looking only at earlier rows meets each pair once and names the upper row first: equal slots
    // in the second and fourth rows give j = 1 and i = 3, shown as 2 and 4. Only identical texts
    // clash.
    for (size_t j = 0; j < i; ++j) {
      const Value earlier = rows_[j]->getValue();
      if (earlier.isNullish() || earlier.toString() != slot.toString()) continue;
      if (showtip)
        framework::system::Alert::show(
            Value(u"第" + number(j + 1) + u"行和第" + number(i + 1) + u"行时间段相同！"));
      return false;
    }
  }
  return true;
}

const PropertyAccessors& TimeBetween::accessors() const {
  // Built on the first call from the base component's table and then shared by all instances.
  static const PropertyAccessors t = [] {
    PropertyAccessors table = framework::component::ComponentProperties::table();
    table.add(u"showAddMenu", FieldAccessor::of(&TimeBetween::showAddMenu));
    table.add(u"itemHeight", FieldAccessor::of(&TimeBetween::itemHeight));
    table.add(u"titleFontColor", FieldAccessor::of(&TimeBetween::titleFontColor));
    table.add(u"titleFontSize", FieldAccessor::of(&TimeBetween::titleFontSize));
    table.add(u"top", FieldAccessor::of(&TimeBetween::top));
    return table;
  }();
  return t;
}

platform::value::ClassInfo TimeBetween::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<TimeBetween>(); };
  c.methods[u"addRow"] = {0, [](platform::value::Instance& self, std::span<const Value>) {
                            if (auto* t = dynamic_cast<TimeBetween*>(&self)) t->addRow();
                            return Value();
                          }};
  return c;
}

namespace {
// Constructed along with the program's static objects, so no explicit call is needed to register
// the class.
const platform::value::ClassRegistration registration{[] { return TimeBetween::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::manager::classroom
