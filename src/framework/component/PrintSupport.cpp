/*
 * Takes a component and its children into print mode, puts the component on a job as a page and
 * brings it all back. beginPrint stores a component's visibility and input switches in its
 * printState_ before changing them, and endPrint reads that state back, so the two must come in
 * pairs. With a job handed in, print just adds the page and does no start, send or mode change
 * itself.
 */
#include "framework/component/PrintSupport.h"

#include <exception>

#include "framework/component/ValueBinding.h"
#include "framework/system/Alert.h"
#include "platform/debug/Trace.h"
#include "platform/print/Print.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component {

using platform::value::Value;

namespace {

Value errorText(const std::exception& e) {
  if (auto* illegal = dynamic_cast<const platform::value::IllegalOperationError*>(&e))
    return Value(illegal->message());
  return Value(platform::value::fromUtf8(e.what()));
}

}  // namespace

void PrintSupport::beginPrint(UIComponent& c) {
  UIComponent::PrintState state{c.visible(), false, c.mouseEnabled(), c.mouseChildren()};
  // Input is taken only from an enabled component; inputTaken tells endPrint whether the mouse
  // switches are its to restore.
  if (c.enabled()) {
    state.inputTaken = true;
    c.setMouseEnabled(false);
    c.setMouseChildren(false);
  }
  c.printState_ = state;
  c.setVisible(c.printVisible());
  const auto kids = ValueBinding::children(c);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) (*it)->beginPrint();
  c.executeEvent(c.beginPrintEvent_);
}

void PrintSupport::endPrint(UIComponent& c) {
  // Without a stored state the switches stay untouched, though the children and the event still
  // run; clearing the state here means a second endPrint restores nothing.
  if (const auto state = c.printState_) {
    c.printState_.reset();
    // The switches as they were: a component in a design mode without input keeps none.
    if (state->inputTaken) {
      c.setMouseEnabled(state->mouseEnabled);
      c.setMouseChildren(state->mouseChildren);
    }
    c.setVisible(state->visible);
  }
  const auto kids = ValueBinding::children(c);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) (*it)->endPrint();
  c.executeEvent(c.endPrintEvent_);
}

bool PrintSupport::addPage(UIComponent& c, platform::print::Print& job) {
  auto self = std::dynamic_pointer_cast<UIComponent>(c.selfValue().asInstance());
  if (!self) {
    platform::debug::Trace::write(
        u"print: a component not held by a shared pointer is not printed");
    return false;
  }
  try {
    job.addPage(self);
    return true;
  } catch (const std::exception& e) {
    system::Alert::show(errorText(e));
    return false;
  }
}

void PrintSupport::print(UIComponent& c, const std::shared_ptr<platform::print::Print>& pJob) {
  if (pJob) {
    addPage(c, *pJob);
    return;
  }
  platform::print::Print job;
  if (!job.start()) {
    system::Alert::show(Value(u"打印机无法启动!"));
    return;
  }
  bool added = false, sent = false;
  try {
    // beginPrint is inside the try so that a throw halfway through the children still reaches
    // endPrint.
    c.beginPrint();
    added = addPage(c, job);
    sent = job.send();
  } catch (...) {
    c.endPrint();
    throw;
  }
  c.endPrint();
  // A document that could not be written is not reported as printed (a page that failed has
  // had its alert already).
  if (added && !sent) system::Alert::show(Value(platform::value::fromUtf8(job.error())));
}

}  // namespace orvo::framework::component
