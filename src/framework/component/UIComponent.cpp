/*
 * Gives a component its size, styles, skin, named properties, event handlers, taps and drags, and
 * hands value binding, store data, design support and printing to helper classes. Styles are
 * fields that may be unset: the getter supplies the default, and the style setters store without
 * drawing, so a change shows at the next drawSkin(). Names are looked up in the virtual
 * accessors() table first, then in Sprite. Input arrives at eventHander() through one listener per
 * event type, which eventChange() keeps in step with events_; the built-in hook runs first, then
 * the "begin" slot, then "current".
 */
#include "framework/component/UIComponent.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/ComponentMethods.h"
#include "framework/component/ComponentProperties.h"
#include "framework/component/ContentLayer.h"
#include "framework/component/DesignSupport.h"
#include "framework/component/DragManager.h"
#include "framework/component/HandlerValue.h"
#include "framework/component/IDesign.h"
#include "framework/component/LayoutContainer.h"
#include "framework/component/PageStack.h"
#include "framework/component/PrintSupport.h"
#include "framework/component/StoreData.h"
#include "framework/component/UIProperties.h"
#include "framework/component/ValueBinding.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "framework/tools/RegExps.h"
#include "platform/debug/Trace.h"
#include "platform/display/GraphicsStyle.h"
#include "platform/display/Stage.h"
#include "platform/input/Event.h"
#include "platform/input/MouseEvent.h"
#include "platform/print/Print.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::display::CapsStyle;
using platform::display::InteractiveObject;
using platform::display::JointStyle;
using platform::display::LineScaleMode;
using platform::display::LineStyle;
using platform::input::Event;
using platform::value::ClassRegistry;
using platform::value::Instance;
using platform::value::Value;
using system::Theme;

namespace {

constexpr double kDisabledAlpha = 0.7;
// The design frame: a one-pixel line around the component, 2 pixels outside its top-left.
constexpr uint32_t kDesignFrameColor = 0x0000FF;
constexpr double kDesignFrameAlpha = 0.5;

// Static because title() returns a reference, which has to stay valid after the call.
const std::u16string& emptyText() {
  static const std::u16string empty;
  return empty;
}

// A corner radius as drawn: anything that is not a positive finite number is a square corner.
double radius(const Value& v) {
  const double r = v.toNumber();
  return std::isfinite(r) && r > 0 ? r : 0;
}

// The four corner radii (top-left, top-right, bottom-left, bottom-right) of a cornerRadius
// value: one number for all, or a list whose missing entries count as 0.
std::array<double, 4> cornerRadii(const Value& r) {
  std::shared_ptr<platform::value::Array> list = r.asArray();
  if (!list) {
    if (auto l = r.as<ArrayList>()) list = l->source();
  }
  if (!list && r.isInstance()) return {0, 0, 0, 0};  // not a list of radii
  if (!list) {
    const double all = radius(r);
    return {all, all, all, all};
  }
  // The list [8, 4] gives 8 and 4 at the top and square corners at the bottom; the plain number 12
  // gives 12 at all four.
  std::array<double, 4> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = radius(list->at(i));
  return out;
}

Value eventValue(Event& e) { return Value(e.weak_from_this().lock()); }

}  // namespace

UIComponent::UIComponent() = default;

UIComponent::~UIComponent() = default;

std::u16string UIComponent::classPath() const { return std::u16string(kClassPath); }

// --- Properties by name ---

const PropertyAccessors& UIComponent::accessors() const { return ComponentProperties::table(); }

// A plain name answers with the default applied, a leading underscore with the raw field. On a
// TextInput whose signStyle was never set, "signStyle" gives false and "_signStyle" gives null.
Value UIComponent::getProperty(std::u16string_view name) const {
  const PropertyAccessors& table = accessors();
  if (const auto* a = table.find(name)) return a->get(*this);
  // The length test keeps a lone "_" from being looked up as an empty name.
  if (name.size() > 1 && name[0] == u'_') {
    if (const auto* a = table.find(name.substr(1))) return a->field(*this);
  }
  return Sprite::getProperty(name);
}

bool UIComponent::setProperty(std::u16string_view name, Value v) {
  const PropertyAccessors& table = accessors();
  if (const auto* a = table.find(name)) {
    a->set(*this, v);
    return true;
  }
  if (name.size() > 1 && name[0] == u'_') {
    if (const auto* a = table.find(name.substr(1))) {
      // Only the underscore form can unset a property. Null written to "signStyle" is converted
      // and stored as false, while null written to "_signStyle" empties the field.
      if (v.isNullish())
        a->reset(*this);
      else
        a->set(*this, v);
      return true;
    }
  }
  return Sprite::setProperty(name, std::move(v));
}

