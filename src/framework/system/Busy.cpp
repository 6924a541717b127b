/*
 * Draws a turning ring of circles, with an optional text below it, over a faint white veil. show
 * makes the layer visible, draws the ring and starts a timer on the main loop; each tick advances
 * rotation_, redraws the ring and shifts the text colour. close, destory and the destructor all
 * stop the timer, so ticking lasts no longer than the layer needs it.
 */
#include "framework/system/Busy.h"

#include <cmath>
#include <numbers>

#include "framework/component/Text.h"
#include "framework/system/Theme.h"
#include "platform/display/Shape.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::system {

namespace {
Busy* globalLayer = nullptr;
}  // namespace

Busy::Busy()
    : ring_(std::make_shared<platform::display::Shape>()),
      text_(std::make_shared<component::Text>()) {
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(0.05);
  setBorder(false);
  setVisible(false);
  text_->setBackground(false);
  text_->setHorizontalAlign(u"center");
  text_->setVisible(false);
  // The ring goes in first, so the text lies above it where they overlap.
  addChild(ring_);
  addChild(text_);
  if (!globalLayer) globalLayer = this;
}

Busy::~Busy() {
  stopTimer();
  if (globalLayer == this) globalLayer = nullptr;
}

std::u16string Busy::classPath() const { return std::u16string(kClassPath); }

Busy* Busy::global() { return globalLayer; }

void Busy::refresh() {
  UIComponent::refresh();
  layout();
  text_->refresh();
}

bool Busy::sizeChange(double w, double h) {
  const bool changed = UIComponent::sizeChange(w, h);
  if (changed) layout();
  return changed;
}

void Busy::layout() {
  // drawRing places its circles around the point (0, 0) of the ring, so moving that point centres
  // the whole ring.
  ring_->setX(width() / 2);
  ring_->setY(height() / 2);
  text_->moveTo(0, height() / 2 + kTextOffset);
  text_->sizeChange(width(), text_->height());
}

// May be called again while shown: the ring takes the new colour and goes on from its current
// rotation, and startTimer keeps the running timer.
void Busy::show(uint32_t color, bool showText) {
  setVisible(true);
  text_->setVisible(showText);
  color_ = color;
  drawRing();
  startTimer();
}

void Busy::close() {
  setVisible(false);
  stopTimer();
}

void Busy::destory() {
  stopTimer();
  UIComponent::destory();
}

void Busy::drawRing() {
  auto& g = ring_->graphics();
  g.clear();
  const double radius = kRingRadius * Theme::ratio;
  for (int k = 0; k < 12; ++k) {
    // Screen y grows downwards, so growing angles run clockwise.
    const double angle = (k * kStepDegrees + rotation_) * std::numbers::pi / 180;
    g.lineStyle(1, color_, 1);
    g.beginFill(color_, 1);
    // The radius grows from 3 for k 0 to 3 + 0.6 * 11 = 9.6 for k 11, which gives the ring a head
    // and a tail.
    g.drawCircle(std::cos(angle) * radius, std::sin(angle) * radius, 3 + 0.6 * k);
    g.endFill();
  }
}

void Busy::tick() {
  // One step moves each circle to the place its successor in k had, so the ring seems to turn. The
  // remainder keeps the angle below 360 however long it runs.
  rotation_ = std::fmod(rotation_ + kStepDegrees, 360);
  drawRing();
  // Adds to the colour as one number, so blue carries into green: 0x0000FA becomes 0x000104. The
  // mask wraps 0xFFFFFF round to 0x000009.
  text_->setFontColor((text_->fontColor() + 10) & 0xFFFFFF);
  text_->refresh();
}

uint32_t Busy::textColor() const { return text_->fontColor(); }

void Busy::setTextStoreData(const platform::value::Value& storeData) {
  if (!storeData.asRecord()) return;
  text_->setStoreData(storeData, false, false, nullptr, true);
}

void Busy::startTimer() {
  // A timer_ of 0 means none is running. Without a loop it stays 0, so the ring is drawn but
  // stands still, and a later show tries again.
  if (timer_ != 0) return;
  auto* loop = platform::loop::MainLoop::current();
  if (!loop) return;
  // The timer holds only a weak reference, so it does not keep the layer alive.
  std::weak_ptr<platform::value::Instance> weak = weak_from_this();
  timerLoop_ = loop;
  timer_ = loop->addTimer(kTickMs, 0, [weak] {
    if (auto self = std::dynamic_pointer_cast<Busy>(weak.lock())) self->tick();
  });
}

void Busy::stopTimer() {
  // Cancels only on the loop that made the timer, and only while that loop is still the current
  // one; otherwise the stored pointer is compared but not used. The fields are reset either way,
  // so repeated calls do no harm.
  if (timer_ != 0 && timerLoop_ == platform::loop::MainLoop::current() && timerLoop_) {
    timerLoop_->cancel(timer_);
  }
  timer_ = 0;
  timerLoop_ = nullptr;
}

platform::value::ClassInfo Busy::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(component::UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Busy>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Busy::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::system
