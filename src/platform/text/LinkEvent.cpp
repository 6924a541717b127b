/*
 * Sets up a bubbling event of type LINK that owns the text it reports.
 */
#include "platform/text/LinkEvent.h"

namespace orvo::platform::text {

LinkEvent::LinkEvent(std::u16string text)
    : Event(std::u16string(LINK), true), text_(std::move(text)) {}

std::u16string LinkEvent::classPath() const { return u"orvo.platform.text.LinkEvent"; }

}  // namespace orvo::platform::text
