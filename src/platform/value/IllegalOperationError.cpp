/*
 * Gives the base class a UTF-8 copy of the message before the UTF-16 original is moved into
 * message_.
 */
#include "platform/value/IllegalOperationError.h"

#include "platform/value/Utf.h"

namespace orvo::platform::value {

IllegalOperationError::IllegalOperationError(std::u16string message)
    : std::runtime_error(toUtf8(message)), message_(std::move(message)) {}

}  // namespace orvo::platform::value
