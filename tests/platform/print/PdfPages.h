#pragma once

// Test support for printed files: a scratch folder, and the pages of a PDF file as pictures
// made by pdftoppm (poppler-utils). Header-only, so that every test program that prints can
// use it.

#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"

extern char** environ;

namespace orvo::test {

// A new empty folder under the temporary folder, removed with everything in it at the end
// (kept, for a look at what was printed, when TAVELO_KEEP_TEST_FILES is set).
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavelo-print-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (std::getenv("TAVELO_KEEP_TEST_FILES")) return;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The files in the folder with the extension, sorted by name.
  std::vector<std::filesystem::path> files(const std::string& extension) const {
    std::vector<std::filesystem::path> out;
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator(path_, ignored))
      if (e.path().extension() == extension) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::filesystem::path path_;
};

inline bool pdftoppmAvailable() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (size_t begin = 0; begin <= dirs.size();) {
    size_t end = dirs.find(':', begin);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(begin, end - begin);
    if (!dir.empty() && ::access((dir + "/pdftoppm").c_str(), X_OK) == 0) return true;
    begin = end + 1;
  }
  return false;
}

inline bool ciRun() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

// Runs a program with its arguments (no shell) and answers whether it exited with 0.
inline bool runProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (::waitpid(pid, &status, 0) < 0) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline std::vector<uint8_t> readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The pages of `pdf` rendered at `dpi` as PNG files beside it ("<pdf>-page-N.png"), decoded.
// Empty when pdftoppm fails.
inline std::vector<platform::image::Bitmap> rasterize(
    const std::filesystem::path& pdf, int dpi, std::vector<std::filesystem::path>* pngs = nullptr) {
  const std::string prefix = pdf.string() + "-page";
  if (!runProgram({"pdftoppm", "-png", "-r", std::to_string(dpi), pdf.string(), prefix})) return {};
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(pdf.parent_path())) {
    const std::string name = e.path().string();
    if (name.rfind(prefix, 0) == 0 && e.path().extension() == ".png") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<platform::image::Bitmap> pages;
  for (const auto& f : files) {
    const std::vector<uint8_t> bytes = readBytes(f);
    auto decoded = platform::image::ImageCodec::decode(bytes);
    if (!decoded.ok) return {};
    pages.push_back(std::move(decoded.bitmap));
  }
  if (pngs) *pngs = files;
  return pages;
}

}  // namespace orvo::test

// Skips the calling test when pdftoppm is missing, except on CI, where that fails it.
#define TAVELO_REQUIRE_PDFTOPPM()                                                             \
  do {                                                                                        \
    if (!::orvo::test::pdftoppmAvailable()) {                                                 \
      if (::orvo::test::ciRun()) FAIL() << "pdftoppm (poppler-utils) is missing";             \
      GTEST_SKIP() << "pdftoppm (poppler-utils) is missing: the printed page is not checked"; \
    }                                                                                         \
  } while (0)
