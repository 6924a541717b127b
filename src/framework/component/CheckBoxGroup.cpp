#include "framework/component/CheckBoxGroup.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "framework/ArrayList.h"
#include "framework/component/CheckBox.h"
#include "framework/component/ChoiceItem.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/UIProperties.h"
#include "framework/system/Theme.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::framework::component {

using platform::value::Array;
using platform::value::numberValue;
using platform::value::Value;
using system::Theme;
using Accessor = PropertyAccessors::Accessor;

namespace {

// Unset sizes: the group and its cells in plain pixels, the label margin in design pixels.
constexpr double kWidth = 300;
constexpr double kGridWidth = 70;
constexpr double kLeftMargin = 15;

// The values a value given to setValue names.
std::vector<Value> toValues(const Value& v) {
  std::vector<Value> out;
  if (auto a = v.asArray()) {
    out = a->items;
  } else if (auto list = v.as<ArrayList>()) {
    for (int32_t i = 0; i < list->length(); ++i) out.push_back(list->getItemAt(i));
  } else if (v.isString() || v.isNumber()) {
    const std::u16string text = v.toString();
    size_t begin = 0;
    for (;;) {
      const size_t comma = text.find(u',', begin);
      out.emplace_back(text.substr(begin, comma == std::u16string::npos ? comma : comma - begin));
      if (comma == std::u16string::npos) break;
      begin = comma + 1;
    }
  }
  return out;
}

bool containsExactly(const std::vector<Value>& values, const Value& v) {
  return std::any_of(values.begin(), values.end(),
                     [&](const Value& x) { return x.strictEquals(v); });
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

CheckBoxGroup& group(UIComponent& c) { return static_cast<CheckBoxGroup&>(c); }
const CheckBoxGroup& group(const UIComponent& c) { return static_cast<const CheckBoxGroup&>(c); }

// A property whose stored field is `field`, read through `get` and written through `set`.
template <class T, class Get, class Set>
Accessor property(std::optional<T> CheckBoxGroup::*field, Get get, Set set) {
  return {[get](const UIComponent& c) { return get(group(c)); },
          [set](UIComponent& c, const Value& v) { set(group(c), v); },
          [field](const UIComponent& c) { return fieldValue(group(c).*field); },
          [field](UIComponent& c) { (group(c).*field).reset(); }};
}

}  // namespace

CheckBoxGroup::CheckBoxGroup() = default;

CheckBoxGroup::~CheckBoxGroup() = default;

std::u16string CheckBoxGroup::classPath() const { return std::u16string(kClassPath); }

// --- Defaults ---

bool CheckBoxGroup::complex() const { return isDefault(u"complex") ? false : Table::complex(); }

double CheckBoxGroup::width() const { return isDefault(u"width") ? kWidth : Table::width(); }

double CheckBoxGroup::height() const {
  return isDefault(u"height") ? Theme::componentHeight : Table::height();
}

bool CheckBoxGroup::background() const {
  return isDefault(u"background") ? false : Table::background();
}

bool CheckBoxGroup::border() const { return isDefault(u"border") ? false : Table::border(); }

std::u16string_view CheckBoxGroup::orientation() const {
  return isDefault(u"orientation") ? u"horizontal" : Table::orientation();
}

double CheckBoxGroup::gridWidth() const {
  return isDefault(u"gridWidth") ? kGridWidth : Table::gridWidth();
}

double CheckBoxGroup::gridHeight() const {
  return isDefault(u"gridHeight") ? Theme::componentHeight : Table::gridHeight();
}

void CheckBoxGroup::setGridWidth(double w) {
  Table::setGridWidth(w);
  for (const auto& b : boxes()) {
    b->sizeChange(gridWidth(), b->height());
    b->refresh();
  }
}

void CheckBoxGroup::setGridHeight(double h) {
  Table::setGridHeight(h);
  for (const auto& b : boxes()) {
    b->sizeChange(b->width(), gridHeight());
    b->refresh();
  }
}

std::u16string CheckBoxGroup::fontFamily() const { return fontFamily_.value_or(Theme::fontFamily); }

uint32_t CheckBoxGroup::fontColor() const { return fontColor_.value_or(Theme::fontColor); }

int32_t CheckBoxGroup::fontSize() const { return fontSize_.value_or(Theme::fontSize); }

void CheckBoxGroup::setMaxSelected(int32_t n) {
  maxSelected_ = n;
  if (selectedCount() <= std::max(n, 0)) return;
  auto keep = tickedValues();
  keep->items.resize(static_cast<size_t>(std::max(n, 0)));
  setValue(Value(keep));
}

// --- The items ---

std::vector<std::shared_ptr<CheckBox>> CheckBoxGroup::boxes() const {
  std::vector<std::shared_ptr<CheckBox>> out;
  for (int i = 0; i < numChildren(); ++i)
    if (auto b = std::dynamic_pointer_cast<CheckBox>(getChildAt(i))) out.push_back(std::move(b));
  return out;
}

std::shared_ptr<ArrayList> CheckBoxGroup::dataProvider() const {
  if (designMode() == 0) return dataProvider_;
  auto labels = ArrayList::make();
  for (const auto& b : boxes()) labels->addItem(Value(b->label()));
  return labels;
}

void CheckBoxGroup::setDataProvider(std::shared_ptr<ArrayList> list) {
  clearChildren();
  dataProvider_ = std::move(list);
  if (!dataProvider_ || dataProvider_->length() == 0) return;
  auto self = std::dynamic_pointer_cast<CheckBoxGroup>(selfValue().asInstance());
  const std::u16string labelField = itemLabelField();
  const int32_t n = dataProvider_->length();
  for (int32_t i = 0; i < n; ++i) {
    const Value item = dataProvider_->getItemAt(i);
    auto b = std::make_shared<CheckBox>();
    if (ChoiceItem::isRecord(item)) {
      b->setData(item);
      b->setLabel(Value(ChoiceItem::label(item, labelField)));
    } else {
      b->setLabel(item);
    }
    b->setCheckBoxGroup(self);
    b->sizeChange(gridWidth(), gridHeight());
    b->setBottomLine(bottomLine() && i < n - 1);
    applyLabelStyle(*b);
    b->refresh();
    addChild(b);
  }
}

void CheckBoxGroup::setItemNumber(int32_t n) {
  if (n < 0) return;
  setDataProvider(ChoiceItem::resized(dataProvider_, n, kNewItem, kMaxItems));
}

void CheckBoxGroup::applyLabelStyle(CheckBox& b) const {
  b.setShapeType(shapeType());
  b.setLeftMargin(kLeftMargin * Theme::ratio);
  b.setFontFamily(fontFamily());
  b.setFontAlpha(fontAlpha());
  b.setFontColor(fontColor());
  b.setFontSize(fontSize());
  b.setMultiline(multiline());
  b.setWordWrap(wordWrap());
}

// --- Selection and value ---

Value CheckBoxGroup::boxValue(const CheckBox& b) const {
  if (b.data().isNullish()) return Value(b.label());
  return ChoiceItem::value(b.data(), itemValueField(), itemLabelField());
}

std::shared_ptr<ArrayList> CheckBoxGroup::selectedItems() const {
  auto out = ArrayList::make();
  for (const auto& b : boxes())
    if (b->state() == CheckBox::kOn)
      out->addItem(b->data().isNullish() ? Value(b->label()) : b->data());
  return out;
}

int32_t CheckBoxGroup::selectedCount() const {
  int32_t n = 0;
  for (const auto& b : boxes())
    if (b->state() == CheckBox::kOn) ++n;
  return n;
}

std::shared_ptr<Array> CheckBoxGroup::tickedValues() const {
  auto out = Array::make();
  for (const auto& b : boxes())
    if (b->state() == CheckBox::kOn) out->push(boxValue(*b));
  return out;
}

Value CheckBoxGroup::getValueAsArray() const {
  auto values = tickedValues();
  return values->empty() ? Value::null() : Value(values);
}

Value CheckBoxGroup::getLabelAsArray() const {
  auto labels = Array::make();
  for (const auto& b : boxes()) {
    if (b->state() != CheckBox::kOn) continue;
    labels->push(
        Value(b->data().isNullish() ? b->label() : ChoiceItem::label(b->data(), itemLabelField())));
  }
  return labels->empty() ? Value::null() : Value(labels);
}

Value CheckBoxGroup::getLabelValue() const {
  const Value labels = getLabelAsArray();
  if (labels.isNullish()) return Value::null();
  return Value(ArrayList::make(labels)->join(u","));
}

Value CheckBoxGroup::getValue(const Value&, bool) const {
  auto values = tickedValues();
  const auto n = static_cast<int64_t>(values->size());
  if (n == 0 || n < minSelected() || n > maxSelected()) return Value::null();
  const std::u16string type = valueType();
  if (type == u"Array") return Value(values);
  if (type == u"ArrayList") return Value(ArrayList::make(Value(values)));
  return Value(ArrayList::make(Value(values))->join(u","));
}

void CheckBoxGroup::setValue(const Value& v, bool) {
  std::vector<Value> values = toValues(v);
  const auto limit = static_cast<size_t>(std::max(maxSelected(), 0));
  if (values.size() > limit) values.resize(limit);
  const auto current = tickedValues();
  if (!current->empty() && current->size() == values.size() &&
      std::equal(values.begin(), values.end(), current->items.begin(), ChoiceItem::equals)) {
    return;
  }
  // The sender may be taken away by a change handler.
  const Value keep = selfValue();
  const auto list = boxes();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const Value value = boxValue(**it);
    const bool tick =
        containsExactly(values, value) || containsExactly(values, Value(value.toString()));
    (*it)->setValue(Value(tick));
  }
  valueChanged(selfValue());
}

