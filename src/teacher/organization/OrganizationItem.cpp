/*
 * Draws one membership or institution row and handles withdrawing a pending application. A refresh
 * rebuilds the children from the row's data and width, so both must be set before it. Manager
 * text, role tag and button share one line, and the manager text is cut when they don't fit. A
 * withdrawal goes to UserService; on success the row is removed from the list page before the
 * row's completion callback may run.
 */
#include "teacher/organization/OrganizationItem.h"

#include <algorithm>
#include <optional>

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/input/Event.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/organization/OrganizationDetail.h"
#include "teacher/organization/Organizations.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::organization {

using framework::component::Label;
using framework::component::UIComponent;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using user::UserService;

namespace {

// Design pixels: the logo's side and inset, the line under the name, the button's size.
constexpr double kLogo = 100;
constexpr double kInset = 20;
constexpr double kLineY = 85;
constexpr double kLineHeight = 40;
constexpr double kButtonWidth = 130;

std::u16string text(const Value& v) { return v.isNullish() ? std::u16string() : v.toString(); }

// A one-line text of `height` sized to its caption; white on `background` when given.
std::shared_ptr<Label> caption(const std::u16string& value, double height, uint32_t color,
                               std::optional<uint32_t> background = std::nullopt) {
  auto args = Record::make({{u"fontSize", Value(Theme::fontSize_small)},
                            {u"fontColor", Value(color)},
                            {u"horizontalAlign", Value(u"center")}});
  if (background) {
    args->set(u"background", Value(true));
    args->set(u"backgroundColor", Value(*background));
    // Half the height as corner radius gives fully round ends: a tag 40 high gets a radius of 20.
    args->set(u"cornerRadius", Value(height / 2));
  }
  // Created with width 0 and widened afterwards, since the text's width can be measured only on an
  // existing label.
  auto label = Tool::createLabel(Value(value), 0, height, 0, 0, Value(args), nullptr);
  label->sizeChange(label->textWidth(), height);
  return label;
}

}  // namespace

OrganizationItem::OrganizationItem() = default;

OrganizationItem::~OrganizationItem() = default;

std::u16string OrganizationItem::classPath() const { return std::u16string(kClassPath); }

