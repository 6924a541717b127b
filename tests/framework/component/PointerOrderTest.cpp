#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ComponentScene.h"
#include "framework/component/UIComponent.h"
#include "platform/value/Function.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::makeFunction;
using platform::value::Value;
using Lines = std::vector<std::string>;

// Every event property of a component logs "name:kind".
void logEverything(UIComponent& ui, const std::string& name, EventLog& log) {
  for (const char16_t* kind : {u"touchBegin", u"touchMove", u"touchEnd", u"touchOver", u"touchOut",
                               u"touchTap", u"mouseDown", u"mouseMove", u"mouseUp", u"mouseOver",
                               u"mouseOut", u"releaseOutside", u"focusIn", u"focusOut"}) {
    const std::string line = name + ":" + utf8(kind);
    ui.setProperty(kind, Value(makeFunction([&log, line] { log.add(line); })));
  }
  ui.setClick(Value(makeFunction([&log, name] { log.add(name + ":tap"); })));
}

// One finger's touch and mouse events reach the components' handlers in the platform's fixed
// order: touch first, then the mouse, for each step of a press that starts on one component,
// moves onto another and is released there. No tap results.
TEST(PointerOrder, APressDragReleaseAcrossComponents) {
  ComponentScene scene;
  EventLog log;
  auto a = scene.add(0, 0, 100, 100, 0xFF0000);
  auto b = scene.add(200, 0, 100, 100, 0x0000FF);
  logEverything(*a, "a", log);
  logEverything(*b, "b", log);

  scene.stage.press(50, 50);
  EXPECT_EQ(log.take(),
            (Lines{"a:focusIn", "a:touchOver", "a:touchBegin", "a:mouseOver", "a:mouseDown"}));
  scene.stage.move(60, 50);
  EXPECT_EQ(log.take(), (Lines{"a:touchMove", "a:mouseMove"}));
  scene.stage.move(250, 50);
  EXPECT_EQ(log.take(), (Lines{"a:touchOut", "b:touchOver", "b:touchMove", "a:mouseOut",
                               "b:mouseOver", "b:mouseMove"}));
  scene.stage.release(250, 50);
  EXPECT_EQ(log.take(), (Lines{"b:touchEnd", "b:touchOut", "b:mouseUp", "a:releaseOutside"}));

  // A tap on b: the tap handler runs in the touch end's "begin" slot, before its "current" one.
  scene.stage.tap(250, 50);
  EXPECT_EQ(log.take(),
            (Lines{"a:focusOut", "b:focusIn", "b:touchOver", "b:touchBegin", "b:mouseDown", "b:tap",
                   "b:touchEnd", "b:touchTap", "b:touchOut", "b:mouseUp"}));
}

}  // namespace
}  // namespace orvo::framework::component::test