// Accepts the same names in the same order as getProperty() and setProperty(); a change to one of
// the three belongs in the others too.
bool UIComponent::hasProperty(std::u16string_view name) const {
  const PropertyAccessors& table = accessors();
  if (table.find(name)) return true;
  if (name.size() > 1 && name[0] == u'_' && table.find(name.substr(1))) return true;
  return Sprite::hasProperty(name);
}

// A name the table does not hold gives false, so false does not prove that a value was set.
bool UIComponent::isDefault(std::u16string_view p) const {
  const auto* a = accessors().find(p);
  return a && a->field(*this).isNullish();
}

void UIComponent::setDefault(std::u16string_view p) {
  if (const auto* a = accessors().find(p)) a->reset(*this);
}

// Anything but a record is ignored, and so are keys the table does not hold under exactly that
// name. The underscore form therefore does not work here, although setProperty() takes it.
void UIComponent::setArgs(const Value& d) {
  auto record = d.asRecord();
  if (!record) return;
  // A copy: a setter may change the record.
  const auto entries = record->entries();
  for (const auto& [key, value] : entries)
    if (accessors().find(key)) setProperty(key, value);
}

// --- Life cycle ---

void UIComponent::refresh() { drawSkin(); }

// Answers whether the width changed. NaN means unset: it is no change while the field is already
// empty, and otherwise passes both comparisons and empties it in setWidth(). The comparison is
// with the effective width, so setting the default width on an unset field leaves it unset.
bool UIComponent::setW(double w) {
  if (std::isnan(w) && !width_) return false;
  if (w < 0) w = 0;
  if (w == width()) return false;
  setWidth(w);
  return true;
}

bool UIComponent::setH(double h) {
  if (std::isnan(h) && !height_) return false;
  if (h < 0) h = 0;
  if (h == height()) return false;
  setHeight(h);
  return true;
}

// Sets both sides, then draws and asks the parent for a layout once. An unchanged size ends here
// with false, so a layout that hands a child the size it already has does not start another one.
bool UIComponent::sizeChange(double w, double h) {
  bool changed = setW(w);
  // setH() stands left of the || so that it runs even when the width has already changed.
  changed = setH(h) || changed;
  if (!changed) return false;
  drawSkin();
  if (auto parent = getParent()) {
    if (auto* container = dynamic_cast<LayoutContainer*>(parent.get())) container->layout();
  }
  return true;
}

// Leaves the component itself in its parent; clearChildrenFromTo() takes a child out before
// calling this on it.
void UIComponent::destory() {
  graphics().clear();
  clearAllEvent();
  clearChildren();
}

void UIComponent::clearChildren() { clearChildrenFromTo(0, INT_MAX); }

// endIndex is exclusive: with five children, 1 and 3 remove the children at 2 and then 1. Going
// down keeps the remaining indexes valid, and children that are not components stay.
void UIComponent::clearChildrenFromTo(int startIndex, int endIndex) {
  const int last = std::min(numChildren(), endIndex) - 1;
  for (int i = last; i >= std::max(startIndex, 0); --i) {
    // Tearing down a child can remove others too, so the index is checked against the current
    // count.
    if (i >= numChildren()) continue;
    auto child = std::dynamic_pointer_cast<UIComponent>(getChildAt(i));
    if (!child) continue;
    // Removed before destory(), so the child is torn down outside the tree; the local pointer
    // keeps it alive until then.
    removeChildAt(i);
    child->destory();
  }
}

// The colours come from the getters, so a subclass that overrides one, as TextArea does for its
// border, changes the skin without its own drawing code.
void UIComponent::drawSkin() {
  _drawSkin(backgroundColor(), backgroundAlpha(), borderColor(), borderAlpha());
}

