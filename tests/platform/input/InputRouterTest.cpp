/*
 * Feeds pointer, mouse, key and text input into an InputRouter and checks which objects receive
 * which events, in which order. Recorded objects write "name:type" to a shared log, and take()
 * empties it, so each check covers only the steps since the one before. The router remembers
 * pressed pointers and the object under the mouse, and the stage holds the focus, so the steps of
 * a case build on each other. Where one step yields both kinds, touch events come before mouse
 * events.
 */
#include "platform/input/InputRouter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/FocusEvent.h"
#include "platform/input/Keyboard.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TextEvent.h"
#include "platform/input/TouchEvent.h"

using namespace orvo::platform::display;
using namespace orvo::platform::input;

namespace {

using Log = std::vector<std::string>;

// Only these types are recorded; an event of another type never shows up in a log. The order of
// the table does not matter, as each type gets its own listener.
const std::u16string_view kTypes[] = {
    MouseEvent::CLICK,       MouseEvent::MOUSE_DOWN,  MouseEvent::MOUSE_UP,
    MouseEvent::MOUSE_MOVE,  MouseEvent::MOUSE_OVER,  MouseEvent::MOUSE_OUT,
    MouseEvent::MOUSE_WHEEL, MouseEvent::RIGHT_CLICK, MouseEvent::RELEASE_OUTSIDE,
    TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE,  TouchEvent::TOUCH_END,
    TouchEvent::TOUCH_TAP,   TouchEvent::TOUCH_OVER,  TouchEvent::TOUCH_OUT,
    FocusEvent::FOCUS_IN,    FocusEvent::FOCUS_OUT,   KeyboardEvent::KEY_DOWN,
    KeyboardEvent::KEY_UP,   TextEvent::TEXT_INPUT};

// Turns each UTF-16 unit into one char, which is right for ASCII only. The object names and event
// types logged here are ASCII.
std::string utf8(std::u16string_view s) { return std::string(s.begin(), s.end()); }

class RouterTest : public ::testing::Test {
 protected:
  // Draws the rectangle at its offset and leaves the sprite at its parent's origin, so local and
  // parent coordinates agree until a test moves or scales the sprite.
  std::shared_ptr<Sprite> box(DisplayObjectContainer& parent, const char16_t* name, Rectangle r) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x808080);
    s->graphics().drawRect(r.x, r.y, r.width, r.height);
    parent.addChild(s);
    record(*s);
    return s;
  }
  // Logs "name:type" for every event whose target is the object.
  void record(DisplayObject& o) {
    for (auto type : kTypes)
      o.addEventListener(type, [this, &o](Event& e) {
        // Bubbled events are dropped here. Without this check a parent would log its children's
        // events under its own name.
        if (e.target().get() == &o) log.push_back(utf8(o.name()) + ":" + utf8(e.type()));
      });
  }
  Log take() {
    Log out;
    out.swap(log);
    return out;
  }

  std::shared_ptr<Stage> stage = std::make_shared<Stage>(300, 300);
  // Must stay below the stage, because members are initialised in the order of declaration and the
  // router is built from *stage.
  InputRouter router{*stage};
  Log log;
};

TEST_F(RouterTest, PressDragReleaseAcrossObjectsInTheDocumentedOrder) {
  stage->setName(u"stage");
  record(*stage);
  auto a = box(*stage, u"a", {0, 0, 100, 100});
  auto b = box(*stage, u"b", {200, 0, 100, 100});

  router.pointerDown(0, 50, 50);
  EXPECT_EQ(take(),
            (Log{"a:focusIn", "a:touchOver", "a:touchBegin", "a:mouseOver", "a:mouseDown"}));
  router.pointerMove(0, 60, 50);
  EXPECT_EQ(take(), (Log{"a:touchMove", "a:mouseMove"}));
  router.pointerMove(0, 150, 50);  // over the stage's empty part
  // The touch pair comes first and is complete, with out, over and move, before the mouse repeats
  // the same steps.
  EXPECT_EQ(take(), (Log{"a:touchOut", "stage:touchOver", "stage:touchMove", "a:mouseOut",
                         "stage:mouseOver", "stage:mouseMove"}));
  router.pointerMove(0, 250, 50);
  EXPECT_EQ(take(), (Log{"stage:touchOut", "b:touchOver", "b:touchMove", "stage:mouseOut",
                         "b:mouseOver", "b:mouseMove"}));
  router.pointerUp(0, 250, 50);
  // No tap and no click: the press began on a.
  EXPECT_EQ(take(), (Log{"b:touchEnd", "b:touchOut", "b:mouseUp", "a:releaseOutside"}));
  EXPECT_EQ(router.pointersDown(), 0u);

  // Pressed and released on the same object: tap and click. The mouse comes from b.
  router.pointerDown(0, 20, 20);
  router.pointerUp(0, 30, 30);
  // No focusIn appears because a kept the focus from its first press. The earlier release ended
  // the touch on b with touchOut but left the mouse over it, so b gets its mouseOut only now.
  EXPECT_EQ(take(), (Log{"a:touchOver", "a:touchBegin", "b:mouseOut", "a:mouseOver", "a:mouseDown",
                         "a:touchEnd", "a:touchTap", "a:touchOut", "a:mouseUp", "a:click"}));
}