void CheckBoxGroup::valueChanged(const Value& target, bool valueType) {
  const Value keep = selfValue();
  auto changed = target.as<CheckBox>();
  if (changed && maxSelected() == 1 && changed->state() == CheckBox::kOn &&
      changed->checkBoxGroup().get() == this) {
    for (const auto& b : boxes())
      if (b != changed && b->state() == CheckBox::kOn) b->setValueWithOutChange(Value(false), true);
  }
  Table::valueChanged(selfValue(), valueType);
}

// --- Life cycle ---

void CheckBoxGroup::refresh() {
  Table::refresh();
  const auto list = boxes();
  // Boxes built before the group was shared (by setArgs in its making) learn their group here.
  auto self = std::dynamic_pointer_cast<CheckBoxGroup>(selfValue().asInstance());
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (self) (*it)->setCheckBoxGroup(self);
    applyLabelStyle(**it);
    (*it)->refresh();
  }
  if (dataProvider_) return;
  std::weak_ptr<CheckBoxGroup> weak =
      std::dynamic_pointer_cast<CheckBoxGroup>(selfValue().asInstance());
  const Value deliver = platform::value::makeFunction([weak](Value list) {
    if (auto g = weak.lock()) g->setDataProvider(ChoiceItem::toList(list));
  });
  executeEvent(loadFunction_, deliver);
}

