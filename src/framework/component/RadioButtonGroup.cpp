#include "framework/component/RadioButtonGroup.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "framework/ArrayList.h"
#include "framework/component/ChoiceItem.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/RadioButton.h"
#include "framework/component/UIProperties.h"
#include "framework/system/Theme.h"
#include "platform/text/TextField.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::value::numberValue;
using platform::value::Record;
using platform::value::Value;
using system::Theme;
using Accessor = PropertyAccessors::Accessor;

namespace {

// Unset sizes in design pixels.
constexpr double kWidth = 400;
constexpr double kGridWidth = 180;
constexpr double kGap = 20;
constexpr double kBoxSize = 30;

// The values that clear the choice rather than select the item of the flag false.
bool isClearing(const Value& v) {
  if (v.isNullish()) return true;
  if (v.isString()) return v.asString().empty();
  if (v.isNumber()) return v.asDouble() == 0;
  if (v.isBool()) return !v.asBool();
  return false;
}

std::optional<std::u16string> optionalText(const Value& v) {
  return v.isNullish() ? std::nullopt : std::optional<std::u16string>(v.toString());
}

template <class T>
Value fieldValue(const std::optional<T>& o) {
  if (!o) return Value::null();
  if constexpr (std::is_same_v<T, uint32_t> || std::is_same_v<T, double>)
    return numberValue(static_cast<double>(*o));
  else
    return Value(*o);
}

RadioButtonGroup& group(UIComponent& c) { return static_cast<RadioButtonGroup&>(c); }
const RadioButtonGroup& group(const UIComponent& c) {
  return static_cast<const RadioButtonGroup&>(c);
}

template <class T, class Get, class Set>
Accessor property(std::optional<T> RadioButtonGroup::*field, Get get, Set set) {
  return {[get](const UIComponent& c) { return get(group(c)); },
          [set](UIComponent& c, const Value& v) { set(group(c), v); },
          [field](const UIComponent& c) { return fieldValue(group(c).*field); },
          [field](UIComponent& c) { (group(c).*field).reset(); }};
}

}  // namespace

RadioButtonGroup::RadioButtonGroup() = default;

RadioButtonGroup::~RadioButtonGroup() = default;

std::u16string RadioButtonGroup::classPath() const { return std::u16string(kClassPath); }

// --- Defaults ---

bool RadioButtonGroup::complex() const { return isDefault(u"complex") ? false : Table::complex(); }

double RadioButtonGroup::width() const {
  return isDefault(u"width") ? kWidth * Theme::ratio : Table::width();
}

double RadioButtonGroup::height() const {
  return isDefault(u"height") ? Theme::componentHeight : Table::height();
}

bool RadioButtonGroup::background() const {
  return isDefault(u"background") ? false : Table::background();
}

bool RadioButtonGroup::border() const { return isDefault(u"border") ? false : Table::border(); }

std::u16string_view RadioButtonGroup::orientation() const {
  return isDefault(u"orientation") ? u"horizontal" : Table::orientation();
}

int32_t RadioButtonGroup::gridVGap() const {
  return isDefault(u"gridVGap") ? Value(kGap * Theme::ratio).toInt32() : Table::gridVGap();
}

int32_t RadioButtonGroup::gridHGap() const {
  return isDefault(u"gridHGap") ? Value(kGap * Theme::ratio).toInt32() : Table::gridHGap();
}

double RadioButtonGroup::gridWidth() const {
  return isDefault(u"gridWidth") ? kGridWidth * Theme::ratio : Table::gridWidth();
}

double RadioButtonGroup::gridHeight() const {
  return isDefault(u"gridHeight") ? Theme::componentHeight : Table::gridHeight();
}

void RadioButtonGroup::setGridWidth(double w) {
  Table::setGridWidth(w);
  for (const auto& b : buttons()) {
    b->sizeChange(gridWidth(), b->height());
    b->refresh();
  }
}

