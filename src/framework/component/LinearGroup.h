#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/Container.h"

namespace orvo::framework::component {

// What the vertical and the horizontal group share: children placed one after another along
// one axis, `gap` pixels apart, each aligned across that axis in the display area. A child's
// size never changes, and every child takes its place, visible or not. Positions are in the
// content layer.
//
// Which children are placed again: all at layout() and refresh(); from the index on at an
// insertion or removal; the range between the old and the new index at setChildIndex and
// swapChildrenAt (swapChildren swaps without placing). A child that changes its own size
// makes the group lay out again. Changing gap or the alignment moves nothing until the next
// layout. Subclasses say where one child goes (setChildXY) and name their alignment.
class LinearGroup : public Container {
 public:
  ~LinearGroup() override;

  // Space between one child's end and the next child's start; 0 while unset. A fraction is
  // cut toward zero when stored (ECMAScript ToInt32); negative gaps overlap.
  int32_t gap() const { return gap_.value_or(0); }
  void setGap(double g);

  void layout() override;
  void refresh() override;
  std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child,
                                            int index) override;
  std::shared_ptr<DisplayObject> removeChildAt(int index) override;
  void removeChildren(int beginIndex = 0, int endIndex = INT_MAX) override;
  void setChildIndex(const DisplayObject* child, int index) override;
  void swapChildrenAt(int index1, int index2) override;

 protected:
  LinearGroup();

  // Places the child at index; nothing once the group is torn down.
  virtual void setChildXY(int index) = 0;
  // Places every child, first to last.
  void refreshChildXY();
  // Places the children from `from` to `to`, both included (clamped to the list).
  void placeRange(int from, int to);

  // The alignment across the axis, its default while unset.
  virtual std::u16string_view alignment() const = 0;
  // The alignment as set; nullopt while unset.
  const std::optional<std::u16string>& alignSet() const { return align_; }
  void setAlign(std::optional<std::u16string> a) { align_ = std::move(a); }
  // The container's properties plus "gap" and the alignment under `alignName`.
  static PropertyAccessors buildProperties(std::u16string_view alignName);

 private:
  std::optional<int32_t> gap_;
  std::optional<std::u16string> align_;
};

}  // namespace orvo::framework::component
