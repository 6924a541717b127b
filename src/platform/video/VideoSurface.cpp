/*
 * Draws the latest video frame by scaling one hidden-until-needed child bitmap to the set display
 * size. A new size and a new frame both end in fit(), so they may come in either order.
 */
#include "platform/video/VideoSurface.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"

namespace orvo::platform::video {

VideoSurface::VideoSurface() : picture_(std::make_shared<display::Bitmap>(nullptr, true)) {
  picture_->setVisible(false);
  addChild(picture_);
}

VideoSurface::~VideoSurface() = default;

std::u16string VideoSurface::classPath() const { return u"orvo.platform.video.VideoSurface"; }

void VideoSurface::setDisplaySize(double width, double height) {
  width_ = std::isfinite(width) ? std::max(0.0, width) : 0;
  height_ = std::isfinite(height) ? std::max(0.0, height) : 0;
  fit();
}

std::pair<int, int> VideoSurface::pixelSize() const {
  // Two opposite corners are mapped to global space, so the scale of the parents counts: a width
  // of 100 under a global scale of 1.5 gives 150. The absolute value covers a mirrored parent, and
  // the clamp lifts an empty side to 1.
  const display::Point a = localToGlobal({0, 0});
  const display::Point b = localToGlobal({width_, height_});
  const auto side = [](double d) {
    return static_cast<int>(
        std::clamp(std::lround(std::abs(d)), 1L, static_cast<long>(display::BitmapData::kMaxSide)));
  };
  return {side(b.x - a.x), side(b.y - a.y)};
}

void VideoSurface::showFrame(int width, int height, std::span<const uint32_t> argb) {
  // The bitmap is replaced only when the frame size changes; frames of the same size are written
  // into the one already attached.
  if (!frame_ || frame_->width() != width || frame_->height() != height) {
    frame_ = std::make_shared<display::BitmapData>(width, height, false, 0xFF000000);
    picture_->setBitmapData(frame_);
  }
  frame_->setPixels(argb);
  picture_->setVisible(true);
  fit();
}

bool VideoSurface::hasFrame() const { return frame_ && picture_->visible(); }

int VideoSurface::frameWidth() const { return frame_ ? frame_->width() : 0; }

int VideoSurface::frameHeight() const { return frame_ ? frame_->height() : 0; }

void VideoSurface::clear() {
  picture_->setVisible(false);
  picture_->setBitmapData(nullptr);
  frame_.reset();
}

void VideoSurface::fit() {
  if (!frame_) return;
  // A frame 640 wide on a surface 320 wide gets a scale of 0.5.
  picture_->setScaleX(width_ / frame_->width());
  picture_->setScaleY(height_ / frame_->height());
}

}  // namespace orvo::platform::video
