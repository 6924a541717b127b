/*
 * Scales objects in place for printing, so their original scales are kept in a list from the first
 * page until the job is sent or destroyed. The list shares ownership, which keeps each object
 * alive until it is restored.
 */
#include "platform/print/Print.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/display/DisplayObject.h"

namespace orvo::platform::print {

using display::DisplayObject;
using display::Rectangle;

Print::~Print() { restoreScales(); }

double Print::fitScale(const Rectangle& area, double paperWidth, double paperHeight) {
  // The smaller ratio lets both sides fit: 200 by 100 on 600 by 800 gives min(3, 8) = 3.
  return std::min(paperWidth / area.width, paperHeight / area.height);
}

void Print::addPage(const std::shared_ptr<DisplayObject>& sprite,
                    std::optional<Rectangle> printArea, std::optional<PrintJobOptions> options,
                    int frameNum) {
  if (!sprite) throw std::invalid_argument("no display object to print");
  // Remembered once per object; a second page would otherwise record the fitted scale as the
  // original.
  const bool known = std::any_of(remembered_.begin(), remembered_.end(),
                                 [&](const Remembered& r) { return r.object == sprite; });
  if (!known) remembered_.push_back({sprite, sprite->scaleX(), sprite->scaleY()});
  const Rectangle area =
      printArea ? *printArea : Rectangle{0, 0, sprite->width(), sprite->height()};
  if (area.isEmpty() || !std::isfinite(area.width) || !std::isfinite(area.height))
    throw std::invalid_argument("the print area is empty");
  const double scale = fitScale(area, paperWidth(), paperHeight());
  sprite->setScaleX(scale);
  sprite->setScaleY(scale);
  if (!options) options = PrintJobOptions{true};
  PrintJob::addPage(sprite, area, options, frameNum);
}

bool Print::send() {
  const bool sent = PrintJob::send();
  // Restored only after the base class has sent the pages, whatever the result; the emptied list
  // leaves the destructor nothing to do.
  restoreScales();
  return sent;
}

void Print::restoreScales() {
  for (const Remembered& r : remembered_) {
    r.object->setScaleX(r.scaleX);
    r.object->setScaleY(r.scaleY);
  }
  remembered_.clear();
}

}  // namespace orvo::platform::print
