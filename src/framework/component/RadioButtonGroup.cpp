/*
 * Builds a radio button for each provider item and presents them as one value. The group stores no
 * selection: getValue() and selectedItem() look for the first button that is on each time. Changes
 * arrive in two ways: setValue() compares every button with the given value, and a tapped button
 * reports to valueChanged(), which turns the others off. Both end in ChoiceGroup::valueChanged()
 * with the group as the target.
 */
#include "framework/component/RadioButtonGroup.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "framework/ArrayList.h"
#include "framework/component/ChoiceItem.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/RadioButton.h"
#include "framework/system/Theme.h"
#include "platform/text/TextField.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::value::numberValue;
using platform::value::Record;
using platform::value::Value;
using system::Theme;

namespace {

// Unset sizes in design pixels.
constexpr double kWidth = 400;
constexpr double kGridWidth = 180;
constexpr double kGap = 20;
constexpr double kBoxSize = 30;

// The values that clear the choice rather than select the item of the flag false.
bool isClearing(const Value& v) {
  // Among texts only the empty one clears: "0" does not, while the number 0 does.
  if (v.isNullish()) return true;
  if (v.isString()) return v.asString().empty();
  if (v.isNumber()) return v.asDouble() == 0;
  if (v.isBool()) return !v.asBool();
  return false;
}

}  // namespace

RadioButtonGroup::RadioButtonGroup() = default;

RadioButtonGroup::~RadioButtonGroup() = default;

std::u16string RadioButtonGroup::classPath() const { return std::u16string(kClassPath); }

// --- Defaults ---

double RadioButtonGroup::width() const {
  return isDefault(u"width") ? kWidth * Theme::ratio : ChoiceGroup::width();
}

// Gaps are whole pixels, so the scaled default is converted, while the widths stay doubles. At
// ratio 1.5 the gap is 30.
int32_t RadioButtonGroup::gridVGap() const {
  return isDefault(u"gridVGap") ? Value(kGap * Theme::ratio).toInt32() : ChoiceGroup::gridVGap();
}

int32_t RadioButtonGroup::gridHGap() const {
  return isDefault(u"gridHGap") ? Value(kGap * Theme::ratio).toInt32() : ChoiceGroup::gridHGap();
}

double RadioButtonGroup::gridWidth() const {
  return isDefault(u"gridWidth") ? kGridWidth * Theme::ratio : ChoiceGroup::gridWidth();
}

double RadioButtonGroup::boxSize() const { return boxSize_.value_or(kBoxSize * Theme::ratio); }

// --- The items ---

std::vector<std::shared_ptr<RadioButton>> RadioButtonGroup::buttons() const {
  // The result is a snapshot in child order that shares ownership of the buttons, so a caller can
  // walk it while handlers add or remove children. Children of other types are passed over.
  std::vector<std::shared_ptr<RadioButton>> out;
  for (int i = 0; i < numChildren(); ++i)
    if (auto b = std::dynamic_pointer_cast<RadioButton>(getChildAt(i))) out.push_back(std::move(b));
  return out;
}

std::vector<std::shared_ptr<Text>> RadioButtonGroup::itemControls() const {
  const auto list = buttons();
  return {list.begin(), list.end()};
}

std::shared_ptr<ArrayList> RadioButtonGroup::itemLabels() const {
  auto labels = ArrayList::make();
  for (const auto& b : buttons()) labels->addItem(Value(b->label()));
  return labels;
}

void RadioButtonGroup::setDataProvider(std::shared_ptr<ArrayList> list) {
  clearChildren();
  if (!list || list->length() == 0) return;
  storeProvider(std::move(list));
  // The move above leaves list empty, so the items are read back from the stored provider.
  const auto& items = storedProvider();
  const std::u16string labelField = itemLabelField();
  const int32_t n = items->length();
  for (int32_t i = 0; i < n; ++i) {
    const Value item = items->getItemAt(i);
    auto b = std::make_shared<RadioButton>();
    // The style first: isHtmlText decides how the label is read.
    applyLabelStyle(*b);
    if (ChoiceItem::isRecord(item)) {
      // buttonValue() and selectedItem() tell a record item from a text item by this data, so it
      // is set for records only.
      b->setData(item);
      b->setLabel(Value(ChoiceItem::label(item, labelField)));
    } else {
      b->setLabel(item);
    }
    b->sizeChange(gridWidth(), gridHeight());
    b->refresh();
    addChild(b);
  }
}

