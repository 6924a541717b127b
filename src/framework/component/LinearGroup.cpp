/*
 * Keeps children lined up along one axis by placing again just those whose position a change can
 * affect. Each list operation changes the content first and then calls placeRange(), which leaves
 * the position of a single child to the subclass's setChildXY(). Insertions and removals also
 * update the measured size and scrolling, whereas reordering doesn't, as the children stay the
 * same.
 */
#include "framework/component/LinearGroup.h"

#include <algorithm>

#include "framework/component/ContainerProperties.h"
#include "framework/component/Content.h"

namespace orvo::framework::component {

using platform::value::Value;

namespace {
// The table is answered by linear groups only.
const LinearGroup& self(const UIComponent& c) { return static_cast<const LinearGroup&>(c); }
LinearGroup& self(UIComponent& c) { return static_cast<LinearGroup&>(c); }
}  // namespace

LinearGroup::LinearGroup() = default;

LinearGroup::~LinearGroup() = default;

// Goes through Value for the ECMAScript conversion, under which 7.9 becomes 7 and NaN becomes 0.
void LinearGroup::setGap(double g) { gap_ = Value(g).toInt32(); }

void LinearGroup::refreshChildXY() { placeRange(0, numChildren() - 1); }

// Runs in ascending order. In an empty group the upper bound becomes -1 and nothing is placed.
void LinearGroup::placeRange(int from, int to) {
  to = std::min(to, numChildren() - 1);
  for (int i = std::max(from, 0); i <= to; ++i) setChildXY(i);
}

void LinearGroup::layout() {
  refreshChildXY();
  Container::layout();
}

void LinearGroup::refresh() {
  Container::refresh();
  refreshChildXY();
}

std::shared_ptr<Container::DisplayObject> LinearGroup::addChildAt(
    std::shared_ptr<DisplayObject> child, int index) {
  // A child that moves within the group leaves a gap where it was.
  const int old = indexInContent(child.get());
  auto added = insertChild(std::move(child), index);
  placeRange(old >= 0 ? std::min(old, index) : index, numChildren() - 1);
  calculateWHAndUpdateScroll();
  return added;
}

std::shared_ptr<Container::DisplayObject> LinearGroup::removeChildAt(int index) {
  auto removed = content->removeChildAt(index);
  // While invalidate is set, the child is removed without placing the rest or updating the scroll
  // range.
  if (!invalidate) {
    placeRange(index, numChildren() - 1);
    calculateWHAndUpdateScroll();
  }
  return removed;
}

void LinearGroup::removeChildren(int beginIndex, int endIndex) {
  if (numChildren() == 0) return;
  removeContentRange(beginIndex, endIndex);
  if (!invalidate) {
    refreshChildXY();
    calculateWHAndUpdateScroll();
  }
}

void LinearGroup::setChildIndex(const DisplayObject* child, int index) {
  const int old = indexInContent(child);
  Container::setChildIndex(child, index);
  // Children outside the range keep their places, because the same children still fill it: a move
  // from 4 to 1 places 1 to 4.
  if (old != index) placeRange(std::min(old, index), std::max(old, index));
}

void LinearGroup::swapChildrenAt(int index1, int index2) {
  Container::swapChildrenAt(index1, index2);
  // The children between the two are placed as well, since the swapped ones may differ in size.
  if (index1 != index2) placeRange(std::min(index1, index2), std::max(index1, index2));
}

PropertyAccessors LinearGroup::buildProperties(std::u16string_view alignName) {
  PropertyAccessors t = ContainerProperties::table();
  t.add(u"gap", {[](const UIComponent& c) { return Value(self(c).gap()); },
                 [](UIComponent& c, const Value& v) { self(c).setGap(v.toNumber()); },
                 [](const UIComponent& c) {
                   // Reports the stored setting, null while unset, unlike the first accessor,
                   // which gives the effective gap of 0.
                   const auto& g = self(c).gap_;
                   return g ? Value(*g) : Value::null();
                 },
                 [](UIComponent& c) { self(c).gap_.reset(); }});
  t.add(std::u16string(alignName),
        {[](const UIComponent& c) { return Value(self(c).alignment()); },
         [](UIComponent& c, const Value& v) {
           // A null or undefined value clears the setting, so alignment() falls back to the
           // subclass's default.
           self(c).setAlign(v.isNullish() ? std::nullopt
                                          : std::optional<std::u16string>(v.toString()));
         },
         [](const UIComponent& c) {
           const auto& a = self(c).align_;
           return a ? Value(*a) : Value::null();
         },
         [](UIComponent& c) { self(c).align_.reset(); }});
  return t;
}

}  // namespace orvo::framework::component
