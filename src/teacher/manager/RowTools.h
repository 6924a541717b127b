#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::framework::component {
class UIComponent;
}

namespace orvo::teacher::manager {

// Small helpers of the management rows.
class RowTools {
 public:
  RowTools() = delete;

  // The width of a row's delete zone at its right edge, in design pixels.
  static constexpr double kDeleteZone = 80;
  static constexpr uint32_t kGrey = 0x999999;

  // The x of a tap (its mouse or touch event) in the component's own coordinates; NaN for
  // any other event.
  static double tapX(const framework::component::UIComponent& ui,
                     const platform::value::Value& event);
  // Whether a tap lies in the rightmost kDeleteZone design pixels of the row.
  static bool inDeleteZone(const framework::component::UIComponent& row,
                           const platform::value::Value& event);
  // Asks `question` with the buttons "取消" and "确定"; `then` runs on "确定" only.
  static void confirm(const std::u16string& question, std::function<void()> then);
  // The thin line along the bottom edge of a row, over its drawing.
  static void drawBottomLine(framework::component::UIComponent& row);
  // The text (escaped) in a colour of its own, as HTML.
  static std::u16string coloured(std::u16string_view text, uint32_t rgb = kGrey);
};

}  // namespace orvo::teacher::manager
