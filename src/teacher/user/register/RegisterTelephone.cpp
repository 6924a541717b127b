/*
 * Confirms a phone number by a texted code before the account steps go on. sendCode() asks the
 * service for a code and, once that succeeds, starts a countdown that blocks a second request;
 * next() has the code tested and opens the following page with a new record. Two flags decide
 * whether the next button works: isCount, true while the countdown runs, and isAgree, set by the
 * agreement box. In reset mode there is no box, and a signed-in user's own number is used in place
 * of the field's text.
 */
#include "teacher/user/register/RegisterTelephone.h"

#include "framework/component/CheckBox.h"
#include "framework/component/Container.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/text/LinkEvent.h"
#include "platform/text/TextField.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "teacher/Tool.h"
#include "teacher/user/UserService.h"
#include "teacher/user/register/PassWordSet.h"
#include "teacher/user/register/Register.h"
#include "teacher/user/register/RoleSelect.h"

namespace orvo::teacher::user::register_ {

using framework::component::CheckBox;
using framework::component::Container;
using framework::component::FormItem;
using framework::component::Label;
using framework::component::Page;
using framework::component::UIComponent;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::loop::MainLoop;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

namespace {

// A bound used from two sides: sendCode() refuses shorter numbers and next() refuses longer ones,
// so a number that passes both has exactly 11 characters.
constexpr size_t kNumberLength = 11;

// The signed-in user's number, or "".
std::u16string ownNumber() {
  if (!UserService::currentUser.isRecord()) return u"";
  const Value number = UserService::currentUser.get(u"phonenum");
  return number.isNullish() ? u"" : number.toString();
}

// A reply that says the call is done: null or "".
bool done(const Value& reply) {
  return reply.isNullish() || (reply.isString() && reply.asString().empty());
}

}  // namespace

RegisterTelephone::RegisterTelephone() {
  setTitle(u"注册Tavelo");
  // The function gets the page as its argument, since shared_from_this() can't be used in a
  // constructor and a captured pointer could outlive the page. Clearing the flags means neither
  // the countdown nor the agreement counts after going back.
  setBeforeBack(Value(makeFunction([](const Value& page) {
    if (auto self = page.as<RegisterTelephone>()) {
      self->stopTimer();
      self->isCount = false;
      self->isAgree = false;
    }
  })));
}

// The timer's function holds the page weakly and would do nothing by now; cancelling also stops
// the loop from running the remaining ticks.
RegisterTelephone::~RegisterTelephone() { stopTimer(); }

std::u16string RegisterTelephone::classPath() const { return std::u16string(kClassPath); }

void RegisterTelephone::refresh() {
  // The rows are built once, so a refresh during a countdown leaves the send button's caption and
  // state alone.
  if (!form_) {
    const double r = Theme::ratio;
    const double round = 2 * Theme::cornerRadius;
    const std::weak_ptr<RegisterTelephone> weak =
        std::dynamic_pointer_cast<RegisterTelephone>(shared_from_this());
    const auto on = [weak](void (RegisterTelephone::*action)()) {
      return Value(makeFunction([weak, action] {
        if (auto self = weak.lock()) (self.get()->*action)();
      }));
    };
    form_ = Register::createForm(width(), 40, 5);
    // Twice the form's side margin of 40 design pixels.
    const double inner = width() - 80 * r;

    // Made before the code row, which takes the finished button as its right-hand component.
    codeButton_ = std::make_shared<Label>();
    codeButton_->setWidth(170 * r);
    codeButton_->setFontSize(Theme::fontSize_small);
    codeButton_->setFontColor(0xFFFFFF);
    codeButton_->setBold(true);
    // The countdown's caption is the longest it shows: it keeps to the button.
    codeButton_->setLeftMargin(4 * r);
    codeButton_->setRightMargin(4 * r);
    codeButton_->setHorizontalAlign(u"center");
    codeButton_->setVerticalAlign(u"center");
    codeButton_->setBackground(true);
    codeButton_->setBackgroundColor(Theme::systemColor);
    codeButton_->setCornerRadius(
        Value(platform::value::Array::make({Value(0), Value(round), Value(0), Value(round)})));
    codeButton_->setClick(on(&RegisterTelephone::sendCode));
    codeButton_->refresh();
    codeButton_->setValue(Value(u"获取验证码"));

    std::u16string masked;
    if (resetMode()) {
      // Without the agreement box nothing else would set the flag, and the next button would stay
      // off for the whole reset.
      isAgree = true;
      const std::u16string own = ownNumber();
      if (!own.empty())
        masked = own.substr(0, 3) + u"****" + own.substr(own.size() > 4 ? own.size() - 4 : 0);
    }
    phoneRow_ =
        Register::createFormItem(Value(u"phone"), Value(u"手机号"), masked.empty(),
                                 Value(u"请输入手机号"), masked.empty() ? Value() : Value(masked));
    form_->addChild(phoneRow_);
    // The last argument makes this the code form of the row: a text field in the middle and the
    // send button at the right in place of the required marker.
    codeRow_ = Register::createFormItem(Value(u"vertifyCode"), Value(u"验证码"), true,
                                        Value(u"请输入验证码"), Value(u""), Value(codeButton_),
                                        true, false, Value(), true);
    form_->addChild(codeRow_);

    if (!resetMode()) {
      agreement_ = std::make_shared<CheckBox>();
      agreement_->setHeight(80 * r);
      agreement_->setBorderColor(Theme::systemColor);
      agreement_->setIsHtmlText(true);
      const std::u16string font = u"<font face=\"" + Theme::fontFamily + u"\" size=\"" +
                                  platform::value::fromUtf8(std::to_string(Theme::fontSize)) +
                                  u"\"";
      // The link's target after "event:" must stay the same as the text compared in the listener
      // below, or a tap on it opens nothing.
      agreement_->setLabel(Value(font + u">我已经阅读并同意</font>" + font +
                                 u" color=\"#17B3ED\"><b><a href=\"event:服务协议\">"
                                 u"《Ravuno用户服务协议》</a></b></font>"));
      agreement_->setChange(Value(makeFunction([weak](const Value& box) {
        auto self = weak.lock();
        auto b = box.as<CheckBox>();
        if (!self || !b) return;
        // The box is the source of the flag, and updateNextButton() must follow each change,
        // because the button doesn't watch the flags.
        self->isAgree = b->getValue().toBoolean();
        self->updateNextButton();
      })));
      agreement_->textField()->addEventListener(
          platform::text::LinkEvent::LINK, [weak](platform::input::Event& e) {
            auto self = weak.lock();
            if (self && static_cast<platform::text::LinkEvent&>(e).text() == u"服务协议")
              self->showProtocol();
          });
      auto row = std::make_shared<FormItem>();
      // The box brings its own text, so this row is built by hand without the caption that
      // createFormItem() would add.
      row->setLabel(std::nullopt);
      row->setLeft(60 * r);
      row->setHeight(80 * r);
      row->setBackground(false);
      row->setBorder(false);
      row->setBottomLine(false);
      row->setComponent(Value(agreement_));
      row->refresh();
      form_->addChild(row);
    }

    form_->addChild(Tool::createGapUI(Register::kFormColor, inner, 100 * r));
    form_->addChild(Tool::createImage(Value(u"images/register/telephonebg.png"), 300 * r, 194 * r,
                                      0, 0, nullptr));
    form_->addChild(Tool::createGapUI(Register::kFormColor, inner, 100 * r));
    completeButton_ =
        Register::createCompleteButton(Value(u"下一步"), on(&RegisterTelephone::next));
    form_->addChild(completeButton_);
    // Sets the first state of the button. As long as no countdown is running it is grey and takes
    // no taps, even in reset mode where isAgree is already true.
    updateNextButton();
    setPageMiddle(Value(form_));
  }
  Page::refresh();
}

void RegisterTelephone::destory() {
  // The timer goes first, so no tick is left to run against widgets that are released below.
  stopTimer();
  Page::destory();
  form_.reset();
  completeButton_.reset();
  codeButton_.reset();
  phoneRow_.reset();
  codeRow_.reset();
  agreement_.reset();
}

std::u16string RegisterTelephone::phone() const {
  // In this case the field holds the masked text, so it must not be read.
  if (resetMode() && UserService::currentUser.isRecord()) return ownNumber();
  return phoneRow_ ? phoneRow_->getValue().toString() : u"";
}

void RegisterTelephone::sendCode() {
  const std::u16string number = phone();
  if (number.empty()) {
    Alert::show(Value(u"请输入手机号！"));
    return;
  }
  if (number.size() < kNumberLength) {
    Alert::show(Value(u"请输入至少11位数的手机号！"));
    return;
  }
  const std::weak_ptr<RegisterTelephone> weak =
      std::dynamic_pointer_cast<RegisterTelephone>(shared_from_this());
  // The second argument tells the service whether the code is for a new account (true) or for a
  // reset (false).
  UserService::sendCode(Value(number), Value(!resetMode()),
                        Value(makeFunction([weak](const Value& reply) {
                          auto self = weak.lock();
                          // The reply may come after destory(). startCountdown() uses codeButton_
                          // without a check, and destory() clears it together with form_, so this
                          // test covers both.
                          if (!self || !self->form_) return;
                          if (!done(reply)) {
                            // A string reply is shown as it stands, as the reason of the failure;
                            // any other reply gets the general message.
                            Alert::show(reply.isString() ? reply : Value(u"验证码发送失败！"));
                            return;
                          }
                          self->startCountdown();
                        })));
}

void RegisterTelephone::startCountdown() {
  codeButton_->setBackgroundColor(kOffColor);
  codeButton_->refresh();
  codeButton_->setEnabled(false);
  // An earlier timer must be gone before the count restarts, or two timers would advance ticks_
  // and the countdown would run too fast.
  stopTimer();
  ticks_ = 0;
  if (auto* loop = MainLoop::current()) {
    const std::weak_ptr<RegisterTelephone> weak =
        std::dynamic_pointer_cast<RegisterTelephone>(shared_from_this());
    // The loop is remembered with the timer's number, because stopTimer() may cancel only on the
    // loop that gave it out.
    timerLoop_ = loop;
    timer_ = loop->addTimer(kTickMs, kCountdown, [weak] {
      if (auto self = weak.lock()) self->tick();
    });
  }
  // A code is now on its way, so the next button may open if the agreement is given as well.
  isCount = true;
  updateNextButton();
}

// Counts one step and shows what is left: the third tick shows kCountdown - 3. The last tick
// leaves 0, so the caption loses its number and the send button works again.
void RegisterTelephone::tick() {
  if (!codeButton_) return;
  ++ticks_;
  const int left = kCountdown - ticks_;
  codeButton_->setValue(
      Value(left > 0 ? u"发送验证码(" + platform::value::fromUtf8(std::to_string(left)) + u")"
                     : std::u16string(u"发送验证码")));
  if (ticks_ < kCountdown) return;
  // The timer has run out: it needs no cancelling.
  timer_ = 0;
  timerLoop_ = nullptr;
  codeButton_->setBackgroundColor(Theme::systemColor);
  codeButton_->refresh();
  codeButton_->setEnabled(true);
  // The next button depends on this flag, so it goes off with the end of the countdown and comes
  // back once another code has been sent.
  isCount = false;
  updateNextButton();
}

void RegisterTelephone::stopTimer() {
  // A timer of a loop that has gone meanwhile (a test's stage) went with it.
  if (timer_ != 0 && timerLoop_ != nullptr && timerLoop_ == MainLoop::current())
    timerLoop_->cancel(timer_);
  // Zero means that no timer is set. Clearing both fields makes repeated calls harmless, which
  // matters because the back action, destory() and the destructor may all come here.
  timer_ = 0;
  timerLoop_ = nullptr;
}

void RegisterTelephone::updateNextButton() {
  if (!completeButton_) return;
  // Every change of isCount or isAgree on a built page that should show must be followed by this
  // call.
  const bool on = isCount && isAgree;
  completeButton_->setBackgroundColor(on ? kNextColor : kOffColor);
  completeButton_->setEnabled(on);
  completeButton_->refresh();
}

void RegisterTelephone::next() {
  if (!form_ || !form_->validate()) return;
  auto record = Record::make();
  // Same choice as in phone(): in a reset by a signed-in user the form holds only the masked
  // number.
  record->set(u"phone", resetMode() && UserService::currentUser.isRecord()
                            ? Value(ownNumber())
                            : form_->getComponentValue(u"phone"));
  record->set(u"vertifyCode", form_->getComponentValue(u"vertifyCode"));
  const std::u16string number = record->get(u"phone").toString();
  if (number.size() > kNumberLength) {
    Alert::show(Value(u"请输入11位手机号！"));
    return;
  }
  const std::weak_ptr<RegisterTelephone> weak =
      std::dynamic_pointer_cast<RegisterTelephone>(shared_from_this());
  UserService::testCode(
      Value(number), record->get(u"vertifyCode"),
      Value(makeFunction([weak, record](const Value& reply) {
        auto self = weak.lock();
        auto stack = self ? std::dynamic_pointer_cast<Application>(self->application()) : nullptr;
        if (!stack) return;
        // Only a true boolean counts as a match. An error text or a null reply ends in the same
        // message as a wrong code.
        if (!(reply.isBool() && reply.asBool())) {
          Alert::show(Value(u"验证码错误！"));
          return;
        }
        std::shared_ptr<UIComponent> page;
        if (self->resetMode()) {
          page = std::make_shared<PassWordSet>();
          // PassWordSet::finish() chooses the reset by this title, so it has to be the shared
          // constant.
          page->setTitle(std::u16string(PassWordSet::kResetTitle));
        } else {
          page = std::make_shared<RoleSelect>();
        }
        // The next page gets this very record and adds to it, so the number entered here is still
        // there when the last step sends it.
        page->setData(Value(record));
        stack->addPage(page);
      })));
}

void RegisterTelephone::showProtocol() {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  const double r = Theme::ratio;
  auto text = std::make_shared<Container>();
  text->setBackground(true);
  text->setBackgroundAlpha(1);
  text->setVerticalScrollEnabled(true);
  text->setTop(20 * r);
  text->setBottom(20 * r);
  auto page = std::make_shared<Page>();
  page->setTitle(u"服务协议");
  page->setPageMiddle(Value(text));
  // The page goes onto the stack before the label is made, because the label's width is read from
  // the container's display area just below.
  stack->addPage(page);
  auto label =
      Tool::createLabel(Value(UserService::getProtocol()), text->displayAreaWidth(), 0, 0, 0,
                        Value(Record::make({{u"multiline", Value(true)},
                                            {u"wordWrap", Value(true)},
                                            {u"fontSize", Value(Theme::fontSize_small)},
                                            {u"leftMargin", Value(20 * r)},
                                            {u"rightMargin", Value(20 * r)},
                                            {u"leading", Value(10 * r)}})),
                        nullptr);
  // The text wraps at the width given above, so its height is known only now. The label takes that
  // height, and the container scrolls over it.
  label->sizeChange(label->width(), label->textHeight());
  text->addChild(label);
  text->refresh();
}

namespace {

// The factory uses make_shared because refresh(), sendCode() and next() take weak pointers from
// shared_from_this().
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(RegisterTelephone::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  c.factory = [] { return std::make_shared<RegisterTelephone>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::user::register_
