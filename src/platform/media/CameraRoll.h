#pragma once

#include <filesystem>
#include <vector>

namespace orvo::platform::media {

// The device's picture album: on this machine the folder of the album setting
// (Settings::album, by default the user's pictures folder). The browser that lets the user
// pick one of them is the framework's.
class CameraRoll {
 public:
  CameraRoll() = delete;

  // Whether the device can browse its pictures: the album folder exists.
  static bool supportsBrowseForImage();
  static std::filesystem::path folder();
  // The album's pictures, by name (see PictureFiles::list).
  static std::vector<std::filesystem::path> pictures();
};

}  // namespace orvo::platform::media
