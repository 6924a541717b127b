/*
 * Holds the pointer name in a function-local static, so it is built as "auto" on first use,
 * whichever of the reader or the setter runs first.
 */
#include "framework/component/DesignCursor.h"

#include "platform/display/Stage.h"

namespace orvo::framework::component {

namespace {

std::u16string& recorded() {
  static std::u16string name(DesignCursor::AUTO);
  return name;
}

}  // namespace

const std::u16string& DesignCursor::cursor() { return recorded(); }

void DesignCursor::setCursor(std::u16string_view name, platform::display::Stage* stage) {
  recorded() = name.empty() ? std::u16string(AUTO) : std::u16string(name);
  if (stage) stage->setCursor(recorded());
}

}  // namespace orvo::framework::component
