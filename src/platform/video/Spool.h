#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <utility>

#include "platform/video/ByteSource.h"

namespace orvo::platform::video {

// The downloaded part of one media file, kept in an unnamed file of the cache folder, so
// that memory stays bounded whatever the file's size: the main loop writes the pieces as
// they arrive, in any order, and the decoding thread reads them, waiting for the ones still
// missing. The file has no name from the start and goes with the spool (or the process).
//
// The writer's side (setSize, write, fail, close and the queries) runs on the main loop; the
// reader's side (read, size) on the decoding thread.
class Spool : public ByteSource {
 public:
  // Largest file taken, in bytes.
  static constexpr int64_t kMaxBytes = int64_t(2) << 30;

  // Makes the folder when missing (private to the user). Raises std::runtime_error when no
  // file can be made there.
  explicit Spool(const std::filesystem::path& folder);
  ~Spool() override;
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;

  // --- Writer ---
  // The file's size, once known. False (and nothing kept) for a negative size, a size above
  // kMaxBytes or one that differs from the size given before.
  bool setSize(int64_t total);
  // Keeps `bytes` at `offset`. False for bytes outside the known size (or before it is
  // known) and for a write the disk refuses.
  bool write(int64_t offset, std::span<const uint8_t> bytes);
  // Ends the file for the reader: every read, waiting or coming, answers -1. The first
  // reason given is kept.
  void fail(std::u16string why);
  void close();

  // -1 while unknown.
  int64_t knownSize() const;
  int64_t loaded() const;
  bool complete() const;
  bool failed() const;
  // Why the spool failed; empty when it did not (or was closed).
  std::u16string failure() const;
  // The first byte not loaded at or after `from`, and where that gap ends (the next loaded
  // byte or the size); both the size when nothing is missing from `from` on. Needs the size.
  std::pair<int64_t, int64_t> gapAt(int64_t from) const;
  // Where the reader reads: the offset of its waiting read, else the end of its last one.
  int64_t readerPosition() const;
  // Whether a read waits for bytes now.
  bool readerWaiting() const;
  // Bytes loaded without a gap from the reader's position on.
  int64_t loadedAhead() const;
  // Called on the reader's thread whenever a read begins to wait for bytes (so that the
  // writer's side can fetch them); set before reading starts.
  void setWaitNotice(std::function<void()> notice) { waitNotice_ = std::move(notice); }

  // --- Reader ---
  int64_t read(int64_t offset, uint8_t* out, int64_t n) override;
  int64_t size() override;

 private:
  // The end of the loaded range holding `offset`, or `offset` when it is not loaded.
  int64_t loadedEnd(int64_t offset) const;

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  int fd_ = -1;
  int64_t size_ = -1;
  // Loaded ranges [start, end), disjoint and not touching.
  std::map<int64_t, int64_t> ranges_;
  int64_t loaded_ = 0;
  bool ended_ = false;
  std::u16string failure_;
  int64_t readerPosition_ = 0;
  bool readerWaiting_ = false;
  std::function<void()> waitNotice_;
};

}  // namespace orvo::platform::video
