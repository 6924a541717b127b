/*
 * Decodes clips held in memory, without a stream, a clock or a network, and checks the pictures,
 * sound, times and errors that come out. Most tests go through decodeAll, which pulls from the
 * file until it reports its end. A file that is refused or breaks off shows as a MediaError, from
 * the constructor or from a later call. Each source is declared before the file built on it and so
 * outlives it.
 */
#include "platform/video/detail/MediaFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "MediaServer.h"
#include "platform/video/MemorySource.h"
#include "platform/video/detail/FrameScaler.h"

namespace orvo::platform::video::detail {
namespace {

constexpr uint32_t kFirstSecond = 0xD04030, kSecondSecond = 0x3050C0;

// Whether every channel of the two colours is within 12.
bool near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 12) return false;
  return true;
}

struct Decoded {
  int pictures = 0;
  int sounds = 0;
  // Stays -1 if no picture comes, so that case cannot pass for a first picture at 0 s.
  double firstTime = -1;
  uint32_t firstCentre = 0;
  uint32_t lateCentre = 0;  // of a picture after 1.2 s
  double end = 0;
};

// Converts to a fixed 160 by 120 first, so that the index of the centre holds whatever size the
// picture has: row 60 of 160 pixels each, column 80, is 9680.
uint32_t centreOf(const AVFrame& picture) {
  FrameScaler scaler;
  std::vector<uint32_t> pixels;
  scaler.convert(picture, 160, 120, pixels);
  return pixels[60 * 160 + 80] & 0xFFFFFF;
}

// A MediaError on the way passes through to the caller, which the tests of refused, damaged and
// interrupted files rely on.
Decoded decodeAll(MediaFile& file) {
  Decoded d;
  for (;;) {
    const MediaFile::Got got = file.next();
    if (got == MediaFile::Got::End) break;
    if (got == MediaFile::Got::Sound) {
      ++d.sounds;
      continue;
    }
    // The count is compared before it is raised, so only the first picture fills these two fields.
    if (d.pictures++ == 0) {
      d.firstTime = file.frameTime();
      d.firstCentre = centreOf(file.frame());
    }
    // 0 stands for a colour not yet taken, so the conversion is done for the first picture after
    // 1.2 s and skipped for later ones, unless the centre came out pure black.
    if (file.frameTime() > 1.2 && d.lateCentre == 0) d.lateCentre = centreOf(file.frame());
  }
  d.end = file.picturesEnd();
  return d;
}

TEST(MediaFile, TheClipsDecodeToTheirPicturesAndSound) {
  for (const char* clip : {"lesson.mp4", "lesson.flv"}) {
    SCOPED_TRACE(clip);
    MemorySource source(clipBytes(clip));
    MediaFile file(source, nullptr);
    EXPECT_EQ(file.metadata().width, 160);
    EXPECT_EQ(file.metadata().height, 120);
    EXPECT_NEAR(file.metadata().duration, 2, 0.1);
    EXPECT_TRUE(file.hasSound());
    EXPECT_EQ(file.soundRate(), 44100);
    const Decoded d = decodeAll(file);
    // 50 pictures in 2 s are 25 a second; the exact count shows that none is lost at either end of
    // the file.
    EXPECT_EQ(d.pictures, 50);
    EXPECT_GT(d.sounds, 50);
    EXPECT_NEAR(d.firstTime, 0, 0.001);
    EXPECT_TRUE(near(d.firstCentre, kFirstSecond)) << std::hex << d.firstCentre;
    EXPECT_TRUE(near(d.lateCentre, kSecondSecond)) << std::hex << d.lateCentre;
    EXPECT_NEAR(d.end, 2, 0.05);
    EXPECT_EQ(file.next(), MediaFile::Got::End);  // and stays there
  }
}

TEST(MediaFile, ASeekGoesOnFromTheKeyFrameBeforeTheTarget) {
  MemorySource source(clipBytes("lesson.mp4"));
  MediaFile file(source, nullptr);
  file.seek(1.5);
  MediaFile::Got got;
  // Sound may come before the first picture after a seek. The loop also stops at End, so the check
  // after it tells a picture from a file that ran out.
  while ((got = file.next()) == MediaFile::Got::Sound) {
  }
  ASSERT_EQ(got, MediaFile::Got::Picture);
  // A picture from before the target is right here: decoding starts at a key frame, so whoever
  // seeks has to pass over the pictures up to 1.5 s.
  EXPECT_LE(file.frameTime(), 1.5);
  EXPECT_GE(file.frameTime(), 1.0);  // a key frame every second
  EXPECT_TRUE(near(centreOf(file.frame()), kSecondSecond));
  // Now backwards, in a file that has already been read past this point.
  file.seek(0);
  while ((got = file.next()) == MediaFile::Got::Sound) {
  }
  EXPECT_NEAR(file.frameTime(), 0, 0.001);
}

