/*
 * Lays children out in a grid of equal cells and keeps them there as the list or the size changes.
 * No cell positions are stored: getLineNum works out the cells per line from the display area, row
 * and column turn a child's index into a cell, and placeChild writes the resulting x and y. The
 * overrides that change the child list let the content change first, then call placeRange for the
 * indices whose cell may differ, which ends by measuring the content. The grid setters only store
 * their value, so a new gap or cell size shows at the next placement.
 */
#include "framework/component/Table.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/ArrayList.h"
#include "framework/component/ContainerProperties.h"
#include "framework/component/Content.h"
#include "framework/component/UIProperties.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::value::numberValue;
using platform::value::Value;

namespace {

// The table is answered by Table only.
const Table& self(const UIComponent& c) { return static_cast<const Table&>(c); }
Table& self(UIComponent& c) { return static_cast<Table&>(c); }

std::optional<std::u16string> optionalText(const Value& v) {
  return v.isNullish() ? std::nullopt : std::optional<std::u16string>(v.toString());
}

// Unset becomes null, which lets a caller tell an unset property from one that was set to the same
// value as its default.
template <class T>
Value optionalValue(const std::optional<T>& o) {
  if (!o) return Value::null();
  if constexpr (std::is_same_v<T, std::u16string>)
    return Value(*o);
  else
    return numberValue(static_cast<double>(*o));
}

void setNumber(std::optional<double>& field, double v) {
  if (std::isnan(v))
    field.reset();
  else
    field = v;
}

}  // namespace

Table::Table() {
  setVerticalScrollEnabled(false);
  setHorizontalScrollEnabled(false);
}

Table::~Table() = default;

std::u16string Table::classPath() const { return std::u16string(kClassPath); }

// 10.7 is stored as 10. NaN becomes 0 under ToInt32 and does not unset the gap, unlike the cell
// sizes below; the gap is unset through the reset function in buildProperties.
void Table::setGridVGap(double g) { gridVGap_ = Value(g).toInt32(); }
void Table::setGridHGap(double g) { gridHGap_ = Value(g).toInt32(); }
void Table::setGridWidth(double w) { setNumber(gridWidth_, w); }
void Table::setGridHeight(double h) { setNumber(gridHeight_, h); }

// The layout compares this with "horizontal" alone, so an unknown word fills the grid column by
// column just as "vertical" does.
std::u16string_view Table::orientation() const {
  return orientation_ ? std::u16string_view(*orientation_) : u"vertical";
}

std::u16string_view Table::gridVerticalAlign() const {
  return gridVerticalAlign_ ? std::u16string_view(*gridVerticalAlign_) : u"center";
}

std::u16string_view Table::gridHorizontalAlign() const {
  return gridHorizontalAlign_ ? std::u16string_view(*gridHorizontalAlign_) : u"center";
}

// --- The grid ---

