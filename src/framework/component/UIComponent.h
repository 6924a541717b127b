#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"
#include "platform/input/EventDispatcher.h"
#include "platform/value/Value.h"

namespace orvo::platform::input {
class Event;
}

namespace orvo::platform::value {
class ClassInfo;
}

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::component {

class PropertyAccessors;
class ComponentMethods;
class ComponentProperties;

// The base of every visual class: a display-tree node with children and a drawing of its own,
// plus a logical size that is independent of what is drawn, styles whose unset state follows
// Theme at the moment of reading, a skin drawn from them, the life cycle refresh / sizeChange /
// destory, the events table with its handler values, taps, a press effect and drag support.
//
// Unset state: nearly every property keeps its stored field ("_" + name for dynamic code)
// apart from its value; while the field is empty the getter answers the default. Dynamic code
// reaches properties by name through accessors() (getProperty, setProperty, setArgs,
// isDefault, setDefault); a subclass that adds properties answers its own table.
//
// Sizes are in the parent's pixels before the display scale; colours are 0xRRGGBB, alphas
// 0..1. Setters only store, except those of enabled, click, mouseOverrideEffect, autoDrag and
// the event properties, which also change input switches or listeners.
//
// Events: one table of handler values per component, two slots per event kind: "begin" for
// the classes' own behaviour and "current" for the user's handler, which runs after it. One
// platform listener per kind is registered exactly while one of its slots is filled. Each
// event reaching that listener first passes the drag service's input suppression and hooks
// (DragManager), then runs "begin", then "current".
//
// Handler values that name a method ("refresh", the "begin" hooks "beginTouchBegin" and so
// on) resolve through the class registry, so every component class registers its class path
// with its base path (see classInfo()).
//
// Ownership: a component owns its children through the display tree; handler values that
// capture their component make cycles, which destory() breaks for the events table (click
// and data stay as they are).
class UIComponent : public platform::display::Sprite {
 public:
  using Value = platform::value::Value;
  using Rectangle = platform::display::Rectangle;

  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.UIComponent";
  // The width of a component whose width is unset.
  static constexpr double kDefaultWidth = 150;

  // No field is set, no listener registered, nothing drawn.
  UIComponent();
  ~UIComponent() override;

  std::u16string classPath() const override;
  // The class as the registry holds it: the factory and the methods that dynamic code calls
  // by name. A subclass registers its own path with kClassPath (or its own base) as base path
  // and adds only its own methods.
  static platform::value::ClassInfo classInfo();

  // --- Properties by name ---
  // The table of this component's class.
  virtual const PropertyAccessors& accessors() const;
  // A property of the class by name; "_" + name reads its stored field (null while unset).
  // Other names fall back to the instance's dynamic keys.
  Value getProperty(std::u16string_view name) const override;
  // Sets a property of the class through its setter; "_" + name with null unsets it. Other
  // names become dynamic keys.
  bool setProperty(std::u16string_view name, Value v) override;
  bool hasProperty(std::u16string_view name) const override;
  // Whether the stored field of property p is unset (false for names the class lacks, and
  // always for x, y and visible).
  virtual bool isDefault(std::u16string_view p) const;
  // Unsets property p; x and y become 0, visible on, click no tap handler.
  virtual void setDefault(std::u16string_view p);
  // For every key of record d that names a property of the class, setProperty(key, value);
  // other keys (and anything but a record) are ignored.
  virtual void setArgs(const Value& d);

  // --- Life cycle ---
  // Builds and draws; the base draws the skin.
  virtual void refresh();
  // Re-sizes; NaN unsets a side. Answers whether the stored size changed; then the skin is
  // drawn again and a LayoutContainer parent lays out again.
  virtual bool sizeChange(double w, double h);
  // Clears the drawing, empties the events table (removing its listeners) and destroys the
  // component children. The component stays in its parent; properties, click and data stay.
  virtual void destory();
  // Removes and destroys the component children, last to first; other display children stay.
  void clearChildren();
  // The same for the children at startIndex <= index < endIndex.
  void clearChildrenFromTo(int startIndex, int endIndex);
  // Draws the normal skin with the current styles.
  virtual void drawSkin();

  // --- Place in the component tree ---
  // The display parent as a component, skipping a container's content layer; null when the
  // parent is not a component.
  std::shared_ptr<UIComponent> getParent() const;
  // The nearest page stack holding the component (itself when it is one), or null.
  std::shared_ptr<UIComponent> application() const;
  // Whether ui is this component or lies below it in the component tree. The walk up from
  // ui stops with false at the root system component and at the top of a tree without one.
  bool containTest(const UIComponent* ui) const;
  // Gives the component the stage's keyboard focus (nothing when it is not on a stage).
  void setFocus();
  // Double clicks are never switched on: setting this changes nothing.
  bool doubleClickEnabled() const { return false; }
  void setDoubleClickEnabled(bool) {}

  // --- Logical size and position ---
  // Unset: 150 wide, Theme::componentHeight high. A negative value is stored as 0, NaN
  // unsets. Setting neither redraws nor tells the parent.
  double width() const override;
  double height() const override;
  void setWidth(double w) override;
  void setHeight(double h) override;
  void moveTo(double x, double y);
  // borderSize while border is on, else 0.
  double getBorderSize() const;
  double scaleWidth() const { return width() * scaleX(); }
  double scaleHeight() const { return height() * scaleY(); }

  // --- Styles ---
  virtual bool background() const;
  virtual void setBackground(bool on);
  virtual uint32_t backgroundColor() const;
  virtual void setBackgroundColor(uint32_t rgb);
  // NaN unsets.
  virtual double backgroundAlpha() const;
  virtual void setBackgroundAlpha(double a);
  virtual bool border() const;
  virtual void setBorder(bool on);
  virtual uint32_t borderColor() const;
  virtual void setBorderColor(uint32_t rgb);
  // NaN unsets.
  virtual double borderAlpha() const;
  virtual void setBorderAlpha(double a);
  // NaN unsets.
  virtual double borderSize() const;
  virtual void setBorderSize(double w);
  // A number for all four corners, or a list (array or ArrayList) of the top-left,
  // top-right, bottom-left and bottom-right radii; 0 while unset; null unsets.
  virtual Value cornerRadius() const;
  virtual void setCornerRadius(const Value& r);
  // The press colours: while unset, the current backgroundColor and backgroundAlpha. A NaN
  // alpha is stored like any number.
  virtual uint32_t mouseOverColor() const;
  virtual void setMouseOverColor(uint32_t rgb);
  virtual double mouseOverAlpha() const;
  virtual void setMouseOverAlpha(double a);
  virtual uint32_t titleColor() const;
  virtual void setTitleColor(uint32_t rgb);

  // --- Other properties ---
  // Whether the component and its children take pointer input (see setEnabled); on while
  // unset.
  bool enabled() const;
  // Input follows the value in design mode 0, is off in modes 1 and 2 and on from mode 3;
  // the alpha becomes 1 when on or in any design mode, else 0.7.
  void setEnabled(bool on);
  // The design mode of a visual designer (0: none). Stored only; the skin reads it for the
  // design frame and setEnabled for the input rule.
  virtual int designMode() const { return designMode_; }
  virtual void setDesignMode(int mode) { designMode_ = mode; }
  const std::u16string& title() const;
  void setTitle(std::u16string title);
  const std::shared_ptr<ArrayList>& leftMenu() const { return leftMenu_; }
  void setLeftMenu(std::shared_ptr<ArrayList> menu) { leftMenu_ = std::move(menu); }
  const std::shared_ptr<ArrayList>& rightMenu() const { return rightMenu_; }
  void setRightMenu(std::shared_ptr<ArrayList> menu) { rightMenu_ = std::move(menu); }
  bool menuInvert() const { return menuInvert_.value_or(true); }
  void setMenuInvert(bool on) { menuInvert_ = on; }
  virtual const Value& data() const { return data_; }
  virtual void setData(Value d) { data_ = std::move(d); }
  const Value& display() const { return display_; }
  void setDisplay(Value d) { display_ = std::move(d); }
  // Handler values run by the main class on full-screen changes and by the anchored pop-up
  // layer when it closes the component.
  const Value& fullScreen() const { return fullScreen_; }
  void setFullScreen(Value handler) { fullScreen_ = std::move(handler); }
  const Value& disappear() const { return disappear_; }
  void setDisappear(Value handler) { disappear_ = std::move(handler); }

  // --- Handler values ---
  // Runs handler value fun on this component with (this, second, third) by arity and answers
  // its result, or null when nothing ran.
  Value executeEvent(const Value& fun, const Value& second = Value::null(),
                     const Value& third = Value::null());
  // The same, except that a text without a dot runs nothing.
  Value executeExternalEvent(const Value& fun, const Value& second = Value::null(),
                             const Value& third = Value::null());

  // --- Event properties: each sets the "current" slot of the event kind of its name ---
  Value releaseOutside() const { return getEvent(u"releaseOutside"); }
  void setReleaseOutside(const Value& h) { addOrRemoveEvent(u"releaseOutside", h); }
  Value mouseDown() const { return getEvent(u"mouseDown"); }
  void setMouseDown(const Value& h) { addOrRemoveEvent(u"mouseDown", h); }
  Value mouseMove() const { return getEvent(u"mouseMove"); }
  void setMouseMove(const Value& h) { addOrRemoveEvent(u"mouseMove", h); }
  Value mouseOut() const { return getEvent(u"mouseOut"); }
  void setMouseOut(const Value& h) { addOrRemoveEvent(u"mouseOut", h); }
  Value mouseOver() const { return getEvent(u"mouseOver"); }
  void setMouseOver(const Value& h) { addOrRemoveEvent(u"mouseOver", h); }
  Value mouseUp() const { return getEvent(u"mouseUp"); }
  void setMouseUp(const Value& h) { addOrRemoveEvent(u"mouseUp", h); }
  Value mouseWheel() const { return getEvent(u"mouseWheel"); }
  void setMouseWheel(const Value& h) { addOrRemoveEvent(u"mouseWheel", h); }
  Value rightClick() const { return getEvent(u"rightClick"); }
  void setRightClick(const Value& h) { addOrRemoveEvent(u"rightClick", h); }
  Value focusIn() const { return getEvent(u"focusIn"); }
  void setFocusIn(const Value& h) { addOrRemoveEvent(u"focusIn", h); }
  Value focusOut() const { return getEvent(u"focusOut"); }
  void setFocusOut(const Value& h) { addOrRemoveEvent(u"focusOut", h); }
  Value keyDown() const { return getEvent(u"keyDown"); }
  void setKeyDown(const Value& h) { addOrRemoveEvent(u"keyDown", h); }
  Value keyUp() const { return getEvent(u"keyUp"); }
  void setKeyUp(const Value& h) { addOrRemoveEvent(u"keyUp", h); }
  // The touch properties answer the last value given to their setter, also after destory.
  const Value& touchBegin() const { return touchBegin_; }
  void setTouchBegin(const Value& h);
  const Value& touchMove() const { return touchMove_; }
  void setTouchMove(const Value& h);
  const Value& touchEnd() const { return touchEnd_; }
  void setTouchEnd(const Value& h);
  const Value& touchOver() const { return touchOver_; }
  void setTouchOver(const Value& h);
  const Value& touchOut() const { return touchOut_; }
  void setTouchOut(const Value& h);
  const Value& touchTap() const { return touchTap_; }
  void setTouchTap(const Value& h);

  // --- Taps and the press effect ---
  // The tap handler, run with the touch-end event when a touch that began on the component
  // (or a descendant) ends on it without a touch-out in between. Null: no tap handler.
  const Value& click() const { return click_; }
  void setClick(const Value& handler);
  // Draws the press skin (mouseOverColor, mouseOverAlpha) while the component is touched.
  bool mouseOverrideEffect() const { return mouseOverrideEffect_; }
  void setMouseOverrideEffect(bool on);

  // --- Walks over the component children (a container's: those of its content layer) ---
  // Last to first; removing the visited child is safe. fun: a method name (called with no
  // arguments), a function of two parameters (child, index) or of fewer (child).
  void loopExecute(const Value& fun);
  // First to last, the same calls; fun must not remove children.
  void loopExecute2(const Value& fun);

  // --- Drag support (DragManager) ---
  // Where the top-left corner may go while dragged, in the parent's space. Unset: from (0, 0)
  // to the parent's scaled size less the own one; none without a parent.
  std::optional<Rectangle> dragBounds() const;
  void setDragBounds(std::optional<Rectangle> bounds) { dragBounds_ = bounds; }
  // A touch begin (and with mouseDragEnabled a mouse press) starts a drag of the component.
  // Setting it on installs the "begin" hooks of touchBegin and mouseDown; off only stores.
  bool autoDrag() const { return autoDrag_.value_or(false); }
  void setAutoDrag(bool on);
  bool mouseDragEnabled() const { return mouseDragEnabled_.value_or(false); }
  void setMouseDragEnabled(bool on) { mouseDragEnabled_ = on; }
  // While dragged, drop targets (dragOver, dragDrop) under the pointer are looked for.
  bool dropEnabled() const { return dropEnabled_.value_or(false); }
  void setDropEnabled(bool on) { dropEnabled_ = on; }
  // Handler values run with the pointer event: on the dragged component when its drag
  // starts, moves and ends; on a drop target when a drop-enabled component is dragged over
  // it and dropped on it.
  const Value& dragStart() const { return dragStart_; }
  void setDragStart(Value h) { dragStart_ = std::move(h); }
  const Value& draging() const { return draging_; }
  void setDraging(Value h) { draging_ = std::move(h); }
  const Value& dragEnd() const { return dragEnd_; }
  void setDragEnd(Value h) { dragEnd_ = std::move(h); }
  const Value& dragOver() const { return dragOver_; }
  void setDragOver(Value h) { dragOver_ = std::move(h); }
  const Value& dragDrop() const { return dragDrop_; }
  void setDragDrop(Value h) { dragDrop_ = std::move(h); }

 protected:
  // The two halves of sizeChange; each answers whether the stored side changed.
  bool setW(double w);
  bool setH(double h);
  // The skin: a rounded rectangle of the logical size filled in (fc, fa) and outlined in
  // (lc, la) as the background and border flags say, then the design frame.
  virtual void _drawSkin(uint32_t fc, double fa, uint32_t lc, double la);
  // The design frame (design modes 2 and 3): drawn after the skin.
  virtual void setDesignModeFilters();

  // Calls function fn with (this, second, third) by arity; null for anything but a function.
  Value exeMethod(const Value& fn, const Value& second, const Value& third);
  // Puts listener into slot executionTime ("begin" or "current") of kind type, or empties
  // the slot for null; nothing for an empty type or slot name.
  void addOrRemoveEvent(std::u16string_view type, const Value& listener,
                        std::u16string_view executionTime = u"current");
  // The handler value in a slot, or null.
  Value getEvent(std::u16string_view type, std::u16string_view executionTime = u"current") const;
  // Registers or removes the platform listener of type so that one is registered exactly
  // while the kind has an entry.
  void eventChange(std::u16string_view type);
  // Deletes every entry and its platform listener.
  void clearAllEvent();
  // The one platform listener: suppression, hook, "begin", "current".
  void eventHander(platform::input::Event& event);

  // Tap and press hooks ("begin" slots of touchBegin, touchEnd and touchOut); ui is the
  // component the handler value runs on.
  virtual void beginTouchBegin(const Value& ui, const Value& event);
  virtual void beginTouchEnd(const Value& ui, const Value& event);
  virtual void beginMouseOut(const Value& ui);
  virtual void beginMouseOver(const Value& ui);
  // The mouse side of autoDrag: starts a drag when mouseDragEnabled and autoDrag are on.
  virtual void beginMouseDown(const Value& ui, const Value& event);

  // The drag hooks of the dispatch, run with (component, event) before the slots.
  static void whenUpHander(const Value& ui, const Value& event);
  static void whenMoveHander(const Value& ui, const Value& event);
  static void whenOutHander(const Value& ui, const Value& event);

  // This component as a value (null while it is not owned by a shared pointer).
  Value selfValue() const;

 private:
  friend class ComponentProperties;
  friend class ComponentMethods;

  struct EventSlots {
    Value begin;    // null: no slot
    Value current;  // null: no slot
  };

  void installTapHooks();
  void walk(const Value& fun, bool lastFirst);
  void setTouchProperty(Value& field, std::u16string_view type, const Value& h);
  static const std::map<std::u16string, Value, std::less<>>& whenEvents();

  std::optional<double> width_;
  std::optional<double> height_;
  std::optional<bool> background_;
  std::optional<uint32_t> backgroundColor_;
  std::optional<double> backgroundAlpha_;
  std::optional<bool> border_;
  std::optional<uint32_t> borderColor_;
  std::optional<double> borderAlpha_;
  std::optional<double> borderSize_;
  Value cornerRadius_;  // null: unset
  std::optional<uint32_t> mouseOverColor_;
  std::optional<double> mouseOverAlpha_;
  std::optional<uint32_t> titleColor_;
  std::optional<bool> enabled_;
  std::optional<std::u16string> title_;
  std::shared_ptr<ArrayList> leftMenu_;
  std::shared_ptr<ArrayList> rightMenu_;
  std::optional<bool> menuInvert_;
  Value data_ = Value::null();
  Value display_ = Value::null();
  Value fullScreen_ = Value::null();
  Value disappear_ = Value::null();
  int designMode_ = 0;

  std::map<std::u16string, EventSlots, std::less<>> events_;
  std::map<std::u16string, platform::input::EventDispatcher::ListenerId, std::less<>> listeners_;
  Value touchBegin_ = Value::null();
  Value touchMove_ = Value::null();
  Value touchEnd_ = Value::null();
  Value touchOver_ = Value::null();
  Value touchOut_ = Value::null();
  Value touchTap_ = Value::null();
  Value click_ = Value::null();
  bool mouseOverrideEffect_ = false;
  bool touched_ = false;

  std::optional<Rectangle> dragBounds_;
  std::optional<bool> autoDrag_;
  std::optional<bool> mouseDragEnabled_;
  std::optional<bool> dropEnabled_;
  Value dragStart_ = Value::null();
  Value draging_ = Value::null();
  Value dragEnd_ = Value::null();
  Value dragOver_ = Value::null();
  Value dragDrop_ = Value::null();
};

}  // namespace orvo::framework::component
