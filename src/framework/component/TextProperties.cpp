/*
 * Builds the table through which Text's properties are read, written, inspected and reset by name.
 * An entry holds four functions: the getter with its default applied, the converting setter, the
 * raw field (null while unset) and the reset. Plain styles share one template that writes the
 * field directly, while properties that need more than a stored value go through Text's own
 * setters. Text's table is built once on a copy of the base component's, and build() makes a fresh
 * one for a subclass to extend.
 */
#include "framework/component/TextProperties.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "framework/component/ComponentProperties.h"
#include "framework/component/Text.h"

namespace orvo::framework::component {

using platform::value::Value;
using Accessor = PropertyAccessors::Accessor;

namespace {

// The null for an empty field is what UIComponent::isDefault() tests, so an unset style must not
// come out as 0, false or an empty text.
template <class T>
Value optionalValue(const std::optional<T>& o) {
  if (!o) return Value::null();
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::u16string>)
    return Value(*o);
  else
    return platform::value::numberValue(static_cast<double>(*o));
}

Value numberOrText(double d) { return platform::value::numberValue(d); }
Value numberOrText(int32_t i) { return Value(i); }
// The getter's return type picks the overload. A colour goes through double, which holds every
// 32-bit unsigned value exactly: 0xFFFFFFFF is passed on as 4294967295.
Value numberOrText(uint32_t u) { return platform::value::numberValue(static_cast<double>(u)); }
Value numberOrText(bool b) { return Value(b); }
Value numberOrText(const std::u16string& s) { return Value(s); }

// The cast is unchecked, so these entries may only be used with a Text or a class derived from it.
Text& text(UIComponent& c) { return static_cast<Text&>(c); }
const Text& text(const UIComponent& c) { return static_cast<const Text&>(c); }

// A style whose stored field is Text::*field and whose getter is `get`; `convert` turns a
// value given by name into the field's type; setDefault empties the field.
template <class T, class Get, class Convert>
Accessor style(std::optional<T> Text::*field, Get get, Convert convert) {
  // The getter is called through a member pointer, so a virtual one answers with the subclass's
  // override. The setter below only fills the field; it neither refreshes nor redraws.
  return {[get](const UIComponent& c) { return numberOrText((text(c).*get)()); },
          [field, convert](UIComponent& c, const Value& v) { text(c).*field = convert(v); },
          [field](const UIComponent& c) { return optionalValue(text(c).*field); },
          [field](UIComponent& c) { (text(c).*field).reset(); }};
}

}  // namespace

const PropertyAccessors& TextProperties::table() {
  static const PropertyAccessors t = build();
  return t;
}

