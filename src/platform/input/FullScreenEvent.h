#pragma once

#include "platform/input/Event.h"

namespace orvo::platform::input {

// The stage entered or left full-screen display (sent to the stage, not bubbling).
class FullScreenEvent : public Event {
 public:
  static constexpr std::u16string_view FULL_SCREEN{u"fullScreen"};

  explicit FullScreenEvent(bool fullScreen);
  std::u16string classPath() const override;

  // The state now.
  bool fullScreen() const { return fullScreen_; }

 private:
  bool fullScreen_;
};

}  // namespace orvo::platform::input
