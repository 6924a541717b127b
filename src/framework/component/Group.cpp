/*
 * Gives each child component the group's own width and height, after a refresh and after a size
 * change that took effect. Positions are not touched, and children that are no UIComponent are
 * passed over.
 */
#include "framework/component/Group.h"

#include <memory>

#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

Group::Group() = default;

Group::~Group() = default;

std::u16string Group::classPath() const { return std::u16string(kClassPath); }

void Group::refresh() {
  UIComponent::refresh();
  layout();
}

bool Group::sizeChange(double w, double h) {
  const bool changed = UIComponent::sizeChange(w, h);
  if (changed) layout();
  return changed;
}

void Group::layout() {
  const int n = numChildren();
  // Resizing a child may add or remove others. The count taken at the start keeps added ones from
  // prolonging the loop, and the current count stops it from reading past the end.
  for (int i = 0; i < n && i < numChildren(); ++i) {
    if (auto child = std::dynamic_pointer_cast<UIComponent>(getChildAt(i)))
      child->sizeChange(width(), height());
  }
}

platform::value::ClassInfo Group::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Group>(); };
  c.methods[u"layout"] = {0, [](platform::value::Instance& self, std::span<const Value>) {
                            if (auto* g = dynamic_cast<Group*>(&self)) g->layout();
                            return Value();
                          }};
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Group::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
