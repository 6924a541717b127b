#include "framework/component/Content.h"

#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

Content::Content() = default;

Content::~Content() = default;

std::u16string Content::classPath() const { return std::u16string(kClassPath); }

bool Content::sizeChange(double w, double h) {
  bool changed = setW(w);
  changed = setH(h) || changed;
  if (changed) drawSkin();
  return changed;
}

platform::value::ClassInfo Content::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Content>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Content::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
