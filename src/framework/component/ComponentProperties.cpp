/*
 * Builds the table that lets a base component's properties be read, written, inspected and reset
 * by name. An entry holds four functions in the order getter, setter, field and reset: the getter
 * gives the value in effect, the field the stored one, with null for unset. Three shapes recur:
 * plain() for properties with a fixed default, handler() for values where null means unset, and a
 * written-out group of four for optional fields. table() builds it once on first use and hands out
 * the same object.
 */
#include "framework/component/ComponentProperties.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "framework/ArrayList.h"
#include "framework/component/UIComponent.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::display::Rectangle;
using platform::value::Record;
using platform::value::Value;
using Accessor = PropertyAccessors::Accessor;
using Getter = std::function<Value(const UIComponent&)>;
using Setter = std::function<void(UIComponent&, const Value&)>;

namespace {

// Handed to setWidth and setHeight to take a size back.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Turns an unset optional into null, so that reading a field tells unset apart from a value equal
// to the default.
template <class T>
Value optionalValue(const std::optional<T>& o) {
  if (!o) return Value::null();
  // Chosen at compile time: flags and texts keep their type, and anything else becomes a number. A
  // colour such as 0xFFFFFF survives the trip through double, which holds every 32-bit integer
  // exactly.
  if constexpr (std::is_same_v<T, bool>)
    return Value(*o);
  else if constexpr (std::is_same_v<T, std::u16string>)
    return Value(*o);
  else
    return platform::value::numberValue(static_cast<double>(*o));
}

Value listValue(const std::shared_ptr<ArrayList>& list) {
  return list ? Value(list) : Value::null();
}

// A menu list given by name: a list, or an array wrapped in one; anything else clears it.
std::shared_ptr<ArrayList> toList(const Value& v) {
  // The list is tried first and shared as it is; only a bare array needs a new ArrayList around
  // it. A text or a number gives a null pointer, so assigning one removes the menu.
  if (auto list = v.as<ArrayList>()) return list;
  if (v.isArray()) return ArrayList::make(v);
  return nullptr;
}

Value boundsValue(const std::optional<Rectangle>& r) {
  // No bounds and bounds made of zeros stay apart: the first read as null, the second as a record.
  if (!r) return Value::null();
  using platform::value::numberValue;
  return Value(Record::make({{u"x", numberValue(r->x)},
                             {u"y", numberValue(r->y)},
                             {u"width", numberValue(r->width)},
                             {u"height", numberValue(r->height)}}));
}

// A record {x, y, width, height} (missing keys count as 0); anything else unsets.
std::optional<Rectangle> toBounds(const Value& v) {
  if (!v.isRecord() && !v.isInstance()) return std::nullopt;
  auto number = [&](std::u16string_view key) {
    // A NaN would spread through later comparisons and arithmetic, so it becomes 0. The record {x:
    // 5, width: 100} gives the rectangle 5, 0, 100, 0.
    const double d = v.get(key).toNumber();
    return std::isnan(d) ? 0.0 : d;
  };
  return Rectangle{number(u"x"), number(u"y"), number(u"width"), number(u"height")};
}

// A property that is never unset: its field answers its value and setDefault puts `reset`.
Accessor plain(Getter get, Setter set, Value resetTo) {
  // Copied before get is moved from; the same function serves as getter and as field.
  Getter field = get;
  // set is copied, not moved, because the reset function needs it too. Resetting through the
  // setter means that whatever the setter does besides storing also happens on reset.
  return {std::move(get), set, std::move(field),
          [set, resetTo](UIComponent& c) { set(c, resetTo); }};
}

// A handler value or free value whose field is its value: null is unset.
Accessor handler(Getter get, Setter set) { return plain(std::move(get), std::move(set), nullptr); }

}  // namespace

const PropertyAccessors& ComponentProperties::table() {
  // Built on the first call, so no order of static initialisation matters, and C++ guards that
  // first call against parallel threads.
  static const PropertyAccessors t = build();
  return t;
}