void RadioButtonGroup::applyLabelStyle(RadioButton& b) const {
  applyTextStyle(b);
  b.setIsHtmlText(isHtmlText());
  b.setBoxSize(boxSize());
}

// --- Selection and value ---

Value RadioButtonGroup::buttonValue(const RadioButton& b) const {
  // The plain caption: a styled label reads back as markup the field made.
  if (b.data().isNullish()) return Value(std::u16string(b.textField()->text()));
  return ChoiceItem::value(b.data(), itemValueField(), itemLabelField());
}

std::shared_ptr<RadioButton> RadioButtonGroup::firstSelected() const {
  for (const auto& b : buttons())
    if (b->getValue().asBool()) return b;
  return nullptr;
}

Value RadioButtonGroup::selectedItem() const {
  auto b = firstSelected();
  if (!b) return Value(Record::make());
  return b->data().isNullish() ? Value(b->label()) : b->data();
}

Value RadioButtonGroup::getValue(const Value&, bool) const {
  auto b = firstSelected();
  return b ? buttonValue(*b) : Value::null();
}

void RadioButtonGroup::setValue(const Value& v, bool) {
  // Setting an equal value ends here, with no report. With nothing selected the comparison is
  // against null.
  if (ChoiceItem::equals(v, getValue())) return;
  const Value keep = selfValue();
  const auto list = buttons();
  const bool clearing = isClearing(v);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const Value value = buttonValue(**it);
    // An item whose value is the flag false stays off for setValue(0) or setValue(false), whatever
    // equals() says. An item whose value is the number 0 is not excluded and can still be selected
    // by 0.
    const bool falseItem = value.isBool() && !value.asBool();
    (*it)->setValue(Value(!(clearing && falseItem) && ChoiceItem::equals(value, v)));
  }
  // The target is the group, not a button, so valueChanged() skips its turn-off loop and equal
  // items stay selected together. The buttons' setValue() is silent, which makes this the one
  // report.
  valueChanged(selfValue());
}

void RadioButtonGroup::valueChanged(const Value& target, bool valueType) {
  const Value keep = selfValue();
  // Say A is on and B is tapped: B is already on when it reports, A is turned off here, then the
  // group reports once. The order matters: with A still on, firstSelected() could return A and a
  // handler would read the old value.
  if (auto changed = target.as<RadioButton>(); changed && changed->getValue().asBool()) {
    for (const auto& b : buttons())
      if (b != changed) b->setValueWithOutChange(Value(false));
  }
  ChoiceGroup::valueChanged(selfValue(), valueType);
}

// --- Life cycle ---

void RadioButtonGroup::refresh() {
  ChoiceGroup::refresh();
  // Existing buttons hold copies of the style, so a property changed on the group is written to
  // them again before each one's refresh.
  const auto list = buttons();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    applyLabelStyle(**it);
    (*it)->refresh();
  }
}

// --- Designer support ---

const PropertyAccessors& RadioButtonGroup::accessors() const {
  // Built on the first call from a copy of the choice group's table, then shared by every group.
  static const PropertyAccessors t = buildTable(ChoiceGroup::accessors());
  return t;
}

PropertyAccessors RadioButtonGroup::buildTable(const PropertyAccessors& base) {
  PropertyAccessors t = base;
  using G = RadioButtonGroup;
  t.add(u"isHtmlText", optionalField(
                           &G::isHtmlText_, [](const G& g) { return Value(g.isHtmlText()); },
                           [](G& g, const Value& v) { g.setIsHtmlText(v.toBoolean()); }));
  t.add(u"boxSize", optionalField(
                        &G::boxSize_, [](const G& g) { return numberValue(g.boxSize()); },
                        [](G& g, const Value& v) { g.setBoxSize(v.toNumber()); }));
  return t;
}

platform::value::ClassInfo RadioButtonGroup::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Table::kClassPath);
  c.factory = [] { return std::make_shared<RadioButtonGroup>(); };
  addMethods(c);
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return RadioButtonGroup::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
