/*
 * Streams cairo's PDF output into a newly created file. Cairo hands bytes to write(), which
 * records the first failure in writeError_; finish() turns that into its answer, and kept_ tells
 * the destructor whether the file stays.
 */
#include "platform/print/detail/PdfFile.h"

#include <cairo-pdf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace orvo::platform::print::detail {

std::unique_ptr<PdfFile> PdfFile::create(const std::filesystem::path& path, double width,
                                         double height, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<PdfFile> file(new PdfFile(path, fd));
  // Cairo keeps this raw pointer for its callbacks, so the object must stay at one address and
  // outlive the surface.
  file->surface_ = display::detail::CairoSurface(
      cairo_pdf_surface_create_for_stream(&PdfFile::write, file.get(), width, height));
  if (!file->surface_) {
    error = "the PDF surface cannot be made";
    return nullptr;  // the destructor removes the empty file
  }
  return file;
}

PdfFile::PdfFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

PdfFile::~PdfFile() {
  // The surface goes first: finishing it may still write through the callback.
  surface_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!kept_) discard();
}

cairo_status_t PdfFile::write(void* closure, const unsigned char* data, unsigned int length) {
  auto* self = static_cast<PdfFile*>(closure);
  // After one failure all further data is refused, so nothing is written behind a gap.
  if (self->fd_ < 0 || !self->writeError_.empty()) return CAIRO_STATUS_WRITE_ERROR;
  while (length > 0) {
    const ssize_t n = ::write(self->fd_, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      self->writeError_ = n < 0 ? std::strerror(errno) : "nothing could be written";
      return CAIRO_STATUS_WRITE_ERROR;
    }
    // A write may take only part: with 1000 of 4096 bytes taken, the loop goes on with 3096.
    data += n;
    length -= static_cast<unsigned int>(n);
  }
  return CAIRO_STATUS_SUCCESS;
}

bool PdfFile::finish(std::string& error) {
  if (surface_.get()) {
    cairo_surface_finish(surface_.get());
    // Finishing writes out the remaining data, so the status is read after it and before the
    // surface is released.
    const cairo_status_t status = cairo_surface_status(surface_.get());
    surface_.reset();
    if (status != CAIRO_STATUS_SUCCESS && writeError_.empty())
      writeError_ = cairo_status_to_string(status);
  }
  if (fd_ >= 0) {
    // fsync brings out disk errors that write() did not report, while the descriptor is still
    // open.
    if (writeError_.empty() && ::fsync(fd_) != 0) writeError_ = std::strerror(errno);
    if (::close(fd_) != 0 && writeError_.empty()) writeError_ = std::strerror(errno);
    fd_ = -1;
  }
  if (!writeError_.empty()) {
    error = writeError_;
    discard();
    return false;
  }
  kept_ = true;
  return true;
}

void PdfFile::discard() {
  // The path is cleared after removal, so the destructor's call after a failed finish() does
  // nothing.
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
  path_.clear();
  kept_ = false;
}

}  // namespace orvo::platform::print::detail
