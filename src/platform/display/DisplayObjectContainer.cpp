/*
 * Keeps the ordered child list, which is both stacking order and ownership, and sets the
 * children's parent links to match. Adding goes through insert and taking out through detach, so
 * link, render state and kept extents change together, while reordering edits the list in place.
 * Each of these paths ends in listChanged, because measured entries are matched to children by
 * position. Arguments are checked before the list is touched, so a refused call leaves the tree as
 * it was.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <stdexcept>
#include <string>

#include "platform/display/Stage.h"

namespace orvo::platform::display {

DisplayObjectContainer::DisplayObjectContainer() = default;

DisplayObjectContainer::~DisplayObjectContainer() {
  // Others may hold shared references to a child, which then outlives its parent; its plain
  // pointer must not be left dangling.
  for (auto& c : children_) c->parent_ = nullptr;
}

std::u16string DisplayObjectContainer::classPath() const {
  return u"orvo.platform.display.DisplayObjectContainer";
}

int DisplayObjectContainer::numChildren() const { return count(); }

int DisplayObjectContainer::count() const { return static_cast<int>(children_.size()); }

void DisplayObjectContainer::checkIndex(int index, int limit) const {
  if (index < 0 || index >= limit)
    throw std::out_of_range("display list index " + std::to_string(index) + " out of range");
}

void DisplayObjectContainer::childrenChanged() {
  // Marks a dirty descendant rather than the container itself, so the container's whole area need
  // not be drawn again. The area a removed child leaves is passed on separately by detach.
  render_.childDirty = true;
  ++render_.version;
  for (DisplayObject* p = parent_; p; p = p->parent_) {
    ++p->render_.version;
    p->render_.childDirty = true;
  }
  listChanged();
}

// Expects a child without a parent and an index from 0 to count(); the callers see to both.
void DisplayObjectContainer::insert(std::shared_ptr<DisplayObject> child, int index) {
  DisplayObject* raw = child.get();
  children_.insert(children_.begin() + index, std::move(child));
  // Must be set before invalidate, which follows this link to mark the new ancestors.
  raw->parent_ = this;
  // Drawn nowhere yet here; what it left as a root of its own is no longer anyone's to show.
  raw->render_.drawn = {};
  raw->render_.exposed.clear();
  raw->invalidate(true);
  listChanged();
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::detach(int index) {
  // This copy keeps the child alive once the list lets go of it.
  std::shared_ptr<DisplayObject> child = children_[index];
  children_.erase(children_.begin() + index);
  // What the child drew is uncovered: the root keeps the area for the next frame.
  if (const Rectangle area = child->drawnArea(); !area.isEmpty())
    root()->render_.exposed.push_back(area);
  child->render_.drawn = {};
  child->parent_ = nullptr;
  // The flag speaks of this container's list and would be wrong under the next parent.
  child->queuedInParent_ = false;
  childrenChanged();
  return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(
    std::shared_ptr<DisplayObject> child) {
  int n = count();
  // A child already here leaves a gap when it moves, so the last position is one lower. Among
  // three children, re-adding one gives index 2, while a new child gets 3.
  if (child && child->parent_ == this) --n;
  return DisplayObjectContainer::addChildAt(std::move(child), n);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(
    std::shared_ptr<DisplayObject> child, int index) {
  if (!child) throw std::invalid_argument("cannot add a null display object");
  if (dynamic_cast<Stage*>(child.get())) throw std::invalid_argument("a stage has no parent");
  // Walks up from this container looking for the child, which also catches adding a container to
  // itself. A cycle would make the loops over parent links run forever.
  if (const DisplayObjectContainer* c = child->asContainer();
      c && c->DisplayObjectContainer::contains(this))
    throw std::invalid_argument("a display object cannot contain itself or an ancestor");
  if (child->parent_ == this) {
    checkIndex(index, count());
    DisplayObjectContainer::setChildIndex(child.get(), index);
    return child;
  }
  // One more than count() is allowed as the limit, so a new child can go at the end. Checking
  // before the detach below means a bad index does not cost the child its old parent.
  checkIndex(index, count() + 1);
  if (DisplayObjectContainer* old = child->parent_)
    old->detach(old->DisplayObjectContainer::getChildIndex(child.get()));
  insert(child, index);
  return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child) {
  return DisplayObjectContainer::removeChildAt(DisplayObjectContainer::getChildIndex(child));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
  checkIndex(index, count());
  return detach(index);
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
  int n = count();
  if (n == 0) return;
  // The end is inclusive and cut to the last child: with five children, 1..99 removes 4, 3, 2 and
  // 1 and keeps child 0. An empty container returns above, whatever the range.
  if (endIndex >= n) endIndex = n - 1;
  if (beginIndex < 0 || beginIndex > endIndex)
    throw std::out_of_range("display list range " + std::to_string(beginIndex) + ".." +
                            std::to_string(endIndex) + " out of range");
  // Backwards, so each removal leaves the lower indices still to be visited unchanged.
  for (int i = endIndex; i >= beginIndex; --i) detach(i);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
  checkIndex(index, count());
  return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(
    std::u16string_view name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  // The parent link settles the question of membership cheaply; the search for the position is
  // linear. Null and foreign objects end in the exception.
  if (child && child->parent_ == this)
    for (size_t i = 0; i < children_.size(); ++i)
      if (children_[i].get() == child) return static_cast<int>(i);
  throw std::invalid_argument("the display object is not a child of this container");
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
  int from = DisplayObjectContainer::getChildIndex(child);
  checkIndex(index, count());
  if (from == index) return;
  std::shared_ptr<DisplayObject> c = children_[from];
  children_.erase(children_.begin() + from);
  // The index is the final position, counted with the child already taken out. Moving A to 2 in A,
  // B, C, D gives B, C, A, D.
  children_.insert(children_.begin() + index, c);
  // Stacking changed where the child lies: its area is drawn again.
  c->invalidate(false);
  listChanged();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* child1,
                                          const DisplayObject* child2) {
  int i = DisplayObjectContainer::getChildIndex(child1);
  int j = DisplayObjectContainer::getChildIndex(child2);
  DisplayObjectContainer::swapChildrenAt(i, j);
}

void DisplayObjectContainer::swapChildrenAt(int index1, int index2) {
  checkIndex(index1, count());
  checkIndex(index2, count());
  if (index1 == index2) return;
  std::swap(children_[index1], children_[index2]);
  // Both may now cover or uncover siblings lying between them, so both areas are drawn again.
  children_[index1]->invalidate(false);
  children_[index2]->invalidate(false);
  listChanged();
}

void DisplayObjectContainer::listChanged() {
  // The kept entries follow the list's order: all of them are measured again.
  extent_.full = true;
  extentChanged(true);
}

// The reference points into the kept extent, so use it before changing the tree. Entry i belongs
// to child i, which hitTestLocal relies on.
const std::vector<Rectangle>& DisplayObjectContainer::childHitBounds() const {
  return detail::SubtreeExtent::of(*this).childHit;
}

// Climbs from the object, so the cost is its depth, not the size of this subtree. A container
// contains itself; null gives false.
bool DisplayObjectContainer::contains(const DisplayObject* object) const {
  for (const DisplayObject* o = object; o; o = o->parent_)
    if (o == this) return true;
  return false;
}

void DisplayObjectContainer::setMouseChildren(bool on) {
  if (on == mouseChildren_) return;
  mouseChildren_ = on;
  noteInputSwitchChange();
}

}  // namespace orvo::platform::display