PropertyAccessors TextProperties::build() {
  // A copy by value: the entries added below do not reach the base table.
  PropertyAccessors t = ComponentProperties::table();
  auto num = [](const Value& v) { return v.toNumber(); };
  auto flag = [](const Value& v) { return v.toBoolean(); };
  auto colour = [](const Value& v) { return v.toUint32(); };
  // Follows ECMAScript, so 12.7 becomes 12; the unsigned conversion for colours turns -1 into
  // 4294967295.
  auto integer = [](const Value& v) { return v.toInt32(); };
  auto textOf = [](const Value& v) { return v.toString(); };

  t.add(u"fontFamily", style(&Text::fontFamily_, &Text::fontFamily, textOf));
  // Writing goes through setFontSize(), so anything it does besides storing also happens for a
  // size given by name. Reset empties the field directly.
  t.add(u"fontSize",
        {[](const UIComponent& c) { return Value(text(c).fontSize()); },
         [integer](UIComponent& c, const Value& v) { text(c).setFontSize(integer(v)); },
         [](const UIComponent& c) { return optionalValue(text(c).fontSize_); },
         [](UIComponent& c) { text(c).fontSize_.reset(); }});
  t.add(u"fontColor", style(&Text::fontColor_, &Text::fontColor, colour));
  t.add(u"fontAlpha", style(&Text::fontAlpha_, &Text::fontAlpha, num));
  t.add(u"bold", style(&Text::bold_, &Text::bold, flag));
  t.add(u"italic", style(&Text::italic_, &Text::italic, flag));
  t.add(u"underline", style(&Text::underline_, &Text::underline, flag));
  t.add(u"leading", style(&Text::leading_, &Text::leading, integer));
  t.add(u"horizontalAlign", style(&Text::horizontalAlign_, &Text::horizontalAlign, textOf));
  t.add(u"verticalAlign", style(&Text::verticalAlign_, &Text::verticalAlign, textOf));
  t.add(u"leftMargin", style(&Text::leftMargin_, &Text::leftMargin, num));
  t.add(u"rightMargin", style(&Text::rightMargin_, &Text::rightMargin, num));
  t.add(u"multiline", style(&Text::multiline_, &Text::multiline, flag));
  t.add(u"wordWrap", style(&Text::wordWrap_, &Text::wordWrap, flag));
  t.add(u"selectable", style(&Text::selectable_, &Text::selectable, flag));
  t.add(u"editable", {[](const UIComponent& c) { return Value(text(c).editable()); },
                      [flag](UIComponent& c, const Value& v) { text(c).setEditable(flag(v)); },
                      [](const UIComponent& c) { return optionalValue(text(c).editable_); },
                      [](UIComponent& c) {
                        // Emptied first, so that applyFieldType() runs with the class's default
                        // back in force, which is true for TextInput.
                        text(c).editable_.reset();
                        text(c).applyFieldType();
                      }});
  t.add(u"displayAsPassword", style(&Text::displayAsPassword_, &Text::displayAsPassword, flag));
  t.add(u"isHtmlText", style(&Text::isHtmlText_, &Text::isHtmlText, flag));
  t.add(u"restrict", {[](const UIComponent& c) { return optionalValue(text(c).restrict()); },
                      [](UIComponent& c, const Value& v) {
                        // Null and undefined lift the restriction, while an empty text is kept as
                        // a text and is not the same as null.
                        text(c).setRestrict(v.isNullish()
                                                ? std::nullopt
                                                : std::optional<std::u16string>(v.toString()));
                      },
                      [](const UIComponent& c) { return optionalValue(text(c).restrict()); },
                      [](UIComponent& c) { text(c).setRestrict(std::nullopt); }});
  t.add(u"maxChars",
        {[](const UIComponent& c) { return Value(text(c).maxChars()); },
         [integer](UIComponent& c, const Value& v) { text(c).setMaxChars(integer(v)); },
         [](const UIComponent& c) { return optionalValue(text(c).maxChars_); },
         [](UIComponent& c) {
           // The order matters: the setter runs with 0 first, and only then is the field emptied.
           // The other way round the field could be left holding 0 and no longer count as default.
           text(c).setMaxChars(0);
           text(c).maxChars_.reset();
         }});
  t.add(u"oftenValidateAbled", style(&Text::oftenValidateAbled_, &Text::oftenValidateAbled, flag));
  t.add(u"mouseOverFontColor",
        style(&Text::mouseOverFontColor_, &Text::mouseOverFontColor, colour));
  t.add(u"mouseOverFontAlpha", style(&Text::mouseOverFontAlpha_, &Text::mouseOverFontAlpha, num));
  // The value is handed over unconverted, and null is the unset state, so getter and raw field
  // answer alike.
  t.add(u"decimalDigits",
        {[](const UIComponent& c) { return optionalValue(text(c).decimalDigits()); },
         [](UIComponent& c, const Value& v) { text(c).setDecimalDigits(v); },
         [](const UIComponent& c) { return optionalValue(text(c).decimalDigits()); },
         [](UIComponent& c) { text(c).setDecimalDigits(Value::null()); }});
  return t;
}

}  // namespace orvo::framework::component
