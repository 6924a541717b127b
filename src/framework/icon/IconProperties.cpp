/*
 * Describes the icon tile to code that works with properties and methods by name. build extends
 * the text component's accessor table with the tile's own entries, and table keeps the single
 * result for the life of the program. Each entry has four functions in a fixed order: read the
 * effective value, write, read what is stored, and reset to the default. classInfo offers the
 * callable steps and cache functions to the class registry, and addBrowseAction adds a file
 * chooser to the rows of a property list that edit the icon.
 */
#include "framework/icon/IconProperties.h"

#include "framework/component/DesignFileChooser.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/TextProperties.h"
#include "framework/icon/Icon.h"
#include "framework/icon/IconSwipe.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::icon {

using component::PropertyAccessors;
using component::UIComponent;
using platform::display::Rectangle;
using platform::value::Value;
using Accessor = PropertyAccessors::Accessor;

namespace {

// Null marks a field that was never set, which the effective value alone cannot show, since a
// getter may supply a default.
template <class T>
Value optionalValue(const std::optional<T>& o) {
  if (!o) return Value::null();
  // Booleans and strings go into a Value directly; numbers and colours pass through double, so
  // 0xFF0000 becomes 16711680.
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::u16string>)
    return Value(*o);
  else
    return platform::value::numberValue(static_cast<double>(*o));
}

// These overloads let stored wrap whatever type a getter returns. A uint32_t fits exactly in a
// double, so no colour loses bits.
Value asValue(double d) { return platform::value::numberValue(d); }
Value asValue(uint32_t u) { return platform::value::numberValue(static_cast<double>(u)); }
Value asValue(bool b) { return Value(b); }
Value asValue(const std::u16string& s) { return Value(s); }

// The cast is unchecked, so the accessors built here may be used only on components that really
// are Icon objects.
Icon& tile(UIComponent& c) { return static_cast<Icon&>(c); }
const Icon& tile(const UIComponent& c) { return static_cast<const Icon&>(c); }

// A property stored in Icon::*field, read through `get` and written through `set` (already
// converted); setDefault empties the field.
template <class T, class Get, class Set>
Accessor stored(std::optional<T> Icon::*field, Get get, Set set) {
  // The first two functions go through the tile's getter and setter, while the last two touch the
  // field itself. For an unset leftMargin_ the first returns what leftMargin() answers and the
  // third returns null. The reset does not call the setter, so whatever work the setter does
  // beyond storing is not done.
  return {[get](const UIComponent& c) { return asValue(get(tile(c))); },
          [set](UIComponent& c, const Value& v) { set(tile(c), v); },
          [field](const UIComponent& c) { return optionalValue(tile(c).*field); },
          [field](UIComponent& c) { (tile(c).*field).reset(); }};
}

// A value property whose field is its value (null: unset).
Accessor valueProp(std::function<Value(const Icon&)> get,
                   std::function<void(Icon&, const Value&)> set) {
  // Both readers are the same function here, and the reset is a write of null through the setter.
  // Resetting the icon therefore takes the path that removes the picture, not just the value.
  return {[get](const UIComponent& c) { return get(tile(c)); },
          [set](UIComponent& c, const Value& v) { set(tile(c), v); },
          [get](const UIComponent& c) { return get(tile(c)); },
          [set](UIComponent& c) { set(tile(c), Value::null()); }};
}

// A null written to one of these text properties reaches the setter in its string form; the reset
// accessor is what empties the field.
std::u16string textOf(const Value& v) { return v.toString(); }

// Produces the record form that toBounds reads, so bounds survive a round trip through a property
// value.
Value boundsValue(const std::optional<Rectangle>& r) {
  if (!r) return Value::null();
  using platform::value::numberValue;
  return Value(platform::value::Record::make({{u"x", numberValue(r->x)},
                                              {u"y", numberValue(r->y)},
                                              {u"width", numberValue(r->width)},
                                              {u"height", numberValue(r->height)}}));
}

// A record {x, y, width, height} (missing keys count as 0); anything else unsets.
std::optional<Rectangle> toBounds(const Value& v) {
  // Null, text and numbers all end here as no bounds.
  if (!v.isRecord() && !v.isInstance()) return std::nullopt;
  auto number = [&](std::u16string_view key) {
    // A value that does not convert to a number arrives as NaN and is turned into 0 so that it
    // cannot spread into the drag arithmetic. {x: 10, width: 200} thus becomes x 10, y 0, width
    // 200, height 0.
    const double d = v.get(key).toNumber();
    return std::isnan(d) ? 0.0 : d;
  };
  return Rectangle{number(u"x"), number(u"y"), number(u"width"), number(u"height")};
}

