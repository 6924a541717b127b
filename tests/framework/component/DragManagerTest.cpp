/*
 * Checks dragging from two sides: simulated gestures on the scene's stage, which reach components
 * through their event hooks, and direct calls of startDrag and stopDrag with hand-made events. The
 * drag state, the current target, the drag layer and the time until which input rests are read
 * through DragManager's static functions, so one drag at a time is seen from anywhere. A drag that
 * moved makes input rest for 100 ms, which is why tests advance the clock between gestures that
 * must both count. A component with a parent moves inside it; one without is carried by the drag
 * layer until the release.
 */
#include "framework/component/DragManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ComponentScene.h"
#include "platform/debug/Trace.h"
#include "platform/input/InputRouter.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"

namespace orvo::framework::component::test {
namespace {

using platform::display::Point;
using platform::display::Rectangle;
using platform::input::InputRouter;
using platform::input::MouseEvent;
using platform::input::TouchEvent;
using platform::value::IllegalOperationError;
using platform::value::makeFunction;
using platform::value::Value;
using Lines = std::vector<std::string>;

// The function keeps a reference to the log but its own copy of the line, so the log must outlive
// every run of the handler. It declares no parameters and therefore fits any hook, whatever that
// hook passes.
Value logger(EventLog& log, std::string line) {
  return Value(makeFunction([&log, line] { log.add(line); }));
}

// The id tells the fingers apart: stopDrag ends a touch drag only for the id that began it, so a
// test passes another id to play a second finger.
std::shared_ptr<TouchEvent> touch(std::u16string_view type, Point p, int id = 0) {
  return std::make_shared<TouchEvent>(type, id, id == 0, p, p);
}

std::shared_ptr<MouseEvent> mouse(std::u16string_view type, Point p) {
  return std::make_shared<MouseEvent>(type, p, p);
}

// A parent at (50, 50), 300 by 300, holding a draggable 50 by 50 child at (10, 10): the
// child's centre is at (85, 85) on the stage.
class Drag : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = scene.add(50, 50, 300, 300, 0x00FF00);
    dragged = scene.add(10, 10, 50, 50, 0xFF0000, parent.get());
    dragged->setAutoDrag(true);
  }

  ComponentScene scene;
  std::shared_ptr<UIComponent> parent;
  std::shared_ptr<UIComponent> dragged;
  EventLog log;
};

TEST_F(Drag, TheComponentFollowsTheFingerInsideItsParent) {
  // The finger travels 20 right and 30 down, which takes the child from (10, 10) to (30, 40).
  scene.stage.drag({85, 85}, {105, 115}, 4);
  EXPECT_EQ(dragged->x(), 30);  // the grab point keeps its offset
  EXPECT_EQ(dragged->y(), 40);
  // Lets the rest of 100 ms after the previous drag run out; without it the next press would start
  // no drag.
  scene.stage.advance(200);
  // Unconfined, x would be 30 + 294 and y 40 + 284, both 324. The parent allows 300 - 50 = 250.
  scene.stage.drag({105, 115}, {399, 399}, 4);
  EXPECT_EQ(dragged->x(), 250);  // parent's width less its own
  EXPECT_EQ(dragged->y(), 250);
  scene.stage.advance(200);
  // The child's corner is now at 50 + 250 = 300 on the stage, so this press still hits it. The
  // travel of -300 would give -50, and the lower limit of 0 holds.
  scene.stage.drag({300, 300}, {0, 0}, 4);
  EXPECT_EQ(dragged->x(), 0);
  EXPECT_EQ(dragged->y(), 0);
  EXPECT_EQ(DragManager::dragState(), DragManager::NO_DRAG);
  EXPECT_EQ(DragManager::currentDragTarget(), nullptr);
}

