#pragma once

#include <string_view>

#include "platform/value/Value.h"

namespace orvo::framework::component {

// The visual designer's file chooser, reached by class path: the browse buttons of the
// picture properties (a picture's value, a tile's icon) ask it for a picture file.
class DesignFileChooser {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.file.AFile";

  DesignFileChooser() = delete;

  // The handler value of a browse button, run with (editor, button label): it calls the
  // chooser's static selectFilePath with (null, null, a function that puts the chosen path
  // into the editor, the picture extensions). Without a chooser it writes the debug trace,
  // naming `who`, and does nothing.
  static platform::value::Value browseAction(std::u16string_view who);
};

}  // namespace orvo::framework::component
