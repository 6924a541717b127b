/*
 * Gives an icon tile a circular skin and its own default look. Each look getter asks isDefault for
 * its property and answers the tile's default, or else passes on to Icon, so explicit settings
 * survive. The caption settings are held fixed on several levels: empty setters on the class,
 * fixed rows in the property table, and fixCaption, which writes Text's fields at construction and
 * before each refresh. The class reaches dynamic code through accessors, which extends a copy of
 * Icon's table, and through the registration at the end, which makes it available by class path.
 */
#include "framework/icon/MenuIcon.h"

#include <memory>

#include "framework/ArrayList.h"
#include "framework/component/UIProperties.h"
#include "framework/icon/IconProperties.h"
#include "platform/text/TextField.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"

namespace orvo::framework::icon {

using component::PropertyAccessors;
using component::UIComponent;
using platform::value::Value;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr double kPressAlpha = 0.3;
constexpr double kFrame = 2;
// The circle of a "bottom" tile sits this much above the middle of the tile, twice over.
constexpr double kBottomLift = 38;

// The cast is unchecked, so these helpers may be given nothing but a MenuIcon; the accessors below
// rely on being called with components of this class.
MenuIcon& menu(UIComponent& c) { return static_cast<MenuIcon&>(c); }
const MenuIcon& menu(const UIComponent& c) { return static_cast<const MenuIcon&>(c); }

// A caption setting the tile fixes: it reads its fixed value and ignores every change.
PropertyAccessors::Accessor fixed(Value v) {
  // The third function, which for circleRadius answers null while unset, answers the fixed value
  // here, and the last, the reset, does nothing, so the setting has no unset state.
  return {[v](const UIComponent&) { return v; }, [](UIComponent&, const Value&) {},
          [v](const UIComponent&) { return v; }, [](UIComponent&) {}};
}

}  // namespace

MenuIcon::MenuIcon() { fixCaption(); }

MenuIcon::~MenuIcon() = default;

std::u16string MenuIcon::classPath() const { return std::u16string(kClassPath); }

// The calls are qualified to reach Text's setters. Unqualified, they would pick this class's empty
// overrides and leave the fields as they were.
void MenuIcon::fixCaption() {
  Text::setFontSize(kFontSize);
  Text::setHorizontalAlign(u"center");
  Text::setVerticalAlign(u"top");
}

uint32_t MenuIcon::backgroundColor() const {
  return isDefault(u"backgroundColor") ? kWhite : Icon::backgroundColor();
}

double MenuIcon::backgroundAlpha() const {
  return isDefault(u"backgroundAlpha") ? 0 : Icon::backgroundAlpha();
}

double MenuIcon::mouseOverAlpha() const {
  return isDefault(u"mouseOverAlpha") ? kPressAlpha : Icon::mouseOverAlpha();
}

uint32_t MenuIcon::borderColor() const {
  return isDefault(u"borderColor") ? kWhite : Icon::borderColor();
}

double MenuIcon::borderAlpha() const { return isDefault(u"borderAlpha") ? 1 : Icon::borderAlpha(); }

double MenuIcon::borderSize() const {
  return isDefault(u"borderSize") ? kFrame : Icon::borderSize();
}

// The fallback goes through borderColor(), so a tile with borderColor 0xFF0000 and no
// selectedBorderColor gets a red selected frame too. The selected alpha follows borderAlpha() in
// the same way.
uint32_t MenuIcon::selectedBorderColor() const {
  return isDefault(u"selectedBorderColor") ? borderColor() : Icon::selectedBorderColor();
}

double MenuIcon::selectedBorderAlpha() const {
  return isDefault(u"selectedBorderAlpha") ? borderAlpha() : Icon::selectedBorderAlpha();
}

bool MenuIcon::useImageBackGround() const {
  return isDefault(u"useImageBackGround") ? false : Icon::useImageBackGround();
}

void MenuIcon::refresh() {
  // A setter reached through a base class may have changed them.
  fixCaption();
  // This comes after fixCaption so that Icon refreshes with the fixed font size and alignment
  // already in place.
  Icon::refresh();
}

void MenuIcon::_drawSkin(uint32_t fc, double fa, uint32_t lc, double la) {
  auto& g = graphics();
  // Clearing first removes the previous circle; otherwise each redraw would paint over the last,
  // and translucent fills would build up.
  g.clear();
  // Turning the border off only makes the line transparent; the fill is drawn as before.
  if (!border()) la = 0;
  g.lineStyle(borderSize(), lc, la);
  const std::u16string dir = direction();
  double cx = width() / 2, cy = height() / 2;
  // For an 80 by 80 tile, "bottom" gives cy = (80 - 38) / 2 = 21, so the default radius of 19
  // covers y 2 to 40 and leaves the lower part for the caption. For "right", a 200 by 80 tile has
  // its circle at (40, 40), in the square at the left end.
  if (dir == u"bottom") {
    cy = (height() - kBottomLift) / 2;
  } else if (dir == u"right") {
    cx = height() / 2;
  }
  g.beginFill(fc, fa);
  g.drawCircle(cx, cy, circleRadius());
  g.endFill();
}

