/*
 * Listens from construction for the camera's two ending events and sends both through one handler,
 * which lets only the first of them reach a function. The listener ids double as the state: once
 * they are zero, the outcome has been handled and the launcher stays silent.
 */
#include "framework/component/MediaUI.h"

#include <memory>
#include <utility>

#include "platform/input/Event.h"
#include "platform/media/MediaEvent.h"
#include "platform/value/Function.h"

namespace orvo::framework::component {

using platform::media::MediaEvent;

MediaUI::MediaUI() {
  completeId_ = addEventListener(MediaEvent::COMPLETE,
                                 [this](platform::input::Event& e) { outcome(e, true); });
  cancelId_ = addEventListener(MediaEvent::CANCEL,
                               [this](platform::input::Event& e) { outcome(e, false); });
}

MediaUI::~MediaUI() = default;

std::u16string MediaUI::classPath() const { return u"orvo.framework.component.MediaUI"; }

platform::value::Value MediaUI::getProperty(std::u16string_view name) const {
  if (name == u"complete") return complete;
  if (name == u"cancel") return cancel;
  return CameraUI::getProperty(name);
}

bool MediaUI::setProperty(std::u16string_view name, Value v) {
  if (name == u"complete") {
    complete = std::move(v);
    return true;
  }
  if (name == u"cancel") {
    cancel = std::move(v);
    return true;
  }
  return CameraUI::setProperty(name, std::move(v));
}

void MediaUI::outcome(platform::input::Event& event, bool taken) {
  // A second event, even one raised while the function below is running, ends here because the ids
  // are cleared before the call.
  if (completeId_ == 0) return;
  removeEventListener(MediaEvent::COMPLETE, completeId_);
  removeEventListener(MediaEvent::CANCEL, cancelId_);
  completeId_ = cancelId_ = 0;
  // Taken out first: the function may start another launch or drop this launcher.
  const Value fn = taken ? complete : cancel;
  complete = Value::null();
  cancel = Value::null();
  const auto f = fn.asFunction();
  if (!f) return;
  // shared_from_this needs the launcher to be owned by a shared_ptr. The strong reference held
  // here keeps it alive through the call, even when the function drops the last other one.
  const Value self(std::static_pointer_cast<platform::value::Instance>(shared_from_this()));
  const Value ev(std::static_pointer_cast<platform::value::Instance>(event.shared_from_this()));
  if (f->arity() == 1)
    f->call({self});
  else
    f->call({self, ev});
}

}  // namespace orvo::framework::component
