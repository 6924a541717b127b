#include "framework/component/HGroup.h"

#include <algorithm>

#include "framework/ArrayList.h"
#include "framework/component/ContainerProperties.h"
#include "framework/component/Content.h"
#include "framework/component/UIProperties.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::value::Value;

namespace {
// The table is answered by HGroup only.
const HGroup& self(const UIComponent& c) { return static_cast<const HGroup&>(c); }
HGroup& self(UIComponent& c) { return static_cast<HGroup&>(c); }
}  // namespace

HGroup::HGroup() = default;

HGroup::~HGroup() = default;

std::u16string HGroup::classPath() const { return std::u16string(kClassPath); }

void HGroup::setGap(double g) { gap_ = Value(g).toInt32(); }

std::u16string_view HGroup::verticalAlign() const {
  return verticalAlign_ ? std::u16string_view(*verticalAlign_) : u"top";
}

void HGroup::setChildXY(int index) {
  if (invalidate) return;
  const auto& kids = content->children();
  if (index < 0 || index >= static_cast<int>(kids.size())) return;
  DisplayObject& child = *kids[index];
  const std::u16string_view align = verticalAlign();
  const double D = displayAreaHeight();
  double y = 0;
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
    x = previous.x() + previous.width() + gap();
  }
  child.setX(x);
  child.setY(y);
}

void HGroup::refreshChildXY() { placeRange(0, numChildren() - 1); }

void HGroup::placeRange(int from, int to) {
  to = std::min(to, numChildren() - 1);
  for (int i = std::max(from, 0); i <= to; ++i) setChildXY(i);
}

void HGroup::layout() {
  refreshChildXY();
  Container::layout();
}

void HGroup::refresh() {
  Container::refresh();
  refreshChildXY();
}

std::shared_ptr<Container::DisplayObject> HGroup::addChildAt(std::shared_ptr<DisplayObject> child,
                                                             int index) {
  // A child that moves within the group leaves a gap where it was.
  const int old = indexInContent(child.get());
  auto added = insertChild(std::move(child), index);
  placeRange(old >= 0 ? std::min(old, index) : index, numChildren() - 1);
  calculateWHAndUpdateScroll();
  return added;
}

std::shared_ptr<Container::DisplayObject> HGroup::removeChildAt(int index) {
  auto removed = content->removeChildAt(index);
  if (!invalidate) {
    placeRange(index, numChildren() - 1);
    calculateWHAndUpdateScroll();
  }
  return removed;
}

void HGroup::removeChildren(int beginIndex, int endIndex) {
  if (numChildren() == 0) return;
  removeContentRange(beginIndex, endIndex);
  if (!invalidate) {
    refreshChildXY();
    calculateWHAndUpdateScroll();
  }
}

void HGroup::setChildIndex(const DisplayObject* child, int index) {
  const int old = indexInContent(child);
  Container::setChildIndex(child, index);
  if (old != index) placeRange(std::min(old, index), std::max(old, index));
}

void HGroup::swapChildrenAt(int index1, int index2) {
  Container::swapChildrenAt(index1, index2);
  if (index1 != index2) placeRange(std::min(index1, index2), std::max(index1, index2));
}

// --- Properties and class ---

std::shared_ptr<ArrayList> HGroup::propertyList() const {
  auto list = Container::propertyList();
  list->addAll(Value(UIProperties::layOut(false, false, false, false, true, false, true)));
  return list;
}

PropertyAccessors HGroup::buildProperties() {
  PropertyAccessors t = ContainerProperties::table();
  t.add(u"gap", {[](const UIComponent& c) { return Value(self(c).gap()); },
                 [](UIComponent& c, const Value& v) { self(c).setGap(v.toNumber()); },
                 [](const UIComponent& c) {
                   const auto& g = self(c).gap_;
                   return g ? Value(*g) : Value::null();
                 },
                 [](UIComponent& c) { self(c).gap_.reset(); }});
  t.add(u"verticalAlign",
        {[](const UIComponent& c) { return Value(self(c).verticalAlign()); },
         [](UIComponent& c, const Value& v) {
           self(c).setVerticalAlign(v.isNullish() ? std::nullopt
                                                  : std::optional<std::u16string>(v.toString()));
         },
         [](const UIComponent& c) {
           const auto& a = self(c).verticalAlign_;
           return a ? Value(*a) : Value::null();
         },
         [](UIComponent& c) { self(c).verticalAlign_.reset(); }});
  return t;
}

const PropertyAccessors& HGroup::accessors() const {
  static const PropertyAccessors t = buildProperties();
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
