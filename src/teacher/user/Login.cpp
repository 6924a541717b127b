/*
 * Builds the sign-in form and decides where a successful sign-in leads. refresh() creates the
 * children once, and _drawSkin() places them for the current size, each mostly relative to the one
 * before it. loginClick() checks the fields and sends the request; signedIn() takes the reply and
 * opens the role choice, hands the account to UserService, or opens the home page and closes this
 * stack. The hints are real field values rather than an overlay, so the focus handlers and
 * loginClick() all have to compare the text with them.
 */
#include "teacher/user/Login.h"

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/TextInput.h"
#include "framework/reflect/Reflect.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "framework/tools/MD5.h"
#include "platform/debug/Trace.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::user {

using framework::component::Image;
using framework::component::Label;
using framework::component::TextInput;
using framework::component::UIComponent;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::Value;

Login::Login() {
  setBackgroundImage(std::u16string(u"images/background.png"));
  setVerticalScrollEnabled(false);
}

Login::~Login() = default;

std::u16string Login::classPath() const { return std::u16string(kClassPath); }

// Makes a field that starts with its hint as its value. The focus handlers swap hint and entry,
// and the text colour tells the two apart.
std::shared_ptr<TextInput> Login::makeInput(std::u16string_view hint, bool isPassword) {
  const double r = Theme::ratio;
  auto input = std::make_shared<TextInput>();
  input->setWidth(460 * r);
  input->setHeight(85 * r);
  input->setCornerRadius(Value(5 * r));
  input->setLeftMargin(20 * r);
  input->setRightMargin(20 * r);
  input->setBorder(false);
  input->setBackground(true);
  input->setBackgroundColor(kInputBackground);
  input->setFontSize(Theme::fontSize_big);
  input->setFontColor(kHintColor);
  // The hint shows only while the field is empty and unfocused; the password is masked from
  // the moment the field takes the focus, so a typed password never shows in the clear.
  const std::u16string hintText(hint);
  input->setFocusIn(Value(platform::value::makeFunction([hintText, isPassword](const Value& ui) {
    auto field = ui.as<TextInput>();
    // Anything but the hint is the user's own entry and survives a return to the field.
    if (!field || field->getText() != hintText) return;
    field->setFontColor(Theme::systemColor);
    if (isPassword) field->setDisplayAsPassword(true);
    field->refresh();
    field->setValue(Value(u""));
  })));
  input->setFocusOut(Value(platform::value::makeFunction([hintText, isPassword](const Value& ui) {
    auto field = ui.as<TextInput>();
    // Only a field left empty gets its hint back.
    if (!field || !field->getText().empty()) return;
    field->setFontColor(kHintColor);
    // The hint goes through the same field as the password, so it would be masked too if this
    // stayed on.
    if (isPassword) field->setDisplayAsPassword(false);
    field->refresh();
    field->setValue(Value(hintText));
  })));
  input->refresh();
  input->setValue(Value(hintText));
  addChild(input);
  return input;
}

std::shared_ptr<Label> Login::makeLink(std::u16string_view text) {
  auto link = Tool::createLabel(Value(text), 0, 85 * Theme::ratio, 0, 0,
                                Value(platform::value::Record::make({
                                    {u"horizontalAlign", Value(u"right")},
                                    {u"fontColor", Value(0x999999)},
                                    {u"mouseOverFontColor", Value(Theme::systemColor)},
                                    {u"mouseOverrideEffect", Value(true)},
                                    {u"background", Value(false)},
                                })),
                                nullptr);
  // Created with width 0, then widened to the text plus 50. The text is right-aligned, so the
  // extra room lies on its left and the right edge can be lined up with the fields.
  link->sizeChange(link->textWidth() + 50, link->height());
  addChild(link);
  return link;
}

void Login::refresh() {
  // logo_ stands for all six children, which are created together here. A repeated refresh()
  // therefore keeps what the user has typed, and after destory() the next one builds them again.
  if (!logo_) {
    const double r = Theme::ratio;
    logo_ = Tool::createImage2(
        Value(u"images/logo.png"), 386 * r, 290 * r, 0, 0,
        Value(platform::value::Record::make({{u"background", Value(false)}})), nullptr);
    addChild(logo_);
    username_ = makeInput(kUsernameHint, false);
    password_ = makeInput(kPasswordHint, true);
    // The page owns the labels and the labels own their handlers, so a strong pointer in a handler
    // would keep the page alive for good.
    const std::weak_ptr<Login> weak = std::dynamic_pointer_cast<Login>(shared_from_this());
    register_ = makeLink(u"注册账号");
    register_->setClick(Value(platform::value::makeFunction([weak] {
      // An empty title leaves the opened page with its own.
      if (auto self = weak.lock()) self->pushRegistration(u"");
    })));
    login_ = Tool::createLabel(Value(u"登陆"), 460 * r, 85 * r, 0, 0,
                               Value(platform::value::Record::make({
                                   {u"horizontalAlign", Value(u"center")},
                                   {u"fontColor", Value(0xFFFFFF)},
                                   {u"mouseOverFontColor", Value(0xFED0A0)},
                                   {u"mouseOverrideEffect", Value(true)},
                                   {u"background", Value(true)},
                                   {u"backgroundColor", Value(Theme::systemColor)},
                                   {u"cornerRadius", Value(5 * r)},
                               })),
                               nullptr);
    login_->setClick(Value(platform::value::makeFunction([weak] {
      if (auto self = weak.lock()) self->loginClick();
    })));
    addChild(login_);
    forgetPassword_ = makeLink(u"忘记密码?");
    forgetPassword_->setClick(Value(platform::value::makeFunction([weak] {
      if (auto self = weak.lock()) self->pushRegistration(u"重置密码");
    })));
  }
  Container::refresh();
}

