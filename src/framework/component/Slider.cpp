/*
 * Keeps one number between a minimum and a maximum and shows it as a thumb over a coloured track.
 * Presses and thumb drags arrive through handlers made by step(); getValueByPositon() turns the
 * pointer into a value, and setValue() clamps and stores it, moves the thumb and reports the
 * change. setThumbPositionByValue() is the way back from value to pixels and also recolours the
 * track. While liveDrag is off, a drag changes only dragValue_, and dragEnded() commits the
 * result. Both conversions depend on the track's width, so layout() has to size the track before
 * it places the thumb.
 */
#include "framework/component/Slider.h"

#include <algorithm>
#include <cmath>

#include "framework/component/DragManager.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/WheelProperties.h"
#include "framework/component/slider/SliderThumb.h"
#include "framework/component/slider/SliderTrack.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::framework::component {

using platform::display::Point;
using platform::value::makeFunction;
using platform::value::numberValue;
using platform::value::Value;
using slider::SliderThumb;
using slider::SliderTrack;

namespace {

// The track begins this far from the left edge, so a thumb whose x is 50 has its middle over the
// track's point 50.
constexpr double kHalfThumb = SliderThumb::kSize / 2;

// The cast is unchecked: these serve the accessor table of Slider, whose components must be
// sliders.
Slider& of(UIComponent& c) { return static_cast<Slider&>(c); }
const Slider& of(const UIComponent& c) { return static_cast<const Slider&>(c); }

// The slider a handler runs for: the component itself, or the slider holding the thumb.
Slider* sliderOf(const Value& ui) {
  if (auto s = ui.as<Slider>()) return s.get();
  if (auto t = ui.as<SliderThumb>()) return dynamic_cast<Slider*>(t->parent());
  return nullptr;
}

// A handler of (ui, event) that runs `step` on the slider.
Value step(void (*run)(Slider&, const Value&)) {
  // Captures only the function pointer and finds the slider from ui at each call, so a handler
  // stored in the slider or its thumb holds no reference back to it. A ui that leads to no slider
  // is ignored.
  return Value(makeFunction([run](Value ui, Value event) {
    if (Slider* s = sliderOf(ui)) run(*s, event);
  }));
}

}  // namespace

Slider::Slider()
    : track_(std::make_shared<SliderTrack>()), thumb_(std::make_shared<SliderThumb>()) {
  addChild(track_);
  // Added after the track, so that the thumb is drawn above it.
  addChild(thumb_);
  // A local struct of a member function may call Slider's private methods, and its static
  // functions convert to the plain pointers that step() takes.
  struct Steps {
    static void press(Slider& s, const Value& e) { s.pressed(e); }
    static void move(Slider& s, const Value& e) { s.pointerMoved(e); }
    static void over(Slider& s, const Value&) { s.trackOver(); }
    static void out(Slider& s, const Value&) { s.trackOut(); }
    static void start(Slider& s, const Value&) { s.dragStarted(); }
    static void drag(Slider& s, const Value& e) { s.dragMoved(e); }
    static void end(Slider& s, const Value& e) { s.dragEnded(e); }
  };
  addOrRemoveEvent(u"mouseDown", step(&Steps::press), u"begin");
  addOrRemoveEvent(u"mouseMove", step(&Steps::move), u"begin");
  addOrRemoveEvent(u"mouseOver", step(&Steps::over), u"begin");
  addOrRemoveEvent(u"mouseOut", step(&Steps::out), u"begin");
  thumb_->setDragStart(step(&Steps::start));
  thumb_->setDraging(step(&Steps::drag));
  thumb_->setDragEnd(step(&Steps::end));
}

Slider::~Slider() = default;

std::u16string Slider::classPath() const { return std::u16string(kClassPath); }

double Slider::backgroundAlpha() const {
  return isDefault(u"backgroundAlpha") ? 0 : UIComponent::backgroundAlpha();
}

Value Slider::getValue(const Value&, bool) const { return numberValue(value_); }

