/*
 * Sorts an answer into refusal text, unexpected kind or success, and lets only a success move the
 * user on.
 */
#include "teacher/user/register/RegistrationReply.h"

#include "framework/component/UIComponent.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "platform/value/Function.h"

namespace orvo::teacher::user::register_ {

using framework::system::Alert;
using framework::system::Application;
using platform::value::Value;

void RegistrationReply::finish(const std::weak_ptr<framework::component::UIComponent>& page,
                               const Value& reply, std::u16string_view success,
                               std::function<void(Application&)> back) {
  // An empty string fails this test and the next, so it counts as done just as null does.
  if (reply.isString() && !reply.asString().empty()) {
    Alert::show(reply);
    return;
  }
  if (!reply.isNullish() && !reply.isString()) {
    Alert::show(Value(u"操作失败！"));
    return;
  }
  // The page is held weakly and its stack looked up at the button press, so a page that left its
  // stack meanwhile is handled too.
  Alert::show(Value(std::u16string(success)),
              Value(platform::value::makeFunction([page, back = std::move(back)] {
                auto ui = page.lock();
                auto stack =
                    ui ? std::dynamic_pointer_cast<Application>(ui->application()) : nullptr;
                if (stack) back(*stack);
              })));
}

}  // namespace orvo::teacher::user::register_