void RadioButtonGroup::setGridHeight(double h) {
  Table::setGridHeight(h);
  for (const auto& b : buttons()) {
    b->sizeChange(b->width(), gridHeight());
    b->refresh();
  }
}

double RadioButtonGroup::boxSize() const { return boxSize_.value_or(kBoxSize * Theme::ratio); }

std::u16string RadioButtonGroup::fontFamily() const {
  return fontFamily_.value_or(Theme::fontFamily);
}

uint32_t RadioButtonGroup::fontColor() const { return fontColor_.value_or(Theme::fontColor); }

int32_t RadioButtonGroup::fontSize() const { return fontSize_.value_or(Theme::fontSize); }

// --- The items ---

std::vector<std::shared_ptr<RadioButton>> RadioButtonGroup::buttons() const {
  std::vector<std::shared_ptr<RadioButton>> out;
  for (int i = 0; i < numChildren(); ++i)
    if (auto b = std::dynamic_pointer_cast<RadioButton>(getChildAt(i))) out.push_back(std::move(b));
  return out;
}

std::shared_ptr<ArrayList> RadioButtonGroup::dataProvider() const {
  if (designMode() == 0) return dataProvider_;
  auto labels = ArrayList::make();
  for (const auto& b : buttons()) labels->addItem(Value(b->label()));
  return labels;
}

