#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::framework::component {
class UIComponent;
}
namespace orvo::framework::system {
class Application;
}

namespace orvo::teacher::user::register_ {

// What the register and reset calls answer: null or "" when done, else the refusal as a
// text, shown as it comes.
class RegistrationReply {
 public:
  RegistrationReply() = delete;

  // Done: `success` is shown, and once its button is pressed `back` runs on the page stack
  // that holds `page` (nothing when the page has gone meanwhile). A text is shown as it
  // comes; an answer of any other kind shows "操作失败！". Nothing else changes then.
  static void finish(const std::weak_ptr<framework::component::UIComponent>& page,
                     const platform::value::Value& reply, std::u16string_view success,
                     std::function<void(framework::system::Application&)> back);
};

}  // namespace orvo::teacher::user::register_
