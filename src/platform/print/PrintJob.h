#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Rectangle.h"

namespace orvo::platform::display {
class DisplayObject;
}

namespace orvo::platform::print {

namespace detail {
class PdfFile;
}

// How one page is printed.
struct PrintJobOptions {
  // Whether the page goes out as one picture (rendered at kBitmapResolution) instead of as
  // vector drawing and text.
  bool printAsBitmap = false;
};

// The platform's print job: it writes the pages to a new PDF file in the print folder and,
// when asked and the system has a print queue (`lp` on PATH), hands the file to the queue.
//
// Use: start(), then addPage() once per page, then send(). A job is used once. Sizes are in
// points (1/72 inch); a page is the whole paper (no margins). A job that is destroyed
// without a successful send() leaves no file behind.
class PrintJob {
 public:
  // A4 portrait.
  static constexpr double kA4Width = 595.276;
  static constexpr double kA4Height = 841.89;
  // Pixels per point of pages printed as bitmaps (144 dots per inch).
  static constexpr double kBitmapResolution = 2;

  // Writes into the print folder of the current settings, on A4.
  PrintJob();
  explicit PrintJob(std::filesystem::path folder, double paperWidth = kA4Width,
                    double paperHeight = kA4Height);
  virtual ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Makes the folder when it is missing and a new PDF file in it. Answers whether printing
  // can go on; false when the folder or the file cannot be had (why: error()), or when the
  // job was started before.
  bool start();

  // The printable size of the paper, in points.
  double paperWidth() const { return paperWidth_; }
  double paperHeight() const { return paperHeight_; }

  // Adds one page showing `printArea` (in the object's own coordinates; its drawn bounds
  // when none) at the object's current scale, the area's top-left corner at the page's
  // top-left corner; what lies outside the area or the paper is cut off. The object's
  // position is not used. `frameNum` is accepted and not used (display objects have no
  // frames). Raises std::logic_error when the job is not started or already sent, and
  // std::invalid_argument for a null object or an empty area.
  virtual void addPage(const std::shared_ptr<display::DisplayObject>& sprite,
                       std::optional<display::Rectangle> printArea = std::nullopt,
                       std::optional<PrintJobOptions> options = std::nullopt, int frameNum = 0);

  // Completes the PDF file and, with sendToQueue on and a queue present, gives it to the
  // queue (waiting for `lp` to take it). Answers whether the file was written completely
  // with at least one page; otherwise the file is removed (why: error()). The queue's
  // answer does not change the result: see queued().
  virtual bool send();

  // The PDF file: set by start(), kept after a successful send.
  const std::filesystem::path& path() const { return path_; }
  int pageCount() const { return pages_; }
  const std::string& error() const { return error_; }

  bool sendToQueue() const { return sendToQueue_; }
  void setSendToQueue(bool on) { sendToQueue_ = on; }
  // Whether the last send() handed the file to the system print queue.
  bool queued() const { return queued_; }
  // The system print queue's command (`lp` on PATH), empty when there is none.
  static std::filesystem::path queueCommand();

 private:
  enum class State { New, Started, Sent };

  void paintBitmap(const display::DisplayObject& o, const display::Rectangle& area, double sx,
                   double sy);
  bool enqueue();

  std::filesystem::path folder_;
  double paperWidth_;
  double paperHeight_;
  State state_ = State::New;
  std::unique_ptr<detail::PdfFile> file_;
  std::filesystem::path path_;
  int pages_ = 0;
  std::string error_;
  bool sendToQueue_ = false;
  bool queued_ = false;
};

}  // namespace orvo::platform::print
