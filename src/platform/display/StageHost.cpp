/*
 * Ties a stage to a main loop and to the surface it is rendered into. The loop drives frame, the
 * stage's frame rate drives the loop, and render passes the stage's current colour on each call
 * because setColor notifies nobody.
 */
#include "platform/display/StageHost.h"

#include "platform/input/Event.h"

namespace orvo::platform::display {

StageHost::StageHost(int width, int height, loop::MainLoop& loop)
    : loop_(loop),
      stage_(std::make_shared<Stage>(width, height)),
      input_(*stage_),
      surface_(stage_->stageWidth(), stage_->stageHeight()) {
  // The handler hears only later changes, so the initial rate is handed over here.
  loop_.setFrameRate(stage_->frameRate());
  stage_->setFrameRateHandler([this](double fps) { loop_.setFrameRate(fps); });
  loop_.setFrameHandler([this] { frame(); });
}

StageHost::~StageHost() {
  // Both handlers capture this, and the shared stage can outlive the host.
  loop_.setFrameHandler(nullptr);
  stage_->setFrameRateHandler(nullptr);
}

void StageHost::frame() {
  input::EventDispatcher::broadcast(input::Event::ENTER_FRAME);
  if (frameListener_) frameListener_();
}

void StageHost::resize(int width, int height) {
  stage_->resize(width, height);
  // Compared with the stage's size, not the arguments, because the stage raises sizes below 1.
  if (surface_.width() != stage_->stageWidth() || surface_.height() != stage_->stageHeight())
    surface_ = Surface(stage_->stageWidth(), stage_->stageHeight());
}

const std::vector<PixelRect>& StageHost::render() {
  renderer_.setBackground(stage_->color());
  return renderer_.render(*stage_, surface_);
}

}  // namespace orvo::platform::display