// Starts by clearing the graphics, so anything else drawn on them must be drawn again afterwards,
// as TextInput::refresh() does with its line. The press effect calls this with its own fill colour
// and alpha.
void UIComponent::_drawSkin(uint32_t fc, double fa, uint32_t lc, double la) {
  auto& g = graphics();
  g.clear();
  const bool fill = background();
  const bool line = border();
  if (fill || line) {
    double w = borderSize();
    // Without a border the outline is still drawn, one pixel wide in the fill's colour and alpha,
    // so that the fill reaches the edges of the component.
    if (!line) {
      w = 1;
      lc = fc;
      la = fa;
    }
    if (fill) g.beginFill(fc, fa);
    LineStyle style;
    style.thickness = w;
    style.color = lc;
    style.alpha = la;
    style.pixelHinting = true;
    style.scaleMode = LineScaleMode::Normal;
    style.caps = CapsStyle::Round;
    style.joints = JointStyle::Round;
    g.lineStyle(style);
    // The line is centred on its path, so the path is moved inwards by half its width. At width
    // 100 and border 4 it runs from 2 to 98 and the line covers 0 to 100. Rounding down keeps the
    // start on a whole pixel for odd widths: border 3 starts at 1.
    const double o = std::floor(w / 2);
    const auto r = cornerRadii(cornerRadius());
    // A border wider than the component leaves no inside: the outline collapses to a line.
    g.drawRoundRectComplex(o, o, std::max(0.0, width() - w), std::max(0.0, height() - w), r[0],
                           r[1], r[2], r[3]);
    g.endFill();
  }
  // Comes last because the clear above has also wiped the design frame.
  if (designMode() > 0) setDesignModeFilters();
}

// Only modes 2 and 3 show the frame; drawSkin() calls this for any mode above 0.
void UIComponent::setDesignModeFilters() {
  const int mode = designMode();
  if (mode != 2 && mode != 3) return;
  auto& g = graphics();
  g.lineStyle(1, kDesignFrameColor, kDesignFrameAlpha);
  // At width 100 the frame runs from -2 to 101.
  g.drawRect(-2, -2, width() + 3, height() + 3);
}

// --- Place in the component tree ---

std::shared_ptr<UIComponent> UIComponent::getParent() const {
  // A ContentLayer between a component and its container is skipped, so callers get the container
  // itself. The result is null when the parent is not a component.
  auto parent = std::dynamic_pointer_cast<UIComponent>(parentRef());
  if (parent && dynamic_cast<const ContentLayer*>(parent.get()))
    return std::dynamic_pointer_cast<UIComponent>(parent->parentRef());
  return parent;
}

std::shared_ptr<UIComponent> UIComponent::application() const {
  // A PageStack is its own application; any other component gets the nearest one above it, or null
  // when it is not inside one.
  if (dynamic_cast<const PageStack*>(this)) {
    return std::dynamic_pointer_cast<UIComponent>(
        std::const_pointer_cast<Instance>(weak_from_this().lock()));
  }
  for (auto c = getParent(); c; c = c->getParent())
    if (dynamic_cast<const PageStack*>(c.get())) return c;
  return nullptr;
}

bool UIComponent::containTest(const UIComponent* ui) const {
  // Holds the parent just reached, since the loop itself goes by raw pointer. A component contains
  // itself, a null argument gives false, and the climb ends at the OrvoSystem.
  std::shared_ptr<UIComponent> hold;
  for (const UIComponent* c = ui; c; c = hold.get()) {
    if (c == this) return true;
    if (dynamic_cast<const system::OrvoSystem*>(c)) return false;
    hold = c->getParent();
  }
  return false;
}

void UIComponent::setFocus() {
  // Does nothing while the component is off the stage.
  platform::display::Stage* s = stage();
  if (!s) return;
  auto self = std::dynamic_pointer_cast<InteractiveObject>(weak_from_this().lock());
  if (self) s->setFocus(self);
}

// --- Logical size and position ---

double UIComponent::width() const { return width_.value_or(kDefaultWidth); }

double UIComponent::height() const { return height_.value_or(Theme::componentHeight); }

// NaN goes back to the default width and a negative value becomes 0. Nothing is redrawn or laid
// out; sizeChange() is the call that does both.
void UIComponent::setWidth(double w) {
  if (std::isnan(w))
    width_.reset();
  else
    width_ = std::max(0.0, w);
}

void UIComponent::setHeight(double h) {
  if (std::isnan(h))
    height_.reset();
  else
    height_ = std::max(0.0, h);
}

void UIComponent::moveTo(double x, double y) {
  setX(x);
  setY(y);
}

// The space the border really takes: 0 while it is off, whereas borderSize() still answers the
// configured width.
double UIComponent::getBorderSize() const { return border() ? borderSize() : 0; }

// --- Styles ---

bool UIComponent::background() const { return background_.value_or(true); }
void UIComponent::setBackground(bool on) { background_ = on; }

uint32_t UIComponent::backgroundColor() const {
  return backgroundColor_.value_or(Theme::backgroundColor);
}
void UIComponent::setBackgroundColor(uint32_t rgb) { backgroundColor_ = rgb; }

