#pragma once

#include <memory>

#include "platform/display/InteractiveObject.h"
#include "platform/input/Event.h"

namespace orvo::platform::input {

// Keyboard focus moved: focusOut at the object that lost it, then focusIn at the one that
// gained it. Both bubble.
class FocusEvent : public Event {
 public:
  static constexpr std::u16string_view FOCUS_IN{u"focusIn"};
  static constexpr std::u16string_view FOCUS_OUT{u"focusOut"};

  FocusEvent(std::u16string_view type, const std::shared_ptr<display::InteractiveObject>& related);
  std::u16string classPath() const override;

  // The other side of the move: the object gaining focus (for focusOut) or losing it (for
  // focusIn); null when there is none.
  std::shared_ptr<display::InteractiveObject> relatedObject() const { return related_.lock(); }

 private:
  std::weak_ptr<display::InteractiveObject> related_;
};

}  // namespace orvo::platform::input