void RadioButtonGroup::setDataProvider(std::shared_ptr<ArrayList> list) {
  clearChildren();
  if (!list || list->length() == 0) return;
  dataProvider_ = std::move(list);
  const std::u16string labelField = itemLabelField();
  const int32_t n = dataProvider_->length();
  for (int32_t i = 0; i < n; ++i) {
    const Value item = dataProvider_->getItemAt(i);
    auto b = std::make_shared<RadioButton>();
    // The style first: isHtmlText decides how the label is read.
    applyLabelStyle(*b);
    if (ChoiceItem::isRecord(item)) {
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

void RadioButtonGroup::setItemNumber(int32_t n) {
  if (n < 0) return;
  setDataProvider(ChoiceItem::resized(dataProvider_, n, kNewItem, kMaxItems));
}

void RadioButtonGroup::applyLabelStyle(RadioButton& b) const {
  b.setFontFamily(fontFamily());
  b.setFontAlpha(fontAlpha());
  b.setFontColor(fontColor());
  b.setFontSize(fontSize());
  b.setIsHtmlText(isHtmlText());
  b.setMultiline(multiline());
  b.setWordWrap(wordWrap());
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
  if (ChoiceItem::equals(v, getValue())) return;
  const Value keep = selfValue();
  const auto list = buttons();
  const bool clearing = isClearing(v);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const Value value = buttonValue(**it);
    const bool falseItem = value.isBool() && !value.asBool();
    (*it)->setValue(Value(!(clearing && falseItem) && ChoiceItem::equals(value, v)));
  }
  valueChanged(selfValue());
}

void RadioButtonGroup::valueChanged(const Value& target, bool valueType) {
  const Value keep = selfValue();
  if (auto changed = target.as<RadioButton>(); changed && changed->getValue().asBool()) {
    for (const auto& b : buttons())
      if (b != changed) b->setValueWithOutChange(Value(false));
  }
  Table::valueChanged(selfValue(), valueType);
}

// --- Life cycle ---

void RadioButtonGroup::refresh() {
  Table::refresh();
  const auto list = buttons();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    applyLabelStyle(**it);
    (*it)->refresh();
  }
}

// --- Designer support ---

std::shared_ptr<ArrayList> RadioButtonGroup::propertyList() const {
  using P = UIProperties;
  std::shared_ptr<ArrayList> list =
      P::basic(true, true, true, true, /*complex*/ false, /*value*/ false, /*valueField*/ true,
               /*enabled*/ true, /*visible*/ true, /*reg*/ false, /*printVisible*/ true,
               /*required*/ true, /*validateTip*/ true, /*click*/ false, /*change*/ true,
               /*title*/ true, /*titleColor*/ true);
  list->addAll(Value(P::skin()));
  list->addAll(Value(P::text(true, true, true, true, false, false, false, false, false, false,
                             false, false, false, false, false, false, false, false, false, false,
                             false, false, false, false)));
  list->addAll(
      Value(P::layOut(false, false, false, false, false, false, false, /*orientation*/ true,
                      /*gridVGap*/ true, /*gridHGap*/ true, /*gridWidth*/ true,
                      /*gridHeight*/ true)));
  list->addAll(Value(P::dataProviderProperties(true, true, true, /*itemIconField*/ false,
                                               /*itemNumber*/ false,
                                               /*defaultSelectedIndex*/ false,
                                               /*defaultText*/ false)));
  return list;
}

const PropertyAccessors& RadioButtonGroup::accessors() const {
  static const PropertyAccessors t = buildTable(Table::accessors());
  return t;
}

PropertyAccessors RadioButtonGroup::buildTable(const PropertyAccessors& base) {
  PropertyAccessors t = base;
  using G = RadioButtonGroup;
  t.add(u"dataProvider",
        {[](const UIComponent& c) {
           auto l = group(c).dataProvider();
           return l ? Value(l) : Value::null();
         },
         [](UIComponent& c, const Value& v) { group(c).setDataProvider(ChoiceItem::toList(v)); },
         [](const UIComponent& c) {
           const auto& l = group(c).dataProvider_;
           return l ? Value(l) : Value::null();
         },
         [](UIComponent& c) {
           group(c).clearChildren();
           group(c).dataProvider_.reset();
         }});
  auto text = [&t](std::u16string name, std::optional<std::u16string> G::*field,
                   std::u16string (G::*get)() const) {
    t.add(std::move(name), property(
                               field, [get](const G& g) { return Value((g.*get)()); },
                               [field](G& g, const Value& v) { g.*field = optionalText(v); }));
  };
  text(u"itemLabelField", &G::itemLabelField_, &G::itemLabelField);
  text(u"itemValueField", &G::itemValueField_, &G::itemValueField);
  text(u"fontFamily", &G::fontFamily_, &G::fontFamily);
  auto flag = [&t](std::u16string name, std::optional<bool> G::*field, bool (G::*get)() const) {
    t.add(std::move(name), property(
                               field, [get](const G& g) { return Value((g.*get)()); },
                               [field](G& g, const Value& v) { g.*field = v.toBoolean(); }));
  };
  flag(u"isHtmlText", &G::isHtmlText_, &G::isHtmlText);
  flag(u"multiline", &G::multiline_, &G::multiline);
  flag(u"wordWrap", &G::wordWrap_, &G::wordWrap);
  t.add(u"boxSize", property(
                        &G::boxSize_, [](const G& g) { return numberValue(g.boxSize()); },
                        [](G& g, const Value& v) { g.setBoxSize(v.toNumber()); }));
  t.add(u"fontColor", property(
                          &G::fontColor_, [](const G& g) { return numberValue(g.fontColor()); },
                          [](G& g, const Value& v) { g.setFontColor(v.toUint32()); }));
  t.add(u"fontAlpha", property(
                          &G::fontAlpha_, [](const G& g) { return numberValue(g.fontAlpha()); },
                          [](G& g, const Value& v) { g.setFontAlpha(v.toNumber()); }));
  t.add(u"fontSize", property(
                         &G::fontSize_, [](const G& g) { return Value(g.fontSize()); },
                         [](G& g, const Value& v) { g.setFontSize(v.toInt32()); }));
  return t;
}

platform::value::ClassInfo RadioButtonGroup::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Table::kClassPath);
  c.factory = [] { return std::make_shared<RadioButtonGroup>(); };
  c.methods[u"setItemNumber"] = {1, [](platform::value::Instance& self, std::span<const Value> a) {
                                   if (auto* g = dynamic_cast<RadioButtonGroup*>(&self))
                                     g->setItemNumber(a.empty() ? 0 : a[0].toInt32());
                                   return Value();
                                 }};
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return RadioButtonGroup::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
