#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/video/VideoStream.h"

namespace orvo::platform::video {
class VideoSurface;
}

namespace orvo::framework::component::test {

// The tests' stand-in for the platform's stream: it records what the player asks, answers
// as the test scripts it, and keeps its position on the current loop's (virtual) clock while
// it plays. Pause and resume are reported at the loop's next turn, as the platform's stream
// reports them; the script's reports go out at once.
class ScriptedStream : public platform::video::VideoStream {
 public:
  // Installs the factory that makes scripted streams for as long as it lives.
  class Install {
   public:
    Install();
    ~Install();
    // The streams made, oldest first.
    const std::vector<ScriptedStream*>& streams() const { return made(); }
    ScriptedStream& last() const { return *made().back(); }
  };

  ScriptedStream();
  ~ScriptedStream() override;

  void attachSurface(std::shared_ptr<platform::video::VideoSurface> surface) override;
  void play(const std::u16string& address) override;
  void pause() override;
  void resume() override;
  void seek(double seconds) override;
  void close() override;
  double time() const override;
  double bufferTime() const override { return bufferTime_; }
  void setBufferTime(double seconds) override { bufferTime_ = seconds; }
  double volume() const override { return volume_; }
  void setVolume(double v) override { volume_ = v; }
  int64_t bytesLoaded() const override { return loaded; }
  int64_t bytesTotal() const override { return total; }

  // --- The script ---
  // Reports the metadata and draws a first picture of its size in `colour`.
  void sendMetadata(double duration, int width, int height, uint32_t colour = 0x2080C0);
  // Started also starts the clock, Stopped holds it at the duration.
  void sendStatus(platform::video::StreamStatus status, const std::u16string& detail = u"");

  // --- What the player did ---
  std::vector<std::u16string> played;
  std::vector<double> seeks;
  int pauses = 0;
  int resumes = 0;
  int closes = 0;
  bool paused = false;
  bool open = false;
  int64_t loaded = 0;
  int64_t total = 0;
  std::shared_ptr<platform::video::VideoSurface> surface;

 private:
  static std::vector<ScriptedStream*>& made();
  void hold();
  void later(platform::video::StreamStatus status);

  double duration_ = 0;
  double base_ = 0;
  double anchorMs_ = 0;
  bool running_ = false;
  double volume_ = 1;
  double bufferTime_ = 0.1;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace orvo::framework::component::test