TEST_F(Drag, DragBoundsConfineTheTopLeftCorner) {
  dragged->setDragBounds(Rectangle{20, 20, 100, 0});  // a horizontal rail at y = 20
  // The bounds limit the corner itself, so the child's width is not subtracted: x may run from 20
  // to 20 + 100 = 120, and a height of 0 leaves y no choice but 20.
  scene.stage.drag({85, 85}, {399, 399}, 4);
  EXPECT_EQ(dragged->x(), 120);
  EXPECT_EQ(dragged->y(), 20);
  scene.stage.advance(200);
  // The child now covers (170, 70) to (220, 120) on the stage, so the press lands on it. Free
  // travel would put x at 120 - 190 = -70, which the bounds raise to 20.
  scene.stage.drag({190, 95}, {0, 300}, 4);
  EXPECT_EQ(dragged->x(), 20);
  EXPECT_EQ(dragged->y(), 20);
}

TEST_F(Drag, InputRestsForAHundredMillisecondsAfterADragThatMoved) {
  auto button = scene.add(0, 360, 100, 40, 0x0000FF);
  int taps = 0;
  button->setClick(makeFunction([&taps] { ++taps; }));

  scene.stage.drag({85, 85}, {88, 85}, 3, 16);  // ends 3 pixels right of its start at 48 ms
  // The value is the moment at which input resumes, not the moment of the release: 48 + 100 = 148.
  EXPECT_EQ(DragManager::dragEndTime(), 148);
  EXPECT_TRUE(DragManager::inputSuppressed());
  scene.stage.advance(50);
  // At 98 ms this is still before 148, so the button, although hit, hears no tap.
  scene.stage.tap(50, 380);
  EXPECT_EQ(taps, 0);
  scene.stage.drag({88, 85}, {150, 150}, 3, 16);  // no drag starts either: hooks are quiet
  // Only the first drag's 3 pixels count: 10 + 3 = 13.
  EXPECT_EQ(dragged->x(), 13);
  scene.stage.advance(100);  // 150 ms after the drag
  scene.stage.tap(50, 380);
  EXPECT_EQ(taps, 1);

  // A drag that ends within 2 pixels of its start suppresses nothing.
  scene.stage.drag({88, 85}, {90, 87}, 3, 16);
  // The finger moved 2 pixels along each axis. The end time goes back to 0, so the tap below lands
  // without any waiting.
  EXPECT_EQ(DragManager::dragEndTime(), 0);
  scene.stage.tap(50, 380);
  EXPECT_EQ(taps, 2);
}

TEST_F(Drag, SettingTheWallClockBackDoesNotFreezeInput) {
  auto button = scene.add(0, 360, 100, 40, 0x0000FF);
  int taps = 0;
  button->setClick(makeFunction([&taps] { ++taps; }));
  scene.stage.drag({85, 85}, {120, 85}, 3, 16);
  // The rest must be measured on a clock that this call leaves alone. Compared with wall time, a
  // deadline set before the change would lie far ahead and taps would stay blocked.
  scene.stage.clock().setWallMs(0);  // the user sets the device's clock back to 1970
  scene.stage.advance(150);
  scene.stage.tap(50, 380);
  EXPECT_EQ(taps, 1);
}

TEST_F(Drag, TheDragHooksStopPointerEventsAtTheComponentThatHandledThem) {
  dragged->setDraging(logger(log, "draging"));
  dragged->setDragEnd(logger(log, "dragEnd"));
  dragged->setTouchMove(logger(log, "child:touchMove"));
  dragged->setTouchEnd(logger(log, "child:touchEnd"));
  parent->setTouchMove(logger(log, "parent:touchMove"));
  parent->setTouchEnd(logger(log, "parent:touchEnd"));
  // Two steps make two moves and one release, hence two pairs of lines for moving and one for
  // ending. The parent's handlers are set only to show that they stay silent.
  scene.stage.drag({85, 85}, {125, 85}, 2);
  // The hook runs before the slots; the listener that ran it still completes; no ancestor
  // hears the event.
  EXPECT_EQ(log.take(), (Lines{"draging", "child:touchMove", "draging", "child:touchMove",
                               "dragEnd", "child:touchEnd"}));
}

