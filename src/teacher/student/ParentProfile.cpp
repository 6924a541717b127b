/*
 * Shows a parent's record as a white form of four rows inside a scrolling page body. The first
 * refresh() creates the body, lets the base page refresh with it, then reads the record once and
 * fills the form; later calls just refresh the base page. The record must therefore be set before
 * the first refresh(). makeRow() frames each value and grey() makes the text values, while row()
 * and rowText() find them again by label.
 */
#include "teacher/student/ParentProfile.h"

#include "framework/component/AddressChoser.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/VGroup.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "teacher/Reply.h"
#include "teacher/student/StudentItem.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::student {

using framework::component::AddressChoser;
using framework::component::Form;
using framework::component::FormItem;
using framework::component::Image;
using framework::component::Label;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Theme;
using platform::value::Value;

namespace {

constexpr uint32_t kGrey = 0x999999;
constexpr uint32_t kPressed = 0xF2F2F2;

// Wraps a finished value component in a form row. The caller passes the height already multiplied
// by the ratio, while the side margins are scaled here.
std::shared_ptr<FormItem> makeRow(std::u16string label, const std::shared_ptr<UIComponent>& value,
                                  bool bottomLine, double height) {
  auto row = std::make_shared<FormItem>();
  row->setLabel(std::move(label));
  row->setNeedColon(false);
  row->setHorizontalAlign(u"left");
  row->setLabelWidth(0);
  row->setLeftMargin(30 * Theme::ratio);
  row->setRight(30 * Theme::ratio);
  row->setHeight(height);
  row->setBottomLine(bottomLine);
  row->setMouseOverrideEffect(true);
  row->setMouseOverColor(kPressed);
  row->setMouseOverAlpha(1);
  row->setComponent(Value(value));
  row->refresh();
  return row;
}

std::shared_ptr<Label> grey(const std::u16string& value) {
  auto label = std::make_shared<Label>();
  label->setFontColor(kGrey);
  label->setHorizontalAlign(u"right");
  label->refresh();
  label->setValueWithOutChange(Value(value));
  return label;
}

}  // namespace

ParentProfile::ParentProfile() { setTitle(u"家长信息"); }

ParentProfile::~ParentProfile() = default;

std::u16string ParentProfile::classPath() const { return std::u16string(kClassPath); }

void ParentProfile::refresh() {
  const bool first = !body_;
  if (first) {
    body_ = std::make_shared<VGroup>();
    body_->setVerticalScrollEnabled(true);
    body_->setBackground(true);
    body_->setBackgroundColor(Theme::systemBackgroundColor);
    body_->setBackgroundAlpha(1);
    setPageMiddle(Value(body_));
  }
  // The body must be the page's middle before this call, because the form below takes its width
  // from the body's display area.
  Page::refresh();
  if (!first) return;
  const double r = Theme::ratio;
  const Value parent = data();
  form_ = std::make_shared<Form>();
  form_->setTop(20 * r);
  form_->setBottom(0);
  form_->setBackground(true);
  form_->setBackgroundColor(0xFFFFFF);
  form_->setBackgroundAlpha(1);
  form_->setWidth(body_->displayAreaWidth());
  form_->refresh();

  auto portrait = std::make_shared<Image>();
  portrait->setHeight(110 * r);
  portrait->setFillMode(std::u16string(u"adapt_noZoom"));
  portrait->setHorizontalAlign(u"right");
  portrait->setCircularCuttingRadius(0);
  portrait->setDefaultImage(Value(user::UserService::defaultBabyImage));
  form_->addChild(makeRow(u"头像", portrait, false, 150 * r));
  // portraitOf() turns a missing or empty portrait into the default image, so a parent without one
  // still gets a value here.
  portrait->setValue(StudentItem::portraitOf(parent.get(u"portrait")));
  form_->addChild(makeRow(u"名字", grey(Reply::text(parent, u"name")), true, 100 * r));
  form_->addChild(makeRow(u"联系方式", grey(Reply::text(parent, u"username")), true, 100 * r));
  form_->addChild(makeRow(u"我的地址",
                          grey(AddressChoser::castForDisplay(Reply::text(parent, u"address"))),
                          false, 100 * r));
  // Called once all rows are in; their heights add up to 150 + 3 * 100 = 450 design pixels.
  form_->toRealHealHeight();
  body_->addChild(form_);
}

// Dropping body_ also resets the test in refresh(), so a refresh() after this builds the page anew
// from the data it then holds.
void ParentProfile::destory() {
  Page::destory();
  body_.reset();
  form_.reset();
}

// Compares the whole label and returns the first match. Without a form, before the first refresh()
// or after destory(), the loop does not run and the result is null.
std::shared_ptr<FormItem> ParentProfile::row(std::u16string_view label) const {
  for (int i = 0; form_ && i < form_->numChildren(); ++i)
    if (auto item = std::dynamic_pointer_cast<FormItem>(form_->getChildAt(i));
        item && item->label() && *item->label() == label)
      return item;
  return nullptr;
}

// Gives an empty string for an unknown label, and also for the portrait row, whose component is an
// Image and so fails the cast to Label.
std::u16string ParentProfile::rowText(std::u16string_view label) const {
  auto item = row(label);
  auto value = item ? std::dynamic_pointer_cast<Label>(item->componentUI()) : nullptr;
  return value ? value->getText() : u"";
}

platform::value::ClassInfo ParentProfile::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<ParentProfile>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return ParentProfile::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::student
