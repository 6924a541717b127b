/*
 * Shows a rating as a row of stars and lets it be read back and validated. drawStar() replaces the
 * children on every refresh, filling them from percent_. The value is held nowhere else than in
 * the stars' background colours: setValue() paints stars with selectColor_, and getValue() looks
 * for stars that differ from the row's own background. So setValue() needs the stars to be drawn
 * first, and a later drawStar() starts again from unpainted ones.
 */
#include "framework/component/Stars.h"

#include <cmath>
#include <limits>
#include <memory>

#include "framework/component/PropertyAccessors.h"
#include "framework/component/star/Star.h"
#include "framework/system/Alert.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::value::numberValue;
using platform::value::Value;
using system::Theme;

namespace {

constexpr double kGap = 15;
constexpr double kHeight = 30;
// The share of the rating one star stands for, in percent.
constexpr double kShare = 20;

// The casts are unchecked, so the accessor table may only be used on a Stars or a class derived
// from it.
Stars& row(UIComponent& c) { return static_cast<Stars&>(c); }
const Stars& row(const UIComponent& c) { return static_cast<const Stars&>(c); }

}  // namespace

// NaN stands for an unset percent. The gap is converted to a whole number, while the height stays
// a double.
Stars::Stars() : percent_(std::numeric_limits<double>::quiet_NaN()) {
  setGap(Value(kGap * Theme::ratio).toInt32());
  setHeight(kHeight * Theme::ratio);
}

Stars::~Stars() = default;

std::u16string Stars::classPath() const { return std::u16string(kClassPath); }

// False while the property is at its default; once it is set, the inherited value counts.
bool Stars::complex() const { return isDefault(u"complex") ? false : HGroup::complex(); }

void Stars::refresh() {
  HGroup::refresh();
  drawStar();
}

void Stars::drawStar() {
  clearChildren();
  const double side = height();
  for (int i = 0; i < kCount; ++i) {
    // An unset percent compares as not less, so every share is whole.
    const double rest = percent_ - kShare * i;
    // Each star takes up to 20 of what the stars before it left over. For a percent of 50 the
    // first three have 50, 30 and 10 left, so they are filled to 100, 100 and 50 percent.
    const double share = rest < kShare ? rest : kShare;
    auto s = std::make_shared<star::Star>();
    s->setBorder(starBorder());
    s->setBorderSize(borderSize());
    s->setBorderColor(borderColor());
    s->setBackgroundColor(backgroundColor());
    s->percent = 100 * share / kShare;
    // The row's height serves as both sides, which keeps each star square.
    s->sizeChange(side, side);
    s->setClick(itemClick_);
    s->refresh();
    addChild(s);
  }
}

// Only the upper bound is tested, so i must not be negative. A child that is not a Star gives
// null, which the callers skip.
std::shared_ptr<star::Star> Stars::starAt(int i) const {
  return i < numChildren() ? std::dynamic_pointer_cast<star::Star>(getChildAt(i)) : nullptr;
}

Value Stars::getValue(const Value&, bool) const {
  int last = 0;
  for (int i = 0; i < numChildren(); ++i) {
    // Takes the position of the last painted star, not the number of painted ones: if only the
    // fourth differs, the value is 4. With none painted it is 0.
    if (auto s = starAt(i); s && s->backgroundColor() != backgroundColor()) last = i + 1;
  }
  return Value(last);
}

void Stars::setValue(const Value& obj, bool) {
  if (obj.isNullish()) return;
  const double n = obj.toNumber();
  // Written as a negation so that NaN is refused together with numbers below 1.
  if (!(n >= 1)) return;
  // Limiting to the number of children while still a double keeps a huge number from overflowing
  // the cast. The cast drops the fraction, so 3.7 paints three stars.
  const int count = static_cast<int>(std::min(n, static_cast<double>(numChildren())));
  for (int i = 0; i < count; ++i) {
    if (auto s = starAt(i)) {
      s->setBackgroundColor(selectColor_);
      s->drawSkin();
    }
  }
}

// A rating of 0 counts as missing and shows the validation tip; any painted star passes.
bool Stars::validate(bool) {
  if (getValue().toInt32() != 0) return true;
  system::Alert::show(Value(validateTip()));
  return false;
}

const PropertyAccessors& Stars::accessors() const {
  // Built once, at the first call, and shared by all instances; it extends a copy of the base
  // table.
  static const PropertyAccessors t = buildTable(HGroup::accessors());
  return t;
}

PropertyAccessors Stars::buildTable(const PropertyAccessors& base) {
  PropertyAccessors t = base;
  t.add(u"percent",
        {[](const UIComponent& c) { return numberValue(row(c).percent()); },
         [](UIComponent& c, const Value& v) { row(c).setPercent(v.toNumber()); },
         [](const UIComponent& c) {
           // An unset percent is given as null here, whereas the plain getter above passes the NaN
           // on.
           const double p = row(c).percent();
           return std::isnan(p) ? Value::null() : numberValue(p);
         },
         [](UIComponent& c) { row(c).setPercent(std::numeric_limits<double>::quiet_NaN()); }});
  t.add(u"starBorder", {[](const UIComponent& c) { return Value(row(c).starBorder()); },
                        [](UIComponent& c, const Value& v) { row(c).setStarBorder(v.toBoolean()); },
                        [](const UIComponent& c) { return Value(row(c).starBorder()); },
                        [](UIComponent& c) { row(c).setStarBorder(true); }});
  t.add(u"selectColor",
        {[](const UIComponent& c) { return numberValue(row(c).selectColor()); },
         [](UIComponent& c, const Value& v) { row(c).setSelectColor(v.toUint32()); },
         [](const UIComponent& c) { return numberValue(row(c).selectColor()); },
         [](UIComponent& c) { row(c).setSelectColor(0); }});
  t.add(u"itemClick", {[](const UIComponent& c) { return row(c).itemClick(); },
                       [](UIComponent& c, const Value& v) { row(c).setItemClick(v); },
                       [](const UIComponent& c) { return row(c).itemClick(); },
                       [](UIComponent& c) { row(c).setItemClick(Value::null()); }});
  return t;
}

platform::value::ClassInfo Stars::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(HGroup::kClassPath);
  c.factory = [] { return std::make_shared<Stars>(); };
  c.methods[u"drawStar"] = {0, [](platform::value::Instance& self, std::span<const Value>) {
                              // The checked cast makes the call do nothing on an instance that is
                              // not a Stars.
                              if (auto* s = dynamic_cast<Stars*>(&self)) s->drawStar();
                              return Value();
                            }};
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Stars::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
