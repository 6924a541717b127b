/*
 * Keeps a partly downloaded file on disk and a map of which byte ranges are there. A write stores
 * its bytes first, then marks the range as loaded under mutex_ and signals arrived_, which wakes a
 * read waiting for its offset. The size has to be set before any write is accepted. Once fail() or
 * close() has set ended_, reads and size() answer -1, even for bytes already loaded.
 */
#include "platform/video/Spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace orvo::platform::video {

namespace {

// An unnamed file in `folder`: O_TMPFILE where the file system has it, else a named one
// unlinked at once.
int unnamedFile(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string pattern = (folder / "spool-XXXXXX").string();
  // mkostemp puts the name it made into `pattern`, so the unlink removes that very file; the open
  // descriptor keeps the data usable.
  const int named = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(pattern.c_str());
  return named;
}

}  // namespace

Spool::Spool(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Applied to a folder that already existed too. A folder that cannot be used shows when no file
  // can be made in it.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, error);
  fd_ = unnamedFile(folder);
  if (fd_ < 0)
    throw std::runtime_error("no spool file can be made in " + folder.string() + ": " +
                             std::strerror(errno));
}

Spool::~Spool() {
  close();
  ::close(fd_);
}

bool Spool::setSize(int64_t total) {
  std::lock_guard lock(mutex_);
  // The same size may be given again, as each range answer does.
  if (total < 0 || total > kMaxBytes || (size_ >= 0 && total != size_)) return false;
  size_ = total;
  arrived_.notify_all();
  return true;
}

bool Spool::write(int64_t offset, std::span<const uint8_t> bytes) {
  const int64_t n = static_cast<int64_t>(bytes.size());
  {
    std::lock_guard lock(mutex_);
    // Written as a subtraction so that a huge offset cannot overflow a sum. With a size of 100, 10
    // bytes at 90 fit and 11 do not.
    if (size_ < 0 || offset < 0 || n > size_ - offset) return false;
  }
  // Written outside the lock: the reader only reads ranges already marked loaded.
  for (int64_t done = 0; done < n;) {
    const ssize_t w = ::pwrite(fd_, bytes.data() + done, static_cast<size_t>(n - done),
                               static_cast<off_t>(offset + done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += w;
  }
  if (n == 0) return true;
  std::lock_guard lock(mutex_);
  int64_t start = offset, end = offset + n;
  // Merges every range that overlaps or touches [start, end).
  auto it = ranges_.upper_bound(start);
  // Only the range starting at or before `start` can reach it from the left; touching counts. With
  // [0,10) and [20,30) loaded, writing [10,20) takes in both and leaves [0,30).
  if (it != ranges_.begin()) {
    auto before = std::prev(it);
    if (before->second >= start) it = before;
  }
  while (it != ranges_.end() && it->first <= end) {
    start = std::min(start, it->first);
    end = std::max(end, it->second);
    // Each range merged is taken off the count and the union added once, so bytes written twice
    // count once: above, 20 goes down to 0, then up to 30.
    loaded_ -= it->second - it->first;
    it = ranges_.erase(it);
  }
  ranges_.emplace(start, end);
  loaded_ += end - start;
  arrived_.notify_all();
  return true;
}

void Spool::fail(std::u16string why) {
  std::lock_guard lock(mutex_);
  if (ended_) return;
  ended_ = true;
  // Never left empty, because failed() tells a failure from a plain close() by this text.
  failure_ = why.empty() ? u"the file cannot be loaded" : std::move(why);
  arrived_.notify_all();
}

void Spool::close() {
  std::lock_guard lock(mutex_);
  ended_ = true;
  arrived_.notify_all();
}

int64_t Spool::knownSize() const {
  std::lock_guard lock(mutex_);
  return size_;
}

int64_t Spool::loaded() const {
  std::lock_guard lock(mutex_);
  return loaded_;
}

bool Spool::complete() const {
  std::lock_guard lock(mutex_);
  return size_ >= 0 && loaded_ == size_;
}

bool Spool::failed() const {
  std::lock_guard lock(mutex_);
  return !failure_.empty();
}

std::u16string Spool::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

// The caller holds mutex_. Ends are exclusive, so an offset equal to a range's end counts as not
// loaded.
int64_t Spool::loadedEnd(int64_t offset) const {
  auto it = ranges_.upper_bound(offset);
  if (it == ranges_.begin()) return offset;
  --it;
  return it->second > offset ? it->second : offset;
}

std::pair<int64_t, int64_t> Spool::gapAt(int64_t from) const {
  std::lock_guard lock(mutex_);
  if (size_ < 0) return {-1, -1};
  // With a size of 100 and [0,40) and [60,100) loaded, asking from 10 gives {40,60} and from 70
  // gives {100,100}.
  const int64_t start = std::clamp(loadedEnd(std::max<int64_t>(from, 0)), int64_t(0), size_);
  auto next = ranges_.upper_bound(start);
  const int64_t end = next == ranges_.end() ? size_ : std::min(next->first, size_);
  return {start, end};
}

int64_t Spool::readerPosition() const {
  std::lock_guard lock(mutex_);
  return readerPosition_;
}

bool Spool::readerWaiting() const {
  std::lock_guard lock(mutex_);
  return readerWaiting_;
}

int64_t Spool::loadedAhead() const {
  std::lock_guard lock(mutex_);
  return loadedEnd(readerPosition_) - readerPosition_;
}

int64_t Spool::read(int64_t offset, uint8_t* out, int64_t n) {
  if (offset < 0 || n < 0) return -1;
  std::unique_lock lock(mutex_);
  readerPosition_ = offset;
  const auto ready = [&] {
    return ended_ || (size_ >= 0 && (offset >= size_ || loadedEnd(offset) > offset));
  };
  if (!ready()) {
    readerWaiting_ = true;
    if (waitNotice_) {
      // The notice runs unlocked, so it may call the spool's queries. Bytes that arrive meanwhile
      // are not missed: wait() tests `ready` before it sleeps.
      lock.unlock();
      waitNotice_();
      lock.lock();
    }
    arrived_.wait(lock, ready);
    readerWaiting_ = false;
  }
  if (ended_) return -1;
  if (offset >= size_) return 0;
  // May be fewer than `n`: a read stops at the first gap rather than wait for the rest.
  const int64_t count = std::min(n, loadedEnd(offset) - offset);
  // Reading needs no lock, since loaded ranges only grow.
  lock.unlock();
  int64_t done = 0;
  while (done < count) {
    const ssize_t r = ::pread(fd_, out + done, static_cast<size_t>(count - done),
                              static_cast<off_t>(offset + done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return -1;
    done += r;
  }
  lock.lock();
  readerPosition_ = offset + done;
  return done;
}

int64_t Spool::size() {
  std::unique_lock lock(mutex_);
  arrived_.wait(lock, [&] { return ended_ || size_ >= 0; });
  return ended_ ? -1 : size_;
}

}  // namespace orvo::platform::video
