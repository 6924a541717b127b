#pragma once

#include <string>
#include <string_view>

#include "platform/input/Event.h"

namespace orvo::platform::text {

// A tap on an "event:" link of a text field: text() is what follows "event:" in the link's
// url ("event:服务协议" gives "服务协议"). Sent to the field; it bubbles.
class LinkEvent : public input::Event {
 public:
  static constexpr std::u16string_view LINK{u"link"};

  explicit LinkEvent(std::u16string text);
  std::u16string classPath() const override;

  const std::u16string& text() const { return text_; }

 private:
  std::u16string text_;
};

}  // namespace orvo::platform::text
