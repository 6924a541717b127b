#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/input/EventDispatcher.h"
#include "platform/value/Value.h"

namespace orvo::framework::component {
class UIComponent;
}

namespace orvo::framework::tools {

// The camera-roll browser: shows the album's pictures (platform::media::CameraRoll) in a
// full-screen picker of the anchored pop-up layer, a grid of thumbnails under a "取消" row,
// and reports once: `select` when a picture is tapped, `cancel` when the picker is left
// ("取消", the back key, or a picker that cannot be shown). A function declaring one
// parameter gets (browser), any other (browser, event), the event's `data` holding the
// chosen file's bytes; a null function is skipped. Both functions are dropped after the
// report, so they may hold the browser. While shown, the picker keeps the browser alive.
class MediaLib : public platform::input::EventDispatcher {
 public:
  using Value = platform::value::Value;

  // At most this many pictures are offered (the first by name).
  static constexpr size_t kMaxShown = 60;

  MediaLib();
  ~MediaLib() override;

  std::u16string classPath() const override;

  Value select = Value::null();
  Value cancel = Value::null();

  // Whether the device can browse its pictures (the album folder exists).
  static bool supportsBrowseForImage();

  // Shows the picker. `options` ({width, height} of the picture wanted) is accepted and
  // does not change the file handed over: the upload scales it. The report comes later.
  void browseForImage(const Value& options = Value::null());

  // The picker while shown, or null.
  std::shared_ptr<component::UIComponent> picker() const { return picker_.lock(); }

 private:
  void report(bool chosen, const Value& bytes);

  // The layer owns the picker, and the picker's handlers own the browser until it reports.
  std::weak_ptr<component::UIComponent> picker_;
  bool reported_ = false;
};

}  // namespace orvo::framework::tools
