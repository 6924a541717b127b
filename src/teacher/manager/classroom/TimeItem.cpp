/*
 * Shows a start and an end time as two tappable labels and lets the user pick each on hour and
 * minute wheels. start_ and end_ are the state; the labels mirror them through show(), which
 * follows every change to either text. A tap runs choose(), which opens the wheels, and their
 * change handler writes back through setHalf(). check() judges the two texts, and validate() turns
 * its answer into an alert.
 */
#include "teacher/manager/classroom/TimeItem.h"

#include "framework/component/ComponentProperties.h"
#include "framework/component/Label.h"
#include "framework/component/NumberChoser.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/system/Alert.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/FieldAccessor.h"

namespace orvo::teacher::manager::classroom {

using framework::component::Label;
using framework::component::NumberChoser;
using framework::component::PropertyAccessors;
using framework::system::Alert;
using framework::system::OrvoSystem;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Value;

namespace {

std::shared_ptr<Label> half() {
  auto label = std::make_shared<Label>();
  label->setHorizontalAlign(u"center");
  label->setBackground(false);
  return label;
}

}  // namespace

// Both labels exist from construction on, so setValue(), show() and layout() need no null checks,
// even before the first refresh().
TimeItem::TimeItem()
    : fontColor(Theme::fontColor),
      fontSize(Theme::fontSize),
      startLabel_(half()),
      endLabel_(half()) {
  setBackground(false);
  addChild(startLabel_);
  addChild(endLabel_);
  for (const bool startHalf : {true, false}) {
    auto& label = startHalf ? startLabel_ : endLabel_;
    // The label keeps this handler, so a strong pointer to the label inside it would be a cycle
    // that never frees it.
    const std::weak_ptr<Label> weakLabel = label;
    // The row itself is reached through the label's parent: the row is not yet shared here.
    label->setClick(Value(makeFunction([weakLabel, startHalf] {
      auto l = weakLabel.lock();
      auto row = l ? std::dynamic_pointer_cast<TimeItem>(l->getParent()) : nullptr;
      if (row) row->choose(startHalf);
    })));
  }
}

TimeItem::~TimeItem() = default;

std::u16string TimeItem::classPath() const { return std::u16string(kClassPath); }

std::u16string TimeItem::check(std::u16string_view start, std::u16string_view end) {
  // The empty cases must go first, since an empty text sorts before any time and would otherwise
  // reach the comparisons. Those rely on two-digit hours: "09:00" sorts before "10:00", but "9:00"
  // would sort after it.
  if (start.empty() && end.empty()) return {};
  if (start.empty()) return u"请选择开始时间！";
  if (end.empty()) return u"请选择结束时间！";
  if (start == end) return u"开始时间不能等于结束时间！";
  if (start > end) return u"开始时间不能大于结束时间！";
  return {};
}

void TimeItem::refresh() {
  // The font settings reach the labels only here, so a change to fontColor or fontSize shows after
  // the next refresh().
  for (const auto& label : {startLabel_, endLabel_}) {
    label->setFontColor(fontColor);
    label->setFontSize(fontSize);
    label->refresh();
  }
  show();
  UIComponent::refresh();
  layout();
}

bool TimeItem::sizeChange(double w, double h) {
  const bool changed = UIComponent::sizeChange(w, h);
  if (changed) layout();
  return changed;
}

void TimeItem::layout() {
  const double w = width() / 2;
  startLabel_->moveTo(0, 0);
  startLabel_->sizeChange(w, height());
  endLabel_->moveTo(w, 0);
  endLabel_->sizeChange(width() - w, height());
}

void TimeItem::_drawSkin(uint32_t bgc, double bga, uint32_t bc, double ba) {
  UIComponent::_drawSkin(bgc, bga, bc, ba);
  auto& g = graphics();
  const double line = std::max(1.0, Theme::ratio);
  g.lineStyle(line, kLineColor, 1);
  g.moveTo(width() / 2, 0);
  g.lineTo(width() / 2, height());
  // A stroke is centred on its path, so the bottom line is raised by half its thickness to stay
  // inside the row: at ratio 2 and height 100 it runs at 99 and covers 98 to 100.
  g.moveTo(0, height() - line / 2);
  g.lineTo(width(), height() - line / 2);
}

void TimeItem::setValue(const Value& obj, bool) {
  if (obj.isNullish()) return;
  const std::u16string text = obj.toString();
  if (text.empty()) return;
  const size_t dash = text.find(u'-');
  // Without a "-" dash is npos, and substr then takes the whole text as the start.
  start_ = text.substr(0, dash);
  if (dash == std::u16string::npos) {
    end_.clear();
  } else {
    // Anything from a second "-" on is dropped: in "08:00-09:30-x" dash is 5 and next is 11, so
    // the end is the 5 characters from position 6, "09:30".
    const size_t next = text.find(u'-', dash + 1);
    end_ = text.substr(dash + 1, next == std::u16string::npos ? next : next - dash - 1);
  }
  show();
}

// A half-filled row gives "08:00-" or "-09:30", which setValue() splits back into the same halves.
// Null is what lets TimeBetween pass over an empty row.
Value TimeItem::getValue(const Value&, bool) const {
  if (start_.empty() && end_.empty()) return Value::null();
  std::u16string slot = start_;
  slot += u'-';
  slot += end_;
  return Value(slot);
}

bool TimeItem::validate(bool showtip) {
  const std::u16string message = check(start_, end_);
  if (message.empty()) return true;
  if (showtip) Alert::show(Value(message));
  return false;
}

void TimeItem::show() {
  startLabel_->setValueWithOutChange(Value(start_));
  endLabel_->setValueWithOutChange(Value(end_));
}

void TimeItem::setHalf(bool startHalf, std::u16string text) {
  (startHalf ? start_ : end_) = std::move(text);
  show();
}

void TimeItem::choose(bool startHalf) {
  if (!editable) return;
  const OrvoSystem* root = OrvoSystem::current();
  const double r = Theme::ratio;
  auto wheels = std::make_shared<NumberChoser>();
  wheels->firstMaximum = 23;
  wheels->secondMaximum = 59;
  wheels->zeroize = true;
  wheels->separator = u":";
  std::u16string shown = startHalf ? start_ : end_;
  if (shown.empty()) {
    // Characters 12 to 16 of the date and time now: "HH:mm".
    const std::u16string now =
        framework::tools::DateUtil::formatDate(Value(OrvoSystem::serverDate()));
    // substr() throws when its start lies past the end, so the start is capped at the text's
    // length. "2024-05-01 08:30:00" gives "08:30".
    shown.assign(std::u16string_view(now).substr(std::min<size_t>(11, now.size()), 5));
  }
  wheels->defaultText = std::move(shown);
  wheels->setWidth(root ? root->width() : 720 * r);
  wheels->setHeight(7 * Theme::componentHeight);
  // Sets the wheels flush with the bottom edge: with a root 1280 high and a component height of
  // 80, they are 560 high and start at 720.
  wheels->moveTo(0, (root ? root->height() : 1280 * r) - wheels->height());
  // The open picker must not keep a closed row alive, and a strong pointer to the picker in its
  // own handler would be a cycle.
  const std::weak_ptr<TimeItem> row = std::dynamic_pointer_cast<TimeItem>(shared_from_this());
  const std::weak_ptr<NumberChoser> picker = wheels;
  wheels->setChange(Value(makeFunction([row, picker, startHalf] {
    auto self = row.lock();
    auto w = picker.lock();
    // The new time is stored without a check, so a start after the end can stand until validate()
    // is called.
    if (self && w) self->setHalf(startHalf, w->selectedItem().toString());
  })));
  framework::system::PopUp::show(wheels);
}

const PropertyAccessors& TimeItem::accessors() const {
  static const PropertyAccessors t = [] {
    PropertyAccessors table = framework::component::ComponentProperties::table();
    table.add(u"editable", FieldAccessor::of(&TimeItem::editable));
    table.add(u"fontColor", FieldAccessor::of(&TimeItem::fontColor));
    table.add(u"fontSize", FieldAccessor::of(&TimeItem::fontSize));
    return table;
  }();
  return t;
}

platform::value::ClassInfo TimeItem::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  // The row must be owned by a shared_ptr, because choose() calls shared_from_this().
  c.factory = [] { return std::make_shared<TimeItem>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return TimeItem::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::manager::classroom
