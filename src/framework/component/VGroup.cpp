/*
 * Computes the place of one child at a time in a vertical stack: x from the alignment and the
 * width of the display area, y from the bottom edge of the child before it. Since y is read from
 * the previous child's present position, children have to be placed in ascending index order, and
 * placing one child alone leaves those after it where they were.
 */
#include "framework/component/VGroup.h"

#include "framework/ArrayList.h"
#include "framework/component/Content.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/UIProperties.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::value::Value;

VGroup::VGroup() = default;

VGroup::~VGroup() = default;

std::u16string VGroup::classPath() const { return std::u16string(kClassPath); }

std::u16string_view VGroup::horizontalAlign() const {
  return alignSet() ? std::u16string_view(*alignSet()) : u"left";
}

void VGroup::setChildXY(int index) {
  if (invalidate) return;
  const auto& kids = content->children();
  if (index < 0 || index >= static_cast<int>(kids.size())) return;
  DisplayObject& child = *kids[index];
  const std::u16string_view align = horizontalAlign();
  const double D = displayAreaWidth();
  double x = 0;
  if (align == u"center")
    x = (D - child.width()) / 2;
  else if (align == u"right")
    x = D - child.width();
  else if (align == u"none")
    x = child.x();
  // A child wider than the area would start left of it: width 120 in an area of 100 gives -10 when
  // centered, and becomes 0.
  if (x < 0) x = 0;
  double y = 0;
  if (index > 0) {
    // With the previous child at y 30, its height 20 and a gap of 5, this child lands at 55.
    const DisplayObject& previous = *kids[index - 1];
    y = previous.y() + previous.height() + gap();
  }
  child.setX(x);
  child.setY(y);
}

// --- Properties and class ---

std::shared_ptr<ArrayList> VGroup::propertyList() const {
  auto list = Container::propertyList();
  list->addAll(Value(UIProperties::layOut(false, false, false, false, false, true, true)));
  return list;
}

const PropertyAccessors& VGroup::accessors() const {
  static const PropertyAccessors t = buildProperties(u"horizontalAlign");
  return t;
}

platform::value::ClassInfo VGroup::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Container::kClassPath);
  c.factory = [] { return std::make_shared<VGroup>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return VGroup::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
