/*
 * Builds the two-button role page on its first refresh, keeps the buttons exclusive, and carries
 * the choice on in a record. The record is shared by pointer: next() writes into the one held in
 * data() and gives that same one to the Register page. Register opens only from the callback of
 * UserService::updateDic. Callbacks hold the page weakly and do nothing once it is gone.
 */
#include "teacher/user/register/RoleSelect.h"

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/RadioButton.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/user/UserService.h"
#include "teacher/user/register/Register.h"

namespace orvo::teacher::user::register_ {

using framework::component::RadioButton;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Application;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

RoleSelect::RoleSelect() { setTitle(u"角色选择"); }

RoleSelect::~RoleSelect() = default;

std::u16string RoleSelect::classPath() const { return std::u16string(kClassPath); }

void RoleSelect::refresh() {
  // pm_ marks the page as built, so later refreshes keep the widgets and the chosen role.
  // destory() clears it together with both radios.
  if (!pm_) {
    const double r = Theme::ratio;
    // shared_from_this() cannot be used in the constructor, which is one reason the widgets are
    // built here. The callbacks sit in widgets this page holds, so capturing a shared pointer
    // would form a cycle.
    const std::weak_ptr<RoleSelect> weak =
        std::dynamic_pointer_cast<RoleSelect>(shared_from_this());
    pm_ = std::make_shared<VGroup>();
    pm_->setVerticalScrollEnabled(true);
    pm_->setWidth(width());
    setPageMiddle(Value(pm_));
    setPageBottom(
        Value(Tool::createPageButtom_Button(0xFFFFFF, false, Theme::systemColor, Theme::systemColor,
                                            Value(u"下一步"), Value(makeFunction([weak] {
                                              if (auto self = weak.lock()) self->next();
                                            })))));

    pm_->addChild(Tool::createLabel(Value(u"你在机构的角色是"), width(), 80 * r, 0, 0,
                                    Value(Record::make({{u"background", Value(true)},
                                                        {u"fontColor", Value(0x093545)},
                                                        {u"fontSize", Value(Theme::fontSize_big)},
                                                        {u"leftMargin", Value(50 * r)}})),
                                    nullptr));
    auto panel = std::make_shared<UIComponent>();
    panel->setWidth(width());
    panel->setHeight(330 * r);
    panel->refresh();
    const double picture = 190 * r;
    const double managerX = 120 * r;
    // Mirrors managerX: the picture's right edge lies 120 * r from the panel's right edge. With r
    // = 1 and a width of 750, x is 750 - 120 - 190 = 440.
    const double teacherX = width() - 120 * r - picture;
    for (const auto& [path, x] : {std::pair{u"images/register/manager.png", managerX},
                                  std::pair{u"images/register/teacher.png", teacherX}}) {
      auto image = Tool::createImage(Value(path), picture, picture, x, 20 * r, panel);
      image->setMouseEnabled(false);
      image->setMouseChildren(false);
    }
    const auto radio = [&](std::u16string_view caption, double pictureX) {
      auto button = std::make_shared<RadioButton>();
      button->setWidth(170 * r);
      button->setHeight(80 * r);
      button->setLeftMargin(20 * r);
      // Centres the 170-wide button under the 190-wide picture, 10 * r in from its left edge. Its
      // top is at 20 + 190 + 20 = 230 and its bottom at 310 (times r), inside the panel's 330.
      button->moveTo(pictureX + (picture - 170 * r) / 2, 20 * r + picture + 20 * r);
      button->setLabel(Value(caption));
      button->setChange(Value(makeFunction([weak](const Value& ui) {
        auto self = weak.lock();
        auto chosen = ui.as<RadioButton>();
        if (self && chosen) self->roleChanged(*chosen);
      })));
      button->refresh();
      panel->addChild(button);
      return button;
    };
    managerRadio_ = radio(u"我是店长", managerX);
    teacherRadio_ = radio(u"我是老师", teacherX);
    // Set only after both radios exist, because roleChanged() uses the other button without a null
    // check.
    managerRadio_->setValue(Value(true));
    pm_->addChild(panel);
  }
  Page::refresh();
}

void RoleSelect::destory() {
  Page::destory();
  pm_.reset();
  managerRadio_.reset();
  teacherRadio_.reset();
}

// The sender is recognised by address, and whatever is not the manager button is taken for the
// teacher one. Only the other button is touched here.
void RoleSelect::roleChanged(const RadioButton& chosen) {
  if (&chosen == managerRadio_.get()) {
    teacherRadio_->setValue(Value(false));
  } else {
    managerRadio_->setValue(Value(false));
  }
}

void RoleSelect::next() {
  // A record that is already there is changed in place, so its other holders see "is_manager" as
  // well. A newly made one is stored in data(), so a second tap reuses it.
  auto record = data().asRecord();
  if (!record) {
    record = Record::make();
    setData(Value(record));
  }
  record->set(u"is_manager",
              Value(managerRadio_ && managerRadio_->getValue().toBoolean() ? u"1" : u"0"));
  const std::weak_ptr<UIComponent> weak =
      std::dynamic_pointer_cast<UIComponent>(shared_from_this());
  // The lambda owns the record, which therefore outlives the page while the call is pending. If
  // the page is gone or no longer on a stack by then, nothing opens.
  UserService::updateDic(Value(makeFunction([weak, record] {
    auto self = weak.lock();
    auto stack = self ? std::dynamic_pointer_cast<Application>(self->application()) : nullptr;
    if (!stack) return;
    auto form = std::make_shared<Register>();
    form->setData(Value(record));
    stack->addPage(form);
  })));
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(RoleSelect::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  c.factory = [] { return std::make_shared<RoleSelect>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::user::register_
