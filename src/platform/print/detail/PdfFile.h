#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/display/detail/CairoSurface.h"

namespace orvo::platform::print::detail {

// One PDF file being written: a new file, owner-readable only (printed pages may hold
// personal data), and the cairo PDF surface that writes into it. The file is never one that
// existed before. Unless finish() succeeds the file is removed again when this is destroyed,
// so that no half-written document is left behind.
class PdfFile {
 public:
  // Creates the file at `path` (failing when anything is there) with pages of `width` by
  // `height` points. Null with `error` set when the file or the surface cannot be had.
  static std::unique_ptr<PdfFile> create(const std::filesystem::path& path, double width,
                                         double height, std::string& error);
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  // What pages are drawn on; cairo_show_page ends each one.
  cairo_surface_t* surface() const { return surface_.get(); }
  // Completes the document and closes the file. Answers whether every byte reached the file;
  // on false `error` says why and the file is removed.
  bool finish(std::string& error);

 private:
  PdfFile(std::filesystem::path path, int fd);
  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length);
  void discard();

  std::filesystem::path path_;
  int fd_ = -1;
  std::string writeError_;
  bool kept_ = false;
  display::detail::CairoSurface surface_;
};

}  // namespace orvo::platform::print::detail
