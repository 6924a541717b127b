#include "server/http/FileResponse.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace orvo::server::http {

namespace {

// Closes the descriptor when the last reader of the response lets go of it.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd(fd) {}
  ~OpenFile() { ::close(fd); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  const int fd;
};

}  // namespace

bool FileResponse::send(httplib::Response& res, const std::filesystem::path& file,
                        std::string_view contentType) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  auto open = std::make_shared<OpenFile>(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const auto size = static_cast<size_t>(st.st_size);
  res.set_content_provider(size, std::string(contentType),
                           [open, size](size_t offset, size_t length, httplib::DataSink& sink) {
                             std::vector<char> buffer(std::min<size_t>(length, 64 * 1024));
                             const size_t end = std::min(size, offset + length);
                             while (offset < end) {
                               const ssize_t n = ::pread(open->fd, buffer.data(),
                                                         std::min(buffer.size(), end - offset),
                                                         static_cast<off_t>(offset));
                               if (n < 0 && errno == EINTR) continue;
                               if (n <= 0)
                                 return false;  // the file shrank or failed: end the response
                               if (!sink.write(buffer.data(), static_cast<size_t>(n))) return false;
                               offset += static_cast<size_t>(n);
                             }
                             return true;
                           });
  return true;
}

}  // namespace orvo::server::http
