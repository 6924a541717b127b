/*
 * Checks an audio sink by the seconds of sound it still has queued, first opened directly and then
 * through the general opener, which stays silent until a device is allowed. The fixture names the
 * driver before a sink is opened, and afterwards takes back both that variable and the static
 * permission, so that later tests start silent.
 */
#include "platform/video/SdlAudioSink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/AudioSink.h"

namespace orvo::platform::video {
namespace {

// SDL's dummy sound driver takes samples at the device's pace without a sound card.
class SdlAudioSinkTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    AudioSink::useDevice(false);
  }
};

TEST_F(SdlAudioSinkTest, TheDeviceTakesTheSoundOnlyWhileTheClockRuns) {
  std::string why;
  auto sink = SdlAudioSink::open(44100, 2, &why);
  if (!sink) GTEST_SKIP() << "no dummy sound device here: " << why;
  EXPECT_GT(sink->sampleRate(), 0);
  EXPECT_GE(sink->channels(), 1);
  const int frames = sink->sampleRate();  // a second
  // The size comes from the sink's own rate and channels, which may differ from the 44100 and 2
  // asked for.
  const std::vector<int16_t> tone(static_cast<size_t>(frames) * sink->channels(), 1000);
  sink->setClock(0, false);
  sink->push(tone, 0);
  EXPECT_NEAR(sink->queued(), 1, 0.01);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_NEAR(sink->queued(), 1, 0.01);  // paused: nothing is taken
  sink->setVolume(0.5);
  sink->setClock(0, true);
  const auto start = std::chrono::steady_clock::now();
  // The device drains in real time, so this waits for at most 3 s. The check after it asks only
  // that some sound was taken, which a slow machine can still meet.
  while (sink->queued() > 0.7 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_LT(sink->queued(), 0.95);
  sink->clear();
  EXPECT_EQ(sink->queued(), 0);
}

TEST_F(SdlAudioSinkTest, StreamsStaySilentUntilTheDeviceIsAllowed) {
  std::string why;
  // No device has been allowed yet, and a rate of 0 marks the silent sink.
  EXPECT_EQ(AudioSink::open(44100, 2, &why)->sampleRate(), 0);
  AudioSink::useDevice(true);
  auto sink = AudioSink::open(44100, 2, &why);
  if (!why.empty()) GTEST_SKIP() << why;
  EXPECT_GT(sink->sampleRate(), 0);
  // A file without sound gets no device.
  EXPECT_EQ(AudioSink::open(0, 0)->sampleRate(), 0);
}

}  // namespace
}  // namespace orvo::platform::video
