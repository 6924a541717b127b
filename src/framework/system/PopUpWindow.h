#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"
#include "platform/display/Stage.h"

namespace orvo::framework::system {

class DragProxy;

// The pop-up window layer of the root system component, above the page stacks and below the
// anchored pop-ups: it shows one window at a time, centred or at the window's own position,
// over a veil (black at alpha 0.2 by default) that covers the whole layer. An invisible drag
// strip, 30 window pixels high, lies over the window's top edge and drags the window with it
// (kept inside the layer).
//
// Back modes, given with each window: "normal" draws the veil and a tap on it closes the
// window; "none" draws no veil, so touches outside the window reach what lies below; any other
// mode draws the veil invisible (alpha 0) when it ends with "transparent", else at 0.2, and a
// mode that begins with "modal" keeps a tap on the veil from closing the window.
//
// Full-screen mode (a window shown with an exit handler): the display is switched to full
// screen, the window is given the layer's size and has no strip. Closing it gives the window
// back its size and leaves it to its owner instead of destroying it; the exit handler runs
// only when the display comes back to the normal state (see the `fullScreen` handler).
//
// The layer's space is the screen's; sizes are window pixels. `global` is the first layer
// made; the root makes exactly one.
class PopUpWindow : public component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.system.PopUpWindow";
  static constexpr uint32_t kVeilColor = 0x000000;
  static constexpr double kVeilAlpha = 0.2;
  // The drag strip's height, in window pixels (not scaled).
  static constexpr double kStripHeight = 30;

  // Hidden, with its veil as skin and the drag strip as its first child; the first layer made
  // becomes `global`.
  PopUpWindow();
  ~PopUpWindow() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The first layer made, while it lives; null before.
  static PopUpWindow* global();

  // Shows `pop` on the global layer, first closing the window shown (under its own mode).
  // `exitFullScreemHander` (a function) selects the full-screen mode. The window shown, shown
  // again, takes the new settings without being closed. A null window, or no layer, shows
  // nothing.
  static void show(const std::shared_ptr<UIComponent>& pop, bool center = true,
                   std::u16string_view backMode = u"normal",
                   const Value& exitFullScreemHander = Value::null(), bool enableDrag = true);
  // Closes the window shown; with `pop` given, only when it is the one shown. A window shown
  // in full-screen mode gets its size back and is not destroyed; any other is destroyed. No
  // `disappear` handler runs.
  static void close(const std::shared_ptr<UIComponent>& pop = nullptr);

  // The window shown, or null.
  const std::shared_ptr<UIComponent>& currentPop() const { return current_; }
  // The window's size when it was shown.
  double realWidth() const { return realWidth_; }
  double realHeight() const { return realHeight_; }
  // Whether the layout centres the window; true until the first show.
  bool centerDisplay() const { return centerDisplay_; }
  const std::u16string& backMode() const { return backMode_; }
  const std::shared_ptr<DragProxy>& dragStrip() const { return strip_; }

  // The base refresh, then the layout.
  void refresh() override;
  // Lays the window out again when the size changed.
  bool sizeChange(double w, double h) override;
  void destory() override;

 private:
  void showWindow(const std::shared_ptr<UIComponent>& pop, bool center, std::u16string_view mode,
                  const Value& exitHandler, bool enableDrag);
  void closeWindow(const std::shared_ptr<UIComponent>& pop);
  // The veil over the whole layer, then the window and the strip over its top edge.
  void layout();
  void veilTapped(const Value& event);
  // A change of the display state while a full-screen window is shown: closes it and runs the
  // exit handler when the display is in the normal state and was last recorded so; otherwise
  // records the present state.
  void fullScreenChanged();
  platform::display::DisplayState displayState() const;
  bool fullScreenMode() const { return !exitHandler_.isNullish(); }

  std::shared_ptr<DragProxy> strip_;
  std::shared_ptr<UIComponent> current_;
  double realWidth_ = 0;
  double realHeight_ = 0;
  bool centerDisplay_ = true;
  std::u16string backMode_ = u"normal";
  Value exitHandler_ = Value::null();
  platform::display::DisplayState recorded_ = platform::display::DisplayState::Normal;
};

}  // namespace orvo::framework::system