double UIComponent::backgroundAlpha() const {
  return backgroundAlpha_.value_or(Theme::backgroundAlpha);
}
// NaN takes the stored value out, so the theme's alpha applies again; borderAlpha and borderSize
// follow the same rule.
void UIComponent::setBackgroundAlpha(double a) {
  if (std::isnan(a))
    backgroundAlpha_.reset();
  else
    backgroundAlpha_ = a;
}

bool UIComponent::border() const { return border_.value_or(false); }
void UIComponent::setBorder(bool on) { border_ = on; }

uint32_t UIComponent::borderColor() const { return borderColor_.value_or(Theme::borderColor); }
void UIComponent::setBorderColor(uint32_t rgb) { borderColor_ = rgb; }

double UIComponent::borderAlpha() const { return borderAlpha_.value_or(Theme::textBorderAlpha); }
void UIComponent::setBorderAlpha(double a) {
  if (std::isnan(a))
    borderAlpha_.reset();
  else
    borderAlpha_ = a;
}

double UIComponent::borderSize() const { return borderSize_.value_or(Theme::borderSize); }
void UIComponent::setBorderSize(double w) {
  if (std::isnan(w))
    borderSize_.reset();
  else
    borderSize_ = w;
}

Value UIComponent::cornerRadius() const {
  return cornerRadius_.isNullish() ? Value(0) : cornerRadius_;
}
void UIComponent::setCornerRadius(const Value& r) {
  // Undefined is stored as null, which leaves the field a single unset form.
  cornerRadius_ = r.isNullish() ? Value::null() : r;
}

// Falls back to the background colour, so a press effect without a colour and alpha of its own
// looks like the normal skin.
uint32_t UIComponent::mouseOverColor() const {
  return mouseOverColor_ ? *mouseOverColor_ : backgroundColor();
}
void UIComponent::setMouseOverColor(uint32_t rgb) { mouseOverColor_ = rgb; }

double UIComponent::mouseOverAlpha() const {
  return mouseOverAlpha_ ? *mouseOverAlpha_ : backgroundAlpha();
}
void UIComponent::setMouseOverAlpha(double a) { mouseOverAlpha_ = a; }

uint32_t UIComponent::titleColor() const { return titleColor_.value_or(Theme::fontColor); }
void UIComponent::setTitleColor(uint32_t rgb) { titleColor_ = rgb; }

// --- Other properties ---

bool UIComponent::enabled() const { return enabled_.value_or(true); }

// Design mode overrides the flag for input: modes 1 and 2 block it, modes from 3 let it through,
// and mode 0 follows the flag. The flag itself is stored as given. In mode 3, setEnabled(false)
// thus leaves input on and alpha at 1, while enabled() answers false.
void UIComponent::setEnabled(bool on) {
  const int mode = designMode();
  bool input = on;
  if (mode == 1 || mode == 2)
    input = false;
  else if (mode >= 3)
    input = true;
  setMouseEnabled(input);
  setMouseChildren(input);
  enabled_ = on;
  setAlpha(on || mode > 0 ? 1 : kDisabledAlpha);
}

void UIComponent::setDesignMode(int mode) {
  designMode_ = mode;
  if (mode == 1 || mode == 2) {
    setMouseEnabled(false);
    setMouseChildren(false);
  } else if (enabled()) {
    // A flag that was never set must not go through setEnabled(), which would store true and
    // overwrite the alpha.
    if (enabled_) {
      setEnabled(*enabled_);
    } else {
      // Never set: input as the platform's default, the component's own alpha.
      setMouseEnabled(true);
      setMouseChildren(true);
    }
  } else {
    setAlpha(mode > 0 ? 1 : kDisabledAlpha);
  }
  // Redrawn in each case, because drawSkin() is what adds the design frame or wipes it.
  drawSkin();
}

const std::u16string& UIComponent::title() const { return title_ ? *title_ : emptyText(); }
void UIComponent::setTitle(std::u16string title) { title_ = std::move(title); }

// --- Handler values ---

Value UIComponent::selfValue() const {
  // Null while no shared pointer owns the object, which includes the time its constructor runs.
  auto self = std::const_pointer_cast<Instance>(weak_from_this().lock());
  return self ? Value(self) : Value::null();
}

Value UIComponent::executeEvent(const Value& fun, const Value& second, const Value& third) {
  return HandlerValue::run(*this, selfValue(), fun, second, third, true);
}

Value UIComponent::executeExternalEvent(const Value& fun, const Value& second, const Value& third) {
  return HandlerValue::run(*this, selfValue(), fun, second, third, false);
}