void CheckBoxGroup::destory() {
  Table::destory();
  loadFunction_ = Value::null();
}

// --- Designer support ---

std::shared_ptr<ArrayList> CheckBoxGroup::propertyList() const {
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
  list->addAll(Value(P::selectedNum()));
  return list;
}

const PropertyAccessors& CheckBoxGroup::accessors() const {
  static const PropertyAccessors t = buildTable(Table::accessors());
  return t;
}

PropertyAccessors CheckBoxGroup::buildTable(const PropertyAccessors& base) {
  PropertyAccessors t = base;
  using G = CheckBoxGroup;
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
         [](UIComponent& c) { group(c).setDataProvider(nullptr); }});
  t.add(u"loadFunction", {[](const UIComponent& c) { return group(c).loadFunction(); },
                          [](UIComponent& c, const Value& v) { group(c).setLoadFunction(v); },
                          [](const UIComponent& c) { return group(c).loadFunction(); },
                          [](UIComponent& c) { group(c).setLoadFunction(Value::null()); }});
  auto text = [&t](std::u16string name, std::optional<std::u16string> G::*field,
                   std::u16string (G::*get)() const) {
    t.add(std::move(name), property(
                               field, [get](const G& g) { return Value((g.*get)()); },
                               [field](G& g, const Value& v) { g.*field = optionalText(v); }));
  };
  text(u"itemLabelField", &G::itemLabelField_, &G::itemLabelField);
  text(u"itemValueField", &G::itemValueField_, &G::itemValueField);
  text(u"valueType", &G::valueType_, &G::valueType);
  text(u"shapeType", &G::shapeType_, &G::shapeType);
  text(u"fontFamily", &G::fontFamily_, &G::fontFamily);
  auto flag = [&t](std::u16string name, std::optional<bool> G::*field, bool (G::*get)() const) {
    t.add(std::move(name), property(
                               field, [get](const G& g) { return Value((g.*get)()); },
                               [field](G& g, const Value& v) { g.*field = v.toBoolean(); }));
  };
  flag(u"multiline", &G::multiline_, &G::multiline);
  flag(u"wordWrap", &G::wordWrap_, &G::wordWrap);
  flag(u"bottomLine", &G::bottomLine_, &G::bottomLine);
  t.add(u"minSelected", property(
                            &G::minSelected_, [](const G& g) { return Value(g.minSelected()); },
                            [](G& g, const Value& v) { g.setMinSelected(v.toInt32()); }));
  t.add(u"maxSelected", property(
                            &G::maxSelected_, [](const G& g) { return Value(g.maxSelected()); },
                            [](G& g, const Value& v) { g.setMaxSelected(v.toInt32()); }));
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

platform::value::ClassInfo CheckBoxGroup::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Table::kClassPath);
  c.factory = [] { return std::make_shared<CheckBoxGroup>(); };
  c.methods[u"setItemNumber"] = {1, [](platform::value::Instance& self, std::span<const Value> a) {
                                   if (auto* g = dynamic_cast<CheckBoxGroup*>(&self))
                                     g->setItemNumber(a.empty() ? 0 : a[0].toInt32());
                                   return Value();
                                 }};
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return CheckBoxGroup::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
