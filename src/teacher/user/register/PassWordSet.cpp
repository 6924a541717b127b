/*
 * Asks for a new password twice and sends it to UserService. refresh() builds the form once and
 * ties its button to finish(), which validates, compares the two entries, writes them into the
 * page's record and picks the service call by the page's title. The phone number and profile are
 * not asked for here: they are read from the record handed over by the earlier step. Both calls
 * end in RegistrationReply::finish(), which gets the way back through the page stack as a
 * function.
 */
#include "teacher/user/register/PassWordSet.h"

#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/user/UserService.h"
#include "teacher/user/register/Register.h"
#include "teacher/user/register/RegistrationReply.h"

namespace orvo::teacher::user::register_ {

using framework::component::UIComponent;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

PassWordSet::PassWordSet() { setTitle(u"注册Tavelo"); }

PassWordSet::~PassWordSet() = default;

std::u16string PassWordSet::classPath() const { return std::u16string(kClassPath); }

void PassWordSet::refresh() {
  // form_ doubles as the mark that the page is built. A later refresh() keeps the fields and their
  // contents, and destory() clears the pointer so that the next refresh() builds a new form.
  if (!form_) {
    const double r = Theme::ratio;
    // The page owns the button and the button owns its click function, so a strong pointer in that
    // function would keep the page alive for good.
    const std::weak_ptr<PassWordSet> weak =
        std::dynamic_pointer_cast<PassWordSet>(shared_from_this());
    form_ = Register::createForm(width(), 40, 5);
    form_->addChild(Register::createFormItem(Value(u"password"), Value(u"设置密码"), true,
                                             Value(u"请输入密码")));
    form_->addChild(Register::createFormItem(Value(u"password2"), Value(u"重复密码"), true,
                                             Value(u"请再次输入密码")));
    form_->addChild(Tool::createImage(Value(u"images/register/telephonebg.png"), 300 * r, 194 * r,
                                      0, 0, nullptr));
    form_->addChild(Tool::createGapUI(Register::kFormColor, width() - 80 * r, 270 * r));
    completeButton_ = Register::createCompleteButton(Value(u"完成"), Value(makeFunction([weak] {
                                                       if (auto self = weak.lock()) self->finish();
                                                     })));
    form_->addChild(completeButton_);
    setPageMiddle(Value(form_));
  }
  Page::refresh();
}

void PassWordSet::destory() {
  Page::destory();
  form_.reset();
  completeButton_.reset();
}

void PassWordSet::finish() {
  if (!form_ || !form_->validate()) return;
  const Value values = form_->getValue();
  const Value password = values.get(u"password");
  if (password.toString() != values.get(u"password2").toString()) {
    Alert::show(Value(u"两次输入密码不一致！"));
    return;
  }
  auto record = data().asRecord();
  if (!record) {
    record = Record::make();
    setData(Value(record));
  }
  record->set(u"password", password);
  record->set(u"password2", values.get(u"password2"));
  const std::weak_ptr<UIComponent> weak =
      std::dynamic_pointer_cast<UIComponent>(shared_from_this());
  // The title is the switch between the two calls, so the opener must set it exactly to
  // kResetTitle for a reset.
  if (title() == kResetTitle) {
    if (UserService::currentUser.isRecord())
      record->set(u"phone", UserService::currentUser.get(u"phonenum"));
    UserService::resetPassword(
        record->get(u"phone"), password, Value(makeFunction([weak](const Value& reply) {
          // Back to the page that opened the number step.
          RegistrationReply::finish(weak, reply, u"密码重置成功!", [](Application& stack) {
            // Counted from the top of the stack: with 5 pages this one is at 4 and the number step
            // at 3, so the call is backTo(2).
            stack.backTo(stack.numChildren() - 3);
          });
        })));
    return;
  }
  // The flag before the callback is true here, while Register::next() passes false for a record
  // that already has an "id".
  UserService::register_(
      record->get(u"phone"), password, record->get(u"name"), record->get(u"sex"),
      record->get(u"birthday"), record->get(u"school"), record->get(u"years"),
      record->get(u"is_manager"), record->get(u"dept"), record->get(u"course"),
      record->get(u"profile"), Value(true), Value(makeFunction([weak](const Value& reply) {
        RegistrationReply::finish(weak, reply, u"注册成功!",
                                  [](Application& stack) { stack.backToFirst(); });
      })));
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(PassWordSet::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  // refresh() and finish() call shared_from_this(), so the page has to be owned by a shared_ptr,
  // as it is here.
  c.factory = [] { return std::make_shared<PassWordSet>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::user::register_