void Slider::setValue(const Value& v, bool) {
  if (!v.isNumber()) return;
  const double n = v.toNumber();
  // NaN has to stop here, as the clamp's comparisons would let it through into value_. An equal
  // value returns before the change is reported.
  if (std::isnan(n) || n == value_) return;
  value_ = std::clamp(n, minimum(), maximum());
  // The thumb and the track colours are brought up to date before valueChanged(), so a change
  // handler sees them matching the new value.
  setThumbPositionByValue(value_);
  valueChanged(selfValue());
}

bool Slider::thumbDragged() const {
  // Both tests are needed: the drag manager is shared, and the drag in progress may be of another
  // component.
  return DragManager::dragState() != DragManager::NO_DRAG &&
         DragManager::currentDragTarget() == thumb_;
}

double Slider::getLiveValue() const { return thumbDragged() && !liveDrag_ ? dragValue_ : value_; }

double Slider::colorChangePosition1() const {
  // While unset, the first colour change follows the live value, so it moves along with the thumb
  // even in a drag that has not changed value_ yet.
  return colorChangePosition1_.value_or(getLiveValue());
}

void Slider::setColorChangePosition1(double v) {
  // NaN stands for unset; the accessor table clears the property by passing it.
  colorChangePosition1_ = std::isnan(v) ? std::nullopt : std::optional<double>(v);
  setTrackColor();
}

double Slider::colorChangePosition2() const { return colorChangePosition2_.value_or(maximum()); }

void Slider::setColorChangePosition2(double v) {
  colorChangePosition2_ = std::isnan(v) ? std::nullopt : std::optional<double>(v);
  setTrackColor();
}

double Slider::trackSize() const { return track_->width(); }

void Slider::trackOver() {
  // Hover looks are left alone during any drag, so that the look set by dragStarted() stays until
  // dragEnded().
  if (DragManager::dragState() == DragManager::NO_DRAG) thumb_->drawThumb(u"mouseOver");
}

void Slider::trackOut() {
  if (DragManager::dragState() == DragManager::NO_DRAG) thumb_->drawThumb(u"mouseOut");
}

void Slider::refresh() {
  UIComponent::refresh();
  layout();
  thumb_->refresh();
}

bool Slider::sizeChange(double w, double h) {
  const bool changed = UIComponent::sizeChange(w, h);
  if (changed) layout();
  return changed;
}

void Slider::layout() {
  track_->moveTo(kHalfThumb, (height() - SliderTrack::kThickness) / 2);
  // A slider narrower than its thumb gets a track of width 0 rather than a negative one;
  // getValueByPositon() then answers the minimum.
  track_->sizeChange(std::max(0.0, width() - SliderThumb::kSize), NAN);
  thumb_->setY((height() - SliderThumb::kSize) / 2);
  thumb_->setTrackSize(trackSize());
  setThumbPositionByValue(value_);
}

double Slider::getValueByPositon(double x) const {
  const double length = trackSize();
  // Avoids dividing by a zero length. With a track of 200 and a range of 0 to 100, a pointer 50
  // pixels into the track gives 50 / 200 × 100 = 25, and one beyond either end gives that end's
  // value.
  if (!(length > 0)) return minimum();
  const double position = std::clamp(x - kHalfThumb, 0.0, length);
  return position / length * (maximum() - minimum()) + minimum();
}

void Slider::setThumbPositionByValue(double v) {
  const double range = maximum() - minimum();
  // The reverse of getValueByPositon(): 25 in 0 to 100 on a track of 200 gives x 50. An empty
  // range would divide by zero, so the thumb goes to the left end.
  thumb_->setX(range == 0 ? 0 : (v - minimum()) / range * trackSize());
  setTrackColor();
}

void Slider::setTrackColor() {
  const double length = trackSize();
  const double range = maximum() - minimum();
  // These stand when minimum equals maximum. Otherwise, with both change positions unset, value 25
  // in 0 to 100 and a track of 200 give p1 = 50 and p2 = 200.
  double p1 = 0, p2 = length;
  if (range != 0) {
    p1 = (colorChangePosition1() - minimum()) / range * length;
    p2 = (colorChangePosition2() - minimum()) / range * length;
  }
  track_->drawTrack(p1, p2, color1(), color2(), color3());
}

