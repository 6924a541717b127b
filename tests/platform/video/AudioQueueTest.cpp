/*
 * Checks that queued samples come out in step with a clock: late sound is cut, early sound is
 * preceded by silence, and pieces are trimmed or padded to join. Samples are numbered, so the
 * expected lists show which ones were heard.
 */
#include "platform/video/AudioQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvo::platform::video {
namespace {

// Mono at 100 frames a second: one sample is 10 ms, its value its number.
std::vector<int16_t> ramp(int from, int n) {
  std::vector<int16_t> v;
  for (int i = 0; i < n; ++i) v.push_back(static_cast<int16_t>(from + i));
  return v;
}

std::vector<int16_t> pulled(AudioQueue& q, int n, double clock) {
  std::vector<int16_t> out(static_cast<size_t>(n));
  q.pull(out, clock);
  return out;
}

TEST(AudioQueue, SoundStaysInStepWithTheClock) {
  struct Case {
    const char* what;
    double pts, clockAtPush, clockAtPull;
    std::vector<int16_t> heard;
  } cases[] = {
      {"on time", 0, 0, 0, {1, 2, 3, 4}},
      {"late: what is past is cut", 0, 0.2, 0.2, {21, 22, 23, 24}},
      {"early: silence until it comes", 0.3, 0, 0, {0, 0, 0, 0}},
      {"early by a little more than the tolerance",
       0.3,
       0,
       0.21,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}},
      {"the device fell behind: samples are dropped", 0, 0, 0.5, {51, 52, 53, 54}},
      {"within the tolerance nothing moves", 0, 0, 0.05, {1, 2, 3, 4}},
  };
  // For example, sound due at 0.3 s and pulled at 0.21 s is 0.09 s early, so nine zeros come
  // before sample 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioQueue q(100, 1);
    q.push(ramp(1, 100), c.pts, c.clockAtPush);
    EXPECT_EQ(pulled(q, static_cast<int>(c.heard.size()), c.clockAtPull), c.heard);
  }
}

TEST(AudioQueue, PiecesJoinWithoutOverlapOrGap) {
  AudioQueue q(100, 1);
  q.push(ramp(1, 20), 0, 0);      // 0 to 0.2 s
  q.push(ramp(101, 20), 0.1, 0);  // overlaps 0.1 s: the overlap is cut
  q.push(ramp(9, 1), 0.5, 0);     // leaves a gap: filled with silence
  EXPECT_NEAR(q.queued(), 0.51, 1e-9);
  std::vector<int16_t> heard = ramp(1, 20);
  // The queue already reached 0.2 s, so the second piece, starting at 0.1 s, loses its first ten
  // samples and continues with 111.
  for (int16_t v : {111, 112}) heard.push_back(v);
  EXPECT_EQ(pulled(q, 22, 0), heard);
  EXPECT_NEAR(q.nextPts(), 0.22, 1e-9);
  q.clear();
  EXPECT_EQ(q.nextPts(), -1);
  EXPECT_EQ(pulled(q, 2, 0), (std::vector<int16_t>{0, 0}));
  // Nothing beyond the bound is kept.
  q.push(std::vector<int16_t>(100 * 9, 1), 0, 0);
  // A single piece of nine seconds is refused whole, not shortened to fit.
  EXPECT_EQ(q.queued(), 0);
}

}  // namespace
}  // namespace orvo::platform::video
