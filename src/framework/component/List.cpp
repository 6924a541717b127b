/*
 * Turns a list of items into tappable rows and keeps one current value that decides which rows are
 * highlighted. Writing the data provider and refreshing both end in buildRows, which drops the old
 * rows and makes new ones through makeRow and paintRow. A tap travels from the row's click
 * function to rowTapped, which repaints the existing rows instead of rebuilding them. The accessor
 * table near the end exposes the same fields by property name.
 */
#include "framework/component/List.h"

#include <memory>

#include "framework/ArrayList.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::framework::component {

using platform::value::Value;
using system::Theme;

namespace {

// Both are design pixels, multiplied by Theme::ratio where used; the starting height holds ten
// rows of the default height.
constexpr double kItemHeight = 75;
constexpr double kHeight = 750;

}  // namespace

List::List() : itemHeight_(kItemHeight * Theme::ratio) {
  setTop(0);
  setBottom(0);
  setLeft(0);
  setRight(0);
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(0);
  setHeight(kHeight * Theme::ratio);
}

List::~List() = default;

std::u16string List::classPath() const { return std::u16string(kClassPath); }

// --- Items ---

void List::setDataProvider(std::shared_ptr<ArrayList> items) {
  dataProvider_ = std::move(items);
  buildRows();
}

// A record {label: "A", value: 3} gives "A", the number 7 gives "7", and a record lacking the
// label field gives the empty text.
std::u16string List::rowText(const Value& item) const {
  if (item.isNullish()) return u"";
  if (item.isString() || item.isNumber() || item.isBool()) return item.toString();
  const Value label = item.get(itemLabelField_);
  return label.isNullish() ? std::u16string() : label.toString();
}

Value List::rowValue(const Value& item) const {
  if (item.isNullish()) return Value::null();
  if (item.isString() || item.isNumber() || item.isBool()) return item;
  const Value v = item.get(itemValueField_);
  // A missing field becomes null, so such a record matches a current value of null.
  return v.isUndefined() ? Value::null() : v;
}

bool List::sameValue(const Value& a, const Value& b) {
  // Null is settled before the loose comparison, so 0 or an empty text can never match it.
  if (a.isNullish() || b.isNullish()) return a.isNullish() && b.isNullish();
  return a.looseEquals(b);
}

// --- Value ---

void List::setValue(const Value& v, bool) { value_ = v.isUndefined() ? Value::null() : v; }

Value List::getValue(const Value&, bool) const { return value_; }

// Stops at the first match, while buildRows highlights each matching row: with row values 1, 2, 2
// and the current value 2, the last two rows are highlighted and the second item is returned.
Value List::selectedItem() const {
  if (!dataProvider_) return Value::null();
  for (int32_t i = 0; i < dataProvider_->length(); ++i) {
    const Value item = dataProvider_->getItemAt(i);
    if (sameValue(rowValue(item), value_)) return item;
  }
  return Value::null();
}

// Keeps the type of what it finds, unlike rowText: an item 7 gives the number 7, and a missing
// label gives null instead of an empty text.
Value List::getLabelValue() const {
  const Value item = selectedItem();
  if (item.isNullish()) return Value::null();
  if (item.isString() || item.isNumber() || item.isBool()) return item;
  const Value label = item.get(itemLabelField_);
  return label.isUndefined() ? Value::null() : label;
}

// --- Rows ---

void List::refresh() {
  Form::refresh();
  // Rows take displayAreaWidth when they are made, so a changed width reaches them through this
  // rebuild.
  buildRows();
}

void List::buildRows() {
  clearChildren();
  // Leaves before the height is fitted, so a list that becomes empty keeps its last height.
  if (!dataProvider_ || dataProvider_->length() == 0) return;
  const int32_t n = dataProvider_->length();
  for (int32_t i = 0; i < n; ++i) {
    const Value item = dataProvider_->getItemAt(i);
    addChild(makeRow(item, sameValue(rowValue(item), value_)));
  }
  // Done once after the last row, because each fit also runs up through the enclosing containers.
  if (needToRealHeight_) toRealHealHeight();
}

std::shared_ptr<FormItem> List::makeRow(const Value& item, bool highlighted) {
  auto row = std::make_shared<FormItem>();
  row->setLabel(std::nullopt);
  row->sizeChange(displayAreaWidth(), itemHeight_);
  // rowTapped reads the item back from here, so a tap needs no row index.
  row->setData(item);
  row->setBackground(true);
  auto text = std::make_shared<Label>();
  text->setHorizontalAlign(u"center");
  text->setValueWithOutChange(Value(rowText(item)));
  row->setComponent(Value(text));
  // Finds its list through the row, so the row holds no reference to it.
  row->setClick(Value(platform::value::makeFunction([](const Value& ui) {
    auto tapped = ui.as<FormItem>();
    if (!tapped) return;
    if (auto list = std::dynamic_pointer_cast<List>(tapped->getParent())) list->rowTapped(tapped);
  })));
  row->refresh();
  // Has to follow setComponent: paintRow looks the text up through the row and would otherwise
  // colour only the background.
  paintRow(*row, highlighted);
  return row;
}

