#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/print/PrintJob.h"

namespace orvo::platform::print {

// The print job components print through: every page is scaled to fit the paper, and once
// the job is sent every printed object gets back the scale it had before its first page.
//
// Callers start the job, show "打印机无法启动!" when it cannot start, add the pages, send
// the job and restore their own views. A job that is destroyed without being sent also
// puts the scales back.
class Print : public PrintJob {
 public:
  using PrintJob::PrintJob;
  ~Print() override;

  // Adds one page showing `printArea` of the object (from (0, 0) of its current width and
  // height when none), with both of the object's scales set to the larger one at which the
  // area fits the paper (replacing its scales, not multiplying them). Without options the
  // page is printed as a bitmap. Errors as PrintJob::addPage.
  void addPage(const std::shared_ptr<display::DisplayObject>& sprite,
               std::optional<display::Rectangle> printArea = std::nullopt,
               std::optional<PrintJobOptions> options = std::nullopt, int frameNum = 0) override;
  // The platform's send, then every remembered object gets its scales back and the list is
  // emptied.
  bool send() override;

  // The scale at which `area` fits `paperWidth` by `paperHeight`.
  static double fitScale(const display::Rectangle& area, double paperWidth, double paperHeight);

 private:
  struct Remembered {
    std::shared_ptr<display::DisplayObject> object;
    double scaleX;
    double scaleY;
  };
  void restoreScales();

  std::vector<Remembered> remembered_;
};

}  // namespace orvo::platform::print
