#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/EventDispatcher.h"

namespace orvo::platform::media {

// The device camera, for one still picture per launch. This machine has no camera: the
// camera setting (Settings::camera) names what it "takes": a picture file, taken every time,
// or a folder whose pictures are taken in turn, by name, starting again after the last.
//
// The outcome always comes later, from the main loop, as one MediaEvent dispatched on this
// object: COMPLETE with the picture's bytes, or CANCEL. Every failure (no source, a folder
// without pictures, an unreadable or oversized file, a kind other than "image") is reported
// as CANCEL, so that a caller waiting for the camera is never left waiting. A launched camera
// keeps itself alive until its outcome is delivered.
class CameraUI : public input::EventDispatcher {
 public:
  CameraUI();
  ~CameraUI() override;

  std::u16string classPath() const override;

  // Whether the device offers a camera (a camera source is set).
  static bool isSupported();

  // Starts the camera for `mediaType` ("image": a still picture). Nothing happens without a
  // main loop or when this object is not owned by a shared pointer.
  void launch(std::u16string_view mediaType);

  // The file a launch with `source` takes next, and moves the turn of a folder on; nullopt
  // when `source` holds no picture.
  static std::optional<std::filesystem::path> takePicture(const std::string& source);
};

}  // namespace orvo::platform::media
