/*
 * Builds the three forms of answer; failed() looks only at whether an error is set, so even an
 * empty error text makes a failure.
 */
#include "server/rpc/CallAnswer.h"

namespace orvo::server::rpc {

CallAnswer CallAnswer::ok(platform::value::Value data) {
  CallAnswer a;
  a.data = std::move(data);
  return a;
}

CallAnswer CallAnswer::fail(std::u16string text) {
  CallAnswer a;
  a.error = std::move(text);
  return a;
}

CallAnswer CallAnswer::okWithWarning(platform::value::Value data, std::u16string warning) {
  CallAnswer a;
  a.data = std::move(data);
  a.warning = std::move(warning);
  return a;
}

}  // namespace orvo::server::rpc
