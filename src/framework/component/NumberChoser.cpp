/*
 * Fills two wheels with labelled whole numbers and joins their selected labels into one text. A
 * refresh reads the default text into two numbers, divides the width between the wheels and has
 * each one rebuilt with fresh rows and a default label. The property table gives dynamic code the
 * same fields by name; setting one there only stores it, so the wheels follow at the next refresh.
 */
#include "framework/component/NumberChoser.h"

#include <cmath>

#include "framework/ArrayList.h"
#include "framework/component/ChooserItem.h"
#include "framework/component/ComponentProperties.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/WheelProperties.h"
#include "framework/system/Theme.h"
#include "platform/debug/Trace.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Value.h"

namespace orvo::framework::component {

using platform::debug::Trace;
using platform::value::numberValue;
using platform::value::Value;

namespace {

// The whole number a part of the default text reads as: a fraction dropped, anything that
// is not a number 0.
double wholeNumber(std::u16string_view part) {
  // The finite test turns infinity as well as NaN into 0. Truncation goes towards zero, so "-3.7"
  // gives -3.
  const double n = Value(part).toNumber();
  return std::isfinite(n) ? std::trunc(n) : 0;
}

// The parts of `text` between the separators, as ECMAScript's split: an empty separator
// splits into single units.
std::vector<std::u16string> split(const std::u16string& text, const std::u16string& sep) {
  std::vector<std::u16string> parts;
  if (sep.empty()) {
    for (char16_t c : text) parts.emplace_back(1, c);
    return parts;
  }
  size_t from = 0;
  // Each step skips the whole separator, so "8:30" with ":" gives "8" and "30". Text without the
  // separator comes back as one part, and a trailing separator leaves an empty last part.
  for (size_t at; (at = text.find(sep, from)) != std::u16string::npos; from = at + sep.size())
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

std::u16string labelText(const Value& v) { return v.isNullish() ? u"" : v.toString(); }

}  // namespace

NumberChoser::NumberChoser() : first_(std::make_shared<ChooserItem>()) {
  setHeight(7 * system::Theme::componentHeight);
  addChild(first_);
}

NumberChoser::~NumberChoser() = default;

std::u16string NumberChoser::classPath() const { return std::u16string(kClassPath); }

std::u16string NumberChoser::getNumString(double n) const {
  const std::u16string text = numberValue(n).toString();
  // A negative number keeps its sign in front: "0-5" would read as no number at all.
  return zeroize && n >= 0 && n < 10 ? u"0" + text : text;
}

Value NumberChoser::selectedItem() const {
  if (!second_) return first_->selectedItem;
  const std::u16string one = labelText(first_->selectedItem);
  const std::u16string two = labelText(second_->selectedItem);
  // Compares the finished label, unit included, so it applies to a row 0 written without a leading
  // zero.
  if (two == u"0月") return Value(one);
  return Value(one + separator + two);
}

void NumberChoser::build(ChooserItem& wheel, double minimum, double maximum,
                         const std::u16string& unit, double chosen, double x, double w, double h) {
  wheel.setTextHorizontalAlign(u"center");
  wheel.moveTo(x, top);
  wheel.sizeChange(w, h);
  auto items = std::make_shared<ArrayList>();
  const double from = std::trunc(minimum);
  // An infinite or NaN bound leaves the wheel without rows, as does a minimum above the maximum. A
  // range of 1.5 to 4 gives the rows 1, 2, 3 and 4.
  if (std::isfinite(from) && std::isfinite(maximum)) {
    int rows = 0;
    for (double i = from; i <= maximum; ++i) {
      // Counting before the test lets row 10000 in and stops at the next. The cap also ends the
      // loop for bounds so large that adding 1 no longer changes a double.
      if (++rows > kMaxRows) {
        Trace::write(u"NumberChoser: a wheel holds at most 10000 rows");
        break;
      }
      items->addItem(Value(getNumString(i) + unit));
    }
  }
  wheel.dataProivder = items;
  // Put together exactly like the rows, so that the two texts can be equal: with zeroize on, 7 is
  // "07" plus the unit in both places. A number outside the range equals no row.
  wheel.defaultLabel = getNumString(chosen) + unit;
  wheel.refresh();
}

void NumberChoser::refresh() {
  UIComponent::refresh();
  double one = firstMinimum;
  double two = secondMinimum;
  if (defaultText && !defaultText->empty()) {
    const auto parts = split(*defaultText, separator);
    // The first part always exists, because the text was found not empty and split then returns at
    // least one part.
    one = wholeNumber(parts[0]);
    // A default text of "8" alone puts the second number at 0, not at secondMinimum; the minimums
    // serve only when there is no default text.
    two = parts.size() > 1 ? wholeNumber(parts[1]) : 0;
  }
  if (!second_) {
    second_ = std::make_shared<ChooserItem>();
    addChild(second_);
  }
  // With width 320, gap 20 and 10 on the left and right, each wheel is 140 wide; the second starts
  // at 170 and ends at 310.
  const double w = (width() - gap - left - right) / 2;
  const double h = height() - top - bottom;
  build(*first_, firstMinimum, firstMaximum, firstUnit, one, left, w, h);
  build(*second_, secondMinimum, secondMaximum, secondUnit, two, left + w + gap, w, h);
}

const PropertyAccessors& NumberChoser::accessors() const {
  using P = WheelProperties;
  // Built on the first call and shared by every picker, which is why the accessors take the
  // component as a parameter instead of capturing one.
  static const PropertyAccessors t = [] {
    PropertyAccessors t = ComponentProperties::table();
    auto self = [](UIComponent& c) -> NumberChoser& { return static_cast<NumberChoser&>(c); };
    auto cself = [](const UIComponent& c) -> const NumberChoser& {
      return static_cast<const NumberChoser&>(c);
    };
    // The stored accessors outlive this initializer, so they copy `self`, `cself` and `field`. The
    // initial values passed below repeat those in the header, and a change to one needs the same
    // change to the other.
    auto number = [&](std::u16string name, double NumberChoser::*field, double initial) {
      t.add(
          std::move(name),
          P::field([cself, field](const UIComponent& c) { return numberValue(cself(c).*field); },
                   [self, field](UIComponent& c, const Value& v) { self(c).*field = v.toNumber(); },
                   numberValue(initial)));
    };
    number(u"firstMinimum", &NumberChoser::firstMinimum, 0);
    number(u"firstMaximum", &NumberChoser::firstMaximum, 100);
    number(u"secondMinimum", &NumberChoser::secondMinimum, 0);
    number(u"secondMaximum", &NumberChoser::secondMaximum, 100);
    number(u"gap", &NumberChoser::gap, 0);
    number(u"top", &NumberChoser::top, 0);
    number(u"bottom", &NumberChoser::bottom, 0);
    number(u"left", &NumberChoser::left, 0);
    number(u"right", &NumberChoser::right, 0);
    auto text = [&](std::u16string name, std::u16string NumberChoser::*field,
                    const char16_t* initial) {
      t.add(std::move(name),
            P::field([cself, field](const UIComponent& c) { return Value(cself(c).*field); },
                     [self, field](UIComponent& c, const Value& v) {
                       // Null and undefined become empty text here, while defaultText below can
                       // also hold no text at all.
                       self(c).*field = v.isNullish() ? u"" : v.toString();
                     },
                     Value(initial)));
    };
    text(u"firstUnit", &NumberChoser::firstUnit, u"");
    text(u"secondUnit", &NumberChoser::secondUnit, u"");
    text(u"separator", &NumberChoser::separator, u".");
    t.add(u"zeroize",
          P::field([cself](const UIComponent& c) { return Value(cself(c).zeroize); },
                   [self](UIComponent& c, const Value& v) { self(c).zeroize = v.toBoolean(); },
                   Value(false)));
    t.add(u"defaultText",
          P::field(
              [cself](const UIComponent& c) { return P::optionalValue(cself(c).defaultText); },
              [self](UIComponent& c, const Value& v) { self(c).defaultText = P::optionalText(v); },
              Value::null()));
    t.add(u"selectedItem",
          P::readOnly([cself](const UIComponent& c) { return cself(c).selectedItem(); }));
    return t;
  }();
  return t;
}

platform::value::ClassInfo NumberChoser::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<NumberChoser>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return NumberChoser::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