TEST_F(Drag, AReleaseOutsideTheRootEndsTheDragOfThatFinger) {
  scene.root->sizeChange(300, 300);  // the stage's right strip lies outside the root
  dragged->setDragEnd(logger(log, "dragEnd"));
  // Steps of 66.25 pixels put the first three moves at 151.25, 217.5 and 283.75, inside the root's
  // 300, and the fourth at 350, beyond it. The release therefore never reaches the child directly,
  // yet dragEnd must run once.
  scene.stage.drag({85, 85}, {350, 85}, 4);  // the last move and the release are outside
  EXPECT_EQ(DragManager::dragState(), DragManager::NO_DRAG);
  EXPECT_EQ(log.take(), (Lines{"dragEnd"}));
  const double x = dragged->x();
  scene.stage.advance(200);
  // This press is left of the parent, so it starts no drag. Had the first drag survived, these
  // moves would shift the child.
  scene.stage.drag({20, 250}, {60, 250}, 2);  // a later gesture elsewhere moves nothing
  EXPECT_EQ(dragged->x(), x);

  // A release inside the root on another component is no release outside.
  scene.stage.drag({x + 75, 85}, {x + 95, 85}, 2);
  EXPECT_EQ(DragManager::dragState(), DragManager::NO_DRAG);
  // The press was at the child's centre, 50 + x + 25 on the stage, and the finger then moved 20 to
  // the right.
  EXPECT_EQ(dragged->x(), x + 20);
}

TEST_F(Drag, DropTargetsAreTheNearestAncestorsWithTheHandlerButNeverTheRoot) {
  auto zone = scene.add(200, 0, 200, 200, 0x00FFFF);
  auto inner = scene.add(50, 50, 100, 100, 0xFFFF00, zone.get());  // no handlers of its own
  auto chip = scene.add(0, 340, 40, 40, 0xFF00FF);
  chip->setAutoDrag(true);
  chip->setDropEnabled(true);
  Value overOn;
  zone->setDragOver(makeFunction([&](Value ui, Value) {
    overOn = ui;
    log.add("zone:dragOver");
  }));
  zone->setDragDrop(logger(log, "zone:dragDrop"));
  scene.root->setDragOver(logger(log, "root:dragOver"));
  scene.root->setDragDrop(logger(log, "root:dragDrop"));

  // The root has both handlers and lies under the finger, but it is never chosen as a drop target,
  // so the log stays empty.
  scene.stage.drag({20, 360}, {100, 360}, 2);  // over the root's own area only
  EXPECT_TRUE(log.take().empty());
  scene.stage.advance(200);
  // The first of the two moves is at (200, 230), below the zone's 200 pixels, and only the second
  // reaches it. That gives one dragOver, then the drop on release.
  scene.stage.drag({100, 360}, {300, 100}, 2);  // onto the inner component
  EXPECT_EQ(log.take(), (Lines{"zone:dragOver", "zone:dragDrop"}));
  // The handler is passed the zone that owns it, not the inner component the finger was over.
  EXPECT_TRUE(overOn.strictEquals(Value(zone)));

  chip->setDropEnabled(false);
  scene.stage.advance(200);
  // The chip is centred at (300, 100) after the last drop, so it is dragged again over the same
  // zone; with dropping disabled neither zone handler runs.
  scene.stage.drag({300, 100}, {310, 110}, 2);
  EXPECT_TRUE(log.take().empty());
  scene.root->setDragOver(Value::null());
  scene.root->setDragDrop(Value::null());
}

