/*
 * Turns a tap event into a point of a given component: a touch is tried first, then a mouse event,
 * and globalToLocal converts the stage position of whichever type matched.
 */
#include "teacher/TapPoint.h"

#include "framework/component/UIComponent.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"

namespace orvo::teacher {

std::optional<platform::display::Point> TapPoint::in(const framework::component::UIComponent& ui,
                                                     const platform::value::Value& event) {
  if (auto touch = event.as<platform::input::TouchEvent>())
    return ui.globalToLocal({touch->stageX(), touch->stageY()});
  if (auto mouse = event.as<platform::input::MouseEvent>())
    return ui.globalToLocal({mouse->stageX(), mouse->stageY()});
  return std::nullopt;
}

}  // namespace orvo::teacher
