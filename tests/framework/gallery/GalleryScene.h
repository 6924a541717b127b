#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "framework/system/OrvoSystem.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/system/Settings.h"

namespace orvo::framework::component::test {

// A headless stage with a root system component of its size and the theme in its initial
// state (ratio 1) and a fresh app data folder whose picture cache the test may seed, all put
// back afterwards. Frames run at 60 per second.
class GalleryScene {
 public:
  static constexpr double kFrameMs = 1000.0 / 60;

  explicit GalleryScene(int width = 720, int height = 400);
  ~GalleryScene();
  GalleryScene(const GalleryScene&) = delete;
  GalleryScene& operator=(const GalleryScene&) = delete;

  // One frame on the virtual clock.
  void frame() { stage.advance(kFrameMs); }
  // A straight drag by dx from (x, y) taking `ms`, in five moves.
  void swipe(double x, double y, double dx, double ms);

  // Puts a small picture into the picture cache under the cloud key's full-size and 200 x 200
  // thumbnail addresses, so that both show without a download; answers the thumbnail address.
  std::u16string seed(const std::u16string& key);

  std::filesystem::path dataFolder;
  platform::system::Settings previous;
  platform::headless::HeadlessStage stage;
  std::shared_ptr<system::OrvoSystem> root;
};

}  // namespace orvo::framework::component::test
