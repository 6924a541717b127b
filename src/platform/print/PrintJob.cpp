/*
 * Prints display objects as pages of a PDF file, which can then be given to `lp`. A job moves from
 * New through Started to Sent: start() opens the file, addPage() draws on its surface through
 * PagePainter, either directly or by way of an image, and send() finishes the file and may queue
 * it. Refusals in start() and send() are reported through error_, while misuse of addPage()
 * throws.
 */
#include "platform/print/PrintJob.h"

#include <cairo.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/detail/CairoContext.h"
#include "platform/display/detail/CairoSurface.h"
#include "platform/print/detail/PagePainter.h"
#include "platform/print/detail/PdfFile.h"
#include "platform/storage/AppStorage.h"
#include "platform/system/Settings.h"

extern char** environ;

namespace orvo::platform::print {

using display::DisplayObject;
using display::Rectangle;
using display::detail::CairoContext;
using display::detail::CairoSave;
using display::detail::CairoSurface;

namespace {

// The largest side of a page picture, in pixels; a larger page is rendered at a lower
// resolution.
constexpr double kMaxBitmapSide = 8192;
// How many names a start tries before giving up on a folder full of print files.
constexpr int kMaxNameTries = 1000;

// "print-20240131-154500-1.pdf": the local time of the start and a counter that makes the
// name new.
std::string fileName(int counter) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return "print-" + std::string(stamp) + "-" + std::to_string(counter) + ".pdf";
}

// Maps the area, at scale (sx, sy), to the page's top-left corner.
void toPage(cairo_t* cr, const Rectangle& area, double sx, double sy) {
  // Cairo applies the later call to a point first, so the area's corner moves to the origin before
  // scaling. With area.x 10 and sx 2, x = 15 lands at (15 - 10) * 2 = 10.
  cairo_scale(cr, sx, sy);
  cairo_translate(cr, -area.x, -area.y);
}

}  // namespace

PrintJob::PrintJob() : PrintJob(system::Settings::current().printFolder()) {}

PrintJob::PrintJob(std::filesystem::path folder, double paperWidth, double paperHeight)
    : folder_(std::move(folder)), paperWidth_(paperWidth), paperHeight_(paperHeight) {}

PrintJob::~PrintJob() = default;

bool PrintJob::start() {
  // A start that failed leaves the state at New, so it may be tried again; only a successful one
  // uses up the job.
  if (state_ != State::New) {
    error_ = "the job was started before";
    return false;
  }
  // The comparisons are negated so that NaN, which is not greater than 0, is refused too.
  if (!(paperWidth_ > 0) || !(paperHeight_ > 0) || !std::isfinite(paperWidth_) ||
      !std::isfinite(paperHeight_)) {
    error_ = "the paper has no size";
    return false;
  }
  if (!storage::AppStorage::ensureFolder(folder_, false)) {
    error_ = "the print folder " + folder_.string() + " cannot be made";
    return false;
  }
  for (int counter = 1; counter <= kMaxNameTries; ++counter) {
    const std::filesystem::path candidate = folder_ / fileName(counter);
    std::string why;
    file_ = detail::PdfFile::create(candidate, paperWidth_, paperHeight_, why);
    if (file_) {
      path_ = candidate;
      state_ = State::Started;
      error_.clear();
      return true;
    }
    error_ = candidate.string() + ": " + why;
    // Only a name already taken is worth another try.
    std::error_code ignored;
    // symlink_status does not follow links, so a dangling link counts as a taken name. When
    // nothing is there, creation failed for another reason and a new counter would not help.
    if (std::filesystem::symlink_status(candidate, ignored).type() ==
        std::filesystem::file_type::not_found)
      break;
  }
  return false;
}

void PrintJob::addPage(const std::shared_ptr<DisplayObject>& sprite,
                       std::optional<Rectangle> printArea, std::optional<PrintJobOptions> options,
                       int /*frameNum*/) {
  if (state_ != State::Started) throw std::logic_error("the print job is not started");
  if (!sprite) throw std::invalid_argument("no display object to print");
  const Rectangle area = printArea ? *printArea : sprite->getBounds(sprite.get());
  if (area.isEmpty() || !std::isfinite(area.width) || !std::isfinite(area.height))
    throw std::invalid_argument("the print area is empty");
  const double sx = sprite->scaleX(), sy = sprite->scaleY();
  // A zero, negative or non-finite scale still yields a page, but a blank one. A zero scale must
  // not reach cairo_scale, as a matrix that cannot be inverted puts the context into a lasting
  // error state.
  const bool drawable = sx > 0 && sy > 0 && std::isfinite(sx) && std::isfinite(sy);
  if (drawable && options && options->printAsBitmap) {
    paintBitmap(*sprite, area, sx, sy);
  } else {
    CairoContext context(file_->surface());
    cairo_t* cr = context.get();
    if (drawable) {
      CairoSave save(cr);
      // The clip is set before toPage(), so it is in points on the page: an area 100 wide at scale
      // 2 clips at 200.
      cairo_rectangle(cr, 0, 0, area.width * sx, area.height * sy);
      cairo_clip(cr);
      toPage(cr, area, sx, sy);
      detail::PagePainter::paint(*sprite, cr);
    }
    cairo_show_page(cr);
  }
  // Reached only when nothing above threw, so send() counts finished pages, blank ones included.
  ++pages_;
}

