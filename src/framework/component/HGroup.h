#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/Container.h"

namespace orvo::framework::component {

// A container that places its children left to right, `gap` pixels apart, and aligns each
// of them vertically in its display area. It never changes a child's size, and every child
// takes its place, visible or not. Positions are in the content layer.
//
// Which children are placed again: all at layout() and refresh(); from the index on at an
// insertion or removal; the range between the old and the new index at setChildIndex and
// swapChildrenAt (swapChildren swaps without placing). A child that changes its own size
// makes the group lay out again, so the row closes up or opens after it. Changing gap or
// verticalAlign moves nothing until the next layout.
class HGroup : public Container {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.HGroup";

  HGroup();
  ~HGroup() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;
  // The container's list and the layout rows of verticalAlign and gap.
  std::shared_ptr<ArrayList> propertyList() const override;

  // Space between one child's right edge and the next child's left edge; 0 while unset. A fraction
  // is cut toward zero when stored (ECMAScript ToInt32); negative gaps overlap.
  int32_t gap() const { return gap_.value_or(0); }
  void setGap(double g);
  // "top" while unset; "center", "bottom", or "none" (the child keeps its y); any other text
  // places children at y 0.
  std::u16string_view verticalAlign() const;
  void setVerticalAlign(std::optional<std::u16string> a) { verticalAlign_ = std::move(a); }

  void layout() override;
  void refresh() override;
  std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child,
                                            int index) override;
  std::shared_ptr<DisplayObject> removeChildAt(int index) override;
  void removeChildren(int beginIndex = 0, int endIndex = INT_MAX) override;
  void setChildIndex(const DisplayObject* child, int index) override;
  void swapChildrenAt(int index1, int index2) override;

 protected:
  // Places the child at index: y by verticalAlign (never negative), x right of the previous
  // child. Nothing once the group is torn down.
  virtual void setChildXY(int index);
  // Places every child, first to last.
  void refreshChildXY();
  // Places the children from `from` to `to`, both included (clamped to the list).
  void placeRange(int from, int to);

 private:
  static PropertyAccessors buildProperties();

  std::optional<int32_t> gap_;
  std::optional<std::u16string> verticalAlign_;
};

}  // namespace orvo::framework::component