// Runs function values only; anything else gives null.
Value UIComponent::exeMethod(const Value& fn, const Value& second, const Value& third) {
  auto f = fn.asFunction();
  return f ? HandlerValue::callByArity(*f, selfValue(), second, third) : Value::null();
}

// --- The events table ---

void UIComponent::addOrRemoveEvent(std::u16string_view type, const Value& listener,
                                   std::u16string_view executionTime) {
  // An empty type or any other execution time is ignored without a report.
  if (type.empty() || (executionTime != u"begin" && executionTime != u"current")) return;
  const bool begin = executionTime == u"begin";
  auto it = events_.find(type);
  if (listener.isNullish()) {
    if (it == events_.end()) return;
    (begin ? it->second.begin : it->second.current) = Value::null();
    // The entry goes only when both slots are empty. Clearing "begin" while "current" is set keeps
    // the entry and its listener.
    if (it->second.begin.isNullish() && it->second.current.isNullish()) {
      events_.erase(it);
      eventChange(type);
    }
    return;
  }
  if (it == events_.end())
    it = events_.emplace(std::u16string(type), EventSlots{Value::null(), Value::null()}).first;
  (begin ? it->second.begin : it->second.current) = listener;
  // Called after the slot is filled, since eventChange() decides by what events_ holds. Replacing
  // a handler adds no second listener.
  eventChange(type);
}

Value UIComponent::getEvent(std::u16string_view type, std::u16string_view executionTime) const {
  auto it = events_.find(type);
  if (it == events_.end()) return Value::null();
  if (executionTime == u"begin") return it->second.begin;
  if (executionTime == u"current") return it->second.current;
  return Value::null();
}

// Compares the two maps for one type: an entry without a listener gets one, a listener without an
// entry is removed, and otherwise nothing happens. Both slots of a type share that one listener.
void UIComponent::eventChange(std::u16string_view type) {
  const bool wanted = events_.find(type) != events_.end();
  auto registered = listeners_.find(type);
  if (wanted && registered == listeners_.end()) {
    // The listener lives in this object's own dispatcher, so it never outlives `this`.
    const auto id = addEventListener(type, [this](Event& e) { eventHander(e); });
    listeners_.emplace(std::u16string(type), id);
  } else if (!wanted && registered != listeners_.end()) {
    removeEventListener(type, registered->second);
    listeners_.erase(registered);
  }
}

// Handler fields such as click_ keep their values although their table entries are gone;
// setClick() or setMouseOverrideEffect() puts the tap hooks back.
void UIComponent::clearAllEvent() {
  for (const auto& [type, id] : listeners_) removeEventListener(type, id);
  listeners_.clear();
  events_.clear();
}

// Mouse and touch types share the same drag hooks, built once for all components. The map
// registers no listener by itself: a hook runs when the component has a handler for that type.
const std::map<std::u16string, Value, std::less<>>& UIComponent::whenEvents() {
  static const std::map<std::u16string, Value, std::less<>> hooks = [] {
    using platform::value::makeFunction;
    Value move = makeFunction([](Value ui, Value e) { whenMoveHander(ui, e); });
    Value up = makeFunction([](Value ui, Value e) { whenUpHander(ui, e); });
    Value out = makeFunction([](Value ui, Value e) { whenOutHander(ui, e); });
    return std::map<std::u16string, Value, std::less<>>{
        {u"mouseMove", move}, {u"touchMove", move},     {u"mouseUp", up},
        {u"touchEnd", up},    {u"releaseOutside", out},
    };
  }();
  return hooks;
}

void UIComponent::eventHander(Event& event) {
  // While DragManager suppresses input nothing runs, not even the hooks that move or stop a drag.
  if (DragManager::inputSuppressed()) return;
  const Value e = eventValue(event);
  const std::u16string kind = event.type();
  const auto& hooks = whenEvents();
  if (auto hook = hooks.find(kind); hook != hooks.end()) executeEvent(hook->second, e);
  // Each slot is read when its turn comes: a "begin" handler may change the "current" one.
  if (Value begin = getEvent(kind, u"begin"); !begin.isNullish()) executeEvent(begin, e);
  if (Value current = getEvent(kind, u"current"); !current.isNullish()) executeEvent(current, e);
}

void UIComponent::whenUpHander(const Value&, const Value& event) { DragManager::stopDrag(event); }

void UIComponent::whenMoveHander(const Value&, const Value& event) { DragManager::draging(event); }

