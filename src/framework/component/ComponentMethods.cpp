/*
 * Builds the table through which dynamic code reaches the base component's members by name. Each
 * entry is a thin adapter: method() checks that the target is a component, and the lambda picks
 * and converts the loose arguments with the small helpers, calls the member and wraps the result.
 * Members without a result answer undefined, while a missing object or record is answered as null.
 * No state is kept here; a derived class such as ChoserMask names this class's path as its base.
 */
#include "framework/component/ComponentMethods.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "framework/ArrayList.h"
#include "framework/component/UIComponent.h"
#include "platform/display/DisplayObject.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Instance.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::display::DisplayObject;
using platform::value::Instance;
using platform::value::Value;

namespace {

using Args = std::span<const Value>;

// Reading past the end gives undefined, so bodies may ask for any index without checking how many
// arguments came.
Value arg(Args a, size_t i) { return i < a.size() ? a[i] : Value(); }

// The arity is stored but not enforced here; short calls reach the body and fill up through arg. A
// target that is no component answers null and the body does not run.
platform::value::Method method(int arity, std::function<Value(UIComponent&, Args)> body) {
  return {arity, [body = std::move(body)](Instance& self, Args a) {
            auto* c = dynamic_cast<UIComponent*>(&self);
            return c ? body(*c, a) : Value::null();
          }};
}

// Gives a null pointer for a missing argument or another kind of value; the tree methods decide
// what that means.
std::shared_ptr<DisplayObject> displayArg(Args a, size_t i) {
  return arg(a, i).as<DisplayObject>();
}

// A flag argument; a missing (undefined) one takes its default.
bool flagArg(Args a, size_t i, bool otherwise) {
  const Value v = arg(a, i);
  // Only undefined takes the default: an explicit null is converted by toBoolean like any other
  // value.
  return v.isUndefined() ? otherwise : v.toBoolean();
}

Value valueOr(const std::shared_ptr<platform::value::Record>& r) {
  return r ? Value(r) : Value::null();
}

}  // namespace

