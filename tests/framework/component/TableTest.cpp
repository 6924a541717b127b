/*
 * Checks how a table places its children in a grid of cells. The index of a child decides its
 * cell: a line is filled with as many cells as fit the table, then the next line begins, by
 * columns when vertical and by rows when horizontal. With the default cell of 120 and gap of 10,
 * neighbouring cells start 130 apart. Most tests use 100 by 100 children, which centring puts 10
 * inside their cell, and read the cells back from the positions. Changes to the list, size and
 * alignment are then compared with the expected cells.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/Table.h"
#include "framework/system/Theme.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component::test {
namespace {

// The property each descriptor of a list edits, in order.
std::vector<std::u16string> fields(const std::shared_ptr<ArrayList>& list) {
  std::vector<std::u16string> out;
  for (int32_t i = 0; i < list->length(); ++i)
    out.push_back(list->getItemAt(i).get(u"args").get(u"valueField").toString());
  return out;
}

using platform::value::Record;
using platform::value::Value;
using Cell = std::pair<int, int>;  // row, column (1-based)

std::shared_ptr<UIComponent> child(double w, double h, std::u16string name = u"") {
  auto c = std::make_shared<UIComponent>();
  c->sizeChange(w, h);
  c->setName(std::move(name));
  return c;
}

// The cast to a reference throws if the child is no UIComponent, so a wrong type fails the test at
// once.
UIComponent& at(const Container& c, int index) {
  return dynamic_cast<UIComponent&>(*c.getChildAt(index));
}

// The cell each child sits in, read back from its position (100 by 100 children, centred in
// 120 by 120 cells 10 apart).
std::vector<Cell> cells(const Table& t) {
  std::vector<Cell> out;
  for (int i = 0; i < t.numChildren(); ++i) {
    const UIComponent& c = at(t, i);
    // Undoes the placement: x 140 gives (140 - 10) / 130 + 1 = column 2. It holds only for 100 by
    // 100 children with the default cells, gaps and centring.
    out.push_back(
        {static_cast<int>((c.y() - 10) / 130) + 1, static_cast<int>((c.x() - 10) / 130) + 1});
  }
  return out;
}

std::vector<std::u16string> names(const Table& t) {
  std::vector<std::u16string> out;
  for (int i = 0; i < t.numChildren(); ++i) out.push_back(at(t, i).name());
  return out;
}

// The orientation is set before the children are added. They are named a, b, c and so on, so that
// a test can follow them through a change of order.
std::shared_ptr<Table> table(int children, const std::u16string& orientation = u"vertical") {
  auto t = std::make_shared<Table>();
  t->setOrientation(orientation);
  for (int i = 0; i < children; ++i) t->addChild(child(100, 100, std::u16string(1, u'a' + i)));
  return t;
}

class TableTest : public ::testing::Test {
 protected:
  // The theme is static state shared by the whole process, so each test starts from its defaults.
  void SetUp() override { system::Theme::reset(); }
};

// The expected counts are the whole steps of cell plus gap, and one more cell if the rest still
// holds it. For 380, two steps take 260 and the remaining 120 fit a third cell; for 370 only 110
// remain, so it stays at 2. A gap of -20 makes steps of 100, hence 4 in 400.
TEST_F(TableTest, CountsTheCellsThatFitALine) {
  struct Case {
    std::u16string orientation;
    double width, height, cell, gap;
    int cells;
  };
  for (const Case& k : {
           Case{u"vertical", 400, 400, 120, 10, 3},
           Case{u"horizontal", 380, 100, 120, 10, 3},  // a last cell fits without its gap
           Case{u"horizontal", 370, 100, 120, 10, 2},
           Case{u"horizontal", 100, 400, 120, 10, 0},  // not even one
           Case{u"vertical", 400, 400, 0, 0, 0},       // no pitch
           Case{u"vertical", 400, 400, 0, 10, 40},
           Case{u"vertical", 400, 400, 120, -20, 4},
           Case{u"vertical", 400, -50, 120, 10, 0},
       }) {
    Table t;
    t.setOrientation(k.orientation);
    t.sizeChange(k.width, k.height);
    // Cell and gap are set alike in both directions, so only the orientation decides whether the
    // width or the height is counted.
    t.setGridWidth(k.cell);
    t.setGridHeight(k.cell);
    t.setGridHGap(k.gap);
    t.setGridVGap(k.gap);
    EXPECT_EQ(t.getLineNum(), k.cells) << platform::value::toUtf8(k.orientation) << " " << k.width
                                       << "x" << k.height << " cell " << k.cell << " gap " << k.gap;
  }
}

TEST_F(TableTest, FillsByColumnsOrByRows) {
  auto vertical = table(7);
  EXPECT_EQ(cells(*vertical),
            (std::vector<Cell>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}}));
  auto horizontal = table(7, u"horizontal");
  EXPECT_EQ(cells(*horizontal),
            (std::vector<Cell>{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}}));
  for (int i = 0; i < 7; ++i) {
    // The index passed in starts at 0, while the row and column that come back start at 1.
    EXPECT_EQ(horizontal->getChildRow(i), cells(*horizontal)[i].first);
    EXPECT_EQ(horizontal->getChildColumn(i), cells(*horizontal)[i].second);
    EXPECT_EQ(vertical->getChildRow(i), cells(*vertical)[i].first);
  }
  // The fourth child of the default table starts the second column at x 130, y 0.
  EXPECT_EQ(at(*vertical, 3).x(), 130 + 10);
  // Three children fill the first column, so index 3 begins the second one; the added 10 is the
  // centring inside the cell.
  EXPECT_EQ(at(*vertical, 3).y(), 0 + 10);
}

TEST_F(TableTest, ShrinksWhatIsLargerThanACellAndAlignsWhatIsSmaller) {
  auto t = std::make_shared<Table>();
  t->addChild(child(150, 80));
  EXPECT_EQ(at(*t, 0).width(), 120);
  EXPECT_EQ(at(*t, 0).height(), 80);
  EXPECT_EQ(at(*t, 0).x(), 0);
  EXPECT_EQ(at(*t, 0).y(), 20);
  struct Case {
    std::u16string h, v;
    double x, y;  // of a 60 by 40 child in the second cell of the first column
  };
  for (const Case& k : {Case{u"left", u"top", 0, 130}, Case{u"center", u"center", 30, 170},
                        Case{u"right", u"bottom", 60, 210}}) {
    // The second cell starts at y 130. Centring a 60 by 40 child leaves (120 - 60) / 2 = 30 on the
    // left and (120 - 40) / 2 = 40 above, which gives 30, 170. Right and bottom use the whole
    // remainder: 60 and 130 + 80 = 210.
    t->setGridHorizontalAlign(k.h);
    t->setGridVerticalAlign(k.v);
    t->addChild(child(60, 40));
    EXPECT_EQ(at(*t, 1).x(), k.x) << platform::value::toUtf8(k.h);
    EXPECT_EQ(at(*t, 1).y(), k.y) << platform::value::toUtf8(k.v);
    // Frees index 1, so that the child of the next case lands in the same cell.
    t->removeChildAt(1);
  }
  // A refresh shrinks every child; one that grows later keeps its cell position.
  at(*t, 0).sizeChange(300, 300);
  EXPECT_EQ(at(*t, 0).x(), 0);
  t->refresh();
  EXPECT_EQ(at(*t, 0).width(), 120);
  EXPECT_EQ(at(*t, 0).height(), 120);
}

TEST_F(TableTest, ChangesOfTheListMoveTheLaterChildrenByACell) {
  auto t = table(6);
  t->addChildAt(child(100, 100, u"z"), 0);
  EXPECT_EQ(names(*t), (std::vector<std::u16string>{u"z", u"a", u"b", u"c", u"d", u"e", u"f"}));
  EXPECT_EQ(cells(*t), (std::vector<Cell>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}}));
  t->removeChildAt(0);
  EXPECT_EQ(cells(*t), (std::vector<Cell>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));
  EXPECT_EQ(at(*t, 0).name(), u"a");
  // Both ends are included: a and b go, and c moves up to the first cell.
  t->removeChildren(0, 1);
  EXPECT_EQ(names(*t), (std::vector<std::u16string>{u"c", u"d", u"e", u"f"}));
  EXPECT_EQ(cells(*t), (std::vector<Cell>{{1, 1}, {2, 1}, {3, 1}, {1, 2}}));
  t->setChildIndex(t->getChildAt(3).get(), 0);
  EXPECT_EQ(names(*t), (std::vector<std::u16string>{u"f", u"c", u"d", u"e"}));
  EXPECT_EQ(cells(*t), (std::vector<Cell>{{1, 1}, {2, 1}, {3, 1}, {1, 2}}));
  // The cells stay the same while the names trade places, because a cell belongs to an index and
  // not to a child.
  t->swapChildrenAt(0, 3);
  EXPECT_EQ(at(*t, 3).name(), u"f");
  EXPECT_EQ(cells(*t), (std::vector<Cell>{{1, 1}, {2, 1}, {3, 1}, {1, 2}}));
}

TEST_F(TableTest, TheExtentDescribesTheChildrenWhereTheyStand) {
  auto t = table(4, u"horizontal");  // rows of three: the fourth child opens row 2
  // The fourth child in row 2 sets the height, 130 + 10 + 100 = 240, while the third one in row 1
  // sets the width.
  EXPECT_EQ(t->realHeight(), 130 + 10 + 100);
  EXPECT_EQ(t->realWidth(), 2 * 130 + 10 + 100);
  t->addChild(child(100, 100));
  t->addChild(child(100, 100));
  t->addChild(child(100, 100));
  EXPECT_EQ(t->realHeight(), 2 * 130 + 10 + 100);
  // Seven children need three rows, so the height becomes the extent of 370 checked above.
  t->toRealHealHeight();
  EXPECT_EQ(t->height(), 370);
  // Without an end index everything from index 3 on goes, which leaves a single row of 10 + 100.
  t->removeChildren(3);
  EXPECT_EQ(t->realHeight(), 110);
}

TEST_F(TableTest, WithNoCellOnALineEveryChildWaitsOutOfSight) {
  auto t = std::make_shared<Table>();
  // Smaller than one cell of 120, so a line holds none.
  t->sizeChange(100, 100);
  for (int i = 0; i < 3; ++i) t->addChild(child(100, 100));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t->getChildRow(i), 0);
    EXPECT_EQ(t->getChildColumn(i), 0);
    // Row and column 0 lie one step before the first cell: -130 + 10 = -120. A child 100 wide ends
    // at -20, outside the table.
    EXPECT_EQ(at(*t, i).x(), -130 + 10);
    EXPECT_EQ(at(*t, i).y(), -130 + 10);
  }
  // A real resize places them again.
  EXPECT_TRUE(t->sizeChange(400, 400));
  EXPECT_EQ(cells(*t), (std::vector<Cell>{{1, 1}, {2, 1}, {3, 1}}));
  // A position set by hand shows whether the children are placed again: the same size reports no
  // change and leaves the 77 alone.
  at(*t, 0).setX(77);
  EXPECT_FALSE(t->sizeChange(400, 400));
  EXPECT_EQ(at(*t, 0).x(), 77);
}

TEST_F(TableTest, StartsWithoutScrollingAndTakesItsPropertiesByName) {
  Table t;
  EXPECT_FALSE(t.verticalScrollEnabled());
  EXPECT_FALSE(t.horizontalScrollEnabled());
  EXPECT_EQ(t.gridVGap(), 10);
  EXPECT_EQ(t.orientation(), u"vertical");
  EXPECT_TRUE(t.isDefault(u"gridWidth"));
  t.setArgs(Value(Record::make({{u"gridVGap", 12.9},
                                {u"gridHGap", -4.2},
                                {u"gridWidth", 70},
                                {u"orientation", Value(u"horizontal")},
                                {u"gridHorizontalAlign", Value(u"left")}})));
  // Fractions are cut toward zero: 12.9 becomes 12, and -4.2 becomes -4 where rounding down would
  // give -5.
  EXPECT_EQ(t.gridVGap(), 12);
  EXPECT_EQ(t.gridHGap(), -4);
  EXPECT_EQ(t.gridWidth(), 70);
  EXPECT_EQ(t.orientation(), u"horizontal");
  EXPECT_EQ(t.getProperty(u"gridHorizontalAlign").toString(), u"left");
  EXPECT_FALSE(t.isDefault(u"gridWidth"));
  t.setDefault(u"gridWidth");
  EXPECT_EQ(t.gridWidth(), 120);
  // The name with the underscore reads the same gap that was set as gridHGap.
  EXPECT_TRUE(t.getProperty(u"_gridHGap").toInt32() == -4);
}

TEST_F(TableTest, DescribesTheContainersPropertiesAndTheGrid) {
  const auto own = fields(Table().propertyList());
  const auto base = fields(Container().propertyList());
  // Has to stop the test on a mismatch, since the iterators below step base.size() entries into
  // the table's own list.
  ASSERT_EQ(own.size(), base.size() + 7);
  EXPECT_TRUE(std::equal(base.begin(), base.end(), own.begin()));
  std::vector<std::u16string> grid(own.begin() + base.size(), own.end());
  // Sorted so that only the names of the seven grid properties are checked and not their order.
  std::sort(grid.begin(), grid.end());
  EXPECT_EQ(grid, (std::vector<std::u16string>{u"gridHGap", u"gridHeight", u"gridHorizontalAlign",
                                               u"gridVGap", u"gridVerticalAlign", u"gridWidth",
                                               u"orientation"}));
}

}  // namespace
}  // namespace orvo::framework::component::test
