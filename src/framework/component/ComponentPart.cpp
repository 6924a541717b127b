/*
 * Resolves a part value through reflection and keeps the result only if it is a component.
 */
#include "framework/component/ComponentPart.h"

#include <string>

#include "framework/component/UIComponent.h"
#include "framework/reflect/Reflect.h"
#include "platform/debug/Trace.h"

namespace orvo::framework::component {

using platform::value::Value;

std::shared_ptr<UIComponent> ComponentPart::make(const Value& part, std::u16string_view owner) {
  // An unset part returns before reflection, so it leaves no trace line.
  if (part.isNullish() || (part.isString() && part.asString().empty())) return nullptr;
  const Value made = reflect::Reflect::reflect(part);
  if (auto ui = made.as<UIComponent>()) return ui;
  platform::debug::Trace::write(std::u16string(owner) + u": " + part.toString() +
                                u" gives no component");
  return nullptr;
}

}  // namespace orvo::framework::component
