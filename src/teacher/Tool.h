#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class Image;
class UIComponent;
}  // namespace orvo::framework::component

namespace orvo::teacher {

// The app's widget factory: static builders, each making one fully configured component so
// that a screen lays itself out in a few lines. It keeps no state; what a builder returns
// belongs to the caller, or to the parent it was added to.
//
// Sizes and positions are window pixels as the callers compute them (design pixels times
// Theme::ratio). The builders are also statics of the class in the registry, so that the
// framework reaches them by class path (the alert makes its tip picture through
// "createImage"). A callable value declares at most three parameters, so each such static
// takes one array holding the arguments in the order below; missing ones take the defaults.
class Tool {
 public:
  using Value = platform::value::Value;
  using UIComponent = framework::component::UIComponent;

  static constexpr std::u16string_view kClassPath = u"orvo.teacher.Tool";

  Tool() = delete;

  // A picture of ww by hh at (xx, yy), stretched to exactly that box (fill mode "scale");
  // `clickFun` becomes its tap handler unless null; refreshed, then given `value` (an app
  // picture path such as "images/tip.png", a file id, a cloud address, bytes), then added to
  // `parentUI` when there is one.
  static std::shared_ptr<framework::component::Image> createImage(
      const Value& value, double ww, double hh, double xx, double yy,
      const std::shared_ptr<UIComponent>& parentUI, const Value& clickFun = Value::null());

  // A plain component of ww by hh at (xx, yy), its background on in the colour and alpha,
  // refreshed, not added to a parent. When left or right is above 0 only the band from x =
  // left to x = ww - right is filled, over the whole height (an inset separator).
  static std::shared_ptr<UIComponent> createGapUI(uint32_t backgroundColor, double ww, double hh,
                                                  double backgroundAlpha = 1, double xx = 0,
                                                  double yy = 0, double left = 0, double right = 0);

  // The thumbnail addresses (200 by 200) of a "files" text of cloud keys joined by ",", in
  // order, empty parts kept; null for null or "".
  static Value getFiles(const Value& files);
  // Pushes the full-screen gallery of `images` onto the page stack holding `ui`, opened at the
  // picture `ui` shows (by cloud key; for a picture shown from its bytes, the key in its
  // `data`): the counter instead of dots, removal marks when `canDelete`, black and opaque, 40
  // design pixels between pictures. A tap on the picture runs `imageClick` as the gallery's
  // handler, or, without one, goes back one page. Nothing is shown when `ui` is on no page
  // stack (a trace line says so).
  static void displayImages(const std::shared_ptr<UIComponent>& ui,
                            const std::shared_ptr<framework::ArrayList>& images,
                            bool canDelete = false, const Value& imageClick = Value::null());
};

}  // namespace orvo::teacher