TEST_F(RouterTest, LeavingAndComingBackStillClicksButTheTouchCounts) {
  auto a = box(*stage, u"a", {0, 0, 100, 100});
  router.pointerDown(0, 50, 50);
  router.pointerMove(0, 150, 50);
  router.pointerMove(0, 50, 50);
  take();
  // Tap and click depend on the objects under the press and the release, not on the path between
  // them.
  router.pointerUp(0, 50, 50);
  EXPECT_EQ(take(), (Log{"a:touchEnd", "a:touchTap", "a:touchOut", "a:mouseUp", "a:click"}));
}

TEST_F(RouterTest, EventsCarryStageAndLocalCoordinatesAndTouchIds) {
  auto a = box(*stage, u"a", {0, 0, 100, 100});
  // With these settings local x is stage x - 20 and local y is stage y / 2. The point (60, 80)
  // becomes (40, 40), and (30, 10) becomes (10, 5).
  a->setX(20);
  a->setScaleY(2);
  std::vector<std::string> seen;
  a->addEventListener(TouchEvent::TOUCH_BEGIN, [&](Event& e) {
    auto& t = static_cast<TouchEvent&>(e);
    seen.push_back("touch " + std::to_string(t.touchPointID()) + " " +
                   std::to_string(int(t.stageX())) + "," + std::to_string(int(t.stageY())) +
                   " local " + std::to_string(int(t.localX())) + "," +
                   std::to_string(int(t.localY())) + (t.isPrimaryTouchPoint() ? " primary" : ""));
  });
  a->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event& e) {
    auto& m = static_cast<MouseEvent&>(e);
    seen.push_back(std::string("mouse") + (m.buttonDown() ? " down" : ""));
  });
  // The id is not 0 on purpose: being primary follows from being the first pointer down, not from
  // its number.
  router.pointerDown(7, 60, 80);
  router.pointerDown(8, 30, 10);  // a second finger: touch only, not primary
  EXPECT_EQ(seen, (std::vector<std::string>{"touch 7 60,80 local 40,40 primary", "mouse down",
                                            "touch 8 30,10 local 10,5"}));
}

TEST_F(RouterTest, AScrollThatStopsChildrenTakesThePointerFromTheChild) {
  auto list = box(*stage, u"list", {0, 0, 300, 300});
  auto button = box(*list, u"button", {10, 10, 100, 100});
  double startY = 0;
  // The press lands on the button and reaches this listener by bubbling, which sets startY to 50.
  list->addEventListener(MouseEvent::MOUSE_DOWN,
                         [&](Event& e) { startY = static_cast<MouseEvent&>(e).stageY(); });
  list->addEventListener(MouseEvent::MOUSE_MOVE, [&](Event& e) {
    // The move to y 55 is 5 away and changes nothing. The move to y 70 is 20 away and switches the
    // children off while mouseMove is still being dispatched.
    if (std::abs(static_cast<MouseEvent&>(e).stageY() - startY) > 10) list->setMouseChildren(false);
  });
  router.pointerDown(0, 50, 50);
  take();
  router.pointerMove(0, 50, 55);
  EXPECT_EQ(take(), (Log{"button:touchMove", "button:mouseMove"}));
  router.pointerMove(0, 50, 70);
  // The target is looked up again after the move events, so the pointer passes to the list within
  // the same step. The list gets the over events but no move of its own.
  EXPECT_EQ(take(), (Log{"button:touchMove", "button:mouseMove", "button:touchOut",
                         "list:touchOver", "button:mouseOut", "list:mouseOver"}));
  router.pointerUp(0, 50, 70);
  // The press began on the button, so the list gets neither tap nor click, and the button learns
  // of the release through releaseOutside.
  EXPECT_EQ(take(),
            (Log{"list:touchEnd", "list:touchOut", "list:mouseUp", "button:releaseOutside"}));
  // Children back on: the next press reaches the button again.
  list->setMouseChildren(true);
  router.pointerDown(0, 50, 50);
  EXPECT_EQ(take().at(0), "button:touchOver");
}

TEST_F(RouterTest, TouchOutBubblesFromTheChildThatIsLeft) {
  auto outer = box(*stage, u"outer", {0, 0, 300, 300});
  auto inner = box(*outer, u"inner", {0, 0, 50, 50});
  Log bubbled;
  // Needs its own listener, since the recorder skips events that merely bubble through. A single
  // "inner" entry also shows that outer, which is under the pointer throughout, gets no touchOut
  // of its own.
  outer->addEventListener(TouchEvent::TOUCH_OUT, [&](Event& e) {
    auto* t = dynamic_cast<DisplayObject*>(e.target().get());
    bubbled.push_back(utf8(t->name()));
  });
  router.pointerDown(0, 10, 10);
  router.pointerMove(0, 100, 100);
  EXPECT_EQ(bubbled, (Log{"inner"}));
}

