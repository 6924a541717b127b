#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"
#include "platform/input/EventDispatcher.h"
#include "platform/value/Value.h"

namespace orvo::platform::input {
class Event;
}

namespace orvo::platform::value {
class ClassInfo;
class Record;
}  // namespace orvo::platform::value

namespace orvo::platform::print {
class Print;
}

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::component {

class PropertyAccessors;
class ComponentMethods;
class ComponentProperties;
class IDesign;
class ValueBinding;
class StoreData;
class DesignSupport;
class PrintSupport;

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
// Values: every component has a value. A simple one answers and takes its own (its class
// overrides getValue and setValue); a complex one's value is the record of the values of
// its descendants, each filed under the descendant's valueField. Changes bubble up the
// display tree through valueChanged; validate checks required values and named validators.
//
// The designer's side: propertyList describes the editable properties, getStoreData and
// setStoreData save and rebuild a component tree as plain records, the design modes let a
// visual designer (the host IDesign) select, move and re-size components, and print puts
// the component on a page of a print job.
//
// Ownership: a component owns its children through the display tree; handler values that
// capture their component make cycles, which destory() breaks for the events table (click
// and data stay as they are). The design host is not owned.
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
  // The design mode of a visual designer (0: none): modes 1 and 2 take no input, 2 and 3
  // draw the design frame, 3 and 4 report value changes to the host. Setting it turns input
  // off in modes 1 and 2; in the others an enabled component takes input again, a disabled
  // one keeps its input switches (and draws at alpha 1 above mode 0); then the skin is
  // drawn again.
  virtual int designMode() const { return designMode_; }
  virtual void setDesignMode(int mode);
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

  // --- Value binding ---
  // The key under which the value is filed in the complex ancestor's record; a dotted text
  // is a path. nullopt: none (an empty text is a value field that names no key).
  const std::optional<std::u16string>& valueField() const { return valueField_; }
  void setValueField(std::optional<std::u16string> field) { valueField_ = std::move(field); }
  // Whether the value is the record of the descendants; off while unset.
  virtual bool complex() const { return complex_.value_or(false); }
  virtual void setComplex(bool on) { complex_ = on; }
  // Whether value changes pass on to the display parent.
  bool bubble = true;
  // The handler value run on a value change with (this component, origin).
  virtual const Value& change() const { return change_; }
  virtual void setChange(const Value& handler);
  // The name of a validator of RegExps that the value must pass; nullopt: none.
  virtual const std::optional<std::u16string>& reg() const { return reg_; }
  virtual void setReg(std::optional<std::u16string> name);
  // Whether an empty value fails validation; off while unset.
  bool required() const { return required_.value_or(false); }
  void setRequired(bool on) { required_ = on; }
  // The message of a failed validation: the text set when not empty, else the validator's
  // own message when reg is set, else "".
  std::u16string validateTip() const;
  void setValidateTip(std::optional<std::u16string> tip) { validateTip_ = std::move(tip); }

  // The base answers null for a simple component; a complex one fills record obj (a new one
  // when null) and answers it: flat keys ("a.c") with oneLevel on, nested records with it
  // off. Simple classes override it without calling the base.
  virtual Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const;
  // The base does nothing for a simple component; a complex one hands record obj out to
  // its descendants, flat or nested; null clears every bound simple descendant. Simple
  // classes override it without calling the base (a text takes a value type second).
  virtual void setValue(const Value& obj, bool oneLevel = true);
  // setValue without running this component's change handler; the change reaches the
  // parents only with canBubble. Descendants' handlers still run.
  void setValueWithOutChange(const Value& obj, bool canBubble = false, bool oneLevel = true);
  // The value that validate tests; the base answers getValue().
  virtual Value getValidateValue() const;
  // Whether the value is valid. A complex component validates its children in display
  // order and stops at the first failure; a simple one checks required and reg. With
  // showtip the first failure's message is shown as an alert (at most one).
  virtual bool validate(bool showtip = true);

  // The descendant bound to a value-field path ("a.b": "b" inside "a"; levels without a
  // value field are looked through), or null.
  std::shared_ptr<UIComponent> getComponent(std::u16string_view path) const;
  // Its getValue(), or null.
  Value getComponentValue(std::u16string_view path) const;
  // Its setValue(v), when found.
  void setComponentValue(std::u16string_view path, const Value& v);
  // The component's value-field path as seen from the ancestor relativeUI (up to the first
  // level that does not bubble); levels without a value field give empty parts.
  std::u16string relativeValueField(const UIComponent* relativeUI) const;
  // Value-field paths to the simple descendants bound to them (in walk order, last child
  // first); simple descendants without a value field are under nullopt.
  using ValueFieldComponents =
      std::map<std::optional<std::u16string>, std::vector<std::shared_ptr<UIComponent>>>;
  ValueFieldComponents getAllHasValueFieldComponent() const;

  // Reads a nested record along a path: obj itself for no parts, null when a level is
  // missing or is not a record (a text or a number holds nothing). The last level is read
  // from the record's own keys, else through an entity record's getProperty.
  static Value separateValue(const Value& obj, const Value& path);
  // Writes value along a path, making a record for each missing level; nothing for no parts
  // or when a level is not a record.
  static void combineValue(const Value& obj, const Value& path, const Value& value);

  // --- Designer support ---
  // The descriptors of the editable properties (UIProperties records): the basic group,
  // then the skin group.
  virtual std::shared_ptr<ArrayList> propertyList() const;
  // setDefault for every property of propertyList but value, x and y.
  void setAllDefault();
  // Property name to a deep copy of its value, in propertyList order, value left out: every
  // property with saveDefault, else those set and the sizes (height, width, fontSize,
  // borderSize, rowHeight, headHeight, pageGroupHeight, headFontSize, popupWindowMode).
  // Names the class has no property for are left out.
  std::shared_ptr<platform::value::Record> getArgs(bool saveDefault = true) const;
  // Whether store data keeps the children; off in the base.
  virtual bool storeChildren() const { return false; }
  // {classPath, args, value (a simple component's, when not null), childComponents (when
  // storeChildren and there are component children: their store data in display order)}.
  std::shared_ptr<platform::value::Record> getStoreData() const;
  // Rebuilds from store data: dm puts the component (and the children built) into design
  // mode 1; args are applied; a complex component that stores children builds them (after
  // clearChildren with needClearChildren), each added, configured, filled and refreshed
  // before this one's refresh (needRefresh); then the value is set. A child that cannot be
  // made or filled is left out with a trace line. Anything but a record builds nothing.
  void setStoreData(const Value& o, bool needClearChildren = false, bool dm = false,
                    UIComponent* parentUI = nullptr, bool needRefresh = false);
  // The design host; null when none (the app attaches none).
  std::shared_ptr<IDesign> design() const { return design_.lock(); }
  void setDesign(const std::shared_ptr<IDesign>& host) { design_ = host; }
  // In design mode, or below a component in design mode or of the designer's package.
  bool inDesigner() const;
  // The designer's pointer operations; points in the component's own coordinates. Down and
  // move answer whether the point is on the component or within 4 pixels of it (false
  // without a host); in mode 2 a move also sets the design cursor by the edge zone.
  bool designModeMouseDown(platform::display::Point point, const Value& event);
  bool designModeMouseMove(platform::display::Point point, const Value& event);
  // Starts a move or re-size (by the design cursor) by dragging a hidden proxy on the
  // host's viewContent.
  void designModeDrag(platform::display::Point point, const Value& event);
  // Applies a record of property changes (the record is emptied as it goes): value through
  // setValue, width and height through sizeChange, x and y, the rest through setProperty;
  // then refresh(). Nothing for anything but a record.
  void designModePropertyChange(const Value& obj);

  // --- Printing ---
  // Whether the component shows while printed; on while unset.
  bool printVisible() const { return printVisible_.value_or(true); }
  void setPrintVisible(bool on) { printVisible_ = on; }
  // Handler values run at the end of beginPrint and of endPrint.
  const Value& beginPrintEvent() const { return beginPrintEvent_; }
  void setBeginPrintEvent(const Value& h) { beginPrintEvent_ = h.isNullish() ? Value::null() : h; }
  const Value& endPrintEvent() const { return endPrintEvent_; }
  void setEndPrintEvent(const Value& h) { endPrintEvent_ = h.isNullish() ? Value::null() : h; }
  // Prepares the subtree for a print: visible becomes printVisible, an enabled component
  // stops taking input, the component children follow (last to first), then
  // beginPrintEvent runs. endPrint puts visibility and input back the same way.
  void beginPrint();
  void endPrint();
  // Without a job: starts one (the alert "打印机无法启动!" when it cannot), prints the
  // component as one page scaled to fit between beginPrint and endPrint, and sends it.
  // With a job: only adds the page. An error while adding the page is shown as an alert.
  virtual void print(const std::shared_ptr<platform::print::Print>& pJob = nullptr);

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

  // --- Value binding (protected) ---
  // A value-field path split at every dot, each part trimmed; null or "" gives no parts.
  static std::vector<std::u16string> formatField(const Value& path);
  // Called by a component class when its value changed, with the origin (usually itself):
  // reports to the host in design modes 3 and 4, runs change with (this, target), then,
  // while bubble is on, the display parent's valueChanged.
  virtual void valueChanged(const Value& target = Value::null(), bool valueType = true);
  // The flat walks with key prefix vf, and the nested ones.
  Value getValue1(const Value& obj, const std::optional<std::u16string>& vf) const;
  void setValue1(const Value& obj, const std::optional<std::u16string>& vf);
  Value getValue2(const Value& obj) const;
  void setValue2(const Value& obj);
  void _getAllHasValueFieldComponent(ValueFieldComponents& out,
                                     const std::optional<std::u16string>& vf) const;

  // --- Store data and design mode (protected) ---
  // Adds the component to parentUI, builds the children of childComponents, refreshes when
  // needRefresh and sets o's value.
  void _setStoreData(const Value& o, UIComponent* parentUI, bool needRefresh,
                     const Value& childComponents);
  // One step of the design drag: the change the proxy's position makes, applied and
  // reported to the host.
  void designModeDraging();

  // The stored fields of the value-binding and printing properties; empty: unset.
  std::optional<std::u16string> valueField_;
  std::optional<bool> complex_;
  Value change_ = Value::null();
  std::optional<std::u16string> reg_;
  std::optional<bool> required_;
  std::optional<std::u16string> validateTip_;
  std::optional<bool> printVisible_;
  Value beginPrintEvent_ = Value::null();
  Value endPrintEvent_ = Value::null();

 private:
  friend class ComponentProperties;
  friend class ComponentMethods;
  friend class ValueBinding;
  friend class StoreData;
  friend class DesignSupport;
  friend class PrintSupport;

  // What beginPrint changed, for endPrint.
  struct PrintState {
    bool visible;
    bool inputTaken;
    bool mouseEnabled;
    bool mouseChildren;
  };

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
  std::weak_ptr<IDesign> design_;
  std::optional<PrintState> printState_;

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