std::optional<Point> Slider::localPointer(const Value& event) const {
  Point stage;
  if (auto m = event.as<platform::input::MouseEvent>()) {
    stage = {m->stageX(), m->stageY()};
  } else if (auto t = event.as<platform::input::TouchEvent>()) {
    stage = {t->stageX(), t->stageY()};
  } else {
    // Callers then keep the value they have instead of taking a made-up position.
    return std::nullopt;
  }
  return globalToLocal(stage);
}

void Slider::runCallback(const Value& callback) {
  auto f = callback.asFunction();
  if (!f) return;
  // A callback gets the slider if it declares one parameter and nothing if it declares none; with
  // more than one it is not called.
  if (f->arity() == 0)
    f->call({});
  else if (f->arity() == 1)
    f->call({selfValue()});
}

void Slider::pressed(const Value& event) {
  // A press that starts a drag of the thumb belongs to the drag.
  if (DragManager::dragState() != DragManager::NO_DRAG) return;
  if (auto p = localPointer(event)) setValue(numberValue(getValueByPositon(p->x)));
}

void Slider::pointerMoved(const Value& event) {
  auto m = event.as<platform::input::MouseEvent>();
  // A move with the button held becomes a thumb drag wherever on the slider it happens. Once the
  // drag runs, the state test keeps later moves from starting it again.
  if (!m || !m->buttonDown() || DragManager::dragState() != DragManager::NO_DRAG) return;
  thumb_->setTrackSize(trackSize());
  // The bounds have height 0 at the thumb's own y, so the drag is horizontal only, with x from 0
  // to trackSize().
  thumb_->setDragBounds(Rectangle{0, thumb_->y(), trackSize(), 0});
  DragManager::startDrag(thumb_, event);
}

void Slider::dragStarted() {
  // Until the first move, getLiveValue() would otherwise answer with the end of an earlier drag.
  dragValue_ = value_;
  thumb_->drawThumb(u"dragStart");
  runCallback(thumbDragStart);
}

void Slider::dragMoved(const Value& event) {
  if (auto p = localPointer(event)) dragValue_ = getValueByPositon(p->x);
  // A live drag reports each new value through setValue(). Otherwise value_ stays and only the
  // colours are redrawn, since the default first change position reads dragValue_ through
  // getLiveValue().
  if (liveDrag_)
    setValue(numberValue(dragValue_));
  else
    setTrackColor();
  runCallback(thumbDraging);
}

void Slider::dragEnded(const Value& event) {
  const auto p = localPointer(event);
  const bool inside = p && p->x > 0 && p->y > 0 && p->x < width() && p->y < height();
  thumb_->drawThumb(inside ? u"mouseOver" : u"mouseOut");
  // This is where a drag that is not live commits its value. An event without a pointer position
  // leaves value_ as it was.
  if (p) setValue(numberValue(getValueByPositon(p->x)));
  // The thumb stands over the value again, also when the value did not change.
  setThumbPositionByValue(value_);
  runCallback(thumbDragEnd);
}

const PropertyAccessors& Slider::accessors() const {
  // Built once, on the first call, as a copy of the base's table with the slider's entries added,
  // and shared by all sliders.
  static const PropertyAccessors t = buildTable(UIComponent::accessors());
  return t;
}

