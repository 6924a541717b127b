/*
 * Builds a label through reflection and reaches its text by method name first, falling back to a
 * property when the call answers nothing, so it depends on names rather than on a text class.
 */
#include "framework/component/PullLabel.h"

#include <cmath>
#include <optional>

#include "framework/component/MethodByName.h"
#include "framework/component/UIComponent.h"
#include "framework/reflect/Reflect.h"
#include "framework/system/Theme.h"
#include "platform/debug/Trace.h"

namespace orvo::framework::component {

using platform::value::Value;
using system::Theme;

std::shared_ptr<UIComponent> PullLabel::make() {
  auto label = reflect::Reflect::reflect(Value(kClassPath)).as<UIComponent>();
  if (!label) {
    platform::debug::Trace::write(u"pull label: no class " + std::u16string(kClassPath));
    return nullptr;
  }
  const double r = Theme::ratio;
  label->setProperty(u"horizontalAlign", Value(u"center"));
  label->moveTo(label->x(), 20 * r);
  label->setProperty(u"fontColor", Value(kFontColor));
  label->setProperty(u"fontSize", Value(Theme::fontSize_small));
  label->setVisible(false);
  setText(*label, kFirstText);
  label->refresh();
  // Measured after the text is set and the label refreshed, so that the width belongs to
  // kFirstText; with a text width of 90 and a ratio of 2 the label becomes 130 wide.
  label->sizeChange(textWidth(*label) + 20 * r, label->height());
  return label;
}

std::u16string PullLabel::text(UIComponent& label) {
  if (auto v = MethodByName::call(label, u"getValue", {})) return v->toString();
  return label.getProperty(u"text").toString();
}

void PullLabel::setText(UIComponent& label, std::u16string_view text) {
  const Value args[] = {Value(text)};
  if (!MethodByName::call(label, u"setValue", args)) label.setProperty(u"text", Value(text));
}

double PullLabel::textWidth(UIComponent& label) {
  std::optional<Value> w = MethodByName::call(label, u"textWidth", {});
  const double d = w ? w->toNumber() : label.getProperty(u"textWidth").toNumber();
  // A width that does not convert to a number comes out as NaN, which must not reach sizeChange.
  return std::isfinite(d) ? d : label.width();
}

}  // namespace orvo::framework::component
