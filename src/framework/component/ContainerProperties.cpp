/*
 * Builds the table through which a Container's properties are read, written and reset by name. It
 * starts from a copy of the base component's table, adjusts two of its entries and adds the
 * container's own. An entry holds four functions: get answers the value in effect, set converts
 * and stores, field answers what was explicitly stored, and reset returns to the default. Get and
 * field differ where a property can be unset, which lets a reader of fields tell a default from a
 * chosen value. Writes go through the container's setters, so their rules hold here too.
 */
#include "framework/component/ContainerProperties.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "framework/component/ComponentProperties.h"
#include "framework/component/Container.h"
#include "framework/component/Label.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::display::Rectangle;
using platform::value::numberValue;
using platform::value::Record;
using platform::value::Value;
using Accessor = PropertyAccessors::Accessor;

namespace {

// Stands for "unset" in the calls below, because a setter that takes a double cannot be given
// null.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The cast is unchecked: these accessors may run only on a Container or a class derived from it,
// and on another component the behaviour is undefined.
const Container& self(const UIComponent& c) { return static_cast<const Container&>(c); }
Container& self(UIComponent& c) { return static_cast<Container&>(c); }

Value optionalNumber(const std::optional<double>& o) { return o ? numberValue(*o) : Value::null(); }

// A property whose field is its value; setDefault puts resetTo back.
Accessor plain(std::function<Value(const Container&)> get,
               std::function<void(Container&, const Value&)> set, Value resetTo) {
  // Reset runs the same setter with resetTo, so resetTo must be a value that set understands: a
  // boolean for the flags, text for the pull label, null for handlers and the clip.
  auto getter = [get](const UIComponent& c) { return get(self(c)); };
  auto setter = [set](UIComponent& c, const Value& v) { set(self(c), v); };
  return {getter, setter, getter, [setter, resetTo](UIComponent& c) { setter(c, resetTo); }};
}

// A property that dynamic code may read but not change.
Accessor readOnly(std::function<Value(const Container&)> get) {
  auto getter = [get](const UIComponent& c) { return get(self(c)); };
  // A write or a reset does nothing and raises no error, so code that walks the whole table needs
  // no special case for these entries.
  return {getter, [](UIComponent&, const Value&) {}, getter, [](UIComponent&) {}};
}

// A padding or page size: a number, null while unset; NaN and null unset it.
Accessor nullableNumber(std::optional<double> Container::*field, void (Container::*setter)(double),
                        double (Container::*getter)() const) {
  // Get and field part while the property is unset: an unset left reads 0 but its field is null,
  // and after setting 5 both give 5. Null is turned into NaN before the setter sees it, so it
  // unsets the property and does not depend on what toNumber makes of null.
  return {[getter](const UIComponent& c) { return numberValue((self(c).*getter)()); },
          [setter](UIComponent& c, const Value& v) {
            (self(c).*setter)(v.isNullish() ? kNaN : v.toNumber());
          },
          [field](const UIComponent& c) { return optionalNumber(self(c).*field); },
          [setter](UIComponent& c) { (self(c).*setter)(kNaN); }};
}

// The answer is a new record; changing its numbers does not move the clip until the record is
// assigned to scrollRect again.
Value rectangleValue(const std::optional<Rectangle>& r) {
  if (!r) return Value::null();
  return Value(Record::make({{u"x", numberValue(r->x)},
                             {u"y", numberValue(r->y)},
                             {u"width", numberValue(r->width)},
                             {u"height", numberValue(r->height)}}));
}

// A record {x, y, width, height} (missing keys count as 0); anything else is no clip.
std::optional<Rectangle> toRectangle(const Value& v) {
  // The null that scrollRect's reset passes ends here too, which is how a reset removes the clip.
  if (!v.isRecord() && !v.isInstance()) return std::nullopt;
  auto number = [&](std::u16string_view key) {
    // A value that is not a number counts as 0 as well: {x: 10, width: 50} gives a rectangle at
    // (10, 0), 50 wide and 0 high. Negative sizes pass through unchanged.
    const double d = v.get(key).toNumber();
    return std::isnan(d) ? 0.0 : d;
  };
  return Rectangle{number(u"x"), number(u"y"), number(u"width"), number(u"height")};
}

}  // namespace

// The table is built at the first call and then shared by all callers, so the reference stays
// valid until the program shuts down. Building it calls the base's table(), which makes the base
// ready first, whatever the order of static initialisation.
const PropertyAccessors& ContainerProperties::table() {
  static const PropertyAccessors t = build();
  return t;
}

