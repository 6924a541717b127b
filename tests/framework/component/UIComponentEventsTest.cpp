/*
 * Checks how a component's handler slots, taps, press effect and child walks behave. Handlers
 * write short lines into an EventLog, and taking the lines empties it, so each check sees only
 * what ran since the last one. The slot tests dispatch hand-made mouse events straight to a
 * component, while the tap tests press, move and release on a drawn scene, so that the position
 * decides which component is hit. The walk test needs no stage, only a parent with mixed children.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ComponentScene.h"
#include "framework/component/UIComponent.h"
#include "platform/display/Sprite.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"
#include "platform/value/Function.h"

namespace orvo::framework::component::test {
namespace {

using platform::input::MouseEvent;
using platform::input::TouchEvent;
using platform::value::makeFunction;
using platform::value::Value;
using Lines = std::vector<std::string>;

// Opens the protected slot operations to the tests.
class Slotted : public UIComponent {
 public:
  using UIComponent::addOrRemoveEvent;
  using UIComponent::getEvent;
};

// The handler keeps a reference to the log but its own copy of the line, so the log must still
// exist whenever the handler can run.
Value logger(EventLog& log, std::string line) {
  return Value(makeFunction([&log, line] { log.add(line); }));
}

// Makes a new event on each call. It is dispatched directly, so its coordinates do not choose the
// target.
std::shared_ptr<MouseEvent> mouse(std::u16string_view type) {
  return std::make_shared<MouseEvent>(type, platform::display::Point{5, 5},
                                      platform::display::Point{5, 5});
}

// The listener is shared by the slots of one kind: it appears when the first slot is filled and
// goes when the last one is emptied. Removing it as soon as the current handler is cleared would
// silence "begin".
TEST(ComponentEvents, OnePlatformListenerPerKindWhileASlotIsFilled) {
  EventLog log;
  auto ui = std::make_shared<Slotted>();
  ui->setMouseDown(logger(log, "current"));
  EXPECT_TRUE(ui->hasEventListener(u"mouseDown"));
  ui->setMouseDown(Value::null());
  EXPECT_FALSE(ui->hasEventListener(u"mouseDown"));

  ui->addOrRemoveEvent(u"mouseDown", logger(log, "begin"), u"begin");
  ui->setMouseDown(logger(log, "current"));
  ui->dispatchEvent(mouse(MouseEvent::MOUSE_DOWN));
  EXPECT_EQ(log.take(), (Lines{"begin", "current"}));  // one listener, both slots

  ui->setMouseDown(Value::null());
  EXPECT_TRUE(ui->hasEventListener(u"mouseDown"));  // the "begin" slot is still filled
  ui->addOrRemoveEvent(u"mouseDown", Value::null(), u"begin");
  EXPECT_FALSE(ui->hasEventListener(u"mouseDown"));
  EXPECT_TRUE(ui->getEvent(u"mouseDown", u"begin").isNull());

  // Empty kinds and unknown slot names change nothing.
  ui->addOrRemoveEvent(u"", logger(log, "x"));
  ui->addOrRemoveEvent(u"mouseUp", logger(log, "x"), u"later");
  EXPECT_FALSE(ui->hasEventListener(u"mouseUp"));
}

// The "begin" handler replaces the current one while the event is being handled, and the
// replacement must run for that same event. Reading both slots before running either would log
// "old current" instead.
TEST(ComponentEvents, TheCurrentSlotIsReadAfterTheBeginHandlerRan) {
  EventLog log;
  auto ui = std::make_shared<Slotted>();
  // The handler captures a raw pointer because the component owns the handler; a shared pointer
  // inside it would keep the component alive through itself.
  Slotted* raw = ui.get();
  ui->setMouseUp(logger(log, "old current"));
  ui->addOrRemoveEvent(u"mouseUp", Value(makeFunction([raw, &log] {
                         log.add("begin");
                         raw->setMouseUp(logger(log, "new current"));
                       })),
                       u"begin");
  ui->dispatchEvent(mouse(MouseEvent::MOUSE_UP));
  EXPECT_EQ(log.take(), (Lines{"begin", "new current"}));
}

TEST(ComponentEvents, HandlersOfTheSlotsReceiveTheComponentAndTheEvent) {
  auto ui = std::make_shared<Slotted>();
  Value seenUi, seenEvent;
  ui->setMouseDown(makeFunction([&](Value c, Value e) {
    seenUi = c;
    seenEvent = e;
  }));
  auto event = mouse(MouseEvent::MOUSE_DOWN);
  ui->dispatchEvent(event);
  // Both arguments are checked by identity: the handler gets this very component and the event
  // object that was dispatched, not copies.
  EXPECT_TRUE(seenUi.strictEquals(Value(ui)));
  EXPECT_EQ(seenEvent.as<MouseEvent>(), event);
}

class Taps : public ::testing::Test {
 protected:
  ComponentScene scene;
  EventLog log;
};

TEST_F(Taps, ATapIsATouchThatBeginsAndEndsOnTheComponent) {
  auto ui = scene.add(50, 50, 100, 100, 0xFF0000);
  Value seenEvent;
  ui->setClick(makeFunction([&](Value, Value e) {
    log.add("tap");
    seenEvent = e;
  }));
  // The component covers 50 to 150 in both directions, so (100, 100) is its centre and the (300,
  // 300) used below is well outside.
  scene.stage.tap(100, 100);
  EXPECT_EQ(log.take(), (Lines{"tap"}));
  auto touch = seenEvent.as<TouchEvent>();
  ASSERT_TRUE(touch);
  // The tap is reported at the end of the touch, so the handler is given that event and not the
  // one that began it.
  EXPECT_EQ(touch->type(), TouchEvent::TOUCH_END);

  // The platform's own click plays no part.
  ui->dispatchEvent(mouse(MouseEvent::CLICK));
  EXPECT_TRUE(log.take().empty());

  // Leaving the component cancels the tap, even when the finger comes back.
  scene.stage.press(100, 100);
  scene.stage.move(300, 300);
  scene.stage.move(100, 100);
  scene.stage.release(100, 100);
  EXPECT_TRUE(log.take().empty());

  // A touch that begins elsewhere and ends on the component is no tap either.
  scene.stage.press(300, 300);
  scene.stage.move(100, 100);
  scene.stage.release(100, 100);
  EXPECT_TRUE(log.take().empty());
}

// Point (120, 120) lies in both components and (20, 20) only in the outer one. One tap on the
// inner component therefore runs two handlers, the inner first, as the event travels up.
TEST_F(Taps, AnInnerTapRunsBeforeTheOuterOne) {
  auto outer = scene.add(0, 0, 300, 300, 0x00FF00);
  auto inner = scene.add(100, 100, 50, 50, 0xFF0000, outer.get());
  outer->setClick(logger(log, "outer"));
  inner->setClick(logger(log, "inner"));
  scene.stage.tap(120, 120);
  EXPECT_EQ(log.take(), (Lines{"inner", "outer"}));
  scene.stage.tap(20, 20);
  EXPECT_EQ(log.take(), (Lines{"outer"}));
  // Leaving the inner component for the outer one cancels both: the touch-out bubbles.
  scene.stage.press(120, 120);
  scene.stage.move(20, 20);
  scene.stage.release(20, 20);
  EXPECT_TRUE(log.take().empty());
}

TEST_F(Taps, ThePressEffectShowsBetweenTouchBeginAndTouchEnd) {
  auto ui = scene.add(50, 50, 100, 100, 0xFF0000);
  // The effect needs the touch listeners even though no click handler is set, so turning it on
  // must attach them by itself.
  ui->setMouseOverrideEffect(true);
  EXPECT_TRUE(ui->hasEventListener(u"touchBegin"));
  scene.stage.press(100, 100);
  EXPECT_EQ(scene.pixel(100, 100), 0xFFFF0000u);  // unset press colours: nothing changes
  scene.stage.release(100, 100);

  // Both press styles are set, so the pressed fill is opaque and the pixel reads exactly 0xB8B8B8
  // behind a full alpha byte.
  ui->setMouseOverColor(0xB8B8B8);
  ui->setMouseOverAlpha(1);
  scene.stage.press(100, 100);
  EXPECT_EQ(scene.pixel(100, 100), 0xFFB8B8B8u);
  scene.stage.release(100, 100);
  EXPECT_EQ(scene.pixel(100, 100), 0xFFFF0000u);
  scene.stage.press(100, 100);
  scene.stage.move(300, 300);  // the touch-out ends the press as well
  EXPECT_EQ(scene.pixel(100, 100), 0xFFFF0000u);
  scene.stage.release(300, 300);

  ui->setMouseOverrideEffect(false);  // click is null: the hooks go
  EXPECT_FALSE(ui->hasEventListener(u"touchBegin"));
  EXPECT_FALSE(ui->hasEventListener(u"touchEnd"));
  EXPECT_FALSE(ui->hasEventListener(u"touchOut"));
}

// The children are a, a sprite, b and c. The sprite is passed over but keeps its index, so the
// forward walk reports a0, b2 and c3 rather than a0, b1 and c2.
TEST(ComponentWalks, LoopExecuteVisitsComponentChildrenInBothDirections) {
  auto parent = std::make_shared<UIComponent>();
  std::vector<std::shared_ptr<UIComponent>> kids;
  for (int i = 0; i < 3; ++i) {
    auto kid = std::make_shared<UIComponent>();
    kid->setName(std::u16string(1, char16_t(u'a' + i)));
    parent->addChild(kid);
    kids.push_back(kid);
    if (i == 0) parent->addChild(std::make_shared<platform::display::Sprite>());  // skipped
  }
  EventLog log;
  parent->loopExecute(
      makeFunction([&log](Value c) { log.add(utf8(c.as<UIComponent>()->name())); }));
  EXPECT_EQ(log.take(), (Lines{"c", "b", "a"}));
  parent->loopExecute2(makeFunction([&log](Value c, Value i) {
    log.add(utf8(c.as<UIComponent>()->name()) + utf8(i.toString()));
  }));
  EXPECT_EQ(log.take(), (Lines{"a0", "b2", "c3"}));

  // A method name is called on every child with no arguments.
  parent->loopExecute(Value(u"refresh"));
  // A refresh draws the skin, so graphics that are no longer empty prove that the named method ran
  // on each child.
  for (auto& kid : kids) EXPECT_FALSE(kid->graphics().empty());

  // Removing the visited child is safe in the last-to-first walk.
  UIComponent* p = parent.get();
  // Going from last to first, a removal shifts only children that were already visited. The kids
  // list still owns the removed components, so none of them is destroyed in the middle of its
  // visit.
  parent->loopExecute(makeFunction([p](Value c) { p->removeChild(c.as<UIComponent>().get()); }));
  EXPECT_EQ(parent->numChildren(), 1);  // the sprite
}

}  // namespace
}  // namespace orvo::framework::component::test
