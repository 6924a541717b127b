/*
 * Carries a picture or null beside the event's type, and answers both by name for dynamic code;
 * other names go to the base event.
 */
#include "platform/media/MediaEvent.h"

#include <utility>

namespace orvo::platform::media {

MediaEvent::MediaEvent(std::u16string type, value::Value data)
    : input::Event(std::move(type)), data_(std::move(data)) {}

std::u16string MediaEvent::classPath() const { return u"orvo.platform.media.MediaEvent"; }

value::Value MediaEvent::getProperty(std::u16string_view name) const {
  if (name == u"data") return data_;
  if (name == u"type") return value::Value(type());
  return input::Event::getProperty(name);
}

}  // namespace orvo::platform::media
