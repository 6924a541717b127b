/*
 * Contains errors from callbacks by catching them, tracing one line and returning false. The
 * platform's own error type is caught first because its message is already UTF-16, while what()
 * has to be decoded.
 */
#include "platform/loop/CallbackGuard.h"

#include <exception>
#include <string>

#include "platform/debug/Trace.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Utf.h"

namespace orvo::platform::loop {

namespace {
void report(std::u16string_view context, std::u16string_view message) {
  std::u16string line(context);
  line += u": ";
  line += message;
  debug::Trace::write(line);
}
}  // namespace

bool CallbackGuard::run(std::u16string_view context, const std::function<void()>& callback) {
  try {
    callback();
    return true;
  } catch (const value::IllegalOperationError& e) {
    report(context, e.message());
  } catch (const std::exception& e) {
    report(context, value::fromUtf8(e.what()));
  } catch (...) {
    // Thrown values of other types carry no readable text, but must still not reach the caller.
    report(context, u"unknown error");
  }
  return false;
}

}  // namespace orvo::platform::loop