void Login::_drawSkin(uint32_t fc, double fa, uint32_t lc, double la) {
  Container::_drawSkin(fc, fa, lc, la);
  // A redraw can come before refresh() has made the children; the other five pointers are null
  // whenever this one is.
  if (!logo_) return;
  const double r = Theme::ratio;
  const double w = width();
  const double h = height();
  // Vertical anchors are shares of a 1280 high design, while sizes and gaps follow the ratio. At
  // 720 by 1280 with ratio 1, base is 530 and the 290 high logo starts at 220. The number field
  // spans 650 to 735, the password 770 to 855, the registration link 855 to 940 and the sign-in
  // button 975 to 1060.
  const double base = h * 530 / 1280;
  logo_->moveTo((w - logo_->width()) / 2, base - 20 * r - logo_->height());
  username_->moveTo((w - username_->width()) / 2, h * 650 / 1280);
  password_->moveTo(username_->x(), username_->y() + username_->height() + 35 * r);
  // Right edge of the fields, 590 in the same example; the registration link ends there.
  const double right = password_->x() + password_->width();
  register_->moveTo(right - register_->width(), password_->y() + password_->height());
  login_->moveTo(password_->x(), register_->y() + register_->height() + 35 * r);
  forgetPassword_->moveTo(login_->x() + login_->width() - forgetPassword_->width(),
                          login_->y() + login_->height());
  const Value given = data();
  if (given.isRecord() && !given.get(u"username").isNullish()) {
    const std::u16string number = given.get(u"username").toString();
    // Skips the work when the number is already in place. Otherwise the colour has to change along
    // with the text, as the field may still have the grey of the hint.
    if (username_->getText() != number) {
      username_->setFontColor(Theme::systemColor);
      username_->refresh();
      username_->setValue(Value(number));
    }
  }
}

bool Login::sizeChange(double w, double h) { return Container::sizeChange(w, h); }

// Dropping logo_ also makes later calls of _drawSkin() return before they touch the other
// children.
void Login::destory() {
  Container::destory();
  logo_.reset();
  username_.reset();
  password_.reset();
  register_.reset();
  login_.reset();
  forgetPassword_.reset();
}

void Login::pushRegistration(const std::u16string& title) {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  // The page is made from its class path, so this code needs no header of it. An unknown path or a
  // class that isn't a UIComponent ends in the trace below, with the sign-in page left as it is.
  auto page = framework::reflect::Reflect::reflect(Value(kRegisterPath)).as<UIComponent>();
  if (!stack || !page) {
    platform::debug::Trace::write(u"cannot open the page " + std::u16string(kRegisterPath));
    return;
  }
  if (!title.empty()) page->setTitle(title);
  stack->addPage(page);
}

void Login::loginClick() {
  const std::u16string number = username_->getText();
  const std::u16string typed = password_->getText();
  // An untouched field returns its hint as text, so the hint counts as empty. The number is
  // checked first and one alert is shown at a time.
  if (number.empty() || number == kUsernameHint) {
    Alert::show(Value(u"请输入手机号！"));
    return;
  }
  if (typed.empty() || typed == kPasswordHint) {
    Alert::show(Value(u"请输入登陆密码!"));
    return;
  }
  const std::weak_ptr<Login> weak = std::dynamic_pointer_cast<Login>(shared_from_this());
  // UserService receives the MD5 of the typed password, not the text itself. The weak pointer lets
  // the reply go unused if the page is gone by then.
  UserService::_login(Value(number), framework::tools::MD5::getMD5(Value(typed)),
                      Value(platform::value::makeFunction([weak](Value reply) {
                        if (auto self = weak.lock()) self->signedIn(reply);
                      })),
                      Value::null());
}

// Sorts the reply in a fixed order: not a record, no info_id, not active, and last the normal
// sign-in. Each case but the last returns, so later ones can count on the earlier checks.
void Login::signedIn(const Value& reply) {
  if (!reply.isRecord()) {
    Alert::show(Value(u"用户名或密码错误!"));
    return;
  }
  // May be null. The role choice can't open without it, whereas the home page opens on its own and
  // only the closing is skipped.
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!reply.asRecord()->has(u"info_id")) {
    // An account without a teacher record finishes it on the role choice.
    auto page = framework::reflect::Reflect::reflect(Value(kRoleSelectPath)).as<UIComponent>();
    if (!stack || !page) {
      platform::debug::Trace::write(u"cannot open the page " + std::u16string(kRoleSelectPath));
      return;
    }
    page->setData(reply);
    stack->addPage(page);
    return;
  }
  if (reply.get(u"state").toString() != UserService::kActive) {
    UserService::change(reply);
    return;
  }
  // Made before anything is closed, so if it fails the user still has the sign-in page.
  auto head = framework::reflect::Reflect::reflect(Value(UserService::kHeadPath)).as<UIComponent>();
  if (!head) {
    platform::debug::Trace::write(u"cannot open the page " +
                                  std::u16string(UserService::kHeadPath));
    return;
  }
  Application::open(head);
  // This page belongs to the stack being closed: nothing of it is touched afterwards.
  if (stack) stack->close();
}

namespace {

// Lets the page be created by its class path; the empty constructor is enough because refresh()
// builds the content.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(Login::kClassPath);
  c.basePath = std::u16string(framework::component::Container::kClassPath);
  c.factory = [] { return std::make_shared<Login>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::user
