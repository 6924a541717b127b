#include "platform/file/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvo::platform::file {

namespace {

std::string errnoText(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Flushes the folder's entry list, so that a rename inside it survives a crash.
void syncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool AtomicFile::write(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                       std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (path.filename().empty()) return fail("no file name");
  // The temporary name starts with "." and carries a random tail, so it never takes the place
  // of another file; mkostemp creates it with mode 0600.
  std::string temp = (path.parent_path() / ("." + path.filename().string() + ".tmp-XXXXXX"));
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail(errnoText("create"));
  auto abandon = [&](const char* step) {
    std::string why = errnoText(step);
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return fail(why);
  };
  if (!writeAll(fd, bytes.data(), bytes.size())) return abandon("write");
  if (::fsync(fd) != 0) return abandon("fsync");
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon("close");
  if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("rename");
  // The new file is in place; a folder that cannot be flushed does not undo that.
  syncFolder(path.parent_path());
  return true;
}

AtomicFile::ReadResult AtomicFile::read(const std::filesystem::path& path, size_t maxBytes) {
  ReadResult result;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return result;
    result.status = Status::Failed;
    result.error = errnoText("open");
    return result;
  }
  auto failWith = [&](std::string why) {
    ::close(fd);
    result.status = Status::Failed;
    result.bytes.clear();
    result.error = std::move(why);
    return result;
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return failWith(errnoText("stat"));
  if (!S_ISREG(info.st_mode)) return failWith("not a regular file");
  if (info.st_size < 0 || uint64_t(info.st_size) > maxBytes) return failWith("file too large");
  result.bytes.resize(size_t(info.st_size));
  size_t got = 0;
  while (got < result.bytes.size()) {
    ssize_t n = ::read(fd, result.bytes.data() + got, result.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failWith(errnoText("read"));
    if (n == 0) break;  // the file shrank meanwhile: what is there is read
    got += size_t(n);
  }
  result.bytes.resize(got);
  ::close(fd);
  result.status = Status::Ok;
  return result;
}

}  // namespace orvo::platform::file
