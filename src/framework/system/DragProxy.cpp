#include "framework/system/DragProxy.h"

#include "platform/value/ClassRegistry.h"

namespace orvo::framework::system {

std::u16string DragProxy::classPath() const { return std::u16string(kClassPath); }

platform::value::ClassInfo DragProxy::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(component::UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<DragProxy>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return DragProxy::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::system
