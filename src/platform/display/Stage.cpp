#include "platform/display/Stage.h"

#include <algorithm>

namespace orvo::platform::display {

Stage::Stage(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

Stage::~Stage() = default;

std::u16string Stage::classPath() const { return u"orvo.platform.display.Stage"; }

}  // namespace orvo::platform::display