std::vector<uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }

TEST(MediaFile, WhatIsNotAWholeMp4OrFlvIsRefused) {
  const std::vector<uint8_t> mp4 = clipBytes("lesson.mp4");
  std::vector<uint8_t> garbage(4096);
  // The fixed seed gives the same garbage in every run.
  std::mt19937 random(7);
  for (uint8_t& b : garbage) b = static_cast<uint8_t>(random());
  std::vector<uint8_t> boxThenGarbage = text(
      "\0\0\0\x20"
      "ftypisom");
  boxThenGarbage.insert(boxThenGarbage.end(), garbage.begin(), garbage.end());
  std::vector<uint8_t> signatureThenGarbage = text("FLV\x01\x05");
  signatureThenGarbage.insert(signatureThenGarbage.end(), garbage.begin(), garbage.end());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"nothing", {}},
      {"garbage", garbage},
      {"a text naming a file", text("file:///etc/passwd")},
      {"a playlist", text("#EXTM3U\n#EXT-X-VERSION:3\nhttp://127.0.0.1:1/a.ts\n")},
      {"an MP4 cut before its index",
       std::vector<uint8_t>(mp4.begin(), mp4.begin() + mp4.size() / 2)},
      {"an MP4 box, then garbage", boxThenGarbage},
      {"an FLV signature, then garbage", signatureThenGarbage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemorySource source(c.bytes);
    // Decoding belongs inside the check, as a file may open on a plausible start and fail only
    // when more of it is read.
    EXPECT_THROW(
        {
          MediaFile file(source, nullptr);
          decodeAll(file);
        },
        MediaError);
  }
}

TEST(MediaFile, DamagedFilesEndOrFailWithoutHarm) {
  // One generator with a fixed seed serves all rounds of both clips, so the damage is the same in
  // every run, but changing the draws of one round alters all the rounds after it.
  std::mt19937 random(2024);
  for (const char* clip : {"lesson.mp4", "lesson.flv"}) {
    const std::vector<uint8_t> whole = clipBytes(clip);
    for (int round = 0; round < 24; ++round) {
      SCOPED_TRACE(std::string(clip) + " round " + std::to_string(round));
      std::vector<uint8_t> damaged = whole;
      // Every few rounds a cut, otherwise flipped bytes past the first box.
      if (round % 4 == 3) {
        // The remainder is at most one less than the size, so a cut drops at least one byte and
        // can leave an empty file.
        damaged.resize(static_cast<size_t>(random() % whole.size()));
      } else {
        // The damage grows from 1 flip in round 0 to 67 in round 22. The offset starts at 16, and
        // the mask lies between 1 and 255, never 0, so each flip changes its byte, though a second
        // hit on the same place can undo the first.
        for (int k = 0; k < 1 + round * 3; ++k)
          damaged[16 + random() % (damaged.size() - 16)] ^=
              static_cast<uint8_t>(1 + random() % 255);
      }
      MemorySource source(damaged);
      // Both outcomes pass, a normal end and a MediaError; another exception, a crash or a hang
      // does not.
      try {
        MediaFile file(source, nullptr);
        decodeAll(file);
      } catch (const MediaError&) {
      }
    }
  }
}

TEST(MediaFile, AnInterruptionEndsEveryCall) {
  // A clip larger than what FFmpeg reads ahead, so that decoding needs the source again.
  MemorySource source(clipBytes("bench.mp4"));
  bool stop = false;
  // The callback holds stop by reference, so setting it later reaches a file that is already open.
  MediaFile file(source, [&] { return stop; });
  // One call has to succeed first, to show that the error below comes from the interruption and
  // not from the clip.
  ASSERT_EQ(file.next() == MediaFile::Got::End, false);
  stop = true;
  EXPECT_THROW(decodeAll(file), MediaError);
}

}  // namespace
}  // namespace orvo::platform::video::detail
