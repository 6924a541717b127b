#pragma once

#include <string>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::framework::system {

// The pointer's shape, by name. The name is recorded here (process-wide, as the pointer is
// one) and shown on the stage of the root system component when there is one; a phone has no
// pointer, so there the name is only recorded. The design mode of components sets one of the
// resize or move shapes while the pointer is over a component's edge zones, reads it back when
// a drag starts to choose between moving and resizing, and sets "auto" again when it ends.
//
// Dynamic code finds the names as the statics of the class ("hand", "auto", ...).
class Cursor {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.system.Cursor";

  Cursor() = delete;

  static constexpr std::u16string_view hand = u"hand";
  static constexpr std::u16string_view button = u"button";
  // The automatic shape; `auto` in dynamic code.
  static constexpr std::u16string_view auto_ = u"auto";
  static constexpr std::u16string_view ibeam = u"ibeam";
  static constexpr std::u16string_view move = u"move";
  static constexpr std::u16string_view hand_clench = u"hand_clench";
  static constexpr std::u16string_view horizontal = u"horizontal";
  static constexpr std::u16string_view vertical = u"vertical";
  static constexpr std::u16string_view leftTop_rightBottom = u"leftTop_rightBottom";
  static constexpr std::u16string_view rightTop_leftBottom = u"rightTop_leftBottom";
  static constexpr std::u16string_view toLeft = u"toLeft";
  static constexpr std::u16string_view toRight = u"toRight";

  // The name last recorded; "auto" before any.
  static const std::u16string& cursor();
  // Records the name (its text); null, undefined or an empty text record "auto", which gives
  // the pointer back its automatic shape.
  static void setCursor(const platform::value::Value& name);
  // Show and hide the pointer.
  static void show();
  static void hide();
};

}  // namespace orvo::framework::system