// Requires the text field to exist. The default format is set before the caption is rewritten, so
// that the text is written back under the restored colour.
void MenuIcon::beginMouseOut(const Value&) {
  TextField& f = *textField();
  TextFormat colour;
  colour.color = fontColor();
  f.setDefaultTextFormat(colour);
  f.setAlpha(fontAlpha());
  rewritePlainCaption();
  drawSkin();
}

std::shared_ptr<ArrayList> MenuIcon::propertyList() const {
  using component::UIProperties;
  std::shared_ptr<ArrayList> list =
      UIProperties::basic(true, true, true, true, /*complex*/ false, /*value*/ false,
                          /*valueField*/ false, true, true, /*reg*/ false, true,
                          /*required*/ false, /*validateTip*/ false, /*click*/ false,
                          /*change*/ false, /*title*/ false, /*titleColor*/ false);
  // The settings the tile fixes are switched off here, since a designer's change to them would
  // have no effect.
  list->addAll(Value(UIProperties::text(
      /*fontFamily*/ true, /*fontSize*/ false, /*fontColor*/ true, /*fontAlpha*/ true,
      /*editable*/ true, /*horizontalAlign*/ false, /*multiline*/ false, /*wordWrap*/ false,
      /*bold*/ true, /*italic*/ true, /*underline*/ false, /*leading*/ false,
      /*restrict*/ false, /*leftMargin*/ true, /*rightMargin*/ true, /*maxChars*/ false,
      /*selectable*/ true, /*oftenValidateAbled*/ false, /*isHtmlText*/ false,
      /*verticalAlign*/ false, /*displayAsPassword*/ false, /*mouseOverFontColor*/ true,
      /*mouseOverFontAlpha*/ true, /*decimalDigits*/ true)));
  list->addAll(Value(UIProperties::skin()));
  list->addAll(Value(UIProperties::icon(
      /*icon*/ true, /*autoSelectMode*/ false, /*direction*/ true, /*selected*/ false,
      /*iconFillMode*/ true, /*checkColor*/ false, /*needCheck*/ false, /*selectedColor*/ false,
      /*selectedAlpha*/ false, /*selectedFontColor*/ false, /*iconVerticalAlign*/ false,
      /*iconHorizontalAlign*/ false, /*selectedChange*/ false, /*targetColor*/ true,
      /*mouseOverTargetColor*/ false, /*selectedTargetColor*/ false,
      /*selectedBorderColor*/ true, /*selectedBorderAlpha*/ true)));
  // The designers' switch for inverting the picture; the tile has no such property.
  auto args = platform::value::Record::make({{u"valueField", Value(u"invert")},
                                             {u"width", Value(UIProperties::switchW)},
                                             {u"fontSize", Value(UIProperties::fntSize)},
                                             {u"fontColor", Value(UIProperties::fntColor)}});
  list->addItem(Value(platform::value::Record::make({{u"label", Value(u"是否反色")},
                                                     {u"classPath", Value(u"Switch")},
                                                     {u"args", Value(args)},
                                                     {u"propertiesGroup", Value(u"图标属性")}})));
  // Runs after the icon group has been added, because the `icon` row it changes comes from that
  // group.
  IconProperties::addBrowseAction(list);
  return list;
}

const PropertyAccessors& MenuIcon::accessors() const {
  // Built once, on the first call, and shared by all tiles of this class. The functions therefore
  // take the component as an argument and capture nothing belonging to one tile.
  static const PropertyAccessors table = [] {
    PropertyAccessors t = IconProperties::build();
    t.add(u"fontSize", fixed(Value(kFontSize)));
    t.add(u"horizontalAlign", fixed(Value(u"center")));
    t.add(u"verticalAlign", fixed(Value(u"top")));
    // The first function answers the effective radius and the third the stored one: while unset
    // they give 19 and null, and after setting "25" both give 25. Setting only stores the number;
    // _drawSkin reads it the next time it draws.
    t.add(
        u"circleRadius",
        {[](const UIComponent& c) { return platform::value::numberValue(menu(c).circleRadius()); },
         [](UIComponent& c, const Value& v) { menu(c).setCircleRadius(v.toNumber()); },
         [](const UIComponent& c) {
           return menu(c).circleRadius_ ? platform::value::numberValue(*menu(c).circleRadius_)
                                        : Value::null();
         },
         [](UIComponent& c) { menu(c).circleRadius_.reset(); }});
    return t;
  }();
  return table;
}

platform::value::ClassInfo MenuIcon::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  // Names the parent class by path, which is what lets the registry relate this class to Icon and
  // its bases.
  c.basePath = std::u16string(Icon::kClassPath);
  c.factory = [] { return std::make_shared<MenuIcon>(); };
  return c;
}

namespace {
// Constructing this object during static initialisation registers the class, so no other code has
// to call classInfo for that.
const platform::value::ClassRegistration registration{[] { return MenuIcon::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::icon
