/*
 * Stores an event's type and bubbling flag and answers its targets. EventDispatcher, a friend,
 * sets both weak targets during a dispatch; the getters lock them and cast down from Instance.
 */
#include "platform/input/Event.h"

#include "platform/input/EventDispatcher.h"

namespace orvo::platform::input {

Event::Event(std::u16string type, bool bubbles) : type_(std::move(type)), bubbles_(bubbles) {}

Event::~Event() = default;

std::u16string Event::classPath() const { return u"orvo.platform.input.Event"; }

std::shared_ptr<EventDispatcher> Event::target() const {
  return std::dynamic_pointer_cast<EventDispatcher>(target_.lock());
}

// Null again after a dispatch, which clears it at the end, unlike the target.
std::shared_ptr<EventDispatcher> Event::currentTarget() const {
  return std::dynamic_pointer_cast<EventDispatcher>(currentTarget_.lock());
}

}  // namespace orvo::platform::input