void List::paintRow(FormItem& row, bool highlighted) {
  row.setBackgroundColor(highlighted ? kHighlightBackground : 0xFFFFFF);
  row.drawSkin();
  if (auto text = std::dynamic_pointer_cast<Text>(row.componentUI())) {
    text->setFontColor(highlighted ? Theme::systemColor : kPlainColor);
    text->refresh();
  }
}

// Clears every row first because duplicate values can have highlighted several; afterwards only
// the tapped one stands out.
void List::rowTapped(const std::shared_ptr<FormItem>& row) {
  const int n = numChildren();
  for (int i = 0; i < n; ++i) {
    if (auto r = std::dynamic_pointer_cast<FormItem>(getChildAt(i))) paintRow(*r, false);
  }
  paintRow(*row, true);
  // Stored before the callback runs, so a handler that calls getValue() already sees the new
  // value.
  value_ = rowValue(row->data());
  if (auto f = clickComplete_.asFunction()) f->call({Value(row)});
}

void List::toRealHealHeight() {
  // The extent is measured first: before the first layout it is not known yet.
  calculateWH();
  Form::toRealHealHeight();
  // The parent comes after the list itself since its content height depends on this one; a parent
  // that is no Container ends the chain.
  if (auto parent = std::dynamic_pointer_cast<Container>(getParent())) parent->toRealHealHeight();
}

// --- Properties and class ---

const PropertyAccessors& List::accessors() const {
  // Built at the first call and shared by all lists; its functions receive the component as an
  // argument and hold no list.
  static const PropertyAccessors t = buildTable();
  return t;
}

namespace {

// The cast is unchecked, so the table may only be used with a List, as it is when reached through
// List::accessors.
List& list(UIComponent& c) { return static_cast<List&>(c); }
const List& list(const UIComponent& c) { return static_cast<const List&>(c); }

// A property without an unset state: its field answers its value, setDefault puts `reset` back.
PropertyAccessors::Accessor plain(std::function<Value(const UIComponent&)> get,
                                  std::function<void(UIComponent&, const Value&)> set,
                                  Value reset) {
  // One getter fills both read slots. Resetting runs the ordinary setter with its effects, so a
  // reset dataProvider also removes the rows.
  return {get, set, get, [set, reset](UIComponent& c) { set(c, reset); }};
}

}  // namespace

PropertyAccessors List::buildTable() {
  PropertyAccessors t = buildProperties(u"horizontalAlign");
  t.add(u"dataProvider", plain(
                             [](const UIComponent& c) {
                               const auto& d = list(c).dataProvider();
                               return d ? Value(d) : Value::null();
                             },
                             [](UIComponent& c, const Value& v) {
                               // Null clears the list, an ArrayList is handed on as the same
                               // object, and anything else goes through ArrayList::make.
                               if (v.isNullish())
                                 list(c).setDataProvider(nullptr);
                               else if (auto l = v.as<ArrayList>())
                                 list(c).setDataProvider(l);
                               else
                                 list(c).setDataProvider(ArrayList::make(v));
                             },
                             Value::null()));
  t.add(u"itemLabelField",
        plain([](const UIComponent& c) { return Value(list(c).itemLabelField()); },
              [](UIComponent& c, const Value& v) { list(c).setItemLabelField(v.toString()); },
              Value(u"label")));
  t.add(u"itemValueField",
        plain([](const UIComponent& c) { return Value(list(c).itemValueField()); },
              [](UIComponent& c, const Value& v) { list(c).setItemValueField(v.toString()); },
              Value(u"value")));
  t.add(u"itemHeight",
        plain([](const UIComponent& c) { return Value(list(c).itemHeight()); },
              [](UIComponent& c, const Value& v) { list(c).setItemHeight(v.toNumber()); },
              Value(kItemHeight * Theme::ratio)));
  // Writing the flag only stores it; the height is next fitted when rows are built.
  t.add(u"needToRealHeight",
        plain([](const UIComponent& c) { return Value(list(c).needToRealHeight()); },
              [](UIComponent& c, const Value& v) { list(c).setNeedToRealHeight(v.toBoolean()); },
              Value(true)));
  t.add(u"clickComplete",
        plain([](const UIComponent& c) { return list(c).clickComplete(); },
              [](UIComponent& c, const Value& v) { list(c).setClickComplete(v); }, Value::null()));
  t.add(u"itemLeft",
        plain([](const UIComponent& c) { return Value(list(c).itemLeft()); },
              [](UIComponent& c, const Value& v) { list(c).setItemLeft(v.toNumber()); }, Value(0)));
  t.add(
      u"itemRight",
      plain([](const UIComponent& c) { return Value(list(c).itemRight()); },
            [](UIComponent& c, const Value& v) { list(c).setItemRight(v.toNumber()); }, Value(0)));
  return t;
}

platform::value::ClassInfo List::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Form::kClassPath);
  // Makes an object with the constructor's defaults, to be filled in through the accessor table.
  c.factory = [] { return std::make_shared<List>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return List::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
