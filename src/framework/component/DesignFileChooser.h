#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Value.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::component {

// The visual designer's file chooser, reached by class path: the browse buttons of file
// properties (a picture's value, a tile's icon, a video's source) ask it for a file of the
// property's kinds.
class DesignFileChooser {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.file.AFile";

  DesignFileChooser() = delete;

  // "jpg", "jpeg", "png", "gif".
  static const std::vector<std::u16string>& pictureExtensions();

  // The handler value of a browse button, run with (editor, button label): it calls the
  // chooser's static selectFilePath with (null, null, a function that puts the chosen path
  // into the editor, a list of `extensions`). Without a chooser it writes the debug trace,
  // naming `who`, and does nothing.
  static platform::value::Value browseAction(
      std::u16string_view who, std::vector<std::u16string> extensions = pictureExtensions());
  // Makes the descriptor of `valueField` in `list` a browse box: a "TextInput" with dark text
  // and the button "浏览", which runs browseAction(who, extensions).
  static void browseRow(const std::shared_ptr<ArrayList>& list, std::u16string_view valueField,
                        std::u16string_view who, std::vector<std::u16string> extensions);
};

}  // namespace orvo::framework::component
