/*
 * Tests how UIComponent behaves in design mode: dragging and resizing, pointer zones, input
 * switching, designer detection and applying property changes. Drag tests send stage touches
 * through a handler on a surrounding surface, which asks the component whether the point belongs
 * to it and then starts the drag. What the component reports back is kept as JSON in a recording
 * host and compared at the end. The cursor is static state shared by the tests, so the drag
 * fixture resets it before and after each one. The remaining tests call the component directly,
 * without a stage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BindingFixtures.h"
#include "ComponentScene.h"
#include "framework/ArrayList.h"
#include "framework/component/IDesign.h"
#include "framework/system/Cursor.h"
#include "platform/input/TouchEvent.h"
#include "platform/value/Function.h"
#include "platform/value/Json.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::display::Point;
using platform::input::TouchEvent;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::toJson;
using system::Cursor;

// A design host showing forms on `view`, recording what components tell it.
class Host : public IDesign {
 public:
  bool editAbled() const override { return true; }
  bool multselectEnabled() const override { return true; }
  std::shared_ptr<UIComponent> selectedComponent() const override { return nullptr; }
  // Null until a test fills it, so drags act on the single component by default.
  std::shared_ptr<ArrayList> selectedComponents() const override { return selected; }
  void changePropertyBox(const std::shared_ptr<Record>& p) override {
    // Serialised at once, so later changes to the record can't alter what was recorded.
    boxed.push_back(toJson(Value(p)));
  }
  // Only records the shift and moves nothing, which lets a test see that the component left its
  // own position alone.
  void multModeXYChange(const std::shared_ptr<Record>& p) override {
    moved.push_back(toJson(Value(p)));
  }
  std::shared_ptr<UIComponent> viewContent() const override { return view; }
  bool isArrowMode() const override { return true; }
  double maxId() const override { return 0; }

  // The surface doubles as the component's parent and as the content the host reports, so children
  // added during a drag can be counted here.
  std::shared_ptr<UIComponent> view;
  std::shared_ptr<ArrayList> selected;
  std::vector<std::u16string> boxed, moved;
};

// A designer's surface at the stage's origin holding one component at (100, 100), 100 by
// 60, in design mode 2. Touches on the surface start design drags of the component as a
// designer would start them.
class DesignDrag : public ::testing::Test {
 protected:
  // The surface has to exist before the component, which is added as its child, and the component
  // before any touch, because the handler reads `ui` when it runs. The handler converts stage
  // coordinates to the component's own: a press at (102, 130) becomes (2, 30), near the left edge.
  // designModeMouseMove sets the cursor and tells whether the point counts, and only then does the
  // drag begin.
  void SetUp() override {
    Cursor::setCursor(Value(Cursor::auto_));
    host->view = scene.add(0, 0, 400, 400, 0xEEEEEE);
    ui = scene.add(100, 100, 100, 60, 0xFF0000, host->view.get());
    ui->setDesign(host);
    ui->setDesignMode(2);
    host->view->setTouchBegin(Value(makeFunction([this](Value, Value e) {
      auto touch = e.as<TouchEvent>();
      const Point local = ui->globalToLocal({touch->stageX(), touch->stageY()});
      if (ui->designModeMouseMove(local, e)) ui->designModeDrag(local, e);
    })));
  }
  void TearDown() override { Cursor::setCursor(Value(Cursor::auto_)); }

  ComponentScene scene;
  std::shared_ptr<Host> host = std::make_shared<Host>();
  std::shared_ptr<UIComponent> ui;
};

TEST_F(DesignDrag, TheLeftEdgeResizesButNeverBelowTwentyPixels) {
  scene.stage.press(102, 130);  // on the left edge
  EXPECT_EQ(Cursor::cursor(), Cursor::horizontal);
  EXPECT_EQ(host->view->numChildren(), 2);  // the hidden proxy
  // The pointer travelled 18 from the press at 102, so the left edge goes from 100 to 118 and the
  // width from 100 to 82; the right edge stays at 200.
  scene.stage.move(120, 130);
  EXPECT_EQ(ui->x(), 118);
  EXPECT_EQ(ui->width(), 82);
  scene.stage.move(183, 130);  // width 19: the step changes nothing
  EXPECT_EQ(ui->x(), 118);
  EXPECT_EQ(ui->width(), 82);
  // Total travel is now 80, giving x 180 and width 20, the smallest width accepted. The refused
  // step before it doesn't disturb the result.
  scene.stage.move(182, 130);  // width 20
  EXPECT_EQ(ui->x(), 180);
  EXPECT_EQ(ui->width(), 20);
  EXPECT_EQ(ui->height(), 60);
  scene.stage.release(182, 130);
  EXPECT_EQ(Cursor::cursor(), Cursor::auto_);
  EXPECT_EQ(host->view->numChildren(), 1);
  // Three moves give two entries, since the refused one reports nothing. Each entry holds only the
  // properties a left edge drag changes, without y or height.
  EXPECT_EQ(host->boxed, (std::vector<std::u16string>{u"{\"x\":118,\"width\":82}",
                                                      u"{\"x\":180,\"width\":20}"}));
}

TEST_F(DesignDrag, TheBottomRightCornerResizesBothWays) {
  scene.stage.press(199, 159);
  EXPECT_EQ(Cursor::cursor(), Cursor::leftTop_rightBottom);
  // Travel of 30 and 20 adds to the 100 by 60 size, while the left edge stays where it was.
  scene.stage.move(229, 179);
  scene.stage.release(229, 179);
  EXPECT_EQ(ui->x(), 100);
  EXPECT_EQ(ui->width(), 130);
  EXPECT_EQ(ui->height(), 80);
}

TEST_F(DesignDrag, AMoveOfSeveralSelectedComponentsGoesToTheHost) {
  scene.stage.press(150, 130);  // inside
  EXPECT_EQ(Cursor::cursor(), Cursor::move);
  scene.stage.move(160, 125);
  EXPECT_EQ(ui->x(), 110);
  EXPECT_EQ(ui->y(), 95);
  scene.stage.release(160, 125);

  // With two components selected the same gesture takes the other path, through multModeXYChange.
  host->selected = ArrayList::make();
  host->selected->addItem(Value(ui));
  host->selected->addItem(Value(host->view));
  // Drops reports of the first drag, so the final check sees the second one alone.
  host->boxed.clear();
  scene.stage.advance(500);
  scene.stage.press(150, 130);
  scene.stage.move(170, 140);
  scene.stage.release(170, 140);
  EXPECT_EQ(ui->x(), 110);  // the host moves them all
  EXPECT_EQ(host->moved, (std::vector<std::u16string>{u"{\"Tx\":20,\"Ty\":10}"}));
  // The box gets the position the shift leads to, 110 + 20 and 95 + 10, although the component
  // itself hasn't moved.
  EXPECT_EQ(host->boxed, (std::vector<std::u16string>{u"{\"x\":130,\"y\":105}"}));
}

TEST(DesignMode, ThePointerFindsTheEdgeZonesOnlyWithAHostAndOnlyInModeTwo) {
  auto ui = std::make_shared<UIComponent>();
  ui->setWidth(100);
  ui->setHeight(60);
  ui->setDesignMode(2);
  // The centre of the component in mode 2 is still refused, because no host is set yet.
  EXPECT_FALSE(ui->designModeMouseDown({50, 30}, Value::null()));
  auto host = std::make_shared<Host>();
  ui->setDesign(host);
  // Points are in the component's coordinates, 100 by 60. They may lie slightly outside: 4 pixels
  // beyond the left edge still counts, 5 doesn't.
  struct Case {
    Point p;
    bool on;
    std::u16string_view cursor;  // empty: unchanged
  } cases[] = {
      {{50, 0}, true, Cursor::vertical},
      {{8, -3}, true, Cursor::vertical},
      {{50, 62}, true, Cursor::vertical},
      {{-3, 30}, true, Cursor::horizontal},
      {{103, 30}, true, Cursor::horizontal},
      {{0, 0}, true, Cursor::leftTop_rightBottom},
      {{0, 60}, true, Cursor::rightTop_leftBottom},
      {{100, 60}, true, Cursor::leftTop_rightBottom},
      {{100, 0}, true, Cursor::rightTop_leftBottom},
      {{50, 30}, true, Cursor::move},
      {{5, -3}, true, u""},  // between the zones
      {{-4, -4}, true, u""},
      {{-5, 30}, false, u""},
      {{50, 65}, false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
    // A marker set anew for each case, so a cursor left by the previous one can't pass for a
    // result.
    Cursor::setCursor(Value(u"unchanged"));
    EXPECT_EQ(ui->designModeMouseDown(c.p, Value::null()), c.on);
    EXPECT_EQ(ui->designModeMouseMove(c.p, Value::null()), c.on);
    EXPECT_EQ(Cursor::cursor(), c.cursor.empty() ? u"unchanged" : c.cursor);
  }
  ui->setDesignMode(3);
  Cursor::setCursor(Value(u"unchanged"));
  // Mode 3 still accepts the point but leaves the cursor alone.
  EXPECT_TRUE(ui->designModeMouseMove({50, 30}, Value::null()));
  EXPECT_EQ(Cursor::cursor(), u"unchanged");
  Cursor::setCursor(Value(u""));
  EXPECT_EQ(Cursor::cursor(), Cursor::auto_);
}

TEST(DesignMode, TheModeDecidesInputAndADisabledComponentKeepsItsSwitches) {
  auto ui = std::make_shared<UIComponent>();
  ui->setDesignMode(1);
  EXPECT_FALSE(ui->mouseEnabled());
  EXPECT_FALSE(ui->mouseChildren());
  ui->setDesignMode(0);
  EXPECT_TRUE(ui->mouseEnabled());
  EXPECT_TRUE(ui->mouseChildren());
  EXPECT_TRUE(ui->isDefault(u"enabled"));  // input came back without setting enabled

  ui->setEnabled(false);
  ui->setDesignMode(3);
  EXPECT_FALSE(ui->mouseEnabled());  // kept
  // The dimming of a disabled component is held back in design mode and returns as 0.7 in mode 0.
  EXPECT_EQ(ui->alpha(), 1);
  ui->setDesignMode(0);
  EXPECT_EQ(ui->alpha(), 0.7);
  ui->setEnabled(true);
  ui->setDesignMode(4);
  EXPECT_TRUE(ui->mouseEnabled());
}

// The designer's own package.
class DesignerView : public UIComponent {
 public:
  // The class path is all that sets this apart from a plain UIComponent, whose descendants aren't
  // in the designer by ancestry alone.
  std::u16string classPath() const override { return u"orvo.framework.design.FormView"; }
};

TEST(DesignMode, AComponentIsInTheDesignerInDesignModeOrBelowOneOrBelowTheDesigner) {
  auto leaf = std::make_shared<UIComponent>();
  auto middle = with(std::make_shared<UIComponent>(), {leaf});
  auto top = with(std::make_shared<UIComponent>(), {middle});
  EXPECT_FALSE(leaf->inDesigner());
  top->setDesignMode(4);
  EXPECT_TRUE(leaf->inDesigner());
  EXPECT_TRUE(leaf->getProperty(u"inDesigner").toBoolean());
  top->setDesignMode(0);
  leaf->setDesignMode(1);
  EXPECT_TRUE(leaf->inDesigner());
  // The search goes upwards only: a child in design mode doesn't count for its parent.
  EXPECT_FALSE(middle->inDesigner());
  leaf->setDesignMode(0);
  auto designer = with(std::make_shared<DesignerView>(), {top});
  EXPECT_TRUE(leaf->inDesigner());
}

// Counts refreshes.
class Refreshed : public Field {
 public:
  // Counts the call, then passes it on so the field still refreshes as usual.
  void refresh() override {
    ++refreshes;
    Field::refresh();
  }
  int refreshes = 0;
};

TEST(DesignMode, APropertyChangeAppliesEachKeyTheWayItsPropertyWants) {
  auto ui = std::make_shared<Refreshed>();
  // Kept in a variable because the call edits this same record, and its remaining keys are checked
  // below.
  const auto change = Record::make({{u"title", u"新标题"},
                                    {u"width", 220},
                                    {u"value", u"值"},
                                    {u"x", 7},
                                    {u"y", 8},
                                    {u"backgroundColor", 0x00FF00}});
  ui->designModePropertyChange(Value(change));
  EXPECT_EQ(ui->title(), u"新标题");
  EXPECT_EQ(ui->width(), 220);
  EXPECT_TRUE(ui->isDefault(u"height"));  // the current height was given, and it is the default
  EXPECT_EQ(ui->getValue().toString(), u"值");
  EXPECT_EQ(ui->x(), 7);
  EXPECT_EQ(ui->y(), 8);
  EXPECT_EQ(ui->backgroundColor(), 0x00FF00u);
  // Six keys lead to a single refresh, not one per key.
  EXPECT_EQ(ui->refreshes, 1);
  // What was applied by its own way is taken out of the record.
  EXPECT_EQ(change->keys(), (std::vector<std::u16string>{u"title", u"backgroundColor"}));
  // Values that aren't records are ignored without even a refresh, so the count stays at 1.
  ui->designModePropertyChange(Value::null());
  ui->designModePropertyChange(Value(u"text"));
  EXPECT_EQ(ui->refreshes, 1);
}

}  // namespace
}  // namespace orvo::framework::component::test
