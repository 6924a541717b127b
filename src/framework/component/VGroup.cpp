#include "framework/component/VGroup.h"

#include <algorithm>

#include "framework/ArrayList.h"
#include "framework/component/ContainerProperties.h"
#include "framework/component/Content.h"
#include "framework/component/UIProperties.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::value::Value;

namespace {
// The table is answered by VGroup only.
const VGroup& self(const UIComponent& c) { return static_cast<const VGroup&>(c); }
VGroup& self(UIComponent& c) { return static_cast<VGroup&>(c); }
}  // namespace

VGroup::VGroup() = default;

VGroup::~VGroup() = default;

std::u16string VGroup::classPath() const { return std::u16string(kClassPath); }

void VGroup::setGap(double g) { gap_ = Value(g).toInt32(); }

std::u16string_view VGroup::horizontalAlign() const {
  return horizontalAlign_ ? std::u16string_view(*horizontalAlign_) : u"left";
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
  if (x < 0) x = 0;
  double y = 0;
  if (index > 0) {
    const DisplayObject& previous = *kids[index - 1];
    y = previous.y() + previous.height() + gap();
  }
  child.setX(x);
  child.setY(y);
}

void VGroup::refreshChildXY() { placeRange(0, numChildren() - 1); }

void VGroup::placeRange(int from, int to) {
  to = std::min(to, numChildren() - 1);
  for (int i = std::max(from, 0); i <= to; ++i) setChildXY(i);
}

void VGroup::layout() {
  refreshChildXY();
  Container::layout();
}

void VGroup::refresh() {
  Container::refresh();
  refreshChildXY();
}

std::shared_ptr<Container::DisplayObject> VGroup::addChildAt(std::shared_ptr<DisplayObject> child,
                                                             int index) {
  // A child that moves within the group leaves a gap where it was.
  const int old = indexInContent(child.get());
  auto added = insertChild(std::move(child), index);
  placeRange(old >= 0 ? std::min(old, index) : index, numChildren() - 1);
  calculateWHAndUpdateScroll();
  return added;
}

std::shared_ptr<Container::DisplayObject> VGroup::removeChildAt(int index) {
  auto removed = content->removeChildAt(index);
  if (!invalidate) {
    placeRange(index, numChildren() - 1);
    calculateWHAndUpdateScroll();
  }
  return removed;
}

void VGroup::removeChildren(int beginIndex, int endIndex) {
  if (numChildren() == 0) return;
  removeContentRange(beginIndex, endIndex);
  if (!invalidate) {
    refreshChildXY();
    calculateWHAndUpdateScroll();
  }
}

void VGroup::setChildIndex(const DisplayObject* child, int index) {
  const int old = indexInContent(child);
  Container::setChildIndex(child, index);
  if (old != index) placeRange(std::min(old, index), std::max(old, index));
}

void VGroup::swapChildrenAt(int index1, int index2) {
  Container::swapChildrenAt(index1, index2);
  if (index1 != index2) placeRange(std::min(index1, index2), std::max(index1, index2));
}

// --- Properties and class ---

std::shared_ptr<ArrayList> VGroup::propertyList() const {
  auto list = Container::propertyList();
  list->addAll(Value(UIProperties::layOut(false, false, false, false, false, true, true)));
  return list;
}

PropertyAccessors VGroup::buildProperties() {
  PropertyAccessors t = ContainerProperties::table();
  t.add(u"gap", {[](const UIComponent& c) { return Value(self(c).gap()); },
                 [](UIComponent& c, const Value& v) { self(c).setGap(v.toNumber()); },
                 [](const UIComponent& c) {
                   const auto& g = self(c).gap_;
                   return g ? Value(*g) : Value::null();
                 },
                 [](UIComponent& c) { self(c).gap_.reset(); }});
  t.add(u"horizontalAlign",
        {[](const UIComponent& c) { return Value(self(c).horizontalAlign()); },
         [](UIComponent& c, const Value& v) {
           self(c).setHorizontalAlign(v.isNullish() ? std::nullopt
                                                    : std::optional<std::u16string>(v.toString()));
         },
         [](const UIComponent& c) {
           const auto& a = self(c).horizontalAlign_;
           return a ? Value(*a) : Value::null();
         },
         [](UIComponent& c) { self(c).horizontalAlign_.reset(); }});
  return t;
}

const PropertyAccessors& VGroup::accessors() const {
  static const PropertyAccessors t = buildProperties();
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