void OrganizationItem::refresh() {
  // A row may be refreshed more than once; the old children go first so they don't pile up under
  // the new ones.
  clearChildren();
  const double r = Theme::ratio;
  const Value d = data();
  const bool pending = text(d.get(u"state")) == kPending;
  const double w = width();
  // 100 for the logo plus 40 makes 140 design pixels, which leaves the 20 pixel inset above and
  // below the logo.
  setHeight((kLogo + 40) * r);
  UIComponent::refresh();

  const Value logo = d.get(u"org_logo");
  // The row is passed as the parent here, while the labels below are created without one and added
  // by addChild.
  logo_ = Tool::createImage2(
      logo.isNumber() && logo.toNumber() > 0 ? logo : Value(OrganizationDetail::kDefaultLogo),
      kLogo * r, kLogo * r, kInset * r, kInset * r,
      Value(Record::make({{u"circularCuttingRadius", Value(0)},
                          {u"defaultImage", Value(OrganizationDetail::kDefaultLogo)}})),
      std::dynamic_pointer_cast<UIComponent>(shared_from_this()));
  const double x = (kLogo + 2 * kInset) * r;
  // The text column starts at 140: the logo's 100 and an inset on either side. The name box runs
  // from 10 to 80, ending 5 above the manager's line at 85.
  name_ = Tool::createLabel(d.get(u"org_name"), w - x - kInset * r, (kLineY - 15) * r, x, 10 * r,
                            Value(Record::make({{u"multiline", Value(true)},
                                                {u"wordWrap", Value(true)},
                                                {u"verticalAlign", Value(u"center")}})),
                            nullptr);
  addChild(name_);

  const Value manager = d.get(u"manager");
  manager_ = caption(u"店长：" + text(manager), kLineHeight * r, 0x999999);
  manager_->moveTo(x, kLineY * r);
  addChild(manager_);
  // The presence of the field decides, not its value: an institution record without "is_manager"
  // gets no tag, while a membership holding "0" gets the teacher's one.
  if (d.isRecord() && d.asRecord()->has(u"is_manager")) {
    const std::u16string role = text(d.get(u"is_manager")) == u"1" ? u"店长" : u"教师";
    tag_ = caption(role + (pending ? u"(审核中)" : u""), kLineHeight * r, 0xFFFFFF,
                   pending ? kPendingTag : kActiveTag);
    // The caption is centred, so the extra 20 shows as 10 on either side of the text.
    tag_->sizeChange(tag_->width() + 20 * r, tag_->height());
    addChild(tag_);
  }
  // A long manager's name gives way to the tag and the button on the same line.
  const double lineEnd = w - (pending ? kButtonWidth + 2 * kInset : kInset) * r;
  // Example in design pixels for a pending row 750 wide: the line ends at 750 - 170 = 580. With a
  // tag of 150 the tag needs 160, so from 140 the manager's text may take 280; one of 300 is cut
  // to that.
  const double tagSpace = tag_ ? tag_->width() + 10 * r : 0;
  if (x + manager_->width() + tagSpace > lineEnd)
    manager_->sizeChange(std::max(0.0, lineEnd - x - tagSpace), manager_->height());
  // Placed last because it follows the manager's final, possibly shortened, width.
  if (tag_) tag_->moveTo(manager_->x() + manager_->width() + 10 * r, kLineY * r);
  if (pending) {
    // The measured width is replaced by the fixed 130 that the line's end was computed with. Being
    // 50 high and starting at 80, the button shares its middle, 105, with the 40 high line at 85.
    leave_ = caption(u"放弃申请", 50 * r, 0xFFFFFF, Theme::systemColor);
    leave_->sizeChange(kButtonWidth * r, leave_->height());
    leave_->moveTo(w - (kButtonWidth + kInset) * r, (kLineY - 5) * r);
    const std::weak_ptr<OrganizationItem> weak =
        std::dynamic_pointer_cast<OrganizationItem>(shared_from_this());
    // The button's tap stays with it: the row's own tap (the switch) does not run.
    leave_->setClick(Value(makeFunction([weak](Value, Value event) {
      if (auto e = event.as<platform::input::Event>()) e->stopPropagation();
      if (auto self = weak.lock()) self->leave();
    })));
    addChild(leave_);
  }
}

void OrganizationItem::leave() {
  const Value d = data();
  const std::weak_ptr<OrganizationItem> weak =
      std::dynamic_pointer_cast<OrganizationItem>(shared_from_this());
  // The callback holds the row weakly, as the list may be rebuilt before the answer comes, and
  // keeps the record itself for the comparison at the end.
  UserService::managerLeave(
      d.get(u"id"), d.get(u"org_id"), Value(makeFunction([weak, d](Value ok) {
        // Anything but a boolean true counts as a failure. The message appears even when the row
        // is already gone.
        if (!(ok.isBool() && ok.asBool())) {
          Alert::show(Value(u"操作失败！"));
          return;
        }
        auto self = weak.lock();
        if (!self) return;
        // Both the callback and the stack are taken from the row beforehand, because deleteItem
        // detaches and destroys it.
        const auto then = self->leaveComplete;
        auto stack = std::dynamic_pointer_cast<Application>(self->application());
        auto page =
            stack ? std::dynamic_pointer_cast<Organizations>(stack->getLastChild()) : nullptr;
        // The record must leave the page's list before the callback runs:
        // Organizations::leaveComplete searches that list for a membership to switch to. If
        // another page is on top, no row is removed here.
        if (page) page->deleteItem(self);
        const Value current = UserService::currentUser.isRecord()
                                  ? UserService::currentUser.get(u"org_id")
                                  : Value::null();
        // Ids are compared as text, so a number and a string with the same digits match.
        // Withdrawing from an institution other than the current one ends here, with no switch.
        if (then && text(d.get(u"org_id")) == text(current)) then();
      })));
}

namespace {

// Makes the row creatable by its class path; such a row still needs width and data before its
// refresh.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(OrganizationItem::kClassPath);
  c.basePath = std::u16string(framework::component::UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<OrganizationItem>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::organization
