#pragma once

#include "platform/value/Value.h"

namespace orvo::framework::system {

// The message box layer of the root system component. Until the layer exists, messages go to
// the debug trace and nothing is shown.
class Alert {
 public:
  // Shows `txt` with buttons labelled by `buttonLabels` (one "确定" button when null or empty);
  // `click`, when a function, is called once with the label of the pressed button.
  static void show(const platform::value::Value& txt,
                   const platform::value::Value& click = platform::value::Value(),
                   const platform::value::Value& buttonLabels = platform::value::Value());
};

}  // namespace orvo::framework::system
