#pragma once

#include <cstdint>
#include <string>

#include "platform/display/Shape.h"

namespace orvo::framework::icon {

// The base of icons drawn in code: a vector shape of the display tree (not a component)
// whose figure lies in a fixed logical box of 100 by 100. An icon is resized by scaling:
// its width and height are 100 times its scales, and setting them does nothing.
//
// Subclasses draw their figure into the same box by overriding draw() (calling
// BaseIcon::draw() first for the background) and change the background in their own
// constructor through the protected fields. A constructor only runs its own class's draw(),
// so a subclass's constructor calls draw() once its fields are set; draw() starts from a
// cleared drawing, so drawing again replaces what the base drew.
class BaseIcon : public platform::display::Shape {
 public:
  static constexpr char16_t kClassPath[] = u"orvo.framework.icon.BaseIcon";
  // The side of the logical box.
  static constexpr double kBoxSize = 100;

  // Draws at once.
  BaseIcon();
  ~BaseIcon() override;

  std::u16string classPath() const override;

  bool background() const { return background_; }
  uint32_t backgroundColor() const { return backgroundColor_; }
  double backgroundAlpha() const { return backgroundAlpha_; }

  double width() const override;
  double height() const override;
  void setWidth(double w) override;
  void setHeight(double h) override;

  // Clears the drawing; with the background on, fills the box with the background colour and
  // alpha and outlines it one pixel wide in the same colour and alpha.
  virtual void draw();

 protected:
  bool background_ = true;
  uint32_t backgroundColor_ = 0x000000;
  double backgroundAlpha_ = 1;
};

}  // namespace orvo::framework::icon
