/*
 * Computes where one child of the row stands and publishes the row's class and property table. A
 * child's x is read from the neighbour before it, so placing several children only works in
 * ascending index order; y depends on the child and the display area height alone.
 */
#include "framework/component/HGroup.h"

#include "framework/ArrayList.h"
#include "framework/component/Content.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/UIProperties.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::value::Value;

HGroup::HGroup() = default;

HGroup::~HGroup() = default;

std::u16string HGroup::classPath() const { return std::u16string(kClassPath); }

std::u16string_view HGroup::verticalAlign() const {
  return alignSet() ? std::u16string_view(*alignSet()) : u"top";
}

void HGroup::setChildXY(int index) {
  if (invalidate) return;
  const auto& kids = content->children();
  if (index < 0 || index >= static_cast<int>(kids.size())) return;
  DisplayObject& child = *kids[index];
  const std::u16string_view align = verticalAlign();
  const double D = displayAreaHeight();
  double y = 0;
  // With D = 100, a child 30 high gets y 35 for center and 70 for bottom. One 140 high would get
  // -20 or -40, and the clamp below puts it at 0 so that its top stays in view.
  if (align == u"center")
    y = (D - child.height()) / 2;
  else if (align == u"bottom")
    y = D - child.height();
  else if (align == u"none")
    y = child.y();
  if (y < 0) y = 0;
  double x = 0;
  if (index > 0) {
    const DisplayObject& previous = *kids[index - 1];
    // A previous child at x 10, 50 wide, with a gap of 5 gives 65.
    x = previous.x() + previous.width() + gap();
  }
  child.setX(x);
  child.setY(y);
}

// --- Properties and class ---

std::shared_ptr<ArrayList> HGroup::propertyList() const {
  auto list = Container::propertyList();
  list->addAll(Value(UIProperties::layOut(false, false, false, false, true, false, true)));
  return list;
}

const PropertyAccessors& HGroup::accessors() const {
  static const PropertyAccessors t = buildProperties(u"verticalAlign");
  return t;
}

platform::value::ClassInfo HGroup::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Container::kClassPath);
  c.factory = [] { return std::make_shared<HGroup>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return HGroup::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