using Args = std::span<const Value>;

// A missing argument reads as a default Value, so a method called with too few arguments does not
// read past the span.
Value arg(Args a, size_t i) { return i < a.size() ? a[i] : Value(); }

// Wraps a step as a method the registry can call on an instance. On an object that is not an Icon
// the body is skipped without an error, and the caller gets a default Value in either case.
platform::value::Method method(int arity, std::function<void(Icon&, Args)> body) {
  return {arity, [body = std::move(body)](platform::value::Instance& self, Args a) {
            if (auto* t = dynamic_cast<Icon*>(&self)) body(*t, a);
            return Value();
          }};
}

}  // namespace

// Built on the first call and handed out by reference, so callers can hold on to the table without
// copying it.
const PropertyAccessors& IconProperties::table() {
  static const PropertyAccessors t = build();
  return t;
}

// Starts from the text component's full table, so properties not named below keep its accessors.
// The order matters for fontColor, whose entry is taken from that table, altered and put back; the
// base table must therefore contain it.
PropertyAccessors IconProperties::build() {
  PropertyAccessors t = component::TextProperties::build();

  // Text's styles under the tile's defaults.
  Accessor fontColor = *t.find(u"fontColor");
  // Only the effective read changes, to use the tile's own getter. The write, the stored read and
  // the reset remain those of the text component.
  fontColor.get = [](const UIComponent& c) { return asValue(tile(c).fontColor()); };
  t.add(u"fontColor", fontColor);
  // The margins and the two line settings are registered again because the tile keeps them in
  // fields of its own, and the accessors must read and clear those.
  t.add(u"leftMargin", stored(
                           &Icon::leftMargin_, [](const Icon& i) { return i.leftMargin(); },
                           [](Icon& i, const Value& v) { i.setLeftMargin(v.toNumber()); }));
  t.add(u"rightMargin", stored(
                            &Icon::rightMargin_, [](const Icon& i) { return i.rightMargin(); },
                            [](Icon& i, const Value& v) { i.setRightMargin(v.toNumber()); }));
  t.add(u"multiline", stored(
                          &Icon::multiline_, [](const Icon& i) { return i.multiline(); },
                          [](Icon& i, const Value& v) { i.setMultiline(v.toBoolean()); }));
  t.add(u"wordWrap", stored(
                         &Icon::wordWrap_, [](const Icon& i) { return i.wordWrap(); },
                         [](Icon& i, const Value& v) { i.setWordWrap(v.toBoolean()); }));

  // The picture.
  t.add(u"icon", valueProp([](const Icon& i) { return i.icon(); },
                           [](Icon& i, const Value& v) { i.setIcon(v); }));
  // Reports the live picture component or null. The empty write and reset mean that code which
  // applies or resets properties in bulk leaves the picture alone; it changes through icon.
  t.add(u"image", {[](const UIComponent& c) {
                     return tile(c).image() ? Value(tile(c).image()) : Value::null();
                   },
                   [](UIComponent&, const Value&) {},  // read-only
                   [](const UIComponent& c) {
                     return tile(c).image() ? Value(tile(c).image()) : Value::null();
                   },
                   [](UIComponent&) {}});
  // Kept as a Value without conversion, since a picture source can be text, bytes or a number. The
  // picture component receives it when load sets it up, before the picture's own value.
  t.add(u"defaultIcon", valueProp([](const Icon& i) { return i.defaultIcon(); },
                                  [](Icon& i, const Value& v) { i.setDefaultIcon(v); }));
  t.add(u"iconPadding", stored(
                            &Icon::iconPadding_, [](const Icon& i) { return i.iconPadding(); },
                            [](Icon& i, const Value& v) { i.setIconPadding(v.toNumber()); }));
  t.add(u"iconFillMode", stored(
                             &Icon::iconFillMode_, [](const Icon& i) { return i.iconFillMode(); },
                             [](Icon& i, const Value& v) { i.setIconFillMode(textOf(v)); }));
  t.add(u"iconVerticalAlign",
        stored(
            &Icon::iconVerticalAlign_, [](const Icon& i) { return i.iconVerticalAlign(); },
            [](Icon& i, const Value& v) { i.setIconVerticalAlign(textOf(v)); }));
  t.add(u"iconHorizontalAlign",
        stored(
            &Icon::iconHorizontalAlign_, [](const Icon& i) { return i.iconHorizontalAlign(); },
            [](Icon& i, const Value& v) { i.setIconHorizontalAlign(textOf(v)); }));
  // Stored as a Value and not as a plain number, so that null can stand for no colour set.
  t.add(u"targetColor", valueProp([](const Icon& i) { return i.targetColor(); },
                                  [](Icon& i, const Value& v) { i.setTargetColor(v); }));
  t.add(u"circularCuttingRadius",
        stored(
            &Icon::circularCuttingRadius_, [](const Icon& i) { return i.circularCuttingRadius(); },
            [](Icon& i, const Value& v) { i.setCircularCuttingRadius(v.toNumber()); }));
  t.add(u"useImageBackGround",
        stored(
            &Icon::useImageBackGround_, [](const Icon& i) { return i.useImageBackGround(); },
            [](Icon& i, const Value& v) { i.setUseImageBackGround(v.toBoolean()); }));
  t.add(u"direction", stored(
                          &Icon::direction_, [](const Icon& i) { return i.direction(); },
                          [](Icon& i, const Value& v) { i.setDirection(textOf(v)); }));

  // Selection and check mark.
  t.add(u"selected", {[](const UIComponent& c) { return Value(tile(c).selected()); },
                      [](UIComponent& c, const Value& v) { tile(c).setSelected(v.toBoolean()); },
                      [](const UIComponent& c) { return Value(tile(c).selected()); },
                      [](UIComponent& c) { tile(c).setSelected(false); }});
  // The selected look follows one pattern: colours are converted with toUint32 and alphas with
  // toNumber, and a reset empties the field so that the getter decides again.
  t.add(u"selectedColor",
        stored(
            &Icon::selectedColor_, [](const Icon& i) { return i.selectedColor(); },
            [](Icon& i, const Value& v) { i.setSelectedColor(v.toUint32()); }));
  t.add(u"selectedAlpha",
        stored(
            &Icon::selectedAlpha_, [](const Icon& i) { return i.selectedAlpha(); },
            [](Icon& i, const Value& v) { i.setSelectedAlpha(v.toNumber()); }));
  t.add(u"selectedBorderColor",
        stored(
            &Icon::selectedBorderColor_, [](const Icon& i) { return i.selectedBorderColor(); },
            [](Icon& i, const Value& v) { i.setSelectedBorderColor(v.toUint32()); }));
  t.add(u"selectedBorderAlpha",
        stored(
            &Icon::selectedBorderAlpha_, [](const Icon& i) { return i.selectedBorderAlpha(); },
            [](Icon& i, const Value& v) { i.setSelectedBorderAlpha(v.toNumber()); }));
  t.add(u"selectedFontColor",
        stored(
            &Icon::selectedFontColor_, [](const Icon& i) { return i.selectedFontColor(); },
            [](Icon& i, const Value& v) { i.setSelectedFontColor(v.toUint32()); }));
  t.add(u"needCheck", stored(
                          &Icon::needCheck_, [](const Icon& i) { return i.needCheck(); },
                          [](Icon& i, const Value& v) { i.setNeedCheck(v.toBoolean()); }));
  t.add(u"checkColor", stored(
                           &Icon::checkColor_, [](const Icon& i) { return i.checkColor(); },
                           [](Icon& i, const Value& v) { i.setCheckColor(v.toUint32()); }));
  // The two change properties hold their values as given; writing null and resetting come to the
  // same thing.
  t.add(u"beginSelectedChange",
        valueProp([](const Icon& i) { return i.beginSelectedChange(); },
                  [](Icon& i, const Value& v) { i.setBeginSelectedChange(v); }));
  t.add(u"selectedChange", valueProp([](const Icon& i) { return i.selectedChange(); },
                                     [](Icon& i, const Value& v) { i.setSelectedChange(v); }));

  // Badge.
  t.add(u"label2", valueProp([](const Icon& i) { return i.label2(); },
                             [](Icon& i, const Value& v) { i.setLabel2Value(v); }));

  // Swipe toggle and the drag properties under the tile's rules.
  t.add(u"autoSelectMode",
        {[](const UIComponent& c) { return Value(tile(c).autoSelectMode()); },
         [](UIComponent& c, const Value& v) {
           // Null is mapped to "none" here, because its string form would otherwise be passed on
           // as the name of a mode.
           tile(c).setAutoSelectMode(v.isNullish() ? u"none" : textOf(v));
         },
         [](const UIComponent& c) { return optionalValue(tile(c).autoSelectMode_); },
         [](UIComponent& c) {
           // The setter runs first so the tile can leave its current mode. The field is emptied
           // afterwards, so that the stored read gives null and not "none"; in the reverse order
           // the setter could fill it again.
           tile(c).setAutoSelectMode(u"none");
           tile(c).autoSelectMode_.reset();
         }});
  t.add(u"autoDrag", {[](const UIComponent& c) { return Value(tile(c).autoDrag()); },
                      [](UIComponent& c, const Value& v) { tile(c).setAutoDrag(v.toBoolean()); },
                      [](const UIComponent& c) { return optionalValue(tile(c).autoDrag_); },
                      [](UIComponent& c) {
                        // Emptying the field bypasses setAutoDrag, so the swipe handling has to be
                        // brought into line by hand. sync comes second because it must see the
                        // field already cleared.
                        tile(c).autoDrag_.reset();
                        IconSwipe::sync(tile(c));
                      }});
  // The effective read asks dragBounds(), while the stored read takes the field itself, so bounds
  // supplied by the getter are not mistaken for bounds that were set.
  t.add(u"dragBounds", {[](const UIComponent& c) { return boundsValue(tile(c).dragBounds()); },
                        [](UIComponent& c, const Value& v) { tile(c).setDragBounds(toBounds(v)); },
                        [](const UIComponent& c) { return boundsValue(tile(c).dragBounds_); },
                        [](UIComponent& c) { tile(c).setDragBounds(std::nullopt); }});
  // Not built with valueProp, because that would use dragEnd() for the stored read as well, and
  // the field can differ from what the getter returns.
  t.add(u"dragEnd", {[](const UIComponent& c) { return tile(c).dragEnd(); },
                     [](UIComponent& c, const Value& v) { tile(c).setDragEnd(v); },
                     [](const UIComponent& c) { return tile(c).dragEnd_; },
                     [](UIComponent& c) { tile(c).setDragEnd(Value::null()); }});
  return t;
}