void UIComponent::whenOutHander(const Value&, const Value& event) {
  const system::OrvoSystem* root = system::OrvoSystem::current();
  auto mouse = event.as<platform::input::MouseEvent>();
  if (!root || !mouse) return;
  const double x = mouse->stageX(), y = mouse->stageY();
  // A release outside the component but still within the root is ignored, and the edge counts as
  // within: on a root 800 wide, x 800 is ignored and 801 is reported.
  if (x < 0 || y < 0 || x > root->width() || y > root->height())
    DragManager::releasedOutside(event);
}

// Field and events table change together, so that a null handler also empties the slot.
void UIComponent::setTouchProperty(Value& field, std::u16string_view type, const Value& h) {
  field = h.isNullish() ? Value::null() : h;
  addOrRemoveEvent(type, field);
}

void UIComponent::setTouchBegin(const Value& h) { setTouchProperty(touchBegin_, u"touchBegin", h); }
void UIComponent::setTouchMove(const Value& h) { setTouchProperty(touchMove_, u"touchMove", h); }
void UIComponent::setTouchEnd(const Value& h) { setTouchProperty(touchEnd_, u"touchEnd", h); }
void UIComponent::setTouchOver(const Value& h) { setTouchProperty(touchOver_, u"touchOver", h); }
void UIComponent::setTouchOut(const Value& h) { setTouchProperty(touchOut_, u"touchOut", h); }
void UIComponent::setTouchTap(const Value& h) { setTouchProperty(touchTap_, u"touchTap", h); }

// --- Taps and the press effect ---

void UIComponent::setClick(const Value& handler) {
  // The handler gets no slot of its own in the events table; beginTouchEnd() runs it when a press
  // ends as a tap.
  click_ = handler.isNullish() ? Value::null() : handler;
  installTapHooks();
}

void UIComponent::setMouseOverrideEffect(bool on) {
  mouseOverrideEffect_ = on;
  installTapHooks();
}

// Click and press effect share these hooks, so they stay as long as either needs them. They take
// the "begin" slots: they run ahead of a "current" handler and replace any other "begin" handler
// of the three types.
void UIComponent::installTapHooks() {
  const bool wanted = !click_.isNullish() || mouseOverrideEffect_;
  addOrRemoveEvent(u"touchOut", wanted ? Value(u"beginMouseOut") : Value::null(), u"begin");
  addOrRemoveEvent(u"touchBegin", wanted ? Value(u"beginTouchBegin") : Value::null(), u"begin");
  addOrRemoveEvent(u"touchEnd", wanted ? Value(u"beginTouchEnd") : Value::null(), u"begin");
}

void UIComponent::beginTouchBegin(const Value& ui, const Value& event) {
  // Marks that the press began on this component; without it beginTouchEnd() does not count a tap.
  touched_ = true;
  if (autoDrag()) {
    if (auto self = std::dynamic_pointer_cast<UIComponent>(selfValue().asInstance()))
      DragManager::startDrag(self, event);
  }
  if (mouseOverrideEffect_) beginMouseOver(ui);
}

void UIComponent::beginTouchEnd(const Value& ui, const Value& event) {
  // Moving off during the press runs beginMouseOut(), which clears touched_, so a release after
  // that is no tap.
  const bool tap = touched_ && !click_.isNullish();
  try {
    if (tap) executeEvent(click_, event);
  } catch (...) {
    // The press ends whatever the tap handler did.
    beginMouseOut(ui);
    touched_ = false;
    throw;
  }
  beginMouseOut(ui);
  touched_ = false;
}

// Serves both touchOut and the end of a press. Drawing the normal skin again is what takes the
// pressed look away.
void UIComponent::beginMouseOut(const Value&) {
  touched_ = false;
  if (mouseOverrideEffect_) drawSkin();
}

void UIComponent::beginMouseOver(const Value&) {
  _drawSkin(mouseOverColor(), mouseOverAlpha(), borderColor(), borderAlpha());
}

void UIComponent::beginMouseDown(const Value&, const Value& event) {
  // Dragging by mouse needs mouseDragEnabled as well, while a touch needs only autoDrag.
  if (!mouseDragEnabled() || !autoDrag()) return;
  if (auto self = std::dynamic_pointer_cast<UIComponent>(selfValue().asInstance()))
    DragManager::startDrag(self, event);
}

// --- Walks ---

void UIComponent::loopExecute(const Value& fun) { walk(fun, true); }

// Goes from first to last, so removing a child in the callback shifts the later ones: with three
// children, removing the first makes the walk go on with the former third. loopExecute() goes from
// last to first, where a callback can remove its own child without skipping another.
void UIComponent::loopExecute2(const Value& fun) { walk(fun, false); }