platform::value::ClassInfo ComponentMethods::classInfo() {
  platform::value::ClassInfo c;
  // No basePath is set here, whereas ChoserMask names this path as its base.
  c.path = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<UIComponent>(); };
  auto& m = c.methods;
  m[u"setArgs"] = method(1, [](UIComponent& ui, Args a) {
    ui.setArgs(arg(a, 0));
    return Value();
  });
  // Null or a value that is not a display object raises the display tree's error.
  m[u"addChild"] =
      method(1, [](UIComponent& ui, Args a) { return Value(ui.addChild(displayArg(a, 0))); });
  m[u"addChildAt"] = method(2, [](UIComponent& ui, Args a) {
    return Value(ui.addChildAt(displayArg(a, 0), arg(a, 1).toInt32()));
  });
  // The pointer stays valid during the call, since the temporary shared pointer lives until the
  // statement ends.
  m[u"removeChild"] = method(
      1, [](UIComponent& ui, Args a) { return Value(ui.removeChild(displayArg(a, 0).get())); });
  // Called through the base reference, so an override such as ChooserItem::refresh runs without an
  // entry of its own.
  m[u"refresh"] = method(0, [](UIComponent& ui, Args) {
    ui.refresh();
    return Value();
  });
  m[u"sizeChange"] = method(2, [](UIComponent& ui, Args a) {
    return Value(ui.sizeChange(arg(a, 0).toNumber(), arg(a, 1).toNumber()));
  });
  m[u"destory"] = method(0, [](UIComponent& ui, Args) {
    ui.destory();
    return Value();
  });
  m[u"drawSkin"] = method(0, [](UIComponent& ui, Args) {
    ui.drawSkin();
    return Value();
  });
  m[u"clearChildren"] = method(0, [](UIComponent& ui, Args) {
    ui.clearChildren();
    return Value();
  });
  m[u"clearChildrenFromTo"] = method(2, [](UIComponent& ui, Args a) {
    ui.clearChildrenFromTo(arg(a, 0).toInt32(), arg(a, 1).toInt32());
    return Value();
  });
  m[u"moveTo"] = method(2, [](UIComponent& ui, Args a) {
    ui.moveTo(arg(a, 0).toNumber(), arg(a, 1).toNumber());
    return Value();
  });
  m[u"getParent"] = method(0, [](UIComponent& ui, Args) {
    // A component without a parent answers null, not undefined.
    auto p = ui.getParent();
    return p ? Value(p) : Value::null();
  });
  // A value that is no component is passed on as a null pointer.
  m[u"containTest"] = method(1, [](UIComponent& ui, Args a) {
    return Value(ui.containTest(arg(a, 0).as<UIComponent>().get()));
  });
  m[u"setFocus"] = method(0, [](UIComponent& ui, Args) {
    ui.setFocus();
    return Value();
  });
  m[u"getBorderSize"] = method(
      0, [](UIComponent& ui, Args) { return platform::value::numberValue(ui.getBorderSize()); });
  // Arguments and result pass through as loose values, so the member itself sees undefined for the
  // ones left out.
  m[u"executeEvent"] = method(
      3, [](UIComponent& ui, Args a) { return ui.executeEvent(arg(a, 0), arg(a, 1), arg(a, 2)); });
  m[u"executeExternalEvent"] = method(3, [](UIComponent& ui, Args a) {
    return ui.executeExternalEvent(arg(a, 0), arg(a, 1), arg(a, 2));
  });
  m[u"isDefault"] =
      method(1, [](UIComponent& ui, Args a) { return Value(ui.isDefault(arg(a, 0).toString())); });
  m[u"setDefault"] = method(1, [](UIComponent& ui, Args a) {
    ui.setDefault(arg(a, 0).toString());
    return Value();
  });
  m[u"getProperty"] =
      method(1, [](UIComponent& ui, Args a) { return ui.getProperty(arg(a, 0).toString()); });
  m[u"setProperty"] = method(2, [](UIComponent& ui, Args a) {
    ui.setProperty(arg(a, 0).toString(), arg(a, 1));
    return Value();
  });
  m[u"loopExecute"] = method(1, [](UIComponent& ui, Args a) {
    ui.loopExecute(arg(a, 0));
    return Value();
  });
  m[u"loopExecute2"] = method(1, [](UIComponent& ui, Args a) {
    ui.loopExecute2(arg(a, 0));
    return Value();
  });
  // Value binding.
  m[u"getValue"] = method(2, [](UIComponent& ui, Args a) {
    // An omitted first argument becomes null rather than undefined, and an omitted flag counts as
    // true.
    return ui.getValue(arg(a, 0).isUndefined() ? Value::null() : arg(a, 0), flagArg(a, 1, true));
  });
  m[u"setValue"] = method(2, [](UIComponent& ui, Args a) {
    ui.setValue(arg(a, 0), flagArg(a, 1, true));
    return Value();
  });
  m[u"setValueWithOutChange"] = method(3, [](UIComponent& ui, Args a) {
    // The two flags have different defaults: with one argument this runs as
    // setValueWithOutChange(v, false, true).
    ui.setValueWithOutChange(arg(a, 0), flagArg(a, 1, false), flagArg(a, 2, true));
    return Value();
  });
  m[u"getValidateValue"] = method(0, [](UIComponent& ui, Args) { return ui.getValidateValue(); });
  m[u"validate"] =
      method(1, [](UIComponent& ui, Args a) { return Value(ui.validate(flagArg(a, 0, true))); });
  m[u"getComponent"] = method(1, [](UIComponent& ui, Args a) {
    // Null or undefined becomes the empty name, so it is not looked up under its text form.
    auto c = ui.getComponent(arg(a, 0).isNullish() ? u"" : arg(a, 0).toString());
    return c ? Value(c) : Value::null();
  });
  m[u"getComponentValue"] = method(1, [](UIComponent& ui, Args a) {
    return ui.getComponentValue(arg(a, 0).isNullish() ? u"" : arg(a, 0).toString());
  });
  m[u"setComponentValue"] = method(2, [](UIComponent& ui, Args a) {
    ui.setComponentValue(arg(a, 0).isNullish() ? u"" : arg(a, 0).toString(), arg(a, 1));
    return Value();
  });
  m[u"relativeValueField"] = method(1, [](UIComponent& ui, Args a) {
    return Value(ui.relativeValueField(arg(a, 0).as<UIComponent>().get()));
  });
  m[u"valueChanged"] = method(2, [](UIComponent& ui, Args a) {
    // Called without arguments this runs as valueChanged(null, true).
    ui.valueChanged(arg(a, 0).isUndefined() ? Value::null() : arg(a, 0), flagArg(a, 1, true));
    return Value();
  });

  // Designer support and printing.
  m[u"propertyList"] = method(0, [](UIComponent& ui, Args) {
    auto list = ui.propertyList();
    return list ? Value(list) : Value::null();
  });
  m[u"setAllDefault"] = method(0, [](UIComponent& ui, Args) {
    ui.setAllDefault();
    return Value();
  });
  // Without an argument the flag is true; without a record the answer is null.
  m[u"getArgs"] =
      method(1, [](UIComponent& ui, Args a) { return valueOr(ui.getArgs(flagArg(a, 0, true))); });
  m[u"getStoreData"] = method(0, [](UIComponent& ui, Args) { return valueOr(ui.getStoreData()); });
  m[u"setStoreData"] = method(5, [](UIComponent& ui, Args a) {
    // A call with only the data runs as setStoreData(data, false, false, no component, false).
    ui.setStoreData(arg(a, 0), flagArg(a, 1, false), flagArg(a, 2, false),
                    arg(a, 3).as<UIComponent>().get(), flagArg(a, 4, false));
    return Value();
  });
  m[u"designModePropertyChange"] = method(1, [](UIComponent& ui, Args a) {
    ui.designModePropertyChange(arg(a, 0));
    return Value();
  });
  m[u"beginPrint"] = method(0, [](UIComponent& ui, Args) {
    ui.beginPrint();
    return Value();
  });
  m[u"endPrint"] = method(0, [](UIComponent& ui, Args) {
    ui.endPrint();
    return Value();
  });
  m[u"print"] = method(0, [](UIComponent& ui, Args) {
    ui.print();
    return Value();
  });
  // The touch and mouse hooks from here on get their arguments unconverted, so each hook
  // interprets them itself.
  m[u"beginTouchBegin"] = method(2, [](UIComponent& ui, Args a) {
    ui.beginTouchBegin(arg(a, 0), arg(a, 1));
    return Value();
  });
  m[u"beginTouchEnd"] = method(2, [](UIComponent& ui, Args a) {
    ui.beginTouchEnd(arg(a, 0), arg(a, 1));
    return Value();
  });
  m[u"beginMouseOut"] = method(1, [](UIComponent& ui, Args a) {
    ui.beginMouseOut(arg(a, 0));
    return Value();
  });
  m[u"beginMouseOver"] = method(1, [](UIComponent& ui, Args a) {
    ui.beginMouseOver(arg(a, 0));
    return Value();
  });
  m[u"beginMouseDown"] = method(2, [](UIComponent& ui, Args a) {
    ui.beginMouseDown(arg(a, 0), arg(a, 1));
    return Value();
  });
  return c;
}

}  // namespace orvo::framework::component
