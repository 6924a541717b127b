/*
 * Shows one window at a time over a veil, either in place or filling the layer in full-screen
 * mode, which an exit handler asks for. The statics forward to the first layer made; showWindow
 * sets the mode, the veil and the window, and layout then positions everything. Window and drag
 * strip follow each other: layout puts the strip over the window's top edge, and dragging the
 * strip moves the window. Closing destroys an ordinary window but gives a full-screen one back at
 * its earlier size.
 */
#include "framework/system/PopUpWindow.h"

#include <cmath>

#include "framework/system/DragProxy.h"
#include "platform/debug/Trace.h"
#include "platform/input/Event.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::framework::system {

using component::UIComponent;
using platform::display::DisplayState;
using platform::value::makeFunction;
using platform::value::Value;

namespace {

PopUpWindow* globalLayer = nullptr;

// Halves upward.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

}  // namespace

PopUpWindow::PopUpWindow() : strip_(std::make_shared<DragProxy>()) {
  setBackground(true);
  setBackgroundColor(kVeilColor);
  setBackgroundAlpha(kVeilAlpha);
  setBorder(false);
  setVisible(false);
  // Handlers reach the layer through the component they run on, so none holds it.
  setClick(makeFunction([](Value ui, Value event) {
    if (auto layer = ui.as<PopUpWindow>()) layer->veilTapped(event);
  }));
  // The handler runs when the full-screen state changes, so leaving full screen by other means
  // than closeWindow is noticed too.
  setFullScreen(makeFunction([](Value ui) {
    if (auto layer = ui.as<PopUpWindow>()) layer->fullScreenChanged();
  }));

  strip_->setMouseDragEnabled(true);
  strip_->setAutoDrag(true);
  strip_->setBackgroundAlpha(0);
  strip_->setBorder(false);
  // The layer is found through the strip's parent at each drag step, and the window takes over the
  // strip's position unchanged.
  strip_->setDraging(makeFunction([](Value ui) {
    auto strip = ui.as<UIComponent>();
    auto* layer = strip ? dynamic_cast<PopUpWindow*>(strip->parent()) : nullptr;
    if (layer && layer->current_) layer->current_->moveTo(strip->x(), strip->y());
  }));
  strip_->refresh();
  addChild(strip_);
  // Later layers do not take over, not even once the first one is gone, because this test is made
  // only during construction.
  if (!globalLayer) globalLayer = this;
}

PopUpWindow::~PopUpWindow() {
  if (globalLayer == this) globalLayer = nullptr;
}

std::u16string PopUpWindow::classPath() const { return std::u16string(kClassPath); }

PopUpWindow* PopUpWindow::global() { return globalLayer; }

void PopUpWindow::show(const std::shared_ptr<UIComponent>& pop, bool center,
                       std::u16string_view backMode, const Value& exitFullScreemHander,
                       bool enableDrag) {
  if (!pop) return;
  if (!globalLayer) {
    platform::debug::Trace::write(u"PopUpWindow.show: there is no pop-up window layer");
    return;
  }
  globalLayer->showWindow(pop, center, backMode, exitFullScreemHander, enableDrag);
}

void PopUpWindow::close(const std::shared_ptr<UIComponent>& pop) {
  if (globalLayer) globalLayer->closeWindow(pop);
}

DisplayState PopUpWindow::displayState() const {
  const auto* s = stage();
  return s ? s->displayState() : DisplayState::Normal;
}

