#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"
#include "platform/loop/MainLoop.h"
#include "platform/video/VideoStream.h"

namespace orvo::platform::video {
class VideoSurface;
}

namespace orvo::framework::component {

namespace videoplayer {
class FullScreenPresentation;
class VideoUI;
}  // namespace videoplayer

// Plays one video inside a screen: a file kept by the back end (a file id), a file path on
// the server, or a web address. The picture is letterboxed on a black ground, with the
// control bar (videoplayer::VideoUI, 100 pixels high, hidden until the metadata or the
// pointer shows it) along the bottom edge: play and pause, seeking on the time slider with
// the downloaded part as its second band, volume and mute, and full screen. The stream is
// the platform's (platform::video::VideoStream); its reports arrive on the main loop.
//
// Source addresses: a file id plays the server's download address of the file ("&auid="
// and the id); a text beginning with "http://" or "https://", or containing "http://"
// anywhere, is played as it is (only the first two can open); any other text is a server
// path ("&path=" and the encoded path); anything else plays nothing.
//
// Following the position: a 200 ms timer, running from the metadata until the stream
// closes, moves the time slider to the play position (without seeking) and the buffered
// band to the share of the file loaded, and writes the time text. It stops following while
// paused, after the end without `loop` and while the time slider's thumb is dragged.
//
// Full screen: only the player whose control was pressed takes the screen, as the current
// pop-up of the anchored pop-up layer (see videoplayer::FullScreenPresentation). A close of
// that pop-up from outside (the back key) counts as leaving full screen: the player goes back
// to its page, the window back to normal when the player had switched it, and the stream
// pauses. destory() does nothing while the player is presented so; a later one releases it.
class VideoPlayer : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.VideoPlayer";
  // The control bar's height and the band above it where the pointer shows it, in pixels.
  static constexpr double kBarHeight = 100;
  static constexpr double kPointerBand = 30;
  static constexpr double kTickMs = 200;

  VideoPlayer();
  ~VideoPlayer() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // --- The source ---
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // A different source: stored, the stream of the previous one closed, the metadata
  // forgotten, the timer stopped, the time slider and its band at 0; it plays when autoPlay
  // is on; then the change notification. The same source changes nothing.
  void setValue(const Value& v, bool oneLevel = true) override;
  // The address the stream plays for a source (see the class comment); nullopt for none.
  static std::optional<std::u16string> sourceAddress(const Value& source);

  // --- Playback ---
  // Before the metadata: starts the stream from the source address (nothing without a
  // source); after it: resumes. The bar shows playing.
  void play();
  // The bar shows not playing.
  void pause();
  // Moves the stream; once the metadata is known the band and the time text follow at once.
  void seek(double seconds);

  // --- Properties ---
  bool autoPlay() const { return autoPlay_; }
  void setAutoPlay(bool on) { autoPlay_ = on; }
  bool loop() const { return loop_; }
  void setLoop(bool on) { loop_ = on; }
  // Seconds; given to the stream when the metadata arrives.
  double bufferTime() const { return bufferTime_; }
  void setBufferTime(double seconds) { bufferTime_ = seconds; }
  // Clamped to [0, 1]; moves the volume slider, whose change sets the stream's volume.
  double volume() const { return volume_; }
  void setVolume(double v);
  // Whether the stream's volume is 0. Setting true or false mutes or unmutes as the mute
  // control does.
  bool muted() const;
  void setMuted(bool on);
  // The duration from the metadata (0 before), the play position and the download, in
  // seconds and bytes.
  double totalTime() const;
  double currentTime() const;
  double bytesLoaded() const;
  double bytesTotal() const;

  // "mm:ss", or "hh:mm:ss" from an hour on (hours uncapped); each part the whole number,
  // with a leading 0 below 10.
  static std::u16string formatTime(double seconds);

  // --- Parts ---
  const std::shared_ptr<platform::video::VideoSurface>& picture() const { return picture_; }
  const std::shared_ptr<videoplayer::VideoUI>& ui() const { return ui_; }
  const std::optional<platform::video::VideoMetadata>& metadata() const { return metadata_; }
  bool timerRunning() const { return timer_ != 0; }
  bool followingPosition() const { return follow_; }
  // Whether the player shows full screen in the pop-up layer.
  bool presentedFullScreen() const;

  // --- Life cycle ---
  // The black ground, the letterbox, the bar (player's width by 100, at the bottom edge),
  // its wiring, then the bar's own refresh.
  void refresh() override;
  bool sizeChange(double w, double h) override;
  // Nothing while presented full screen; otherwise stops the timer, lets go of the stream
  // and destroys the component.
  void destory() override;
  uint32_t backgroundColor() const override;
  bool storeChildren() const override { return false; }
  // basic (x, y, width, height, a browse box for the value picking an "flv", "f4v" or "mp4"
  // file, value field, enabled, visible, printVisible, change), skin, media.
  std::shared_ptr<ArrayList> propertyList() const override;
  // autoPlay, loop, bufferTime, volume and muted are at their default while they hold their
  // initial values.
  bool isDefault(std::u16string_view p) const override;

  // --- Steps run from the controls and the stream (public for the handler values) ---
  void playControl();
  void volumeControl();
  void fullScreenControl();
  void fullScreenChanged(const Value& event);

 private:
  friend class videoplayer::FullScreenPresentation;
  static PropertyAccessors buildTable(const PropertyAccessors& base);

  void letterbox();
  void layoutBar();
  void wire();
  void metadataArrived(const platform::video::VideoMetadata& m);
  void statusChanged(platform::video::StreamStatus status, const std::u16string& detail);
  void tick();
  void showTimeText();
  void showBand();
  // Moves the time slider without its change handler seeking.
  void setTimeSliderQuietly(double seconds);
  void startTimer();
  void stopTimer();
  void mute();
  void unmute();
  // Pointer input on the player.
  void pointerMoved(const Value& event);
  void tapped(const Value& event);
  void clicked();
  void wheel(const Value& event);
  std::optional<platform::display::Point> localPointer(const Value& event) const;

  std::shared_ptr<platform::video::VideoSurface> picture_;
  std::shared_ptr<videoplayer::VideoUI> ui_;
  std::unique_ptr<platform::video::VideoStream> stream_;
  std::unique_ptr<videoplayer::FullScreenPresentation> fullScreen_;
  Value source_ = Value::null();
  std::optional<platform::video::VideoMetadata> metadata_;
  bool autoPlay_ = true;
  bool loop_ = false;
  double bufferTime_ = 10;
  double volume_ = 0.5;
  std::optional<double> volumeBeforeMute_;
  platform::loop::MainLoop::TaskId timer_ = 0;
  platform::loop::MainLoop* timerLoop_ = nullptr;
  bool follow_ = true;
  bool touchMoved_ = false;
  bool touchTapped_ = false;
  // Keeps the time slider's change from seeking while the player moves it.
  bool quietSlider_ = false;
};

}  // namespace orvo::framework::component
