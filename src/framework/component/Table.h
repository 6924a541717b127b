#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/Container.h"

namespace orvo::framework::component {

// A container that puts its children into a grid of equal cells, gridWidth by gridHeight,
// gridHGap and gridVGap apart, filled column by column ("vertical") or row by row
// ("horizontal"). Children larger than a cell are shrunk to it (at refresh for all, at
// insertion for the new one); smaller ones keep their size and are aligned in their cell.
// Sizes are plain pixels, not scaled by Theme.ratio. Both scroll flags start off. The grid
// properties are virtual so that a subclass can give them defaults of its own.
//
// Changes of the child list place again only the children whose cell changed; a whole pass
// runs at refresh() and on a real size change. Every placement is followed by a new extent
// computation, so realWidth / realHeight and the scroll maxima always describe the children
// where they stand. A child that changes its own size keeps its cell position.
//
// When not even one cell fits along a line, every child sits at row 0, column 0: one cell
// pitch above and left of the content origin, out of sight, until the table is resized.
class Table : public Container {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.Table";

  Table();
  ~Table() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;
  // The container's list and the layout rows of orientation, the gaps, the cell size and the cell
  // alignments.
  std::shared_ptr<ArrayList> propertyList() const override;

  // Gaps between cells; 10 while unset. A fraction is cut off when stored (ToInt32).
  virtual int32_t gridVGap() const { return gridVGap_.value_or(10); }
  virtual void setGridVGap(double g);
  virtual int32_t gridHGap() const { return gridHGap_.value_or(10); }
  virtual void setGridHGap(double g);
  // "vertical" while unset: each column top to bottom, then the next; "horizontal": each row
  // left to right, then the next.
  virtual std::u16string_view orientation() const;
  void setOrientation(std::optional<std::u16string> o) { orientation_ = std::move(o); }
  // The cell size; 120 while unset, NaN unsets.
  virtual double gridWidth() const { return gridWidth_.value_or(120); }
  virtual void setGridWidth(double w);
  virtual double gridHeight() const { return gridHeight_.value_or(120); }
  virtual void setGridHeight(double h);
  // "top", "center" (while unset) or "bottom" within the cell.
  std::u16string_view gridVerticalAlign() const;
  void setGridVerticalAlign(std::optional<std::u16string> a) { gridVerticalAlign_ = std::move(a); }
  // "left", "center" (while unset) or "right" within the cell.
  std::u16string_view gridHorizontalAlign() const;
  void setGridHorizontalAlign(std::optional<std::u16string> a) {
    gridHorizontalAlign_ = std::move(a);
  }

  // Cells per line (per column when vertical, per row when horizontal): the whole cells
  // with a gap after them that fit into the display area, plus a last one without its gap;
  // 0 when none fits (or the cell pitch is not positive).
  int32_t getLineNum() const;
  // The 1-based row and column of the child at a 0-based index; 0 and 0 when no cell fits.
  int32_t getChildRow(int32_t index) const;
  int32_t getChildColumn(int32_t index) const;

  // The container's refresh, then every child, first to last, shrunk to the cell and placed.
  void refresh() override;
  // The container's; when the size really changed, every child is placed again, last to
  // first. Answers whether it changed.
  bool sizeChange(double w, double h) override;
  std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child,
                                            int index) override;
  std::shared_ptr<DisplayObject> removeChildAt(int index) override;
  void removeChildren(int beginIndex = 0, int endIndex = INT_MAX) override;
  void setChildIndex(const DisplayObject* child, int index) override;
  void swapChildrenAt(int index1, int index2) override;

  // Places every child again, first to last (for subclasses).
  void refreshChildXY();

 protected:
  // Puts the child at index into its cell (nothing once torn down); k is getLineNum().
  void placeChild(int index, int32_t k);
  // Places the children from `from` to `to`, both included (clamped to the list), then
  // measures the content.
  void placeRange(int from, int to);
  // Shrinks a child larger than a cell to the cell (through its sizeChange).
  void shrinkChild(UIComponent& child) const;

 private:
  static PropertyAccessors buildProperties();
  int32_t row(int32_t index, int32_t k) const;
  int32_t column(int32_t index, int32_t k) const;

  std::optional<int32_t> gridVGap_;
  std::optional<int32_t> gridHGap_;
  std::optional<std::u16string> orientation_;
  std::optional<double> gridWidth_;
  std::optional<double> gridHeight_;
  std::optional<std::u16string> gridVerticalAlign_;
  std::optional<std::u16string> gridHorizontalAlign_;
};

}  // namespace orvo::framework::component
