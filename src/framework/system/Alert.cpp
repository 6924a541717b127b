#include "framework/system/Alert.h"

#include "platform/debug/Trace.h"

namespace orvo::framework::system {

using platform::value::Value;

void Alert::show(const Value& txt, const Value& /*click*/, const Value& /*buttonLabels*/) {
  // No alert layer exists yet: the message goes to the debug trace.
  platform::debug::Trace::write(txt.toString());
}

}  // namespace orvo::framework::system
