/*
 * Holds the page stacks as children of a single layer and keeps at most one of them visible when
 * they go through add and show. The layer registers itself in its constructor, and Application
 * finds it through current. Sizes pass down from the holder to the layer in refresh and from there
 * to the stacks in sizeStacks.
 */
#include "framework/system/Applications.h"

#include <cmath>

#include "framework/system/Application.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/IllegalOperationError.h"

namespace orvo::framework::system {

using platform::value::Value;

namespace {
// Returns a reference so that the constructor and destructor can set the pointer that current
// reads.
Applications*& currentLayer() {
  static Applications* layer = nullptr;
  return layer;
}
}  // namespace

Applications::Applications() {
  // Checked before the pointer is set. When a constructor throws, the destructor of that object
  // does not run, so the first layer stays registered.
  if (currentLayer() != nullptr)
    throw platform::value::IllegalOperationError(u"不能重复初始化Applications");
  currentLayer() = this;
}

Applications::~Applications() {
  if (currentLayer() == this) currentLayer() = nullptr;
}

std::u16string Applications::classPath() const { return std::u16string(kClassPath); }

Applications* Applications::current() { return currentLayer(); }

std::shared_ptr<Application> Applications::currentApp() const {
  for (int i = numChildren() - 1; i >= 0; --i) {
    auto app = std::dynamic_pointer_cast<Application>(getChildAt(i));
    if (app && app->visible()) return app;
  }
  return nullptr;
}

void Applications::add(const std::shared_ptr<Application>& app) {
  if (!app) return;
  // A hidden stack is added without disturbing the visible one. The stack itself is skipped below
  // in case it is already a child.
  if (app->visible()) {
    for (int i = 0; i < numChildren(); ++i) {
      auto other = getChildAt(i);
      if (other.get() != app.get() && other->visible()) other->setVisible(false);
    }
  }
  addChild(app);
}

void Applications::show(Application& app) {
  // The stack to show may be hidden by this loop too, which is harmless as it is made visible
  // last. Hiding first means two stacks are never visible together.
  for (int i = 0; i < numChildren(); ++i) {
    auto other = getChildAt(i);
    if (other->visible()) other->setVisible(false);
  }
  app.setVisible(true);
}

void Applications::close(const Application& app) {
  // The parent check makes the call harmless for a stack that was never added or has already left.
  if (app.parent() == this) removeChild(&app);
}

void Applications::refresh() {
  if (auto holder = getParent()) {
    const double w = holder->width(), h = holder->height();
    // An infinite or NaN size of the holder is not taken over; the layer then keeps its size and
    // still refreshes its stacks.
    if (std::isfinite(w) && std::isfinite(h)) {
      setWidth(w);
      setHeight(h);
    }
  }
  UIComponent::refresh();
  sizeStacks();
}

bool Applications::sizeChange(double w, double h) {
  if (!UIComponent::sizeChange(w, h)) return false;
  sizeStacks();
  return true;
}

void Applications::sizeStacks() {
  // A copy: a stack's size change may run screen code that opens or closes stacks.
  const auto stacks = children();
  for (const auto& child : stacks) {
    if (auto app = std::dynamic_pointer_cast<Application>(child))
      app->sizeChange(width(), height());
  }
}

platform::value::ClassInfo Applications::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(component::UIComponent::kClassPath);
  // Runs the ordinary constructor, so creating the class by name also fails while a layer exists.
  c.factory = [] { return std::make_shared<Applications>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Applications::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::system