TEST_F(Drag, AComponentWithoutParentRidesOnTheDragLayer) {
  auto orphan = std::make_shared<UIComponent>();
  orphan->sizeChange(40, 40);
  orphan->setDragStart(logger(log, "dragStart"));
  orphan->setDragEnd(logger(log, "dragEnd"));
  auto begin = touch(TouchEvent::TOUCH_BEGIN, {10, 10});
  DragManager::startDrag(orphan, Value(begin));
  EXPECT_TRUE(begin->isPropagationStopped());
  EXPECT_EQ(orphan->parent(), scene.layer.get());
  EXPECT_EQ(DragManager::dragState(), DragManager::TOUCH_DRAGING);
  EXPECT_EQ(DragManager::currentDragTarget(), orphan);
  // One press yields a touch begin and a mouse down. The second start must leave the running touch
  // drag as it is, or the touch end would no longer finish it.
  DragManager::startDrag(orphan, Value(mouse(MouseEvent::MOUSE_DOWN, {10, 10})));  // the pair
  EXPECT_EQ(DragManager::dragState(), DragManager::TOUCH_DRAGING);

  // A touch drag is not ended by the mouse nor by another touch point.
  DragManager::stopDrag(Value(mouse(MouseEvent::MOUSE_UP, {10, 10})));
  DragManager::stopDrag(Value(touch(TouchEvent::TOUCH_END, {10, 10}, 4)));
  EXPECT_EQ(DragManager::dragState(), DragManager::TOUCH_DRAGING);
  // Same kind of event and same id as the start: the drag ends and the layer lets go of the
  // component, which has no parent again.
  DragManager::stopDrag(Value(touch(TouchEvent::TOUCH_END, {10, 10})));
  EXPECT_EQ(DragManager::dragState(), DragManager::NO_DRAG);
  EXPECT_EQ(orphan->parent(), nullptr);
  EXPECT_EQ(DragManager::currentDragTarget(), nullptr);
  // Two starts and three stops were asked for, yet each hook ran once; refused calls run no
  // handler.
  EXPECT_EQ(log.take(), (Lines{"dragStart", "dragEnd"}));

  // A mouse drag is not ended by touch events.
  DragManager::startDrag(dragged, Value(mouse(MouseEvent::MOUSE_DOWN, {85, 85})));
  EXPECT_EQ(DragManager::dragState(), DragManager::MOUSE_DRAGING);
  DragManager::stopDrag(Value(touch(TouchEvent::TOUCH_END, {85, 85})));
  EXPECT_EQ(DragManager::dragState(), DragManager::MOUSE_DRAGING);
  DragManager::stopDrag(Value(mouse(MouseEvent::MOUSE_UP, {85, 85})));
  EXPECT_EQ(DragManager::dragState(), DragManager::NO_DRAG);
}

TEST_F(Drag, AFailingDragEndHandlerLeavesNoDragBehind) {
  auto orphan = std::make_shared<UIComponent>();
  orphan->setDragEnd(makeFunction([]() -> Value { throw std::runtime_error("dragEnd failed"); }));
  DragManager::startDrag(orphan, Value(touch(TouchEvent::TOUCH_BEGIN, {10, 10})));
  // The error reaches the caller, but the clean-up must not depend on the handler returning. The
  // component leaves the layer, the target is cleared, and the 30 pixels of travel still make
  // input rest.
  EXPECT_THROW(DragManager::stopDrag(Value(touch(TouchEvent::TOUCH_END, {40, 10}))),
               std::runtime_error);
  EXPECT_EQ(DragManager::dragState(), DragManager::NO_DRAG);
  EXPECT_EQ(orphan->parent(), nullptr);
  EXPECT_EQ(DragManager::currentDragTarget(), nullptr);
  EXPECT_TRUE(DragManager::inputSuppressed());
}

TEST_F(Drag, ADragStartedByADragEndHandlerKeepsRunning) {
  auto next = std::make_shared<UIComponent>();
  // The handler starts a new drag from within stopDrag, using the release event itself. Whatever
  // stopDrag still does after the handler must not clear the state, target or layer child of that
  // new drag.
  dragged->setDragEnd(makeFunction([next](Value, Value e) { DragManager::startDrag(next, e); }));
  scene.stage.drag({85, 85}, {125, 85}, 2);
  EXPECT_EQ(DragManager::dragState(), DragManager::TOUCH_DRAGING);
  EXPECT_EQ(DragManager::currentDragTarget(), next);
  EXPECT_EQ(next->parent(), scene.layer.get());
  dragged->setDragEnd(Value::null());  // breaks the handler's hold on `next`
  // The stage's finger is already up, so the second drag is ended by a direct call.
  DragManager::stopDrag(Value(touch(TouchEvent::TOUCH_END, {125, 85})));
  EXPECT_EQ(next->parent(), nullptr);
  EXPECT_EQ(DragManager::dragState(), DragManager::NO_DRAG);
}