void PopUpWindow::showWindow(const std::shared_ptr<UIComponent>& pop, bool center,
                             std::u16string_view mode, const Value& exitHandler, bool enableDrag) {
  // The window shown, shown again, is not closed first: that would destroy it.
  if (pop != current_ || fullScreenMode()) closeWindow(nullptr);
  // Kept alive here: the window may be dropped by its owner during the display switch.
  const std::shared_ptr<UIComponent> window = pop;
  if (!exitHandler.isNullish()) {
    // Recorded before the switch, because fullScreenChanged compares later states with the one
    // from which the window was shown.
    recorded_ = displayState();
    exitHandler_ = exitHandler;
    if (auto* s = stage(); s && s->displayState() == DisplayState::Normal)
      s->setDisplayState(DisplayState::FullScreen);
    strip_->setVisible(false);
  } else {
    exitHandler_ = Value::null();
    strip_->setVisible(enableDrag);
  }
  setVisible(true);
  if (current_ != window) {
    current_ = window;
    // The size is saved before layout can stretch the window; closeWindow gives it back after full
    // screen.
    realWidth_ = window->width();
    realHeight_ = window->height();
    // Index 0 puts the window under the strip, so the strip gets the drags along the top edge.
    addChildAt(window, 0);
  }

  centerDisplay_ = center;
  backMode_ = std::u16string(mode);
  if (backMode_ == u"normal") {
    setBackground(true);
    setBackgroundAlpha(kVeilAlpha);
  } else if (backMode_ == u"none") {
    setBackground(false);
  } else {
    setBackground(true);
    // The start and the end of the mode count separately: an ending "transparent" clears the veil
    // here, while a beginning "modal" makes veilTapped ignore taps. A mode with both has an
    // invisible veil that a tap does not close.
    setBackgroundAlpha(backMode_.ends_with(u"transparent") ? 0 : kVeilAlpha);
  }
  layout();
}

void PopUpWindow::closeWindow(const std::shared_ptr<UIComponent>& pop) {
  if (pop && pop != current_) return;
  // The layer is consistent before anything the close sets off (the display switch may run
  // the full-screen walk, which comes back here).
  const std::shared_ptr<UIComponent> closed = std::move(current_);
  current_ = nullptr;
  // Taken before the handler is cleared, so the branches below follow the mode in which the window
  // was shown.
  const bool fullScreen = fullScreenMode();
  exitHandler_ = Value::null();
  setVisible(false);
  if (!closed) return;
  if (closed->parent() == this) removeChild(closed.get());
  if (fullScreen) {
    if (auto* s = stage(); s && s->displayState() != DisplayState::Normal)
      s->setDisplayState(DisplayState::Normal);
    closed->sizeChange(realWidth_, realHeight_);
  } else {
    closed->destory();
  }
}

void PopUpWindow::layout() {
  drawSkin();
  if (!current_) return;
  if (fullScreenMode()) {
    // In full-screen mode the window gets the layer's size and is not moved; centring applies
    // otherwise.
    current_->sizeChange(width(), height());
  } else if (centerDisplay_) {
    // Rounding keeps the window on whole pixels: a layer 800 wide and a window 333 wide give
    // 233.5, so x = 234. A centred window that was dragged returns to the centre at the next
    // layout.
    current_->moveTo(roundHalfUp((width() - current_->width()) / 2),
                     roundHalfUp((height() - current_->height()) / 2));
  }
  // Must follow the window's placing, since the strip copies its final position and width.
  strip_->moveTo(current_->x(), current_->y());
  strip_->sizeChange(current_->width(), kStripHeight);
}

void PopUpWindow::refresh() {
  UIComponent::refresh();
  layout();
}

bool PopUpWindow::sizeChange(double w, double h) {
  const bool changed = UIComponent::sizeChange(w, h);
  // An unchanged size skips the layout, so a dragged window stays where it is.
  if (changed) layout();
  return changed;
}

void PopUpWindow::veilTapped(const Value& event) {
  auto e = event.as<platform::input::Event>();
  if (!e || e->target().get() != this) return;
  if (backMode_.starts_with(u"modal")) return;
  closeWindow(nullptr);
}

void PopUpWindow::fullScreenChanged() {
  if (!current_ || !fullScreenMode()) return;
  const DisplayState now = displayState();
  // Closes only when Normal is found and was also the state recorded. A window shown while the
  // stage was already full screen has FullScreen recorded, so the first return to Normal is just
  // noted and the window stays.
  if (now == DisplayState::Normal && recorded_ == DisplayState::Normal) {
    // Copied first because closeWindow clears the member. The handler runs last, when the layer is
    // empty again and can take another window.
    const Value exit = exitHandler_;
    closeWindow(nullptr);
    if (auto f = exit.asFunction()) f->call({});
  } else {
    recorded_ = now;
  }
}

void PopUpWindow::destory() {
  // A full-screen window goes back to its owner; any other goes with the layer.
  closeWindow(nullptr);
  UIComponent::destory();
}

platform::value::ClassInfo PopUpWindow::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<PopUpWindow>(); };
  c.statics.emplace(
      u"close", Value(makeFunction([](Value pop) { PopUpWindow::close(pop.as<UIComponent>()); })));
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return PopUpWindow::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::system
