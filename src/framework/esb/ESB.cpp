/*
 * Turns each bus call into a new AMF3 object and passes the arguments straight on. Nothing is
 * stored here, because that object keeps itself alive until its answer is reported, so the
 * temporary pointer may go at once.
 */
#include "framework/esb/ESB.h"

#include "framework/esb/AMF3.h"
#include "platform/value/Array.h"

namespace orvo::framework::esb {

using platform::value::Value;

void ESB::send4(std::u16string_view classPath, std::u16string_view methodName,
                const std::shared_ptr<platform::value::Array>& args, const Value& resultHander) {
  // With null for both failure callbacks, a server error or a network failure reaches the user as
  // AMF3's own alert, and the caller's result callback does not run.
  AMF3::make()->sendMessage(Value(0), classPath, methodName, args, resultHander, Value::null(),
                            Value::null());
}

void ESB::send(const Value& auid, std::u16string_view classPath, std::u16string_view methodName,
               const std::shared_ptr<platform::value::Array>& args, const Value& resultHander) {
  AMF3::make()->sendMessage(auid, classPath, methodName, args, resultHander, Value::null(),
                            Value::null());
}

void ESB::send3(const Value& auid, std::u16string_view classPath, std::u16string_view methodName,
                const std::shared_ptr<platform::value::Array>& args, const Value& resultHander,
                const Value& errorHander, const Value& IOErrorHander, const Value& /*timeout*/,
                const Value& /*compression*/, const Value& /*address*/) {
  AMF3::make()->sendMessage(auid, classPath, methodName, args, resultHander, errorHander,
                            IOErrorHander);
}

void ESB::comet() {}

}  // namespace orvo::framework::esb
