/*
 * Builds a check box for each item of a list and turns their states into one value. The boxes are
 * the group's own children, and selection, count and value are read from them afresh, so there is
 * no second record to keep in step. A box asks selectedCount and the limits before it changes,
 * then reports to valueChanged, which enforces single choice and passes the report on with the
 * group as sender. The list comes from setDataProvider, or from the load function when refresh
 * finds none stored.
 */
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
using platform::value::Value;
using system::Theme;

namespace {

// Unset sizes: the group and its cells in plain pixels, the label margin in design pixels.
constexpr double kWidth = 300;
constexpr double kGridWidth = 70;
constexpr double kLeftMargin = 15;

// The values a value given to setValue names.
std::vector<Value> toValues(const Value& v) {
  // Arrays and lists give their elements; text and numbers are split at commas, so "a,b" gives two
  // texts and 5 gives the text "5". An empty text gives one empty part, while null, a boolean or
  // another kind of value gives no values at all.
  std::vector<Value> out;
  if (auto a = v.asArray()) {
    // A copy of the elements, so that cutting the result to the maximum in setValue leaves the
    // caller's array as it was.
    out = a->items;
  } else if (auto list = v.as<ArrayList>()) {
    for (int32_t i = 0; i < list->length(); ++i) out.push_back(list->getItemAt(i));
  } else if (v.isString() || v.isNumber()) {
    const std::u16string text = v.toString();
    size_t begin = 0;
    for (;;) {
      const size_t comma = text.find(u',', begin);
      // Made apart from the push: GCC 12 warns of an uninitialised text when a temporary text
      // is moved straight into the list here.
      const Value part(text.substr(begin, comma == std::u16string::npos ? comma : comma - begin));
      out.push_back(part);
      if (comma == std::u16string::npos) break;
      begin = comma + 1;
    }
  }
  return out;
}

// Strict comparison, with no conversion between number and text; setValue makes up for this by
// asking twice.
bool containsExactly(const std::vector<Value>& values, const Value& v) {
  return std::any_of(values.begin(), values.end(),
                     [&](const Value& x) { return x.strictEquals(v); });
}

CheckBoxGroup& group(UIComponent& c) { return static_cast<CheckBoxGroup&>(c); }
const CheckBoxGroup& group(const UIComponent& c) { return static_cast<const CheckBoxGroup&>(c); }

}  // namespace

CheckBoxGroup::CheckBoxGroup() = default;

CheckBoxGroup::~CheckBoxGroup() = default;

std::u16string CheckBoxGroup::classPath() const { return std::u16string(kClassPath); }

// --- Defaults ---

double CheckBoxGroup::width() const { return isDefault(u"width") ? kWidth : ChoiceGroup::width(); }

double CheckBoxGroup::gridWidth() const {
  return isDefault(u"gridWidth") ? kGridWidth : ChoiceGroup::gridWidth();
}

// Lowering the limit unticks the surplus from the end: with A, B and C on and a new limit of 2, A
// and B are kept. A negative limit counts as 0 here.
void CheckBoxGroup::setMaxSelected(int32_t n) {
  // Stored first, because setValue below cuts its values to the limit in force.
  maxSelected_ = n;
  if (selectedCount() <= std::max(n, 0)) return;
  auto keep = tickedValues();
  keep->items.resize(static_cast<size_t>(std::max(n, 0)));
  setValue(Value(keep));
}

// --- The items ---

std::vector<std::shared_ptr<CheckBox>> CheckBoxGroup::boxes() const {
  // Collected from the children in child order, which is therefore the order of values and labels
  // too; children of other kinds are skipped. The returned pointers keep the boxes alive while a
  // caller loops over them.
  std::vector<std::shared_ptr<CheckBox>> out;
  for (int i = 0; i < numChildren(); ++i)
    if (auto b = std::dynamic_pointer_cast<CheckBox>(getChildAt(i))) out.push_back(std::move(b));
  return out;
}

std::vector<std::shared_ptr<Text>> CheckBoxGroup::itemControls() const {
  const auto list = boxes();
  return {list.begin(), list.end()};
}

std::shared_ptr<ArrayList> CheckBoxGroup::itemLabels() const {
  auto labels = ArrayList::make();
  for (const auto& b : boxes()) labels->addItem(Value(b->label()));
  return labels;
}

