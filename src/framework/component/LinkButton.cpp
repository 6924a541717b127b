/*
 * Answers a class default from each style getter while isDefault reports the property unset, and
 * hands over to a base getter otherwise. No default is written into a field, so the choice is made
 * anew at every read. Only the press effect is set for real, in the constructor. The registration
 * at the end makes the class known by its path while static objects are being built.
 */
#include "framework/component/LinkButton.h"

#include <memory>

#include "framework/ArrayList.h"
#include "framework/component/UIProperties.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::value::Value;
using system::Theme;

LinkButton::LinkButton() { setMouseOverrideEffect(true); }

LinkButton::~LinkButton() = default;

std::u16string LinkButton::classPath() const { return std::u16string(kClassPath); }

uint32_t LinkButton::mouseOverColor() const {
  return isDefault(u"mouseOverColor") ? kPressColor : Text::mouseOverColor();
}

double LinkButton::mouseOverAlpha() const {
  return isDefault(u"mouseOverAlpha") ? 1 : Text::mouseOverAlpha();
}

// The default carries no Theme::ratio factor: at a ratio of 2 an unset width still answers 80.
double LinkButton::width() const { return isDefault(u"width") ? kWidth : Text::width(); }

double LinkButton::backgroundAlpha() const {
  return isDefault(u"backgroundAlpha") ? 1 : Text::backgroundAlpha();
}

uint32_t LinkButton::backgroundColor() const {
  return isDefault(u"backgroundColor") ? kBackgroundColor : Text::backgroundColor();
}

bool LinkButton::border() const { return isDefault(u"border") ? false : Text::border(); }

double LinkButton::borderAlpha() const {
  return isDefault(u"borderAlpha") ? Theme::borderAlpha : Text::borderAlpha();
}

// A set colour is read straight from UIComponent, past Text, while the alpha above goes through
// Text.
uint32_t LinkButton::borderColor() const {
  return isDefault(u"borderColor") ? Theme::borderColor : UIComponent::borderColor();
}

uint32_t LinkButton::mouseOverFontColor() const {
  return isDefault(u"mouseOverFontColor") ? 0x000000 : Text::mouseOverFontColor();
}

std::u16string LinkButton::horizontalAlign() const {
  return isDefault(u"horizontalAlign") ? u"center" : Text::horizontalAlign();
}

uint32_t LinkButton::fontColor() const {
  return isDefault(u"fontColor") ? 0xFFFFFF : Text::fontColor();
}

// Appends the skin group and then the text group to the list P::basic returns, so it relies on
// getting a list of its own at each call; a shared one would grow every time.
std::shared_ptr<ArrayList> LinkButton::propertyList() const {
  using P = UIProperties;
  std::shared_ptr<ArrayList> list =
      P::basic(true, true, true, true, /*complex*/ false, /*value*/ true, /*valueField*/ true,
               /*enabled*/ true, /*visible*/ true, /*reg*/ false, /*printVisible*/ true,
               /*required*/ false, /*validateTip*/ false, /*click*/ true, /*change*/ false,
               /*title*/ false, /*titleColor*/ false);
  list->addAll(Value(P::skin()));
  // The flags are matched by position only. The alignment is left out here although
  // horizontalAlign() has a default of its own.
  list->addAll(Value(P::text(true, true, true, true, /*editable*/ false, /*horizontalAlign*/ false,
                             /*multiline*/ false, /*wordWrap*/ false, /*bold*/ true,
                             /*italic*/ true, /*underline*/ true, /*leading*/ false,
                             /*restrict*/ false, /*leftMargin*/ false, /*rightMargin*/ false,
                             /*maxChars*/ false, /*selectable*/ false,
                             /*oftenValidateAbled*/ false, /*isHtmlText*/ true,
                             /*verticalAlign*/ false, /*displayAsPassword*/ false,
                             /*mouseOverFontColor*/ true, /*mouseOverFontAlpha*/ true,
                             /*decimalDigits*/ true)));
  return list;
}

platform::value::ClassInfo LinkButton::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Text::kClassPath);
  c.factory = [] { return std::make_shared<LinkButton>(); };
  return c;
}

namespace {
// The unnamed namespace keeps this name local, so other component sources can use the same one.
const platform::value::ClassRegistration registration{[] { return LinkButton::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
