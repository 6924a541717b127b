#pragma once

#include <climits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/InteractiveObject.h"

namespace orvo::platform::display {

// A display object with a child list. Children draw above the container's own content, in
// list order (index 0 at the bottom). The container owns its children.
//
// Errors: an index outside the list raises std::out_of_range; an object that is not a
// child (where a child is required), a null object, or an object that would end up
// containing itself raises std::invalid_argument. A failed operation changes nothing.
//
// The child-list operations are virtual so that a subclass can redirect them (a scrolling
// container sends them to its content layer); such a subclass reaches its own list through
// the qualified base call.
class DisplayObjectContainer : public InteractiveObject {
 public:
  DisplayObjectContainer();
  ~DisplayObjectContainer() override;

  std::u16string classPath() const override;
  DisplayObjectContainer* asContainer() override { return this; }
  const DisplayObjectContainer* asContainer() const override { return this; }

  virtual int numChildren() const;
  // Appends `child` (taking it from its old parent first) and answers it.
  virtual std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
  // Inserts at `index`, 0 <= index <= numChildren. A child of this container moves to
  // `index` (counted without it).
  virtual std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child,
                                                    int index);
  virtual std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child);
  virtual std::shared_ptr<DisplayObject> removeChildAt(int index);
  // Removes the children from `beginIndex` to `endIndex`, both included; an end beyond the
  // list means the last child. Nothing happens on an empty list.
  virtual void removeChildren(int beginIndex = 0, int endIndex = INT_MAX);
  virtual std::shared_ptr<DisplayObject> getChildAt(int index) const;
  // The first child with that name, or null.
  virtual std::shared_ptr<DisplayObject> getChildByName(std::u16string_view name) const;
  virtual int getChildIndex(const DisplayObject* child) const;
  virtual void setChildIndex(const DisplayObject* child, int index);
  virtual void swapChildren(const DisplayObject* child1, const DisplayObject* child2);
  virtual void swapChildrenAt(int index1, int index2);
  // Whether `object` is this container or one of its descendants.
  virtual bool contains(const DisplayObject* object) const;

  // Whether the children take pointer input. When off, a hit anywhere in the subtree makes
  // this container the target (if its mouseEnabled is on).
  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool on);

  // The own child list, bottom first.
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
  // Where a hit on each child or its subtree can land, in this container's space, in the
  // order of children(); empty for a hidden child. Kept like the bounds (for hit testing).
  const std::vector<Rectangle>& childHitBounds() const;

 private:
  // The own list's length; the operations above use it rather than numChildren(), which a
  // redirecting subclass answers for another list.
  int count() const;
  void checkIndex(int index, int limit) const;
  void insert(std::shared_ptr<DisplayObject> child, int index);
  std::shared_ptr<DisplayObject> detach(int index);
  void childrenChanged();
  void listChanged();

  std::vector<std::shared_ptr<DisplayObject>> children_;
  bool mouseChildren_ = true;
};

}  // namespace orvo::platform::display
