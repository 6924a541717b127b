#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/display/Sprite.h"

namespace orvo::platform::display {
class Bitmap;
class BitmapData;
}  // namespace orvo::platform::display

namespace orvo::platform::video {

// Where a stream's pictures show: a display object of a set size (in its parent's space)
// that draws the latest frame stretched over that size, bilinear filtered. Frames come as
// opaque ARGB pixels of any size; a frame of the size pixelSize() answers is drawn one pixel
// per pixel. Before the first frame, and after clear(), it draws nothing.
class VideoSurface : public display::Sprite {
 public:
  VideoSurface();
  ~VideoSurface() override;

  std::u16string classPath() const override;

  // The size the picture takes; a side below 0 is taken as 0.
  double displayWidth() const { return width_; }
  double displayHeight() const { return height_; }
  void setDisplaySize(double width, double height);
  // The display size in the pixels it takes on the screen (its global scale applied),
  // rounded, at least 1 by 1: the size frames are best made in.
  std::pair<int, int> pixelSize() const;

  // Shows a frame of width x height opaque pixels (0xAARRGGBB, row by row from the top
  // left); the alpha of the pixels is not read. Raises std::invalid_argument when the
  // pixels do not match the size or the size is beyond BitmapData's limits.
  void showFrame(int width, int height, std::span<const uint32_t> argb);
  // Whether a frame shows, and its size.
  bool hasFrame() const;
  int frameWidth() const;
  int frameHeight() const;
  // Shows nothing again.
  void clear();

 private:
  void fit();

  double width_ = 0;
  double height_ = 0;
  std::shared_ptr<display::BitmapData> frame_;
  std::shared_ptr<display::Bitmap> picture_;
};

}  // namespace orvo::platform::video
