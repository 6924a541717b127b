/*
 * Layers the choice controls' defaults, text style and by-name properties over the grid. A field
 * left unset stays empty and its getter supplies the theme or fixed default, so the stored reading
 * can tell "unset" from "set to the default". Subclasses supply the controls through itemControls
 * and rebuild them in setDataProvider, which the item-count method and the property table both go
 * through. The property table is built once from the grid's table and shared by the instances.
 */
#include "framework/component/ChoiceGroup.h"

#include <memory>
#include <utility>

#include "framework/ArrayList.h"
#include "framework/component/ChoiceItem.h"
#include "framework/component/Text.h"
#include "framework/component/UIProperties.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::value::numberValue;
using platform::value::Value;
using system::Theme;

namespace {

// Unchecked downcasts for the dataProvider row, which sits in a table that ChoiceGroup objects
// answer.
ChoiceGroup& group(UIComponent& c) { return static_cast<ChoiceGroup&>(c); }
const ChoiceGroup& group(const UIComponent& c) { return static_cast<const ChoiceGroup&>(c); }

}  // namespace

ChoiceGroup::ChoiceGroup() = default;

ChoiceGroup::~ChoiceGroup() = default;

// --- Defaults ---

bool ChoiceGroup::complex() const { return isDefault(u"complex") ? false : Table::complex(); }

// The theme height stands in until a height is set; from then on the grid's own getter answers.
// The other overrides here that ask isDefault work the same way.
double ChoiceGroup::height() const {
  return isDefault(u"height") ? Theme::componentHeight : Table::height();
}

bool ChoiceGroup::background() const {
  return isDefault(u"background") ? false : Table::background();
}

bool ChoiceGroup::border() const { return isDefault(u"border") ? false : Table::border(); }

std::u16string_view ChoiceGroup::orientation() const {
  return isDefault(u"orientation") ? u"horizontal" : Table::orientation();
}

double ChoiceGroup::gridHeight() const {
  return isDefault(u"gridHeight") ? Theme::componentHeight : Table::gridHeight();
}

// Stores first, because the loop reads the width back through the virtual getter and so hands out
// what a subclass answers. Each control keeps its own height: a 70 by 30 control becomes 120 by 30
// after setGridWidth(120).
void ChoiceGroup::setGridWidth(double w) {
  Table::setGridWidth(w);
  for (const auto& c : itemControls()) {
    c->sizeChange(gridWidth(), c->height());
    c->refresh();
  }
}

void ChoiceGroup::setGridHeight(double h) {
  Table::setGridHeight(h);
  for (const auto& c : itemControls()) {
    c->sizeChange(c->width(), gridHeight());
    c->refresh();
  }
}

std::u16string ChoiceGroup::fontFamily() const { return fontFamily_.value_or(Theme::fontFamily); }

uint32_t ChoiceGroup::fontColor() const { return fontColor_.value_or(Theme::fontColor); }

int32_t ChoiceGroup::fontSize() const { return fontSize_.value_or(Theme::fontSize); }

// Passes the getters' answers rather than the raw fields, so an unset field still overwrites what
// the control had, for example alpha 1. The group's font setters only store, so a new style
// reaches the controls when this runs again.
void ChoiceGroup::applyTextStyle(Text& c) const {
  c.setFontFamily(fontFamily());
  c.setFontAlpha(fontAlpha());
  c.setFontColor(fontColor());
  c.setFontSize(fontSize());
  c.setMultiline(multiline());
  c.setWordWrap(wordWrap());
}

// --- The items ---

std::shared_ptr<ArrayList> ChoiceGroup::dataProvider() const {
  // Outside a designer mode the caller shares the stored list itself, not a copy.
  if (designMode() == 0) return dataProvider_;
  return itemLabels();
}

// Starts from the stored list, not from dataProvider(), which in a designer mode would turn
// records into bare labels. Going through setDataProvider rebuilds the controls to match: 3 items
// and n = 5 add captions ending in 4 and 5.
void ChoiceGroup::setItemNumber(int32_t n) {
  if (n < 0) return;
  setDataProvider(ChoiceItem::resized(dataProvider_, n, newItemCaption(), kMaxItems));
}

// --- Designer support ---