void UIComponent::walk(const Value& fun, bool lastFirst) {
  // The count is taken once, so children added at the end during the walk are not visited; the
  // index check below covers removed ones.
  const int n = numChildren();
  for (int k = 0; k < n; ++k) {
    const int i = lastFirst ? n - 1 - k : k;
    if (i >= numChildren()) continue;
    auto child = std::dynamic_pointer_cast<UIComponent>(getChildAt(i));
    if (!child) continue;
    if (fun.isString()) {
      // Looked up under the child's own class path, so children of different classes may each run
      // a different method. A child without the method is traced and skipped, and the walk goes
      // on.
      const auto* found = ClassRegistry::global().findMethod(child->classPath(), fun.asString());
      if (!found || !found->body) {
        platform::debug::Trace::write(u"loopExecute: " + child->classPath() + u" has no method " +
                                      fun.asString());
        continue;
      }
      // A copy, so the call does not depend on the registry's entry staying in place while the
      // method runs.
      const platform::value::Method method = *found;
      // No arguments: every declared parameter is undefined.
      const std::vector<Value> none(static_cast<size_t>(std::max(method.arity, 0)));
      method.body(*child, none);
    } else if (auto f = fun.asFunction()) {
      // Only a function with exactly two parameters also gets the child's index.
      if (f->arity() == 2)
        f->call({Value(child), Value(i)});
      else
        f->call({Value(child)});
    }
  }
}

// --- Drag support ---

std::optional<UIComponent::Rectangle> UIComponent::dragBounds() const {
  // Bounds set explicitly win. Otherwise the rectangle is the range of positions that keeps the
  // component within its parent, which is why its own size is subtracted: 100 wide in a parent of
  // 400 gives x from 0 to 300. A component larger than its parent gives a negative size.
  if (dragBounds_) return dragBounds_;
  const platform::display::DisplayObjectContainer* p = parent();
  if (!p) return std::nullopt;
  double pw = 0, ph = 0;
  if (auto* component = dynamic_cast<const UIComponent*>(p)) {
    pw = component->scaleWidth();
    ph = component->scaleHeight();
  } else if (auto* stage = dynamic_cast<const platform::display::Stage*>(p)) {
    pw = stage->stageWidth();
    ph = stage->stageHeight();
  } else {
    pw = p->width();
    ph = p->height();
  }
  return Rectangle{0, 0, pw - scaleWidth(), ph - scaleHeight()};
}

void UIComponent::setAutoDrag(bool on) {
  autoDrag_ = on;
  // Switching off leaves the hooks in place; both handlers test autoDrag() themselves before they
  // start a drag.
  if (!on) return;
  addOrRemoveEvent(u"touchBegin", Value(u"beginTouchBegin"), u"begin");
  addOrRemoveEvent(u"mouseDown", Value(u"beginMouseDown"), u"begin");
}

// --- Value binding ---

void UIComponent::setChange(const Value& handler) {
  change_ = handler.isNullish() ? Value::null() : handler;
}

void UIComponent::setReg(std::optional<std::u16string> name) { reg_ = std::move(name); }

std::u16string UIComponent::validateTip() const {
  // The component's own tip comes first, then the tip of its reg rule, then an empty text. An
  // empty validateTip or reg counts as unset.
  if (validateTip_ && !validateTip_->empty()) return *validateTip_;
  if (reg_ && !reg_->empty()) return tools::RegExps::getTip(Value(*reg_)).toString();
  return {};
}

Value UIComponent::getValue(const Value& obj, bool oneLevel) const {
  // A component that is not complex has no value at this level and answers null; setValue()
  // likewise ignores what it is given. Leaf classes such as TextArea override both.
  if (!complex()) return Value::null();
  return oneLevel ? getValue1(obj, std::nullopt) : getValue2(obj);
}

void UIComponent::setValue(const Value& obj, bool oneLevel) {
  if (!complex()) return;
  if (oneLevel)
    setValue1(obj, std::nullopt);
  else
    setValue2(obj);
}

void UIComponent::setValueWithOutChange(const Value& obj, bool canBubble, bool oneLevel) {
  ValueBinding::setValueWithOutChange(*this, obj, canBubble, oneLevel);
}

Value UIComponent::getValidateValue() const { return getValue(); }

bool UIComponent::validate(bool showtip) { return ValueBinding::validate(*this, showtip); }

std::shared_ptr<UIComponent> UIComponent::getComponent(std::u16string_view path) const {
  return ValueBinding::getComponent(*this, path);
}

