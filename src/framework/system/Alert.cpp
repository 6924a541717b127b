/*
 * Shows message boxes one at a time on a shared layer. The static show packs its arguments into a
 * request and queues it, and showNext opens the front request once no panel is up and no callback
 * is running. open builds the panel with its message and buttons; a tap ends in pressed, which
 * takes the panel down, runs the callback and then calls showNext again. panel_, inCallback_ and
 * waiting_ together decide whether a request may open, so the order in which pressed changes them
 * matters.
 */
#include "framework/system/Alert.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/debug/Trace.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/loop/MainLoop.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Utf.h"

namespace orvo::framework::system {

using component::Label;
using component::UIComponent;
using platform::value::Array;
using platform::value::Value;

namespace {

// A plain pointer that owns nothing: the constructor fills it only while it is null, and the
// destructor of that same layer clears it.
Alert* globalLayer = nullptr;

// The panel's drop shadow; the distance is in design pixels.
platform::display::DropShadowFilter shadow() {
  platform::display::DropShadowFilter f;
  // Read again for each panel, so a changed Theme::ratio reaches the next alert. A ratio of 2
  // gives a distance of 16, while the blur stays at 4.
  f.distance = 8 * Theme::ratio;
  f.angle = 45;
  f.color = 0x000000;
  f.alpha = 0.3;
  f.blurX = 4;
  f.blurY = 4;
  f.strength = 1;
  f.quality = 1;
  return f;
}

// Accepts a plain array or an ArrayList and copies the texts out when the alert is requested, so a
// waiting alert keeps its labels even if the caller's list changes later. The result has at least
// one entry, which buildButtons relies on when it divides by the number of labels.
std::vector<std::u16string> labelsOf(const Value& buttonLabels) {
  std::shared_ptr<Array> items = buttonLabels.asArray();
  if (!items) {
    if (auto list = buttonLabels.as<ArrayList>()) items = list->source();
  }
  std::vector<std::u16string> labels;
  if (items) {
    for (const Value& item : items->items) labels.push_back(item.toString());
  }
  if (labels.empty()) labels.emplace_back(Alert::kDefaultLabel);
  return labels;
}

// Corner radii in the order top-left, top-right, bottom-left, bottom-right.
Value corners(double tl, double tr, double bl, double br) {
  return Value(Array::of({Value(tl), Value(tr), Value(bl), Value(br)}));
}

// Destroys a component that may be in the middle of dispatching the event that closed it:
// after the current callback when a loop runs, at once otherwise.
void destroyLater(std::shared_ptr<UIComponent> c) {
  if (auto* loop = platform::loop::MainLoop::current()) {
    // The lambda owns the component, which keeps it alive until the loop gets to it.
    loop->callLater([c = std::move(c)] { c->destory(); });
  } else {
    c->destory();
  }
}

}  // namespace

Alert::Alert() {
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(0.1);
  setBorder(false);
  setVisible(false);
  if (!globalLayer) globalLayer = this;
}

Alert::~Alert() {
  if (globalLayer == this) globalLayer = nullptr;
}

std::u16string Alert::classPath() const { return std::u16string(kClassPath); }

Alert* Alert::global() { return globalLayer; }

void Alert::show(const Value& txt, const Value& click, const Value& buttonLabels) {
  Alert* layer = globalLayer;
  if (!layer) {
    // No alert layer exists yet: the message goes to the debug trace.
    platform::debug::Trace::write(txt.toString());
    return;
  }
  // A click value that is not a function is stored as null, so the alert still opens and closes,
  // just without calling anything.
  layer->enqueue(Request{txt, click.asFunction() ? click : Value::null(), labelsOf(buttonLabels)});
}

void Alert::enqueue(Request request) {
  waiting_.push_back(std::move(request));
  showNext();
}

void Alert::showNext() {
  // Called after every enqueue and after every closed alert; whichever call comes too early
  // returns here and leaves the queue untouched for the later one.
  if (panel_ || inCallback_ || waiting_.empty()) return;
  // Moved into a local first, because pop_front destroys the queue's element while open still
  // needs the request.
  Request next = std::move(waiting_.front());
  waiting_.pop_front();
  open(next);
}

void Alert::open(const Request& request) {
  callback_ = request.click;
  drawSkin();

  const double r = Theme::ratio;
  const double B = Theme::borderSize;
  const double c = 2 * Theme::cornerRadius;
  const double W = kPanelWidth * r;

  auto panel = std::make_shared<UIComponent>();
  panel->setBackground(false);
  panel->setBorder(false);
  panel->setWidth(W);
  // The shadow is the panel's: over the veil a shadow of the whole layer would only darken
  // the page in everything but a strip along its top and left edges.
  panel->setFilters({shadow()});

  const double tipW = kTipWidth * r, tipH = kTipHeight * r;
  // Looked up by name each time an alert opens. Without the function, or when it throws a
  // std::exception, the alert still appears, and the height of the picture stays reserved because
  // the message is placed at tipH either way.
  const Value createImage =
      platform::value::ClassRegistry::global().findStatic(kToolPath, u"createImage");
  if (auto f = createImage.asFunction()) {
    try {
      // The factory's statics take their arguments as one array.
      f->call({Value(Array::of({Value(kTipPicture), Value(tipW), Value(tipH), Value(W - tipW),
                                Value(0.0), Value(panel), Value::null()}))});
    } catch (const std::exception& e) {
      platform::debug::Trace::write(u"Alert: the tip picture failed: " +
                                    platform::value::fromUtf8(e.what()));
    }
  } else {
    platform::debug::Trace::write(u"Alert: " + std::u16string(kToolPath) +
                                  u".createImage is missing; the tip picture is left out");
  }

  auto message = std::make_shared<Label>();
  message->setValueField(u"content");
  message->setBackground(true);
  message->setBackgroundColor(0xFFFFFF);
  message->setMultiline(true);
  message->setWordWrap(true);
  message->setHorizontalAlign(u"center");
  message->setFontSize(Theme::fontSize);
  // Only the top corners are rounded here; the bottom ones belong to the outer buttons, so that
  // together they form one rounded panel.
  message->setCornerRadius(corners(c, c, 0, 0));
  message->moveTo(0, tipH);
  // Measured wrapped at the narrower width, then given the whole panel width.
  message->setWidth(W - Theme::left - Theme::right);
  message->setValue(request.txt);
  message->refresh();
  // Must be the same formula as in buildButtons, since both place things relative to H - Hb.
  const double Hb = std::trunc(1.5 * Theme::componentHeight);
  // A short text is raised to the height of a button. With ratio 1, Hb 60 and a text 20 high, the
  // message becomes 60 high and H is 60 + 1 + 60 + 96 = 217.
  message->sizeChange(W, std::max(message->textHeight(), Hb));
  const double H = Hb + 1 + message->height() + message->y();
  panel->setHeight(H);
  panel->addChild(message);

  auto& g = panel->graphics();
  // Cleared before buildButtons, which adds its separators to the same graphics; clearing
  // afterwards would erase them.
  g.clear();
  g.beginFill(kLineColor, 1);
  g.drawRect(0, H - Hb - B, W, B);
  g.endFill();
  buildButtons(*panel, request.labels, H);

  // Set before centre, which does nothing while panel_ is null. From here on showNext holds
  // further requests back.
  panel_ = panel;
  addChild(panel);
  centre();
  setVisible(true);
}

// Lays the buttons in a row along the bottom of the panel, B apart, and fills each gap with a
// line. Widths are whole numbers, and the pixels lost to rounding go to the two outer buttons.
void Alert::buildButtons(UIComponent& panel, const std::vector<std::u16string>& labels, double H) {
  const double W = panel.width();
  const double B = Theme::borderSize;
  const double c = 2 * Theme::cornerRadius;
  const double Hb = std::trunc(1.5 * Theme::componentHeight);
  const int n = static_cast<int>(labels.size());
  // There are n buttons but n - 1 gaps, so one extra B is added to W before dividing. For W 400, B
  // 1 and n 3, wb is trunc(401 / 3 - 1) = 132 and R is 401 - 133 * 3 = 2; the widths 133, 132 and
  // 133 plus two gaps make 400 again.
  const double wb = std::trunc((W + B) / n - B);
  const double R = std::trunc(W + B - (wb + B) * n);
  const int32_t fontSize = static_cast<int32_t>(std::trunc(1.3 * Theme::fontSize));
  // Weak, because the layer owns the panel and the panel its buttons: a strong reference in the
  // click function would close a cycle.
  std::weak_ptr<platform::value::Instance> weak = weak_from_this();
  // Used only as an identity to compare in pressed, never dereferenced.
  const UIComponent* panelId = &panel;

  auto& g = panel.graphics();
  double x = 0;
  for (int i = 0; i < n; ++i) {
    const bool first = i == 0, last = i == n - 1;
    double w = wb;
    Value radii = corners(0, 0, 0, 0);
    if (n == 1) {
      radii = corners(0, 0, c, c);
    } else if (first) {
      // An odd remainder gives its extra pixel to the first button: with W 400, B 1 and n 2, wb is
      // 199 and R is 1, so the widths are 200 and 199.
      w = wb + std::ceil(R / 2);
      radii = corners(0, 0, c, 0);
    } else if (last) {
      w = wb + std::floor(R / 2);
      radii = corners(0, 0, 0, c);
    }
    auto button = std::make_shared<Label>();
    button->setMouseOverrideEffect(true);
    button->setBackground(true);
    button->setBackgroundColor(0xFFFFFF);
    button->setHorizontalAlign(u"center");
    button->setFontSize(fontSize);
    // A single button counts as the last one and so gets the system colour.
    button->setFontColor(last ? Theme::systemColor : kOtherButtonColor);
    button->setCornerRadius(radii);
    button->moveTo(x, H - Hb);
    button->setWidth(w);
    button->setHeight(Hb);
    button->refresh();
    button->setValue(Value(labels[static_cast<size_t>(i)]));
    // A copy for the click function, since the labels belong to the request, which is gone once
    // showNext returns.
    const std::u16string label = labels[static_cast<size_t>(i)];
    button->setClick(platform::value::makeFunction([weak, panelId, label] {
      if (auto self = std::dynamic_pointer_cast<Alert>(weak.lock())) self->pressed(panelId, label);
    }));
    panel.addChild(button);
    if (!last) {
      g.beginFill(kLineColor, 1);
      g.drawRect(x + w, H - Hb, B, Hb);
      g.endFill();
    }
    x += w + B;
  }
}

void Alert::centre() {
  if (!panel_) return;
  panel_->moveTo((width() - panel_->width()) / 2, (height() - panel_->height()) / 2);
}

// Closes the panel before running the callback, so the callback sees no alert shown. Alerts it
// asks for are queued behind those already waiting.
void Alert::pressed(const UIComponent* panel, const std::u16string& label) {
  // A tap that comes from a panel already closed, such as a second tap on the same button, is
  // ignored, so it can neither run the callback twice nor close the next alert.
  if (!panel_ || panel_.get() != panel) return;
  setVisible(false);
  std::shared_ptr<UIComponent> closed = std::move(panel_);
  panel_ = nullptr;
  removeChild(closed.get());
  destroyLater(std::move(closed));
  const Value callback = callback_;
  // Emptied before the call, because showNext below may open an alert that stores its own callback
  // here.
  callback_ = Value::null();
  inCallback_ = true;
  try {
    if (auto f = callback.asFunction()) f->call({Value(label)});
  } catch (...) {
    // A throwing callback must not block the queue: the flag is reset and the next alert opened
    // before the exception goes on to the caller.
    inCallback_ = false;
    showNext();
    throw;
  }
  inCallback_ = false;
  showNext();
}

void Alert::refresh() { sizeChange(width(), height()); }

bool Alert::sizeChange(double w, double h) {
  const bool changed = UIComponent::sizeChange(w, h);
  if (changed) centre();
  return changed;
}

void Alert::destory() {
  // The queue and panel_ are emptied first, so a late tap finds no panel in pressed and nothing
  // waiting can open.
  waiting_.clear();
  callback_ = Value::null();
  panel_ = nullptr;
  setVisible(false);
  UIComponent::destory();
}

platform::value::ClassInfo Alert::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  // Made through make_shared because the buttons reach the layer by weak_from_this, which yields
  // an empty pointer for an object without a shared owner.
  c.factory = [] { return std::make_shared<Alert>(); };
  c.statics.emplace(
      u"show", Value(platform::value::makeFunction(
                   [](Value txt, Value click, Value labels) { Alert::show(txt, click, labels); })));
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Alert::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::system
