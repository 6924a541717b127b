#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/component/Text.h"
#include "framework/component/UIComponent.h"
#include "platform/loop/MainLoop.h"

namespace orvo::platform::display {
class Shape;
}

namespace orvo::framework::system {

// The busy indicator layer of the root system component: a faint veil over the whole root
// that takes every touch while shown, a ring of twelve dots growing in size that turns by 30
// degrees every 100 ms, and an optional text line under it (a Text without background,
// centred, as wide as the layer). It keeps no count: every show
// shows it and the first close hides it, whoever showed it. Hidden with its timer stopped
// while idle.
class Busy : public component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.system.Busy";
  static constexpr uint32_t kDefaultColor = 0xA6A6A6;
  static constexpr double kTickMs = 100;
  static constexpr double kStepDegrees = 30;
  // Radius of the ring in design pixels (scaled by Theme::ratio).
  static constexpr double kRingRadius = 45;
  // The text line's top below the layer's centre, in window pixels.
  static constexpr double kTextOffset = 55;

  // The first layer made becomes `global`; later ones do not replace it.
  Busy();
  ~Busy() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The first busy layer made, while it lives; null before. Owned by the root.
  static Busy* global();

  // Shows the veil and the ring drawn in `color`; the text line shows exactly when
  // `showText`. Starts the timer unless it is running.
  void show(uint32_t color = kDefaultColor, bool showText = false);
  // Hides the layer and stops the timer.
  void close();
  // Sets the text line's content and settings from store data (a record of "args" and
  // "value", as UIComponent::getStoreData writes it) and draws it again. Anything but a
  // record changes nothing.
  void setTextStoreData(const platform::value::Value& storeData);

  void refresh() override;
  bool sizeChange(double w, double h) override;
  void destory() override;

  // How far the ring has turned, clockwise, in degrees (0 to 330).
  double ringRotation() const { return rotation_; }
  uint32_t ringColor() const { return color_; }
  bool timerRunning() const { return timer_ != 0; }
  const std::shared_ptr<platform::display::Shape>& ring() const { return ring_; }
  const std::shared_ptr<component::Text>& textLine() const { return text_; }
  // The text line's font colour (grows by 10 at every tick, within 24 bits).
  uint32_t textColor() const;

 private:
  void layout();
  void drawRing();
  void tick();
  void startTimer();
  void stopTimer();

  std::shared_ptr<platform::display::Shape> ring_;
  std::shared_ptr<component::Text> text_;
  uint32_t color_ = kDefaultColor;
  double rotation_ = 0;
  platform::loop::MainLoop::TaskId timer_ = 0;
  platform::loop::MainLoop* timerLoop_ = nullptr;
};

}  // namespace orvo::framework::system