// Names the text component as the base and gives a factory for new tiles. The property accessors
// are not part of this record; they come from table.
platform::value::ClassInfo IconProperties::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(Icon::kClassPath);
  c.basePath = std::u16string(component::Text::kClassPath);
  c.factory = [] { return std::make_shared<Icon>(); };
  // The steps that the events table names, each run with (tile, event).
  c.methods[u"BeginTouchMove"] = method(2, [](Icon& i, Args a) { i.BeginTouchMove(arg(a, 1)); });
  // In the event steps argument 0 is the tile, which is already known as the instance, so the
  // event is taken from argument 1.
  c.methods[u"beginRightClick"] = method(2, [](Icon& i, Args a) { i.beginRightClick(arg(a, 1)); });
  c.methods[u"dragComplete"] = method(2, [](Icon& i, Args a) { i.dragComplete(arg(a, 1)); });
  // The badge methods are called with their value alone, so they read argument 0.
  c.methods[u"setLabel2"] = method(1, [](Icon& i, Args a) { i.setLabel2(arg(a, 0)); });
  c.methods[u"setLabel2ByNum"] =
      method(1, [](Icon& i, Args a) { i.setLabel2ByNum(arg(a, 0).toNumber()); });
  // Statics are plain function values called without a tile; they act on the cache shared by all
  // tiles.
  c.statics[u"clearCache"] = Value(platform::value::makeFunction([] { Icon::clearCache(); }));
  c.statics[u"clearCacheByPath"] =
      Value(platform::value::makeFunction([](Value path) { Icon::clearCacheByPath(path); }));
  return c;
}

// A missing list is accepted and nothing happens. Otherwise the rows whose args record names
// "icon" as its valueField receive the action.
void IconProperties::addBrowseAction(const std::shared_ptr<ArrayList>& list) {
  if (!list) return;
  // One action value is made up front and shared by all matching rows.
  const Value browse = component::DesignFileChooser::browseAction(u"Icon");
  for (int32_t i = 0; i < list->length(); ++i) {
    const Value row = list->getItemAt(i);
    auto args = row.get(u"args").asRecord();
    // Rows without an args record are passed over. strictEquals compares without conversion, so
    // only the text "icon" matches, and a buttonClick already present in a matching row is
    // replaced.
    if (args && args->get(u"valueField").strictEquals(Value(u"icon")))
      args->set(u"buttonClick", browse);
  }
}

namespace {
// Constructing this object registers the class without any explicit call. The unnamed namespace
// gives it internal linkage, so the same name can be used for the registration of another class.
const platform::value::ClassRegistration registration{[] { return IconProperties::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::icon
