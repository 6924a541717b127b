#pragma once

#include <string>
#include <string_view>

#include "platform/input/EventDispatcher.h"
#include "platform/media/CameraUI.h"
#include "platform/value/Value.h"

namespace orvo::framework::component {

// The camera launcher: the device camera (platform::media::CameraUI) for one still picture,
// reporting once. Start it with launch("image") and set `complete` and `cancel` right after;
// the outcome always comes later.
//
// The first outcome stops the launcher listening for both, then runs the matching function:
// one that declares exactly one parameter gets (launcher), any other (launcher, event), the
// event's `data` being the picture's bytes. A null function is skipped. Both functions are
// dropped once the outcome ran, so a function that holds the launcher makes no lasting cycle.
// Every failure of the camera arrives as a cancellation.
class MediaUI : public platform::media::CameraUI {
 public:
  using Value = platform::value::Value;

  MediaUI();
  ~MediaUI() override;

  std::u16string classPath() const override;
  Value getProperty(std::u16string_view name) const override;
  bool setProperty(std::u16string_view name, Value v) override;

  // Runs when the camera returns a picture.
  Value complete = Value::null();
  // Runs when the user leaves the camera without a picture.
  Value cancel = Value::null();

  // Whether the launcher still waits for its outcome.
  bool listening() const { return completeId_ != 0; }

 private:
  void outcome(platform::input::Event& event, bool taken);

  platform::input::EventDispatcher::ListenerId completeId_ = 0;
  platform::input::EventDispatcher::ListenerId cancelId_ = 0;
};

}  // namespace orvo::framework::component