void CheckBoxGroup::setDataProvider(std::shared_ptr<ArrayList> list) {
  // The old boxes go before anything else, so a null or empty list leaves the group without boxes.
  clearChildren();
  storeProvider(std::move(list));
  const auto& items = storedProvider();
  if (!items || items->length() == 0) return;
  // Null while the group is not yet held by a shared pointer; the boxes then start without a
  // group, and refresh gives it to them.
  auto self = std::dynamic_pointer_cast<CheckBoxGroup>(selfValue().asInstance());
  const std::u16string labelField = itemLabelField();
  const int32_t n = items->length();
  for (int32_t i = 0; i < n; ++i) {
    const Value item = items->getItemAt(i);
    auto b = std::make_shared<CheckBox>();
    // A record is kept as the box's data, and value and label are looked up in it by field name.
    // Any other item becomes the label, the data stays unset, and boxValue then takes the label as
    // the value.
    if (ChoiceItem::isRecord(item)) {
      b->setData(item);
      b->setLabel(Value(ChoiceItem::label(item, labelField)));
    } else {
      b->setLabel(item);
    }
    b->setCheckBoxGroup(self);
    b->sizeChange(gridWidth(), gridHeight());
    // The line separates neighbours, so the last box has none: of three boxes, the first two get
    // it.
    b->setBottomLine(bottomLine() && i < n - 1);
    applyLabelStyle(*b);
    // Refreshed after group, size and style are set, so that its first layout already uses them.
    b->refresh();
    addChild(b);
  }
}

// Used both when a box is built and on refresh, so a style changed on the group reaches existing
// boxes at the next refresh. The margin grows with the theme: a ratio of 2 gives 30 pixels.
void CheckBoxGroup::applyLabelStyle(CheckBox& b) const {
  b.setShapeType(shapeType());
  b.setLeftMargin(kLeftMargin * Theme::ratio);
  applyTextStyle(b);
}

// --- Selection and value ---

Value CheckBoxGroup::boxValue(const CheckBox& b) const {
  // Unset data marks a box built from a plain item, whose label is its value.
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

// Counts only boxes that are on, so a box in the null state does not use up the maximum. CheckBox
// relies on this count for its limits.
int32_t CheckBoxGroup::selectedCount() const {
  int32_t n = 0;
  for (const auto& b : boxes())
    if (b->state() == CheckBox::kOn) ++n;
  return n;
}

// Makes a new array on each call, so setMaxSelected can shorten it without touching the selection.
std::shared_ptr<Array> CheckBoxGroup::tickedValues() const {
  auto out = Array::make();
  for (const auto& b : boxes())
    if (b->state() == CheckBox::kOn) out->push(boxValue(*b));
  return out;
}

// Gives the ticked values whatever the limits say, unlike getValue, and null when nothing is
// ticked.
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
  // Null is passed on as null, so "nothing ticked" is not mistaken for an empty label text.
  const Value labels = getLabelAsArray();
  if (labels.isNullish()) return Value::null();
  return Value(ArrayList::make(labels)->join(u","));
}

Value CheckBoxGroup::getValue(const Value&, bool) const {
  auto values = tickedValues();
  const auto n = static_cast<int64_t>(values->size());
  // A selection outside the limits has no value: with a minimum of 2 and one box on, the result is
  // null although a box is ticked. The signed 64-bit count keeps the comparison right for negative
  // limits.
  if (n == 0 || n < minSelected() || n > maxSelected()) return Value::null();
  const std::u16string type = valueType();
  if (type == u"Array") return Value(values);
  if (type == u"ArrayList") return Value(ArrayList::make(Value(values)));
  // Any type name other than the two above gives text: the values 1 and 3 become "1,3".
  return Value(ArrayList::make(Value(values))->join(u","));
}

// Cuts the given values to the maximum, leaves if they are already the selection, and otherwise
// tells each box to be on or off. The boxes still apply the group's limits themselves.
void CheckBoxGroup::setValue(const Value& v, bool) {
  std::vector<Value> values = toValues(v);
  // A negative maximum has to become 0 before the cast, or it would turn into a huge unsigned
  // limit.
  const auto limit = static_cast<size_t>(std::max(maxSelected(), 0));
  if (values.size() > limit) values.resize(limit);
  const auto current = tickedValues();
  // Compared place by place in box order: with a and b ticked, "a,b" returns here but "b,a" goes
  // on. An empty selection is never treated as unchanged, so setting null on it still reports. The
  // size test comes first because std::equal reads as many current values as there are given ones.
  if (!current->empty() && current->size() == values.size() &&
      std::equal(values.begin(), values.end(), current->items.begin(), ChoiceItem::equals)) {
    return;
  }
  // The sender may be taken away by a change handler.
  const Value keep = selfValue();
  const auto list = boxes();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const Value value = boxValue(**it);
    // The second test lets text match a numeric value: a box with the value 3 is ticked by "3,4",
    // whose parts are texts. It does not work the other way round: the number 3 in an array leaves
    // a box with the text "3" off.
    const bool tick =
        containsExactly(values, value) || containsExactly(values, Value(value.toString()));
    (*it)->setValue(Value(tick));
  }
  // Reports once for the whole set, on top of what the boxes reported for their own changes.
  valueChanged(selfValue());
}