TEST_F(Drag, OneDragLayerOnly) {
  DragManager* first = DragManager::layer();
  try {
    auto second = std::make_shared<DragManager>();
    // FAIL returns from the test at once, so the checks below run only when the constructor threw.
    FAIL() << "a second drag layer was made";
  } catch (const IllegalOperationError& e) {
    EXPECT_EQ(e.message(), u"DragManager不可重复初始化");
  }
  // The failed construction must neither replace nor unregister the existing layer.
  EXPECT_EQ(DragManager::layer(), first);
  EXPECT_FALSE(scene.layer->background());
  EXPECT_FALSE(scene.layer->border());
}

TEST_F(Drag, WithoutADragLayerOnlyComponentsWithAParentAreDragged) {
  // The root and the scene each hold the layer, so both must let go before it is destroyed and
  // layer() returns null.
  scene.root->removeChild(scene.layer.get());
  scene.layer.reset();
  ASSERT_EQ(DragManager::layer(), nullptr);
  auto orphan = std::make_shared<UIComponent>();
  auto begin = touch(TouchEvent::TOUCH_BEGIN, {10, 10});
  platform::debug::TraceCapture trace;
  // With nothing to carry the component the drag is refused: a trace is written, and the event
  // goes on to other listeners because nobody took it.
  DragManager::startDrag(orphan, Value(begin));
  EXPECT_EQ(DragManager::dragState(), DragManager::NO_DRAG);
  EXPECT_FALSE(begin->isPropagationStopped());
  EXPECT_TRUE(trace.contains(u"no drag layer"));
  // A child with a parent needs no layer: 10 + 20 = 30.
  scene.stage.drag({85, 85}, {105, 85}, 2);
  EXPECT_EQ(dragged->x(), 30);
}

TEST_F(Drag, TheMouseDragsOnlyWithMouseDragEnabled) {
  EXPECT_FALSE(dragged->mouseDragEnabled());                       // whatever autoDrag holds
  scene.stage.input().setInputMode(InputRouter::InputMode::None);  // mouse events only
  // autoDrag alone answers touch events; with mouse events only, the child stays at 10.
  scene.stage.drag({85, 85}, {125, 85}, 2);
  EXPECT_EQ(dragged->x(), 10);

  dragged->setMouseDragEnabled(true);
  // Press, move and release are separate here so that the state can be read while the drag runs.
  scene.stage.press(85, 85);
  EXPECT_EQ(DragManager::dragState(), DragManager::MOUSE_DRAGING);
  scene.stage.move(125, 85);
  scene.stage.release(125, 85);
  EXPECT_EQ(dragged->x(), 50);

  // With touch input the touch begin starts the drag and the paired mouse press does not
  // start a second one.
  scene.stage.advance(200);
  scene.stage.input().setInputMode(InputRouter::InputMode::TouchPoint);
  dragged->setDragStart(logger(log, "dragStart"));
  // The previous drag left the child at x = 50, covering 100 to 150 on the stage, so 110 hits it.
  // Both the touch and the mouse way of starting are on, yet only one dragStart may be logged.
  scene.stage.press(110, 85);
  EXPECT_EQ(DragManager::dragState(), DragManager::TOUCH_DRAGING);
  scene.stage.release(110, 85);
  EXPECT_EQ(log.take(), (Lines{"dragStart"}));
}

TEST_F(Drag, ClearingClickWithoutThePressEffectStopsTouchDrags) {
  dragged->setClick(makeFunction([] {}));
  // Clearing the click handler also takes away the touch hooks that autoDrag relies on, so
  // dragging stops until autoDrag is set again.
  dragged->setClick(Value::null());
  scene.stage.drag({85, 85}, {125, 85}, 2);
  EXPECT_EQ(dragged->x(), 10);
  dragged->setAutoDrag(true);  // on again: the hooks come back
  // No waiting is needed before this gesture, because the one above dragged nothing and so started
  // no rest.
  scene.stage.drag({85, 85}, {125, 85}, 2);
  EXPECT_EQ(dragged->x(), 50);
}

}  // namespace
}  // namespace orvo::framework::component::test