// The lambdas that touch fields such as width_ directly have the access rights of this member
// function; moved to a free helper they would lose any friendship granted to the class.
PropertyAccessors ComponentProperties::build() {
  using platform::value::numberValue;
  PropertyAccessors t;
  // The converters are captured by value where used, since the stored functions outlive this call.
  auto num = [](const Value& v) { return v.toNumber(); };
  auto flag = [](const Value& v) { return v.toBoolean(); };
  auto colour = [](const Value& v) { return v.toUint32(); };

  // Position, visibility and logical size.
  t.add(u"x", plain([](const UIComponent& c) { return numberValue(c.x()); },
                    [num](UIComponent& c, const Value& v) { c.setX(num(v)); }, 0));
  // The position has no unset state: a reset calls the setter with 0, and reading the field equals
  // reading the property.
  t.add(u"y", plain([](const UIComponent& c) { return numberValue(c.y()); },
                    [num](UIComponent& c, const Value& v) { c.setY(num(v)); }, 0));
  // The getter answers the size in effect and the field the stored width_, null if there is none.
  // A reset goes through the setter with NaN instead of clearing width_ here, so the setter's
  // other work is not skipped.
  t.add(u"width", {[](const UIComponent& c) { return numberValue(c.width()); },
                   [num](UIComponent& c, const Value& v) { c.setWidth(num(v)); },
                   [](const UIComponent& c) { return optionalValue(c.width_); },
                   [](UIComponent& c) { c.setWidth(kNaN); }});
  t.add(u"height", {[](const UIComponent& c) { return numberValue(c.height()); },
                    [num](UIComponent& c, const Value& v) { c.setHeight(num(v)); },
                    [](const UIComponent& c) { return optionalValue(c.height_); },
                    [](UIComponent& c) { c.setHeight(kNaN); }});
  t.add(u"visible", plain([](const UIComponent& c) { return Value(c.visible()); },
                          [flag](UIComponent& c, const Value& v) { c.setVisible(flag(v)); }, true));

  // Plain properties.
  t.add(u"title", {[](const UIComponent& c) { return Value(c.title()); },
                   [](UIComponent& c, const Value& v) { c.setTitle(v.toString()); },
                   [](const UIComponent& c) { return optionalValue(c.title_); },
                   [](UIComponent& c) { c.title_.reset(); }});
  // An unset colour is answered by titleColor() with its fallback and by the field with null. The
  // reset empties the optional without calling the setter, and later reads use the fallback again.
  t.add(u"titleColor", {[](const UIComponent& c) { return Value(c.titleColor()); },
                        [colour](UIComponent& c, const Value& v) { c.setTitleColor(colour(v)); },
                        [](const UIComponent& c) { return optionalValue(c.titleColor_); },
                        [](UIComponent& c) { c.titleColor_.reset(); }});
  // Unlike its neighbours, this reset has to undo effects of the setter, so emptying the optional
  // alone would not be enough.
  t.add(u"enabled", {[](const UIComponent& c) { return Value(c.enabled()); },
                     [flag](UIComponent& c, const Value& v) { c.setEnabled(flag(v)); },
                     [](const UIComponent& c) { return optionalValue(c.enabled_); },
                     [](UIComponent& c) {
                       // Back to the never-set state: a component that was disabled takes
                       // input and draws at full alpha again.
                       if (c.enabled_) c.setEnabled(true);
                       // Emptied last, so nothing that setEnabled(true) stores is left behind and
                       // the field reads as null.
                       c.enabled_.reset();
                     }});
  t.add(u"leftMenu", handler([](const UIComponent& c) { return listValue(c.leftMenu()); },
                             [](UIComponent& c, const Value& v) { c.setLeftMenu(toList(v)); }));
  t.add(u"rightMenu", handler([](const UIComponent& c) { return listValue(c.rightMenu()); },
                              [](UIComponent& c, const Value& v) { c.setRightMenu(toList(v)); }));
  // A written null is converted to a flag here, not taken as unset; only the reset empties the
  // field.
  t.add(u"menuInvert", {[](const UIComponent& c) { return Value(c.menuInvert()); },
                        [flag](UIComponent& c, const Value& v) { c.setMenuInvert(flag(v)); },
                        [](const UIComponent& c) { return optionalValue(c.menuInvert_); },
                        [](UIComponent& c) { c.menuInvert_.reset(); }});
  // Taken over without conversion; the value may be of any kind, and null stands for unset.
  t.add(u"data", handler([](const UIComponent& c) { return c.data(); },
                         [](UIComponent& c, const Value& v) { c.setData(v); }));
  t.add(u"display", handler([](const UIComponent& c) { return c.display(); },
                            [](UIComponent& c, const Value& v) { c.setDisplay(v); }));
  t.add(u"fullScreen", handler([](const UIComponent& c) { return c.fullScreen(); },
                               [](UIComponent& c, const Value& v) { c.setFullScreen(v); }));
  t.add(u"disappear", handler([](const UIComponent& c) { return c.disappear(); },
                              [](UIComponent& c, const Value& v) { c.setDisappear(v); }));
  // The cast picks the 32-bit integer form of Value. The default 0 goes through the setter, and 0
  // counts as off where code tests designMode() > 0, as ChoserMask does.
  t.add(u"designMode",
        plain([](const UIComponent& c) { return Value(static_cast<int32_t>(c.designMode())); },
              [](UIComponent& c, const Value& v) { c.setDesignMode(v.toInt32()); }, 0));
  t.add(u"doubleClickEnabled",
        plain([](const UIComponent& c) { return Value(c.doubleClickEnabled()); },
              [flag](UIComponent& c, const Value& v) { c.setDoubleClickEnabled(flag(v)); }, false));

  // Styles.
  t.add(u"background", {[](const UIComponent& c) { return Value(c.background()); },
                        [flag](UIComponent& c, const Value& v) { c.setBackground(flag(v)); },
                        [](const UIComponent& c) { return optionalValue(c.background_); },
                        [](UIComponent& c) { c.background_.reset(); }});
  // This shape repeats for most styles below: effective value, converting setter, stored optional
  // and a reset that empties it. The reset itself draws nothing, so the default style shows only
  // when the component is next drawn.
  t.add(u"backgroundColor",
        {[](const UIComponent& c) { return Value(c.backgroundColor()); },
         [colour](UIComponent& c, const Value& v) { c.setBackgroundColor(colour(v)); },
         [](const UIComponent& c) { return optionalValue(c.backgroundColor_); },
         [](UIComponent& c) { c.backgroundColor_.reset(); }});
  t.add(u"backgroundAlpha",
        {[](const UIComponent& c) { return numberValue(c.backgroundAlpha()); },
         [num](UIComponent& c, const Value& v) { c.setBackgroundAlpha(num(v)); },
         [](const UIComponent& c) { return optionalValue(c.backgroundAlpha_); },
         [](UIComponent& c) { c.backgroundAlpha_.reset(); }});
  t.add(u"border", {[](const UIComponent& c) { return Value(c.border()); },
                    [flag](UIComponent& c, const Value& v) { c.setBorder(flag(v)); },
                    [](const UIComponent& c) { return optionalValue(c.border_); },
                    [](UIComponent& c) { c.border_.reset(); }});
  t.add(u"borderColor", {[](const UIComponent& c) { return Value(c.borderColor()); },
                         [colour](UIComponent& c, const Value& v) { c.setBorderColor(colour(v)); },
                         [](const UIComponent& c) { return optionalValue(c.borderColor_); },
                         [](UIComponent& c) { c.borderColor_.reset(); }});
  t.add(u"borderAlpha", {[](const UIComponent& c) { return numberValue(c.borderAlpha()); },
                         [num](UIComponent& c, const Value& v) { c.setBorderAlpha(num(v)); },
                         [](const UIComponent& c) { return optionalValue(c.borderAlpha_); },
                         [](UIComponent& c) { c.borderAlpha_.reset(); }});
  t.add(u"borderSize", {[](const UIComponent& c) { return numberValue(c.borderSize()); },
                        [num](UIComponent& c, const Value& v) { c.setBorderSize(num(v)); },
                        [](const UIComponent& c) { return optionalValue(c.borderSize_); },
                        [](UIComponent& c) { c.borderSize_.reset(); }});
  // The radius is stored as a loose value instead of an optional, so both reads pass it on as it
  // is and null marks it unset.
  t.add(u"cornerRadius", {[](const UIComponent& c) { return c.cornerRadius(); },
                          [](UIComponent& c, const Value& v) { c.setCornerRadius(v); },
                          [](const UIComponent& c) { return c.cornerRadius_; },
                          [](UIComponent& c) { c.cornerRadius_ = Value::null(); }});
  t.add(u"mouseOverColor",
        {[](const UIComponent& c) { return Value(c.mouseOverColor()); },
         [colour](UIComponent& c, const Value& v) { c.setMouseOverColor(colour(v)); },
         [](const UIComponent& c) { return optionalValue(c.mouseOverColor_); },
         [](UIComponent& c) { c.mouseOverColor_.reset(); }});
  t.add(u"mouseOverAlpha", {[](const UIComponent& c) { return numberValue(c.mouseOverAlpha()); },
                            [num](UIComponent& c, const Value& v) { c.setMouseOverAlpha(num(v)); },
                            [](const UIComponent& c) { return optionalValue(c.mouseOverAlpha_); },
                            [](UIComponent& c) { c.mouseOverAlpha_.reset(); }});

  // Taps, the press effect and the event properties.
  t.add(u"click", handler([](const UIComponent& c) { return c.click(); },
                          [](UIComponent& c, const Value& v) { c.setClick(v); }));
  t.add(
      u"mouseOverrideEffect",
      plain([](const UIComponent& c) { return Value(c.mouseOverrideEffect()); },
            [flag](UIComponent& c, const Value& v) { c.setMouseOverrideEffect(flag(v)); }, false));
  // For these kinds the property name is also the event type, so one loop can make the entries. A
  // new kind needs just its name in this list, provided getEvent and addOrRemoveEvent accept it.
  for (const char16_t* kind :
       {u"releaseOutside", u"mouseDown", u"mouseMove", u"mouseOut", u"mouseOver", u"mouseUp",
        u"mouseWheel", u"rightClick", u"focusIn", u"focusOut", u"keyDown", u"keyUp"}) {
    const std::u16string type(kind);
    // Both lambdas hold their own copy of the name, as they run long after the loop has ended.
    // Writing null, which is also what a reset does, goes to addOrRemoveEvent as well.
    t.add(type, handler([type](const UIComponent& c) { return c.getEvent(type); },
                        [type](UIComponent& c, const Value& v) { c.addOrRemoveEvent(type, v); }));
  }
  t.add(u"touchBegin", handler([](const UIComponent& c) { return c.touchBegin(); },
                               [](UIComponent& c, const Value& v) { c.setTouchBegin(v); }));
  t.add(u"touchMove", handler([](const UIComponent& c) { return c.touchMove(); },
                              [](UIComponent& c, const Value& v) { c.setTouchMove(v); }));
  t.add(u"touchEnd", handler([](const UIComponent& c) { return c.touchEnd(); },
                             [](UIComponent& c, const Value& v) { c.setTouchEnd(v); }));
  t.add(u"touchOver", handler([](const UIComponent& c) { return c.touchOver(); },
                              [](UIComponent& c, const Value& v) { c.setTouchOver(v); }));
  t.add(u"touchOut", handler([](const UIComponent& c) { return c.touchOut(); },
                             [](UIComponent& c, const Value& v) { c.setTouchOut(v); }));
  t.add(u"touchTap", handler([](const UIComponent& c) { return c.touchTap(); },
                             [](UIComponent& c, const Value& v) { c.setTouchTap(v); }));

  // Value binding and validation. A text property given null is unset.
  auto text = [](const Value& v) -> std::optional<std::u16string> {
    // Null has to be caught before the conversion, which would make a text of it; an empty text is
    // still a set value.
    if (v.isNullish()) return std::nullopt;
    return v.toString();
  };
  // Reading calls getValue() and a reset runs setValue with null, so both go through the
  // component's binding code rather than a stored field.
  t.add(u"value", handler([](const UIComponent& c) { return c.getValue(); },
                          [](UIComponent& c, const Value& v) { c.setValue(v); }));
  // Getter and field are the same here, since an unset name has no fallback: both answer null. The
  // reset calls the setter, so clearing takes the same path as writing null.
  t.add(u"valueField", {[](const UIComponent& c) { return optionalValue(c.valueField_); },
                        [text](UIComponent& c, const Value& v) { c.setValueField(text(v)); },
                        [](const UIComponent& c) { return optionalValue(c.valueField_); },
                        [](UIComponent& c) { c.setValueField(std::nullopt); }});
  t.add(u"complex", {[](const UIComponent& c) { return Value(c.complex()); },
                     [flag](UIComponent& c, const Value& v) { c.setComplex(flag(v)); },
                     [](const UIComponent& c) { return optionalValue(c.complex_); },
                     [](UIComponent& c) { c.complex_.reset(); }});
  // Read and written directly as a member, without a setter. The default true lets a change go on
  // to the parent's valueChanged.
  t.add(u"bubble", plain([](const UIComponent& c) { return Value(c.bubble); },
                         [flag](UIComponent& c, const Value& v) { c.bubble = flag(v); }, true));
  t.add(u"change", handler([](const UIComponent& c) { return c.change(); },
                           [](UIComponent& c, const Value& v) { c.setChange(v); }));
  t.add(u"reg", {[](const UIComponent& c) { return optionalValue(c.reg()); },
                 [text](UIComponent& c, const Value& v) { c.setReg(text(v)); },
                 [](const UIComponent& c) { return optionalValue(c.reg_); },
                 [](UIComponent& c) { c.setReg(std::nullopt); }});
  t.add(u"required", {[](const UIComponent& c) { return Value(c.required()); },
                      [flag](UIComponent& c, const Value& v) { c.setRequired(flag(v)); },
                      [](const UIComponent& c) { return optionalValue(c.required_); },
                      [](UIComponent& c) { c.required_.reset(); }});
  // The getter answers a text in any case, the field null while no tip is set. Null written to the
  // property and a reset both reach the setter as nullopt.
  t.add(u"validateTip", {[](const UIComponent& c) { return Value(c.validateTip()); },
                         [text](UIComponent& c, const Value& v) { c.setValidateTip(text(v)); },
                         [](const UIComponent& c) { return optionalValue(c.validateTip_); },
                         [](UIComponent& c) { c.setValidateTip(std::nullopt); }});

  // Printing and design mode.
  t.add(u"printVisible", {[](const UIComponent& c) { return Value(c.printVisible()); },
                          [flag](UIComponent& c, const Value& v) { c.setPrintVisible(flag(v)); },
                          [](const UIComponent& c) { return optionalValue(c.printVisible_); },
                          [](UIComponent& c) { c.printVisible_.reset(); }});
  t.add(u"beginPrintEvent",
        handler([](const UIComponent& c) { return c.beginPrintEvent(); },
                [](UIComponent& c, const Value& v) { c.setBeginPrintEvent(v); }));
  t.add(u"endPrintEvent", handler([](const UIComponent& c) { return c.endPrintEvent(); },
                                  [](UIComponent& c, const Value& v) { c.setEndPrintEvent(v); }));
  // Getter and field both read the live state, and the empty setter and reset let code that walks
  // over the table write or reset this entry without effect.
  t.add(u"inDesigner",
        {[](const UIComponent& c) { return Value(c.inDesigner()); },
         [](UIComponent&, const Value&) {},  // read-only
         [](const UIComponent& c) { return Value(c.inDesigner()); }, [](UIComponent&) {}});

  // Drag support.
  t.add(u"dragBounds", {[](const UIComponent& c) { return boundsValue(c.dragBounds()); },
                        [](UIComponent& c, const Value& v) { c.setDragBounds(toBounds(v)); },
                        [](const UIComponent& c) { return boundsValue(c.dragBounds_); },
                        [](UIComponent& c) { c.dragBounds_.reset(); }});
  t.add(u"autoDrag", {[](const UIComponent& c) { return Value(c.autoDrag()); },
                      [flag](UIComponent& c, const Value& v) { c.setAutoDrag(flag(v)); },
                      [](const UIComponent& c) { return optionalValue(c.autoDrag_); },
                      [](UIComponent& c) { c.autoDrag_.reset(); }});
  t.add(u"mouseDragEnabled",
        {[](const UIComponent& c) { return Value(c.mouseDragEnabled()); },
         [flag](UIComponent& c, const Value& v) { c.setMouseDragEnabled(flag(v)); },
         [](const UIComponent& c) { return optionalValue(c.mouseDragEnabled_); },
         [](UIComponent& c) { c.mouseDragEnabled_.reset(); }});
  t.add(u"dropEnabled", {[](const UIComponent& c) { return Value(c.dropEnabled()); },
                         [flag](UIComponent& c, const Value& v) { c.setDropEnabled(flag(v)); },
                         [](const UIComponent& c) { return optionalValue(c.dropEnabled_); },
                         [](UIComponent& c) { c.dropEnabled_.reset(); }});
  t.add(u"dragStart", handler([](const UIComponent& c) { return c.dragStart(); },
                              [](UIComponent& c, const Value& v) { c.setDragStart(v); }));
  // The name is the lookup key, so the spelling draging is part of the interface; under a changed
  // name existing callers would no longer find the handler.
  t.add(u"draging", handler([](const UIComponent& c) { return c.draging(); },
                            [](UIComponent& c, const Value& v) { c.setDraging(v); }));
  t.add(u"dragEnd", handler([](const UIComponent& c) { return c.dragEnd(); },
                            [](UIComponent& c, const Value& v) { c.setDragEnd(v); }));
  t.add(u"dragOver", handler([](const UIComponent& c) { return c.dragOver(); },
                             [](UIComponent& c, const Value& v) { c.setDragOver(v); }));
  t.add(u"dragDrop", handler([](const UIComponent& c) { return c.dragDrop(); },
                             [](UIComponent& c, const Value& v) { c.setDragDrop(v); }));
  return t;
}

}  // namespace orvo::framework::component
