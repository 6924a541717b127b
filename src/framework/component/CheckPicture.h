#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::platform::display {
class DisplayObject;
class Graphics;
}  // namespace orvo::platform::display

namespace orvo::framework::component {

class Image;

// The check picture that a chosen radio button or circle-style check box shows in place of
// its ring, and that ring: the app's packaged picture kPath, or, when the app ships no such file, a
// drawn stand-in (a filled disc in Theme::systemColor with a white tick). Whether the file is there
// is found out once per run; its absence goes to the debug trace once, not once per button.
class CheckPicture {
 public:
  CheckPicture() = delete;

  static constexpr std::u16string_view kPath = u"images/radioButtonCheck.png";

  // A new picture component side by side pixels, hidden, showing the check picture.
  static std::shared_ptr<Image> make(double side);
  // The stand-in: a new drawing in a 100 by 100 box.
  static std::shared_ptr<platform::display::DisplayObject> drawn();
  // The ring of a box boxSize across, at the drawing's origin: radius r = boxSize / 2 to the
  // nearest pixel (halves up), centre (r, r), stroked 2 * borderSize wide inside that radius
  // in kRingColor. Answers its drawn width, 2r.
  static double drawRing(platform::display::Graphics& g, double boxSize, double borderSize);
  static constexpr uint32_t kRingColor = 0xB5B5B5;
  // "true", "是" and the flag true are on; anything else is off.
  static bool isOn(const platform::value::Value& v);

 private:
  static bool packaged();
};

}  // namespace orvo::framework::component
