/*
 * Builds the class description through which dynamic code creates a Container and calls its
 * operations by name. A call enters the wrapper made by method(), which turns the receiver into a
 * Container; the body then reads its arguments with arg(), converts them to C++ types, calls the
 * container and converts the answer back. The entries keep no state of their own, so whatever a
 * call changes lies in the container or its gesture. Exceptions from the container are not caught
 * here and pass on to the caller.
 */
#include "framework/component/ContainerMethods.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "framework/component/Container.h"
#include "framework/component/Content.h"
#include "framework/component/ScrollGesture.h"
#include "platform/display/DisplayObject.h"
#include "platform/value/Function.h"
#include "platform/value/Instance.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::display::DisplayObject;
using platform::value::Instance;
using platform::value::numberValue;
using platform::value::Value;

namespace {

using Args = std::span<const Value>;

// Bodies may ask for an argument that the caller left out: past the end they get a default Value
// and never read outside the span.
Value arg(Args a, size_t i) { return i < a.size() ? a[i] : Value(); }

// A receiver that is not a Container answers null and the body does not run. The body gets a
// reference to the live object, so virtual calls such as layout() or calculateWH() reach a
// subclass's override without the subclass registering them again.
platform::value::Method method(int arity, std::function<Value(Container&, Args)> body) {
  return {arity, [body = std::move(body)](Instance& self, Args a) {
            auto* c = dynamic_cast<Container*>(&self);
            return c ? body(*c, a) : Value::null();
          }};
}

// The raw pointer keeps nothing alive; use it during the call only and do not store it.
DisplayObject* displayArg(Args a, size_t i) { return arg(a, i).as<DisplayObject>().get(); }

// An empty pointer becomes a plain null, so dynamic code can test for a child that was not found.
Value displayValue(const std::shared_ptr<DisplayObject>& d) { return d ? Value(d) : Value::null(); }

}  // namespace

platform::value::ClassInfo ContainerMethods::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(Container::kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Container>(); };
  // Goes into statics and bypasses method(), as it needs no container to run on.
  c.statics[u"getTime"] =
      Value(platform::value::makeFunction([] { return numberValue(Container::getTime()); }));
  auto& m = c.methods;

  // The scrolling hooks of the events table: (component, event).
  m[u"beginScrollDown"] = method(2, [](Container& ui, Args a) {
    // The event is argument 1. Argument 0, the component, is not read because the receiver already
    // is the container.
    ui.gesture_->press(arg(a, 1));
    return Value();
  });
  m[u"beginScrollMove"] = method(2, [](Container& ui, Args a) {
    ui.gesture_->move(arg(a, 1));
    return Value();
  });
  m[u"beginScrollUp"] = method(2, [](Container& ui, Args a) {
    ui.gesture_->release(arg(a, 1));
    return Value();
  });

  // Child operations beyond the base's addChild, addChildAt and removeChild.
  m[u"numChildren"] = method(0, [](Container& ui, Args) { return Value(ui.numChildren()); });
  m[u"removeChildAt"] = method(
      1, [](Container& ui, Args a) { return displayValue(ui.removeChildAt(arg(a, 0).toInt32())); });
  m[u"removeChildren"] = method(2, [](Container& ui, Args a) {
    // Without an end, INT_MAX stands in and the container cuts it to the last child:
    // removeChildren(2) on five children removes indices 2, 3 and 4.
    const Value end = arg(a, 1);
    ui.removeChildren(arg(a, 0).toInt32(), end.isNullish() ? INT_MAX : end.toInt32());
    return Value();
  });
  m[u"getChildAt"] = method(
      1, [](Container& ui, Args a) { return displayValue(ui.getChildAt(arg(a, 0).toInt32())); });
  m[u"getChildByName"] = method(1, [](Container& ui, Args a) {
    return displayValue(ui.getChildByName(arg(a, 0).toString()));
  });
  m[u"getChildIndex"] =
      method(1, [](Container& ui, Args a) { return Value(ui.getChildIndex(displayArg(a, 0))); });
  m[u"setChildIndex"] = method(2, [](Container& ui, Args a) {
    ui.setChildIndex(displayArg(a, 0), arg(a, 1).toInt32());
    return Value();
  });
  m[u"swapChildren"] = method(2, [](Container& ui, Args a) {
    ui.swapChildren(displayArg(a, 0), displayArg(a, 1));
    return Value();
  });
  m[u"swapChildrenAt"] = method(2, [](Container& ui, Args a) {
    ui.swapChildrenAt(arg(a, 0).toInt32(), arg(a, 1).toInt32());
    return Value();
  });
  m[u"contains"] =
      method(1, [](Container& ui, Args a) { return Value(ui.contains(displayArg(a, 0))); });

  // The own list.
  m[u"getContent"] = method(0, [](Container& ui, Args) { return Value(ui.getContent()); });
  m[u"globalToContent"] = method(1, [](Container& ui, Args a) {
    const Value p = arg(a, 0);
    // Without a point there is nothing to convert, so the answer is null; otherwise it is a new
    // record and the point passed in stays unchanged.
    if (p.isNullish()) return Value::null();
    const auto local = ui.globalToContent({p.get(u"x").toNumber(), p.get(u"y").toNumber()});
    return Value(platform::value::Record::make(
        {{u"x", numberValue(local.x)}, {u"y", numberValue(local.y)}}));
  });
  m[u"addChildToSuper"] = method(1, [](Container& ui, Args a) {
    ui.addChildToSuper(arg(a, 0).as<UIComponent>());
    return Value();
  });
  m[u"addChildAtToSuper"] = method(2, [](Container& ui, Args a) {
    ui.addChildAtToSuper(arg(a, 0).as<UIComponent>(), arg(a, 1).toInt32());
    return Value();
  });

  // Layout and scrolling.
  m[u"layout"] = method(0, [](Container& ui, Args) {
    ui.layout();
    return Value();
  });
  m[u"calculateWH"] = method(0, [](Container& ui, Args) {
    ui.calculateWH();
    return Value();
  });
  // Leaves the scroll positions unclamped. After a change to the children's extent, calculateWH
  // has to run first, since it brings them into range.
  m[u"updateScroll"] = method(1, [](Container& ui, Args a) {
    ui.updateScroll(arg(a, 0).toBoolean());
    return Value();
  });
  m[u"calculateWHAndUpdateScroll"] = method(0, [](Container& ui, Args) {
    ui.calculateWHAndUpdateScroll();
    return Value();
  });
  m[u"toRealHealHeight"] = method(0, [](Container& ui, Args) {
    ui.toRealHealHeight();
    return Value();
  });
  // Horizontal comes first. With maxima of 0 across and 300 down, positionChange(50, 400) stores 0
  // and 300.
  m[u"positionChange"] = method(2, [](Container& ui, Args a) {
    ui.positionChange(arg(a, 0).toNumber(), arg(a, 1).toNumber());
    return Value();
  });
  m[u"SCROLL_COMPLETE"] = method(0, [](Container& ui, Args) {
    ui.SCROLL_COMPLETE();
    return Value();
  });
  // A method, not a property, so dynamic code has to call it. A width of 400 with left 10 and
  // right 20 answers 370.
  m[u"displayAreaWidth"] =
      method(0, [](Container& ui, Args) { return numberValue(ui.displayAreaWidth()); });
  m[u"displayAreaHeight"] =
      method(0, [](Container& ui, Args) { return numberValue(ui.displayAreaHeight()); });
  return c;
}

}  // namespace orvo::framework::component
