/*
 * Stateless helpers for list rows: locating a tap, asking before an action, and drawing or
 * colouring row content. inDeleteZone builds on tapX; the others stand alone.
 */
#include "teacher/manager/RowTools.h"

#include <cmath>
#include <cstdio>

#include "framework/component/UIComponent.h"
#include "framework/system/Alert.h"
#include "framework/system/Theme.h"
#include "framework/tools/StringUtil.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "teacher/BaseItem.h"

namespace orvo::teacher::manager {

using platform::value::Value;

double RowTools::tapX(const framework::component::UIComponent& ui, const Value& event) {
  platform::display::Point stage;
  if (auto m = event.as<platform::input::MouseEvent>())
    stage = {m->stageX(), m->stageY()};
  else if (auto t = event.as<platform::input::TouchEvent>())
    stage = {t->stageX(), t->stageY()};
  else
    return std::nan("");
  return ui.globalToLocal(stage).x;
}

bool RowTools::inDeleteZone(const framework::component::UIComponent& row, const Value& event) {
  // With a row 640 wide and a ratio of 0.5 the zone is 40 wide, so x must exceed 600; exactly 600
  // is outside. A NaN from tapX compares false, so other events never hit the zone.
  return tapX(row, event) > row.width() - kDeleteZone * framework::system::Theme::ratio;
}

void RowTools::confirm(const std::u16string& question, std::function<void()> then) {
  framework::system::Alert::show(
      Value(question), Value(platform::value::makeFunction([then = std::move(then)](Value label) {
        if (label.toString() == u"确定") then();
      })),
      Value(platform::value::Array::of({Value(u"取消"), Value(u"确定")})));
}

void RowTools::drawBottomLine(framework::component::UIComponent& row) {
  const double r = framework::system::Theme::ratio;
  auto& g = row.graphics();
  g.lineStyle(1 * r, BaseItem::kLineColor, 1);
  // The stroke is centred on its path, so half its width of r is subtracted to keep the whole line
  // inside the row.
  g.moveTo(0, row.height() - 0.5 * r);
  g.lineTo(row.width(), row.height() - 0.5 * r);
}

std::u16string RowTools::coloured(std::u16string_view text, uint32_t rgb) {
  // Holds "#", six digits and the terminator. The mask below drops bits above 24, so the digits
  // can't outgrow it; 0x999999 gives "#999999".
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%06X", rgb & 0xFFFFFFu);
  // Stopping at hex + 7 leaves out the terminator.
  return u"<font color=\"" + std::u16string(hex, hex + 7) + u"\">" +
         framework::tools::StringUtil::escapeHtml(text) + u"</font>";
}

}  // namespace orvo::teacher::manager
