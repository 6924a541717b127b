#include "teacher/manager/RowTools.h"

#include <cmath>
#include <cstdio>

#include "framework/component/UIComponent.h"
#include "framework/system/Theme.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"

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
  return tapX(row, event) > row.width() - kDeleteZone * framework::system::Theme::ratio;
}

std::u16string RowTools::escape(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'<':
        out += u"&lt;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      case u'&':
        out += u"&amp;";
        break;
      case u'"':
        out += u"&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::u16string RowTools::coloured(std::u16string_view text, uint32_t rgb) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%06X", rgb & 0xFFFFFFu);
  return u"<font color=\"" + std::u16string(hex, hex + 7) + u"\">" + escape(text) + u"</font>";
}

}  // namespace orvo::teacher::manager