int32_t Table::getLineNum() const {
  const bool horizontal = orientation() == u"horizontal";
  const double L = horizontal ? displayAreaWidth() : displayAreaHeight();
  const double c = horizontal ? gridWidth() : gridHeight();
  // The test below is written as a negation so that a NaN pitch or length also gives 0 cells, as a
  // comparison with NaN is false.
  const double pitch = c + (horizontal ? gridHGap() : gridVGap());
  // No cell fits a line of no length, nor is there a line of cells of no pitch.
  if (!(pitch > 0) || !(L > 0) || !std::isfinite(L)) return 0;
  // With the default cell of 120 and gap of 10 the pitch is 130. A length of 380 gives 2 full
  // pitches and a remainder of 120, which holds one more cell: 3. A length of 379 leaves 119, so
  // the answer stays 2.
  double n = std::trunc(L / pitch);
  // A last cell fits into the remainder without the gap after it.
  if (c > 0) n += std::trunc(std::fmod(L, pitch) / c);
  return n >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

// With k = 3, index 5 is row 3, column 2 when vertical (5 % 3 + 1, 5 / 3 + 1) and row 2, column 3
// when horizontal. The check on k also keeps the division from failing when no cell fits.
int32_t Table::row(int32_t index, int32_t k) const {
  if (k <= 0) return 0;
  return orientation() == u"horizontal" ? index / k + 1 : index % k + 1;
}

int32_t Table::column(int32_t index, int32_t k) const {
  if (k <= 0) return 0;
  return orientation() == u"horizontal" ? index % k + 1 : index / k + 1;
}

int32_t Table::getChildRow(int32_t index) const { return row(index, getLineNum()); }

int32_t Table::getChildColumn(int32_t index) const { return column(index, getLineNum()); }

void Table::placeChild(int index, int32_t k) {
  if (invalidate) return;
  const auto& kids = content->children();
  if (index < 0 || index >= static_cast<int>(kids.size())) return;
  DisplayObject& child = *kids[index];
  const double gw = gridWidth(), gh = gridHeight();
  // In column 2 with the defaults the cell starts at 130, and a centred child 100 wide lands at
  // 130 + (120 - 100) / 2 = 140. An alignment word not tested below leaves the child at the left
  // or top edge. With k = 0 the column is 0 and the start is -130.
  double x = (column(index, k) - 1) * (gw + gridHGap());
  double y = (row(index, k) - 1) * (gh + gridVGap());
  const std::u16string_view h = gridHorizontalAlign();
  if (h == u"center")
    x += (gw - child.width()) / 2;
  else if (h == u"right")
    x += gw - child.width();
  const std::u16string_view v = gridVerticalAlign();
  if (v == u"center")
    y += (gh - child.height()) / 2;
  else if (v == u"bottom")
    y += gh - child.height();
  child.setX(x);
  child.setY(y);
}

// The line count is worked out once for the whole range. An empty range, as after removing the
// last child, places nothing but still measures, so the extent shrinks with the list.
void Table::placeRange(int from, int to) {
  const int32_t k = getLineNum();
  to = std::min(to, numChildren() - 1);
  for (int i = std::max(from, 0); i <= to; ++i) placeChild(i, k);
  if (!invalidate) calculateWHAndUpdateScroll();
}

void Table::refreshChildXY() { placeRange(0, numChildren() - 1); }

// Each side is limited separately: a child of 200 by 50 in a cell of 120 by 120 becomes 120 by 50.
// A child that fits gets no sizeChange call.
void Table::shrinkChild(UIComponent& child) const {
  const double w = std::min(child.width(), gridWidth());
  const double h = std::min(child.height(), gridHeight());
  if (w != child.width() || h != child.height()) child.sizeChange(w, h);
}

// --- Life cycle and the child list ---

void Table::refresh() {
  Container::refresh();
  const int32_t k = getLineNum();
  for (int i = 0; i < numChildren(); ++i) {
    // Shrinking comes before placing because centre, right and bottom alignment read the child's
    // size.
    if (auto child = std::dynamic_pointer_cast<UIComponent>(getChildAt(i))) shrinkChild(*child);
    placeChild(i, k);
  }
  calculateWHAndUpdateScroll();
}

bool Table::sizeChange(double w, double h) {
  const bool changed = Container::sizeChange(w, h);
  if (!changed) return false;
  // Counted after the base class has taken the new size, since the display area decides how many
  // cells fit. Children are moved here but not shrunk.
  const int32_t k = getLineNum();
  for (int i = numChildren() - 1; i >= 0; --i) placeChild(i, k);
  if (!invalidate) calculateWHAndUpdateScroll();
  return true;
}

std::shared_ptr<Container::DisplayObject> Table::addChildAt(std::shared_ptr<DisplayObject> child,
                                                            int index) {
  // Must be read before insertChild, which changes the list and takes over the pointer. If a child
  // at 1 is added again at 4, those at 2 to 4 slide back to 1 to 3, so placing starts at 1. For a
  // new child it starts at the insertion index.
  const int old = indexInContent(child.get());
  auto added = insertChild(std::move(child), index);
  if (auto component = std::dynamic_pointer_cast<UIComponent>(added)) shrinkChild(*component);
  placeRange(old >= 0 ? std::min(old, index) : index, numChildren() - 1);
  return added;
}

std::shared_ptr<Container::DisplayObject> Table::removeChildAt(int index) {
  auto removed = content->removeChildAt(index);
  // Children before the index keep their cells; those after it have moved up by one.
  if (!invalidate) placeRange(index, numChildren() - 1);
  return removed;
}

void Table::removeChildren(int beginIndex, int endIndex) {
  if (numChildren() == 0) return;
  removeContentRange(beginIndex, endIndex);
  if (!invalidate) placeRange(beginIndex, numChildren() - 1);
}

void Table::setChildIndex(const DisplayObject* child, int index) {
  const int old = indexInContent(child);
  Container::setChildIndex(child, index);
  // Moving a child from 2 to 5 shifts those between by one; outside that span the indices, and so
  // the cells, stay the same.
  if (old != index) placeRange(std::min(old, index), std::max(old, index));
}

void Table::swapChildrenAt(int index1, int index2) {
  Container::swapChildrenAt(index1, index2);
  if (index1 != index2) placeRange(std::min(index1, index2), std::max(index1, index2));
}

// --- Properties and class ---

std::shared_ptr<ArrayList> Table::propertyList() const {
  auto list = Container::propertyList();
  list->addAll(Value(UIProperties::layOut(false, false, false, false, false, false, false, true,
                                          true, true, true, true, true, true)));
  return list;
}

// Starts from a copy of the container's table, so the entries added here do not reach other
// containers. Each entry gets four functions: read the effective value, set, read the stored value
// (null when unset) and reset. Reading through a pointer to a virtual getter still finds the
// override, so a subclass's own default shows up. The stored lambdas capture just member pointers,
// by value, and hold no reference to t.
PropertyAccessors Table::buildProperties() {
  PropertyAccessors t = ContainerProperties::table();
  auto text = [&t](std::u16string name, std::optional<std::u16string> Table::*field,
                   std::u16string_view (Table::*get)() const) {
    t.add(std::move(name),
          {[get](const UIComponent& c) { return Value((self(c).*get)()); },
           [field](UIComponent& c, const Value& v) { self(c).*field = optionalText(v); },
           [field](const UIComponent& c) { return optionalValue(self(c).*field); },
           [field](UIComponent& c) { (self(c).*field).reset(); }});
  };
  text(u"orientation", &Table::orientation_, &Table::orientation);
  text(u"gridVerticalAlign", &Table::gridVerticalAlign_, &Table::gridVerticalAlign);
  text(u"gridHorizontalAlign", &Table::gridHorizontalAlign_, &Table::gridHorizontalAlign);
  auto gap = [&t](std::u16string name, std::optional<int32_t> Table::*field,
                  int32_t (Table::*get)() const, void (Table::*set)(double)) {
    t.add(std::move(name), {[get](const UIComponent& c) { return Value((self(c).*get)()); },
                            [set](UIComponent& c, const Value& v) { (self(c).*set)(v.toNumber()); },
                            [field](const UIComponent& c) { return optionalValue(self(c).*field); },
                            [field](UIComponent& c) { (self(c).*field).reset(); }});
  };
  gap(u"gridVGap", &Table::gridVGap_, &Table::gridVGap, &Table::setGridVGap);
  gap(u"gridHGap", &Table::gridHGap_, &Table::gridHGap, &Table::setGridHGap);
  auto cell = [&t](std::u16string name, std::optional<double> Table::*field,
                   double (Table::*get)() const, void (Table::*set)(double)) {
    t.add(std::move(name), {[get](const UIComponent& c) { return numberValue((self(c).*get)()); },
                            [set](UIComponent& c, const Value& v) {
                              (self(c).*set)(v.isNullish() ? std::nan("") : v.toNumber());
                            },
                            [field](const UIComponent& c) { return optionalValue(self(c).*field); },
                            [field](UIComponent& c) { (self(c).*field).reset(); }});
  };
  cell(u"gridWidth", &Table::gridWidth_, &Table::gridWidth, &Table::setGridWidth);
  cell(u"gridHeight", &Table::gridHeight_, &Table::gridHeight, &Table::setGridHeight);
  return t;
}

// Built at the first call and shared by the tables that use this override.
const PropertyAccessors& Table::accessors() const {
  static const PropertyAccessors t = buildProperties();
  return t;
}

platform::value::ClassInfo Table::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Container::kClassPath);
  c.factory = [] { return std::make_shared<Table>(); };
  auto& m = c.methods;
  m[u"getLineNum"] = {0, [](platform::value::Instance& s, std::span<const Value>) {
                        auto* table = dynamic_cast<Table*>(&s);
                        return table ? Value(table->getLineNum()) : Value::null();
                      }};
  // A missing argument counts as index 0, and an instance that is no Table answers null.
  m[u"getChildRow"] = {1, [](platform::value::Instance& s, std::span<const Value> a) {
                         auto* table = dynamic_cast<Table*>(&s);
                         return table ? Value(table->getChildRow((a.empty() ? 0 : a[0].toInt32())))
                                      : Value::null();
                       }};
  m[u"getChildColumn"] = {
      1, [](platform::value::Instance& s, std::span<const Value> a) {
        auto* table = dynamic_cast<Table*>(&s);
        return table ? Value(table->getChildColumn((a.empty() ? 0 : a[0].toInt32())))
                     : Value::null();
      }};
  m[u"refreshChildXY"] = {0, [](platform::value::Instance& s, std::span<const Value>) {
                            if (auto* table = dynamic_cast<Table*>(&s)) table->refreshChildXY();
                            return Value();
                          }};
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Table::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
