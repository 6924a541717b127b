#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/LinearGroup.h"

namespace orvo::framework::component {

// A container that stacks its children top to bottom, `gap` pixels apart, and aligns each
// of them horizontally in its display area. It never changes a child's size, and every child
// takes its place, visible or not. Positions are in the content layer.
//
// Which children are placed again: all at layout() and refresh(); from the index on at an
// insertion or removal; the range between the old and the new index at setChildIndex and
// swapChildrenAt (swapChildren swaps without placing). A child that changes its own size
// makes the group lay out again, so the stack closes up or opens after it. Changing gap or
// horizontalAlign moves nothing until the next layout.
class VGroup : public LinearGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.VGroup";

  VGroup();
  ~VGroup() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;
  // The container's list and the layout rows of horizontalAlign and gap.
  std::shared_ptr<ArrayList> propertyList() const override;

  // "left" while unset; "center", "right", or "none" (the child keeps its x); any other
  // text places children at x 0.
  std::u16string_view horizontalAlign() const;
  void setHorizontalAlign(std::optional<std::u16string> a) { setAlign(std::move(a)); }

 protected:
  // Places the child at index: x by horizontalAlign (never negative), y under the previous
  // child. Nothing once the group is torn down.
  void setChildXY(int index) override;
  std::u16string_view alignment() const override { return horizontalAlign(); }
};

}  // namespace orvo::framework::component
