#include "framework/component/Label.h"

#include <memory>

#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

std::u16string Label::classPath() const { return std::u16string(kClassPath); }

bool Label::background() const { return isDefault(u"background") ? false : Text::background(); }

platform::value::ClassInfo Label::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Text::kClassPath);
  c.factory = [] { return std::make_shared<Label>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Label::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