Value UIComponent::getComponentValue(std::u16string_view path) const {
  auto c = getComponent(path);
  // A path that leads to no component reads as null, and setComponentValue() ignores it.
  return c ? c->getValue() : Value::null();
}

void UIComponent::setComponentValue(std::u16string_view path, const Value& v) {
  if (auto c = getComponent(path)) c->setValue(v);
}

std::u16string UIComponent::relativeValueField(const UIComponent* relativeUI) const {
  return ValueBinding::relativeValueField(*this, relativeUI);
}

UIComponent::ValueFieldComponents UIComponent::getAllHasValueFieldComponent() const {
  ValueFieldComponents out;
  // An empty valueField counts as none, so the collection then starts without a name.
  const bool named = valueField_ && !valueField_->empty();
  _getAllHasValueFieldComponent(out, named ? valueField_ : std::nullopt);
  return out;
}

void UIComponent::_getAllHasValueFieldComponent(ValueFieldComponents& out,
                                                const std::optional<std::u16string>& vf) const {
  ValueBinding::collect(*this, out, vf);
}

Value UIComponent::separateValue(const Value& obj, const Value& path) {
  return ValueBinding::separateValue(obj, path);
}

void UIComponent::combineValue(const Value& obj, const Value& path, const Value& value) {
  ValueBinding::combineValue(obj, path, value);
}

std::vector<std::u16string> UIComponent::formatField(const Value& path) {
  return ValueBinding::formatField(path);
}

void UIComponent::valueChanged(const Value& target, bool valueType) {
  ValueBinding::valueChanged(*this, target, valueType);
}

Value UIComponent::getValue1(const Value& obj, const std::optional<std::u16string>& vf) const {
  return ValueBinding::getValue1(*this, obj, vf);
}

void UIComponent::setValue1(const Value& obj, const std::optional<std::u16string>& vf) {
  ValueBinding::setValue1(*this, obj, vf);
}

Value UIComponent::getValue2(const Value& obj) const { return ValueBinding::getValue2(*this, obj); }

void UIComponent::setValue2(const Value& obj) { ValueBinding::setValue2(*this, obj); }

// --- Designer support ---

std::shared_ptr<ArrayList> UIComponent::propertyList() const {
  // The basic group comes first, then the skin group; a subclass appends its own entries to the
  // result, as TextInput does.
  std::shared_ptr<ArrayList> list = UIProperties::basic();
  list->addAll(Value(UIProperties::skin()));
  return list;
}

void UIComponent::setAllDefault() { StoreData::setAllDefault(*this); }

std::shared_ptr<platform::value::Record> UIComponent::getArgs(bool saveDefault) const {
  return StoreData::getArgs(*this, saveDefault);
}

std::shared_ptr<platform::value::Record> UIComponent::getStoreData() const {
  return StoreData::getStoreData(*this);
}

void UIComponent::setStoreData(const Value& o, bool needClearChildren, bool dm,
                               UIComponent* parentUI, bool needRefresh) {
  StoreData::setStoreData(*this, o, needClearChildren, dm, parentUI, needRefresh);
}

void UIComponent::_setStoreData(const Value& o, UIComponent* parentUI, bool needRefresh,
                                const Value& childComponents) {
  StoreData::_setStoreData(*this, o, parentUI, needRefresh, childComponents);
}

bool UIComponent::inDesigner() const { return DesignSupport::inDesigner(*this); }

bool UIComponent::designModeMouseDown(platform::display::Point point, const Value&) {
  return DesignSupport::mouseDown(*this, point);
}

bool UIComponent::designModeMouseMove(platform::display::Point point, const Value&) {
  return DesignSupport::mouseMove(*this, point);
}

void UIComponent::designModeDrag(platform::display::Point point, const Value& event) {
  DesignSupport::drag(*this, point, event);
}

void UIComponent::designModeDraging() { DesignSupport::draging(*this); }

void UIComponent::designModePropertyChange(const Value& obj) {
  DesignSupport::propertyChange(*this, obj);
}

// --- Printing ---

void UIComponent::beginPrint() { PrintSupport::beginPrint(*this); }

void UIComponent::endPrint() { PrintSupport::endPrint(*this); }

void UIComponent::print(const std::shared_ptr<platform::print::Print>& pJob) {
  PrintSupport::print(*this, pJob);
}

// --- The class for dynamic code ---

platform::value::ClassInfo UIComponent::classInfo() { return ComponentMethods::classInfo(); }

namespace {
// Nothing refers to this object by name, but constructing it at program start is what registers
// the class.
const platform::value::ClassRegistration registration{[] { return UIComponent::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
