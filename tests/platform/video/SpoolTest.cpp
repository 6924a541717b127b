/*
 * Exercises a spool directly, without a network: pieces written out of order, reads that wait for
 * their bytes, and spools that end under a waiting reader. The size has to be set before a write
 * is taken, and gapAt then tells which bytes are still absent. A read that has to wait runs on a
 * second thread, which the test joins before it looks at the result.
 */
#include "platform/video/Spool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace orvo::platform::video {
namespace {

// Byte i holds from + i modulo 256, so a piece made with its own offset as from fits into the file
// bytes(100).
std::vector<uint8_t> bytes(int n, uint8_t from = 0) {
  std::vector<uint8_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<uint8_t>(from + i);
  return v;
}

class SpoolTest : public ::testing::Test {
 protected:
  std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("spool-" + std::to_string(::getpid()));
  Spool spool{folder};
};

TEST_F(SpoolTest, PiecesInAnyOrderMakeOneFileThatLeavesNoName) {
  EXPECT_TRUE(std::filesystem::is_empty(folder));  // the file has no name
  // Without a size there is no gap to name, and both ends are -1.
  EXPECT_EQ(spool.gapAt(0), (std::pair<int64_t, int64_t>{-1, -1}));
  EXPECT_FALSE(spool.write(0, bytes(4)));  // no size yet
  ASSERT_TRUE(spool.setSize(100));
  // A size once set stays: another value is refused, while the same one is accepted again.
  EXPECT_FALSE(spool.setSize(101));
  EXPECT_TRUE(spool.setSize(100));
  EXPECT_FALSE(spool.write(90, bytes(20)));  // beyond the size

  ASSERT_TRUE(spool.write(50, bytes(10, 50)));
  ASSERT_TRUE(spool.write(0, bytes(20)));
  EXPECT_EQ(spool.loaded(), 30);
  // A gap runs from its first absent byte up to, but not including, the next present one or the
  // size. Asked from inside a present piece, as at 55 below, the search goes on from that piece's
  // end.
  EXPECT_EQ(spool.gapAt(0), (std::pair<int64_t, int64_t>{20, 50}));
  EXPECT_EQ(spool.gapAt(55), (std::pair<int64_t, int64_t>{60, 100}));
  // Bytes 15 to 54 join the two pieces into 0 to 59. 70 bytes have been written by now, but the
  // overlap counts once.
  ASSERT_TRUE(spool.write(15, bytes(40, 15)));  // overlaps both
  EXPECT_EQ(spool.loaded(), 60);
  EXPECT_EQ(spool.gapAt(0), (std::pair<int64_t, int64_t>{60, 100}));
  ASSERT_TRUE(spool.write(60, bytes(40, 60)));
  EXPECT_TRUE(spool.complete());
  EXPECT_EQ(spool.gapAt(0), (std::pair<int64_t, int64_t>{100, 100}));

  std::vector<uint8_t> out(100);
  EXPECT_EQ(spool.read(0, out.data(), 100), 100);
  EXPECT_EQ(out, bytes(100));
  EXPECT_EQ(spool.read(100, out.data(), 10), 0);
  EXPECT_EQ(spool.read(99, out.data(), 10), 1);
  EXPECT_FALSE(spool.setSize(Spool::kMaxBytes + 1));
}

TEST_F(SpoolTest, AReadWaitsForItsBytesAndStopsWhenTheSpoolEnds) {
  ASSERT_TRUE(spool.setSize(1000));
  ASSERT_TRUE(spool.write(0, bytes(10)));
  std::vector<uint8_t> out(64);
  // -2 is none of the results expected here, so it means that the read has not returned.
  std::atomic<int64_t> got{-2};
  std::thread reader([&] { got = spool.read(500, out.data(), 64); });
  while (!spool.readerWaiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(spool.readerPosition(), 500);
  EXPECT_EQ(got, -2);
  ASSERT_TRUE(spool.write(500, bytes(20, 200)));
  reader.join();
  EXPECT_EQ(got, 20);  // what is there, not what was asked
  EXPECT_EQ(out[0], 200);
  EXPECT_EQ(spool.readerPosition(), 520);
  // The read took all 20 bytes, so nothing lies loaded from 520 on.
  EXPECT_EQ(spool.loadedAhead(), 0);

  for (bool failing : {true, false}) {
    Spool other(folder);
    ASSERT_TRUE(other.setSize(10));
    // Nothing is ever written to this spool, so only fail or close can end the read.
    std::thread waiting([&] { got = other.read(0, out.data(), 4); });
    while (!other.readerWaiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (failing)
      other.fail(u"gone");
    else
      other.close();
    waiting.join();
    EXPECT_EQ(got, -1);
    // The read returns -1 either way; failed() tells the two endings apart.
    EXPECT_EQ(other.failed(), failing);
    // The size of 10 set above is no longer given once the spool has ended.
    EXPECT_EQ(other.size(), -1);
  }
}

}  // namespace
}  // namespace orvo::platform::video
