#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text/TextFormat.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::system {

// The app's one table of style values and scale factors. Every member is static and may be
// read and written by any part of the app; the class is never instantiated.
//
// Sizes are written in design pixels for a screen 720 pixels wide: n design pixels are
// n * ratio window pixels (ratio1242 and ratio320 serve sizes drawn for a 1242- or a 320-pixel
// reference). Until the root system component applies the style at start-up every member
// holds its initial value; applying it computes the factors from the root's width and scales
// the size members in place, once. Colours are 0xRRGGBB; alphas run from 0 to 1.
class Theme {
 public:
  Theme() = delete;

  // Scale factors: the root's width over 720, 1242 and 320 (1 each before the style).
  static double ratio;
  static double ratio1242;
  static double ratio320;
  // The screen's pixels per millimetre, for physical sizes; NaN before the style. On a
  // desktop the window counts as a 720-pixel-wide phone of the settings' dots per inch (320
  // by default) scaled to the root's width.
  static double dpi;

  static uint32_t systemColor;
  static uint32_t systemBackgroundColor;
  static uint32_t backgroundColor;
  static double backgroundAlpha;
  static uint32_t borderColor;
  static double borderAlpha;
  static uint32_t textBorderColor;
  static double textBorderAlpha;
  // Default border width in pixels: 1 on a root narrower than 800 pixels, else 2.
  static double borderSize;
  static double cornerRadius;
  // Height of a component whose height is unset, in window pixels once the style is applied.
  static double componentHeight;
  static double left;
  static double right;
  static double top;
  static double bottom;
  static double gap;

  static std::u16string fontFamily;
  static uint32_t fontColor;
  // Text sizes in whole window pixels once the style is applied.
  static int32_t fontSize;
  static int32_t fontSize_small;
  static int32_t fontSize_big;
  // The 21 font family names offered to the form designer, as texts ("@" before a name is the
  // font's vertical-writing form). Made once at first use and never replaced; shared by every
  // reader, so it must not be changed.
  static const std::shared_ptr<ArrayList>& fontList();

  // Values kept in the table that no component reads.
  static double formItemHeight;
  static uint32_t mainColor;
  static double mainAlpha;
  static uint32_t selectedColor;
  static double selectedAlpha;
  static uint32_t buttonColor;
  static double taskIconScale;
  static bool showTop;
  static bool showMenus;
  static bool showPopUpWindowCloseIcon;

  // A text format of the theme's font family, colour and size with margins of 3 pixels on
  // the left and on the right; every other property is left unset.
  static platform::text::TextFormat getDefaultTextFormat();

  // Sets the style by name: computes the factors from the width of the root system component
  // (OrvoSystem::current()) and applies the style (applyStyle) with the screen's dots per inch
  // (platform::display::Screen), whatever the name. Called once
  // by the root at start-up, after the root has its size and before any layer reads the
  // theme. Without a root, or with a root whose width is not a positive number, nothing
  // changes and the debug trace says so.
  static void setSystemStyle(std::u16string_view name);

  // The work of setSystemStyle with the root's width and the screen's dots per inch given.
  // Each size is scaled from the value it holds at the call, so a second call scales again.
  // A rootWidth that is not a positive number changes nothing.
  static void applyStyle(std::u16string_view name, double rootWidth, double screenDpi);

  // Puts every member back to its initial value (before the style was applied). For the
  // root's tear-down and for tests: the values are process-wide.
  static void reset();
};

}  // namespace orvo::framework::system
