#pragma once

#include <memory>
#include <string_view>

namespace orvo::platform::display {
class DisplayObject;
}

namespace orvo::framework::component {

class Image;

// The check picture that a chosen radio button or circle-style check box shows in place of
// its ring: the app's packaged picture kPath, or, when the app ships no such file, a drawn
// stand-in (a filled disc in Theme::systemColor with a white tick). Whether the file is there
// is found out once per run; its absence goes to the debug trace once, not once per button.
class CheckPicture {
 public:
  CheckPicture() = delete;

  static constexpr std::u16string_view kPath = u"images/radioButtonCheck.png";

  // A new picture component side by side pixels, hidden, showing the check picture.
  static std::shared_ptr<Image> make(double side);
  // The stand-in: a new drawing in a 100 by 100 box.
  static std::shared_ptr<platform::display::DisplayObject> drawn();

 private:
  static bool packaged();
};

}  // namespace orvo::framework::component
