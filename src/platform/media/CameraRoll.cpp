/*
 * Asks the current settings for the album folder on each call and keeps no copy of the path or the
 * listing.
 */
#include "platform/media/CameraRoll.h"

#include <system_error>

#include "platform/media/PictureFiles.h"
#include "platform/system/Settings.h"

namespace orvo::platform::media {

namespace fs = std::filesystem;

bool CameraRoll::supportsBrowseForImage() {
  std::error_code ec;
  // With the error code, a failed lookup answers false instead of throwing.
  return fs::is_directory(folder(), ec);
}

fs::path CameraRoll::folder() { return fs::path(system::Settings::current().album()); }

std::vector<fs::path> CameraRoll::pictures() { return PictureFiles::list(folder()); }

}  // namespace orvo::platform::media