void PrintJob::paintBitmap(const DisplayObject& o, const Rectangle& area, double sx, double sy) {
  // The picture covers the part of the area that lies on the paper.
  const double w = std::min(area.width * sx, paperWidth_);
  const double h = std::min(area.height * sy, paperHeight_);
  // The resolution drops below kBitmapResolution once a side exceeds 4096 points: a side of 8192
  // points gives k = 1.
  const double k = std::min({kBitmapResolution, kMaxBitmapSide / w, kMaxBitmapSide / h});
  // Rounding up keeps the last partial pixel: a full A4 width of 595.276 points at k = 2 is
  // 1190.552, so 1191 pixels. The lower bound of 1 keeps a tiny area from asking for an empty
  // image.
  const int pw = std::max(1, static_cast<int>(std::ceil(w * k)));
  const int ph = std::max(1, static_cast<int>(std::ceil(h * k)));
  CairoSurface picture = CairoSurface::image(CAIRO_FORMAT_ARGB32, pw, ph);
  if (!picture) throw std::runtime_error("no memory for the page picture");
  {
    CairoContext pc(picture.get());
    // k is applied outside toPage(), so object coordinates become points first and pixels second.
    cairo_scale(pc.get(), k, k);
    toPage(pc.get(), area, sx, sy);
    detail::PagePainter::paint(o, pc.get());
  }
  cairo_surface_flush(picture.get());
  CairoContext context(file_->surface());
  cairo_t* cr = context.get();
  {
    CairoSave save(cr);
    // Undoes k, so that one picture pixel covers 1 / k points and the picture gets its size on
    // paper back.
    cairo_scale(cr, 1 / k, 1 / k);
    cairo_set_source_surface(cr, picture.get(), 0, 0);
    cairo_paint(cr);
  }
  cairo_show_page(cr);
}

bool PrintJob::send() {
  queued_ = false;
  if (state_ != State::Started) {
    error_ = "the print job is not started";
    return false;
  }
  // Set before anything can fail, so a failed send() cannot be repeated and addPage() throws from
  // here on.
  state_ = State::Sent;
  // The local owner destroys the PdfFile on every return below, which removes the file unless
  // finish() succeeded.
  std::unique_ptr<detail::PdfFile> file = std::move(file_);
  if (pages_ == 0) {
    error_ = "the job has no page";
    return false;  // the file goes with `file`
  }
  std::string why;
  if (!file->finish(why)) {
    error_ = path_.string() + ": " + why;
    return false;
  }
  // Runs after finish() has closed the file, so `lp` reads a complete document. A failure here
  // sets error_ although send() still answers true.
  if (sendToQueue_) queued_ = enqueue();
  return true;
}

std::filesystem::path PrintJob::queueCommand() {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  const std::string_view dirs(path);
  // For "/usr/bin:/bin", 13 characters long, begin takes the values 0 and 9, then 14, which ends
  // the loop.
  for (size_t begin = 0; begin <= dirs.size();) {
    size_t end = dirs.find(':', begin);
    if (end == std::string_view::npos) end = dirs.size();
    const std::string_view dir = dirs.substr(begin, end - begin);
    // An empty entry would mean the working folder: never run a command found there.
    if (!dir.empty() && dir.front() == '/') {
      const std::filesystem::path candidate = std::filesystem::path(dir) / "lp";
      struct stat info {};
      // A folder can pass the X_OK test as well, hence the check for a regular file; stat follows
      // links, so a link to one is accepted.
      if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    begin = end + 1;
  }
  return {};
}

bool PrintJob::enqueue() {
  const std::filesystem::path command = queueCommand();
  if (command.empty()) {
    error_ = "no print queue (lp) is available";
    return false;
  }
  // The file goes as its own argument after "--": no shell, and a name is never an option.
  std::string program = command.string(), name = "lp", dashes = "--", file = path_.string();
  // argv points into the strings above, which must stay alive and unchanged until posix_spawn
  // returns.
  std::vector<char*> argv{name.data(), dashes.data(), file.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (spawned != 0) {
    error_ = "lp cannot be started";
    return false;
  }
  int status = 0;
  // Blocks until `lp` exits and reaps the child; a wait interrupted by a signal is simply
  // repeated.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error_ = "lp was lost";
      return false;
    }
  }
  // Death by a signal counts as a refusal, just like a non-zero exit code.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error_ = "lp did not take the file";
    return false;
  }
  return true;
}

}  // namespace orvo::platform::print