PropertyAccessors Slider::buildTable(const PropertyAccessors& base) {
  PropertyAccessors t = base;
  using W = WheelProperties;
  const auto number = [](double (Slider::*get)() const, void (Slider::*set)(double),
                         double initial) {
    return W::field([get](const UIComponent& c) { return numberValue((of(c).*get)()); },
                    [set](UIComponent& c, const Value& v) { (of(c).*set)(v.toNumber()); },
                    numberValue(initial));
  };
  const auto colour = [](uint32_t (Slider::*get)() const, void (Slider::*set)(uint32_t),
                         uint32_t initial) {
    return W::field([get](const UIComponent& c) { return numberValue((of(c).*get)()); },
                    [set](UIComponent& c, const Value& v) { (of(c).*set)(v.toUint32()); },
                    numberValue(initial));
  };
  const auto callback = [](Value Slider::*field) {
    return W::field([field](const UIComponent& c) { return of(c).*field; },
                    [field](UIComponent& c, const Value& v) {
                      // Anything that is not a function is stored as null, which runCallback()
                      // skips.
                      of(c).*field = v.isFunction() ? v : Value::null();
                    },
                    Value::null());
  };
  const auto position = [](std::optional<double> Slider::*field, double (Slider::*get)() const,
                           void (Slider::*set)(double)) {
    // The first function answers the position in effect, the third only what was set: with value
    // 30 and nothing set, colorChangePosition1 reads 30 from the first and null from the third.
    // The last one unsets the property by way of NaN.
    return PropertyAccessors::Accessor{
        [get](const UIComponent& c) { return numberValue((of(c).*get)()); },
        [set](UIComponent& c, const Value& v) { (of(c).*set)(v.toNumber()); },
        [field](const UIComponent& c) {
          const auto& f = of(c).*field;
          return f ? numberValue(*f) : Value::null();
        },
        [set](UIComponent& c) { (of(c).*set)(NAN); }};
  };
  t.add(u"direction", W::field([](const UIComponent& c) { return Value(of(c).direction()); },
                               [](UIComponent& c, const Value& v) {
                                 of(c).setDirection(v.isNullish() ? u"horizontal" : v.toString());
                               },
                               Value(u"horizontal")));
  t.add(u"color1", colour(&Slider::color1, &Slider::setColor1, kColor1));
  t.add(u"color2", {[](const UIComponent& c) { return numberValue(of(c).color2()); },
                    [](UIComponent& c, const Value& v) { of(c).setColor2(v.toUint32()); },
                    [](const UIComponent& c) {
                      // Reads the field, not color2(), so that an unset colour is told apart from
                      // a chosen one.
                      const auto& f = of(c).color2_;
                      return f ? numberValue(*f) : Value::null();
                    },
                    [](UIComponent& c) { of(c).setColor2(std::nullopt); }});
  t.add(u"color3", colour(&Slider::color3, &Slider::setColor3, kColor3));
  t.add(u"minimum", number(&Slider::minimum, &Slider::setMinimum, 0));
  t.add(u"maximum", number(&Slider::maximum, &Slider::setMaximum, 100));
  t.add(u"liveDrag",
        W::field([](const UIComponent& c) { return Value(of(c).liveDrag()); },
                 [](UIComponent& c, const Value& v) { of(c).setLiveDrag(v.toBoolean()); },
                 Value(true)));
  t.add(u"colorChangePosition1",
        position(&Slider::colorChangePosition1_, &Slider::colorChangePosition1,
                 &Slider::setColorChangePosition1));
  t.add(u"colorChangePosition2",
        position(&Slider::colorChangePosition2_, &Slider::colorChangePosition2,
                 &Slider::setColorChangePosition2));
  t.add(u"thumbDragStart", callback(&Slider::thumbDragStart));
  t.add(u"thumbDraging", callback(&Slider::thumbDraging));
  t.add(u"thumbDragEnd", callback(&Slider::thumbDragEnd));
  // Read-only because the width follows from the slider's own size in layout().
  t.add(u"trackSize",
        W::readOnly([](const UIComponent& c) { return numberValue(of(c).trackSize()); }));
  return t;
}

platform::value::ClassInfo Slider::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Slider>(); };
  c.methods[u"getLiveValue"] = {0, [](platform::value::Instance& self, std::span<const Value>) {
                                  // The method is handed a general instance, so the type is
                                  // checked; one that is not a slider yields an empty Value.
                                  auto* s = dynamic_cast<Slider*>(&self);
                                  return s ? numberValue(s->getLiveValue()) : Value();
                                }};
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Slider::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