PropertyAccessors ContainerProperties::build() {
  PropertyAccessors t = ComponentProperties::table();
  auto flag = [](const Value& v) { return v.toBoolean(); };

  // The base unsets backgroundAlpha behind the setter's back; the container must know.
  if (const Accessor* base = t.find(u"backgroundAlpha")) {
    // base points into t itself, so the entry is copied before add changes the table.
    Accessor alpha = *base;
    alpha.reset = [](UIComponent& c) { c.setBackgroundAlpha(kNaN); };
    t.add(u"backgroundAlpha", alpha);
  }

  if (const Accessor* base = t.find(u"complex")) {
    Accessor complex = *base;
    // The base's functions are copied into the closures because base points into a table local to
    // this function. The flag is cleared last, so it ends up false whatever the base's reset does
    // to it.
    complex.reset = [baseReset = base->reset](UIComponent& c) {
      baseReset(c);
      self(c).complexSet_ = false;
    };
    // On a new container complex() is on while this field is null, which keeps the default apart
    // from a true that was set.
    complex.field = [baseField = base->field](const UIComponent& c) {
      return self(c).complexSet_ ? baseField(c) : Value::null();
    };
    t.add(u"complex", complex);
  }

  // This function belongs to a friend of Container and may name the private fields; nullableNumber
  // is no friend and therefore receives them as member pointers.
  t.add(u"top", nullableNumber(&Container::top_, &Container::setTop, &Container::top));
  t.add(u"bottom", nullableNumber(&Container::bottom_, &Container::setBottom, &Container::bottom));
  t.add(u"left", nullableNumber(&Container::left_, &Container::setLeft, &Container::left));
  t.add(u"right", nullableNumber(&Container::right_, &Container::setRight, &Container::right));
  // While unset on a container 400 wide, get answers 400 and the field null, so the page size goes
  // on following the container.
  t.add(u"printPageWidth",
        nullableNumber(&Container::printPageWidth_, &Container::setPrintPageWidth,
                       &Container::printPageWidth));
  t.add(u"printPageHeight",
        nullableNumber(&Container::printPageHeight_, &Container::setPrintPageHeight,
                       &Container::printPageHeight));

  // The setter only stores the flag; turning scrolling off leaves the current position where it
  // is.
  t.add(
      u"verticalScrollEnabled",
      plain([](const Container& c) { return Value(c.verticalScrollEnabled()); },
            [flag](Container& c, const Value& v) { c.setVerticalScrollEnabled(flag(v)); }, false));
  t.add(u"horizontalScrollEnabled",
        plain([](const Container& c) { return Value(c.horizontalScrollEnabled()); },
              [flag](Container& c, const Value& v) { c.setHorizontalScrollEnabled(flag(v)); },
              false));
  t.add(u"scrollVisible",
        plain([](const Container& c) { return Value(c.scrollVisible()); },
              [flag](Container& c, const Value& v) { c.setScrollVisible(flag(v)); }, true));

  // Dynamic code moves the content with positionChange, which clamps both axes and updates the
  // clip; a bare write here could do neither.
  t.add(u"verticalScrollPosition",
        readOnly([](const Container& c) { return numberValue(c.verticalScrollPosition()); }));
  t.add(u"horizontalScrollPosition",
        readOnly([](const Container& c) { return numberValue(c.horizontalScrollPosition()); }));
  t.add(u"verticalMaxScrollPosition",
        readOnly([](const Container& c) { return numberValue(c.verticalMaxScrollPosition()); }));
  t.add(u"horizontalMaxScrollPosition",
        readOnly([](const Container& c) { return numberValue(c.horizontalMaxScrollPosition()); }));
  // Reads NaN until the first extent computation, so compare it only after a layout.
  t.add(u"realWidth", readOnly([](const Container& c) { return numberValue(c.realWidth()); }));
  t.add(u"realHeight", readOnly([](const Container& c) { return numberValue(c.realHeight()); }));
  t.add(u"scrollRefreshUI", readOnly([](const Container& c) {
          return c.scrollRefreshUI() ? Value(c.scrollRefreshUI()) : Value::null();
        }));

  t.add(u"backgroundImage",
        {[](const UIComponent& c) {
           const auto& path = self(c).backgroundImage();
           return path ? Value(*path) : Value::null();
         },
         [](UIComponent& c, const Value& v) {
           // Null is caught before toString, which yields text in any case and would leave a path
           // set. Storing a path makes no picture yet; that waits for a refresh.
           self(c).setBackgroundImage(v.isNullish() ? std::nullopt
                                                    : std::optional<std::u16string>(v.toString()));
         },
         [](const UIComponent& c) {
           const auto& path = self(c).backgroundImage();
           return path ? Value(*path) : Value::null();
         },
         [](UIComponent& c) { self(c).setBackgroundImage(std::nullopt); }});

  // The setter turns any nullish value into null, so reading the handler back gives either a
  // handler or null.
  t.add(u"scrollComplete",
        plain([](const Container& c) { return c.scrollComplete(); },
              [](Container& c, const Value& v) { c.setScrollComplete(v); }, nullptr));
  t.add(u"scrollRefresh",
        plain([](const Container& c) { return c.scrollRefresh(); },
              [](Container& c, const Value& v) { c.setScrollRefresh(v); }, nullptr));

  t.add(u"pullDown", plain([](const Container& c) { return Value(c.pullDown()); },
                           [](Container& c, const Value& v) { c.setPullDown(v.toString()); },
                           Value(u"下拉刷新")));
  t.add(u"pullUp",
        plain([](const Container& c) { return Value(c.pullUp()); },
              [](Container& c, const Value& v) { c.setPullUp(v.toString()); }, Value(u"上拉加载")));
  // SCROLL_COMPLETE chooses the refresh by the label's text, so keep this text and pullUpComplete
  // different.
  t.add(u"pullDownComplete",
        plain([](const Container& c) { return Value(c.pullDownComplete()); },
              [](Container& c, const Value& v) { c.setPullDownComplete(v.toString()); },
              Value(u"松开刷新")));
  t.add(u"pullUpComplete",
        plain([](const Container& c) { return Value(c.pullUpComplete()); },
              [](Container& c, const Value& v) { c.setPullUpComplete(v.toString()); },
              Value(u"松开加载")));

  // c is a Container here, so the calls bind to its own scrollRect functions, which act on the
  // content layer; through a UIComponent reference they would reach the display object's.
  // updateScroll writes the same clip, so a rectangle set here lasts only until that next runs.
  t.add(u"scrollRect",
        plain([](const Container& c) { return rectangleValue(c.scrollRect()); },
              [](Container& c, const Value& v) { c.setScrollRect(toRectangle(v)); }, nullptr));
  return t;
}

}  // namespace orvo::framework::component
