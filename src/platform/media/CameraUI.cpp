/*
 * Plays the camera from files: launch queues a deferred call on the current loop, which picks a
 * file through takePicture, reads it and dispatches a single event. The setting is read when that
 * call runs, not at launch. The turns of folders are static, so all cameras share them.
 */
#include "platform/media/CameraUI.h"

#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/debug/Trace.h"
#include "platform/loop/MainLoop.h"
#include "platform/media/MediaEvent.h"
#include "platform/media/PictureFiles.h"
#include "platform/system/Settings.h"
#include "platform/value/Array.h"

namespace orvo::platform::media {

namespace fs = std::filesystem;

CameraUI::CameraUI() = default;
CameraUI::~CameraUI() = default;

std::u16string CameraUI::classPath() const { return u"orvo.platform.media.CameraUI"; }

bool CameraUI::isSupported() { return !system::Settings::current().camera().empty(); }

std::optional<fs::path> CameraUI::takePicture(const std::string& source) {
  if (source.empty()) return std::nullopt;
  std::error_code ec;
  if (!fs::is_directory(source, ec)) {
    if (fs::is_regular_file(source, ec)) return fs::path(source);
    return std::nullopt;
  }
  const std::vector<fs::path> pictures = PictureFiles::list(source);
  if (pictures.empty()) return std::nullopt;
  // The turn of each folder; the list may change between launches, so the turn wraps.
  static std::map<std::string, size_t> turns;
  // A folder seen for the first time starts at turn 0.
  size_t& turn = turns[source];
  const fs::path taken = pictures[turn % pictures.size()];
  // With three pictures the stored turn goes 1, 2, 3, and 3 wraps to index 0 on the next call.
  turn = (turn % pictures.size()) + 1;
  return taken;
}

void CameraUI::launch(std::u16string_view mediaType) {
  loop::MainLoop* loop = loop::MainLoop::current();
  auto self = std::dynamic_pointer_cast<CameraUI>(shared_from_this());
  if (loop == nullptr || !self) return;
  const bool still = mediaType == u"image";
  // Holding self keeps the camera alive until the event is out. The media type is reduced to a
  // flag because the view's text may be gone by then.
  loop->callLater([self, still] {
    std::optional<std::vector<uint8_t>> bytes;
    if (still) {
      if (auto file = takePicture(system::Settings::current().camera())) {
        bytes = PictureFiles::read(*file);
        if (!bytes) debug::Trace::write("camera: the picture " + file->string() + " is unreadable");
      } else {
        debug::Trace::write("camera: no picture to take");
      }
    }
    // Bytes are still unset after any failure or for another media type, so those paths end in
    // CANCEL.
    if (bytes)
      self->dispatchEvent(std::make_shared<MediaEvent>(
          std::u16string(MediaEvent::COMPLETE), value::Value(value::ByteArray::make(*bytes))));
    else
      self->dispatchEvent(
          std::make_shared<MediaEvent>(std::u16string(MediaEvent::CANCEL), value::Value::null()));
  });
}

}  // namespace orvo::platform::media
