/*
 * Gives an editable Text the look of an input box and registers it under its class path. The
 * border reads as on while unset; refresh() leaves the skin to Text or, with signStyle on, draws
 * one line along the bottom edge. signStyle joins a copy of Text's table, so access, default test
 * and reset by name work on it like on an inherited property.
 */
#include "framework/component/TextInput.h"

#include <memory>

#include "framework/ArrayList.h"
#include "framework/component/TextProperties.h"
#include "framework/component/UIProperties.h"
#include "platform/display/Graphics.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::value::Value;

std::u16string TextInput::classPath() const { return std::u16string(kClassPath); }

// isDefault() looks at the stored field, so a border explicitly set to false stays off and only an
// unset one reads as on.
bool TextInput::border() const { return isDefault(u"border") ? true : Text::border(); }

void TextInput::refresh() {
  if (!signStyle()) {
    Text::refresh();
    return;
  }
  // Stored ahead of the base refresh, which then already finds the border off.
  setBorder(false);
  Text::refresh();
  // Centred half a line above the bottom edge, so that the whole line lies inside.
  const double thickness = borderSize();
  auto& g = graphics();
  g.lineStyle(thickness, borderColor(), borderAlpha());
  // With height 30 and thickness 2 the line runs at y 29 and covers 28 to 30.
  g.moveTo(0, height() - thickness / 2);
  g.lineTo(width() + 1, height() - thickness / 2);
}

std::shared_ptr<ArrayList> TextInput::propertyList() const {
  std::shared_ptr<ArrayList> list = Text::propertyList();
  auto args = platform::value::Record::make({{u"valueField", Value(u"signStyle")},
                                             {u"width", Value(UIProperties::switchW)},
                                             {u"fontSize", Value(UIProperties::fntSize)},
                                             {u"fontColor", Value(UIProperties::fntColor)}});
  list->addItem(Value(platform::value::Record::make({{u"label", Value(u"签名样式")},
                                                     {u"classPath", Value(u"Switch")},
                                                     {u"args", Value(args)},
                                                     {u"propertiesGroup", Value(u"外观")}})));
  return list;
}

const PropertyAccessors& TextInput::accessors() const {
  static const PropertyAccessors t = buildTable();
  return t;
}

PropertyAccessors TextInput::buildTable() {
  PropertyAccessors t = TextProperties::build();
  t.add(u"signStyle",
        {[](const UIComponent& c) { return Value(static_cast<const TextInput&>(c).signStyle()); },
         [](UIComponent& c, const Value& v) {
           static_cast<TextInput&>(c).setSignStyle(v.toBoolean());
         },
         [](const UIComponent& c) {
           // Null while unset, where the getter answers false; isDefault() depends on that
           // difference.
           const auto& s = static_cast<const TextInput&>(c).signStyle_;
           return s ? Value(*s) : Value::null();
         },
         [](UIComponent& c) { static_cast<TextInput&>(c).signStyle_.reset(); }});
  return t;
}

platform::value::ClassInfo TextInput::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Text::kClassPath);
  c.factory = [] { return std::make_shared<TextInput>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return TextInput::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