TEST_F(RouterTest, InputModeNoneSendsMouseEventsOnly) {
  auto a = box(*stage, u"a", {0, 0, 100, 100});
  router.setInputMode(InputRouter::InputMode::None);
  router.pointerDown(0, 10, 10);
  router.pointerUp(0, 10, 10);
  // The whole touch sequence is missing, tap included, while focus and click work as before.
  EXPECT_EQ(take(), (Log{"a:focusIn", "a:mouseOver", "a:mouseDown", "a:mouseUp", "a:click"}));
}

TEST_F(RouterTest, HoverWheelAndRightClickGoToTheObjectUnderTheMouse) {
  auto a = box(*stage, u"a", {0, 0, 100, 100});
  int delta = 0;
  a->addEventListener(MouseEvent::MOUSE_WHEEL,
                      [&](Event& e) { delta = static_cast<MouseEvent&>(e).delta(); });
  router.mouseHover(10, 10);
  router.mouseWheel(10, 10, -3);
  router.rightClick(20, 20);
  router.mouseHover(200, 10);
  // The wheel and the right click cause no further over events, as the mouse is already on a. The
  // last hover goes to the stage, which is not recorded here, so only a's mouseOut is seen.
  EXPECT_EQ(take(),
            (Log{"a:mouseOver", "a:mouseMove", "a:mouseWheel", "a:rightClick", "a:mouseOut"}));
  EXPECT_EQ(delta, -3);
}

TEST_F(RouterTest, FocusFollowsPressesAndKeysGoToTheFocus) {
  stage->setName(u"stage");
  record(*stage);
  auto a = box(*stage, u"a", {0, 0, 100, 100});
  uint32_t code = 0;
  stage->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
    code = static_cast<KeyboardEvent&>(e).keyCode();
    // Preventing the default is what makes keyDown() return false for this key; for other keys it
    // returns true.
    if (code == Keyboard::BACK) e.preventDefault();
  });

  EXPECT_TRUE(router.keyDown(Keyboard::ENTER, 13));  // no focus: the stage
  EXPECT_EQ(code, 13u);
  router.pointerDown(0, 10, 10);
  router.pointerUp(0, 10, 10);
  EXPECT_EQ(stage->focus(), a);
  take();
  EXPECT_FALSE(router.keyDown(Keyboard::BACK));  // bubbles to the stage, which keeps it
  router.keyUp(Keyboard::LEFT);
  router.textInput(u"中文");
  // The stage's listener handled the key as well, but the event's target is a, so the recorder
  // logs nothing for the stage.
  EXPECT_EQ(take(), (Log{"a:keyDown", "a:keyUp", "a:textInput"}));

  router.pointerDown(0, 200, 200);  // the stage's own area: focus goes away
  // Pressing the stage clears the focus instead of moving it to the stage, and focusOut comes
  // before the events of the press.
  EXPECT_EQ(take().at(0), "a:focusOut");
  EXPECT_EQ(stage->focus(), nullptr);
  router.pointerUp(0, 200, 200);
  router.textInput(u"x");  // nobody has focus: nothing
  stage->setFocus(a);
  stage->removeChild(a.get());
  EXPECT_EQ(stage->focus(), nullptr);  // a focused object that left the stage
}

TEST_F(RouterTest, ObjectsThatLeaveTheStageGetNoMoreEventsOfTheGesture) {
  auto a = box(*stage, u"a", {0, 0, 100, 100});
  // The test still owns a, so the object outlives its removal. What must stop are its events: the
  // mouse half of this press and the whole release are missing from the log.
  a->addEventListener(TouchEvent::TOUCH_BEGIN, [&](Event&) { stage->removeChild(a.get()); });
  router.pointerDown(0, 10, 10);
  router.pointerUp(0, 10, 10);
  EXPECT_EQ(take(), (Log{"a:focusIn", "a:touchOver", "a:touchBegin"}));
}

TEST_F(RouterTest, StrayPointerEventsAreIgnored) {
  auto a = box(*stage, u"a", {0, 0, 100, 100});
  // Pointer 3 was never pressed, so its move and release have no effect even though a lies under
  // them. Movement without a press goes through mouseHover() instead.
  router.pointerMove(3, 10, 10);
  router.pointerUp(3, 10, 10);
  EXPECT_TRUE(take().empty());
  router.pointerDown(3, 10, 10);
  take();
  // A second press of a pointer that is already down is dropped, so no events follow and the count
  // stays at 1.
  router.pointerDown(3, 20, 20);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(router.pointersDown(), 1u);
}

}  // namespace