std::shared_ptr<ArrayList> ChoiceGroup::propertyList() const {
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

Value ChoiceGroup::stored(const std::optional<std::u16string>& field) {
  return field ? Value(*field) : Value::null();
}

Value ChoiceGroup::stored(const std::optional<bool>& field) {
  return field ? Value(*field) : Value::null();
}

Value ChoiceGroup::stored(const std::optional<int32_t>& field) {
  return field ? Value(*field) : Value::null();
}

// Goes through double because a uint32_t can exceed the int32_t range: 0xFFFFFFFF is 4294967295,
// which a double holds exactly.
Value ChoiceGroup::stored(const std::optional<uint32_t>& field) {
  return field ? numberValue(static_cast<double>(*field)) : Value::null();
}

Value ChoiceGroup::stored(const std::optional<double>& field) {
  return field ? numberValue(*field) : Value::null();
}

// An empty text still sets the field, so a label field given as "" reads as "", not as "label".
std::optional<std::u16string> ChoiceGroup::optionalText(const Value& v) {
  return v.isNullish() ? std::nullopt : std::optional<std::u16string>(v.toString());
}

// The qualified call to the grid's accessors avoids virtual dispatch, which would lead back to the
// most derived override while this table is still being built.
const PropertyAccessors& ChoiceGroup::accessors() const {
  static const PropertyAccessors t = buildTable(Table::accessors());
  return t;
}

PropertyAccessors ChoiceGroup::buildTable(const PropertyAccessors& base) {
  PropertyAccessors t = base;
  using G = ChoiceGroup;
  // The plain reading follows the design mode and may give labels, while the stored reading gives
  // the list itself. Writing a value that is neither list nor array passes a null list to the
  // subclass.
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
           // Resets the field directly instead of calling setDataProvider with null, whose
           // handling of a null list differs by subclass. The controls go too, so none outlives
           // the list it was built from.
           group(c).clearChildren();
           group(c).dataProvider_.reset();
         }});
  // The row's lambdas capture the member pointers by value because they outlive this function; the
  // table is captured by reference only for adding rows here.
  auto text = [&t](std::u16string name, std::optional<std::u16string> G::*field,
                   std::u16string (G::*get)() const) {
    t.add(std::move(name), optionalField(
                               field, [get](const G& g) { return Value((g.*get)()); },
                               [field](G& g, const Value& v) { g.*field = optionalText(v); }));
  };
  text(u"itemLabelField", &G::itemLabelField_, &G::itemLabelField);
  text(u"itemValueField", &G::itemValueField_, &G::itemValueField);
  text(u"fontFamily", &G::fontFamily_, &G::fontFamily);
  // Unlike the text rows, a write here stores a flag whatever it is given, so writing null does
  // not unset the field; setDefault does. The numeric rows below behave the same.
  auto flag = [&t](std::u16string name, std::optional<bool> G::*field, bool (G::*get)() const) {
    t.add(std::move(name), optionalField(
                               field, [get](const G& g) { return Value((g.*get)()); },
                               [field](G& g, const Value& v) { g.*field = v.toBoolean(); }));
  };
  flag(u"multiline", &G::multiline_, &G::multiline);
  flag(u"wordWrap", &G::wordWrap_, &G::wordWrap);
  t.add(u"fontColor", optionalField(
                          &G::fontColor_, [](const G& g) { return numberValue(g.fontColor()); },
                          [](G& g, const Value& v) { g.setFontColor(v.toUint32()); }));
  t.add(u"fontAlpha", optionalField(
                          &G::fontAlpha_, [](const G& g) { return numberValue(g.fontAlpha()); },
                          [](G& g, const Value& v) { g.setFontAlpha(v.toNumber()); }));
  t.add(u"fontSize", optionalField(
                         &G::fontSize_, [](const G& g) { return Value(g.fontSize()); },
                         [](G& g, const Value& v) { g.setFontSize(v.toInt32()); }));
  return t;
}

void ChoiceGroup::addMethods(platform::value::ClassInfo& info) {
  info.methods[u"setItemNumber"] = {1,
                                    [](platform::value::Instance& self, std::span<const Value> a) {
                                      // A call on an instance of another class does nothing. A
                                      // missing argument counts as 0, which cuts the provider to
                                      // an empty list, while a negative one leaves it as it is.
                                      if (auto* g = dynamic_cast<ChoiceGroup*>(&self))
                                        g->setItemNumber(a.empty() ? 0 : a[0].toInt32());
                                      return Value();
                                    }};
}

}  // namespace orvo::framework::component
