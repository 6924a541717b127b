#pragma once

#include <string>
#include <string_view>

#include "platform/system/Clipboard.h"

namespace orvo::platform::sdl {

// The window system's clipboard through SDL; usable while SDL's video subsystem is up (an
// SdlWindow installs it while its window is open). A failure of the window system reads as an
// empty clipboard and loses the copy.
class SdlClipboard : public system::Clipboard {
 public:
  std::u16string text() const override;
  void setText(std::u16string_view text) override;
};

}  // namespace orvo::platform::sdl