void CheckBoxGroup::valueChanged(const Value& target, bool valueType) {
  const Value keep = selfValue();
  auto changed = target.as<CheckBox>();
  // Acts only on a box that has just gone on and belongs to this very group, so a box going off,
  // or one owned by another group, leaves the others alone.
  if (changed && maxSelected() == 1 && changed->state() == CheckBox::kOn &&
      changed->checkBoxGroup().get() == this) {
    for (const auto& b : boxes())
      if (b != changed && b->state() == CheckBox::kOn) b->setValueWithOutChange(Value(false), true);
  }
  // The sender handed on is the group, not the box, so listeners read the joint value.
  ChoiceGroup::valueChanged(selfValue(), valueType);
}

// --- Life cycle ---

void CheckBoxGroup::refresh() {
  ChoiceGroup::refresh();
  const auto list = boxes();
  // Boxes built before the group was shared (by setArgs in its making) learn their group here.
  auto self = std::dynamic_pointer_cast<CheckBoxGroup>(selfValue().asInstance());
  // Styles are applied again before a box refreshes, so its layout uses the group's current
  // settings.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (self) (*it)->setCheckBoxGroup(self);
    applyLabelStyle(**it);
    (*it)->refresh();
  }
  // The load function is asked only while no list is stored; after one has arrived, further
  // refreshes do not load again.
  if (storedProvider()) return;
  // Held weakly, because the load function may keep the callback for a later answer: the callback
  // does not keep the group alive, and an answer that comes after the group is gone is dropped.
  std::weak_ptr<CheckBoxGroup> weak =
      std::dynamic_pointer_cast<CheckBoxGroup>(selfValue().asInstance());
  const Value deliver = platform::value::makeFunction([weak](Value list) {
    if (auto g = weak.lock()) g->setDataProvider(ChoiceItem::toList(list));
  });
  executeEvent(loadFunction_, deliver);
}

void CheckBoxGroup::destory() {
  ChoiceGroup::destory();
  // Lets go of whatever the callback captured; one that captured the group would otherwise hold on
  // to it.
  loadFunction_ = Value::null();
}

// --- Designer support ---

std::shared_ptr<ArrayList> CheckBoxGroup::propertyList() const {
  std::shared_ptr<ArrayList> list = ChoiceGroup::propertyList();
  list->addAll(Value(UIProperties::selectedNum()));
  return list;
}

const PropertyAccessors& CheckBoxGroup::accessors() const {
  // The qualified call fetches the base's table; an unqualified one would call this method again.
  // The copy is made once and shared by all groups.
  static const PropertyAccessors t = buildTable(ChoiceGroup::accessors());
  return t;
}

PropertyAccessors CheckBoxGroup::buildTable(const PropertyAccessors& base) {
  PropertyAccessors t = base;
  using G = CheckBoxGroup;
  // Written out by hand because the function is stored as a plain Value in which null itself means
  // unset, so the effective and the stored reader are the same.
  t.add(u"loadFunction", {[](const UIComponent& c) { return group(c).loadFunction(); },
                          [](UIComponent& c, const Value& v) { group(c).setLoadFunction(v); },
                          [](const UIComponent& c) { return group(c).loadFunction(); },
                          [](UIComponent& c) { group(c).setLoadFunction(Value::null()); }});
  t.add(u"valueType", optionalField(
                          &G::valueType_, [](const G& g) { return Value(g.valueType()); },
                          [](G& g, const Value& v) { g.setValueType(optionalText(v)); }));
  t.add(u"shapeType", optionalField(
                          &G::shapeType_, [](const G& g) { return Value(g.shapeType()); },
                          [](G& g, const Value& v) { g.setShapeType(optionalText(v)); }));
  t.add(u"bottomLine", optionalField(
                           &G::bottomLine_, [](const G& g) { return Value(g.bottomLine()); },
                           [](G& g, const Value& v) { g.setBottomLine(v.toBoolean()); }));
  t.add(u"minSelected", optionalField(
                            &G::minSelected_, [](const G& g) { return Value(g.minSelected()); },
                            [](G& g, const Value& v) { g.setMinSelected(v.toInt32()); }));
  // Writes through setMaxSelected, so lowering the limit by name also unticks the surplus boxes.
  t.add(u"maxSelected", optionalField(
                            &G::maxSelected_, [](const G& g) { return Value(g.maxSelected()); },
                            [](G& g, const Value& v) { g.setMaxSelected(v.toInt32()); }));
  return t;
}

platform::value::ClassInfo CheckBoxGroup::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Table::kClassPath);
  c.factory = [] { return std::make_shared<CheckBoxGroup>(); };
  addMethods(c);
  return c;
}

namespace {
// Runs during static initialisation and passes on a function, which leaves the making of the
// description to the registry.
const platform::value::ClassRegistration registration{[] { return CheckBoxGroup::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
