/*
 * Holds the interface's out-of-line destructor, which lets sources be deleted through it.
 */
#include "platform/video/ByteSource.h"

namespace orvo::platform::video {

ByteSource::~ByteSource() = default;

}  // namespace orvo::platform::video
