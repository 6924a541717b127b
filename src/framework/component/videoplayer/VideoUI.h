#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::icon {
class Icon;
class MenuIcon;
}  // namespace orvo::framework::icon

namespace orvo::framework::component {
class Label;
class Slider;
}  // namespace orvo::framework::component

namespace orvo::framework::component::videoplayer {

// The control bar of the video player: a translucent strip (0x5A5A5A at alpha 0.2 while
// unset) with the play position as a slider over a time text, a round play control, a mute
// control with a volume slider and a full-screen control. The bar only lays out its controls
// and switches their pictures; the player wires them to the stream, sets the texts and marks,
// and shows and hides the bar.
//
// Layout, in plain pixels of the bar (W by H): the play control 45 by 45 at ((W − 45) / 2,
// H − 50); the full-screen control 20 by 20 at W − 35, the mute control 18 by 18 at the play
// control's x + 65 and the volume slider 80 by 20 right after it (+ 23), each centred on the
// play control's middle; the time slider W − 30 by 25 at x 15, 10 pixels above the play
// control; the time text 100 wide at x 15, centred on the play control's middle.
//
// The sliders' value changes stay inside the bar (they do not bubble); their change
// handlers still run.
class VideoUI : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.videoplayer.VideoUI";
  static constexpr uint32_t kPlayedColor = 0x33AEEC;
  static constexpr uint32_t kBufferedColor = 0x555555;
  static constexpr uint32_t kRestColor = 0xCACACA;

  // The controls, made and added at once (time text, time slider, play, mute, volume slider,
  // full screen), with the play, volume and full-screen pictures.
  VideoUI();
  ~VideoUI() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  double backgroundAlpha() const override;
  uint32_t backgroundColor() const override;

  // --- Controls ---
  const std::shared_ptr<Label>& currentAndTotalTimeUI() const { return currentAndTotalTimeUI_; }
  const std::shared_ptr<Slider>& timeSlider() const { return timeSlider_; }
  const std::shared_ptr<icon::MenuIcon>& playIcon() const { return playIcon_; }
  const std::shared_ptr<icon::Icon>& volumeIcon() const { return volumeIcon_; }
  const std::shared_ptr<Slider>& volumeSlider() const { return volumeSlider_; }
  const std::shared_ptr<icon::Icon>& fulllScreenIcon() const { return fulllScreenIcon_; }

  // --- Pictures of the controls; a change shows at the next change of the matching mark ---
  static constexpr std::u16string_view kPlayIconPath = u"图标/菜单/播放";
  static constexpr std::u16string_view kPauseIconPath = u"图标/菜单/暂停";
  static constexpr std::u16string_view kVolumeIconPath = u"图标/菜单/音量";
  static constexpr std::u16string_view kMutedIconPath = u"图标/菜单/静音";
  static constexpr std::u16string_view kFullScreenIconPath = u"图标/菜单/全屏";
  static constexpr std::u16string_view kExitFullScreenIconPath = u"图标/菜单/退出全屏";
  std::u16string playIconPath{kPlayIconPath};
  std::u16string pauseIconPath{kPauseIconPath};
  std::u16string volumeIconPath{kVolumeIconPath};
  std::u16string mutedIconPath{kMutedIconPath};
  std::u16string fullScreenIconPath{kFullScreenIconPath};
  std::u16string exitFullScreenIconPath{kExitFullScreenIconPath};

  // --- Marks and texts; setting one to the value it has changes nothing ---
  // "00:00" while unset; the time text reads currentTime + "/" + totalTime.
  std::u16string currentTime() const { return currentTime_.value_or(u"00:00"); }
  void setCurrentTime(const std::u16string& t);
  std::u16string totalTime() const { return totalTime_.value_or(u"00:00"); }
  void setTotalTime(const std::u16string& t);
  // The play control shows pauseIconPath while playing and playIconPath otherwise.
  bool playing() const { return playing_; }
  void setPlaying(bool on);
  // The mute control shows mutedIconPath while muted and volumeIconPath otherwise.
  bool muted() const { return muted_; }
  void setMuted(bool on);
  // The full-screen control shows exitFullScreenIconPath while on and fullScreenIconPath
  // otherwise.
  bool isFullScreen() const { return isFullScreen_; }
  void setIsFullScreen(bool on);

  // --- Life cycle ---
  // The skin, then every control sized, placed, set up and refreshed.
  void refresh() override;
  // When the size changed, places the controls again (the time slider takes the new width
  // less 30); answers whether it changed.
  bool sizeChange(double w, double h) override;

 private:
  static PropertyAccessors buildTable(const PropertyAccessors& base);
  void layout();
  void showTime();

  std::shared_ptr<Label> currentAndTotalTimeUI_;
  std::shared_ptr<Slider> timeSlider_;
  std::shared_ptr<icon::MenuIcon> playIcon_;
  std::shared_ptr<icon::Icon> volumeIcon_;
  std::shared_ptr<Slider> volumeSlider_;
  std::shared_ptr<icon::Icon> fulllScreenIcon_;
  std::optional<std::u16string> currentTime_;
  std::optional<std::u16string> totalTime_;
  bool playing_ = false;
  bool muted_ = false;
  bool isFullScreen_ = false;
};

}  // namespace orvo::framework::component::videoplayer
