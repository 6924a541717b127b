#pragma once

#include <string>
#include <string_view>

#include "platform/input/Event.h"
#include "platform/value/Value.h"

namespace orvo::platform::media {

// The outcome of a camera or an album: a picture taken or chosen (its encoded bytes in
// `data`, as the device stored them) or the user's leaving without one (`data` null).
// Dynamic code reads the picture as the event's "data" property.
class MediaEvent : public input::Event {
 public:
  // The camera took a picture.
  static constexpr std::u16string_view COMPLETE{u"complete"};
  // The album's picture was chosen.
  static constexpr std::u16string_view SELECT{u"select"};
  // The user left without a picture (also every failure of the device).
  static constexpr std::u16string_view CANCEL{u"cancel"};

  MediaEvent(std::u16string type, value::Value data);

  std::u16string classPath() const override;
  value::Value getProperty(std::u16string_view name) const override;

  const value::Value& data() const { return data_; }

 private:
  value::Value data_;
};

}  // namespace orvo::platform::media
