/*
 * Draws an icon's background square and registers the class under its path, with a factory that
 * makes instances by name. The size is derived from the scales alone.
 */
#include "framework/icon/BaseIcon.h"

#include <memory>

#include "platform/value/ClassRegistry.h"

namespace orvo::framework::icon {

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = BaseIcon::kClassPath;
  c.basePath = u"orvo.platform.display.Shape";
  c.factory = [] { return std::make_shared<BaseIcon>(); };
  return c;
}};

}  // namespace

BaseIcon::BaseIcon() { BaseIcon::draw(); }

BaseIcon::~BaseIcon() = default;

std::u16string BaseIcon::classPath() const { return kClassPath; }

// At a scale of 0.5 the box measures 50. A background switched off does not change this, since
// nothing drawn is measured.
double BaseIcon::width() const { return kBoxSize * scaleX(); }

double BaseIcon::height() const { return kBoxSize * scaleY(); }

void BaseIcon::setWidth(double) {}

void BaseIcon::setHeight(double) {}

void BaseIcon::draw() {
  // Clearing comes before the early return, so switching the background off also wipes a square
  // drawn earlier.
  platform::display::Graphics& g = graphics();
  g.clear();
  if (!background_) return;
  g.lineStyle(1, backgroundColor_, backgroundAlpha_);
  g.beginFill(backgroundColor_, backgroundAlpha_);
  g.drawRect(0, 0, kBoxSize, kBoxSize);
  g.endFill();
}

}  // namespace orvo::framework::icon
