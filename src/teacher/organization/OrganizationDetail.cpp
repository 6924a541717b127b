/*
 * Shows one institution's record as a scrolling page of white blocks: a header with logo and name,
 * then two texts sized to their content. The first refresh builds the column and hands over to
 * refreshData, which redraws everything from the page's data. Later refreshes leave the blocks
 * alone, so new data needs setData followed by refreshData. The editing path does just that: edit
 * opens a form on the record, and the form's completion callback stores the saved record and
 * redraws.
 */
#include "teacher/organization/OrganizationDetail.h"

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/organization/AddOrganization.h"

namespace orvo::teacher::organization {

using framework::component::Label;
using framework::component::PageTop;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Application;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

namespace {

constexpr uint32_t kBackground = 0xF5F5F5;
constexpr uint32_t kGrey = 0x666666;

// A field's text; nothing for a missing, null or empty one.
std::u16string shown(const Value& record, std::u16string_view key) {
  const Value v = record.get(key);
  return v.isNullish() ? std::u16string() : v.toString();
}

// A wrapped text of `width` on white, as high as its text plus `pad` above and below.
std::shared_ptr<Label> block(const std::u16string& text, double width, uint32_t color, double pad) {
  // The text wraps at the given width, so its height is known after the label exists. It is
  // created at the standard height, measured, then resized: a text 90 high with a pad of 20 gives
  // a label 130 high.
  auto label = Tool::createLabel(Value(text), width, Theme::componentHeight, 0, 0,
                                 Value(Record::make({{u"multiline", Value(true)},
                                                     {u"wordWrap", Value(true)},
                                                     {u"background", Value(true)},
                                                     {u"backgroundColor", Value(0xFFFFFF)},
                                                     {u"fontColor", Value(color)},
                                                     {u"leftMargin", Value(30 * Theme::ratio)},
                                                     {u"rightMargin", Value(30 * Theme::ratio)},
                                                     {u"verticalAlign", Value(u"center")}})),
                                 nullptr);
  label->sizeChange(width, label->textHeight() + 2 * pad);
  return label;
}

}  // namespace

// The tap on the right-hand text is not connected here but in refresh, because shared_from_this
// works only once a shared_ptr owns the page.
OrganizationDetail::OrganizationDetail(Value d, std::u16string rt) : rightText_(std::move(rt)) {
  setTitle(u"店铺详情");
  setData(std::move(d));
  pt_ = std::make_shared<PageTop>();
  if (!rightText_.empty()) pt_->setRightTextField(rightText_);
  setPageTop(Value(pt_));
}

OrganizationDetail::~OrganizationDetail() = default;

std::u16string OrganizationDetail::classPath() const { return std::u16string(kClassPath); }

void OrganizationDetail::refresh() {
  // A null pm_ marks the first refresh. Building again later would replace the column and connect
  // the tap twice.
  if (!pm_) {
    // The title bar belongs to the page and keeps the callback, so a strong pointer in it would be
    // a cycle that keeps the page alive.
    const std::weak_ptr<OrganizationDetail> weak =
        std::dynamic_pointer_cast<OrganizationDetail>(shared_from_this());
    // Without a right-hand text the right zone has nothing to tap.
    if (!rightText_.empty())
      pt_->setClickRight(Value(makeFunction([weak] {
        if (auto self = weak.lock()) self->edit();
      })));
    pm_ = std::make_shared<VGroup>();
    pm_->setVerticalScrollEnabled(true);
    pm_->setHorizontalAlign(u"center");
    pm_->setBackground(true);
    pm_->setBackgroundColor(kBackground);
    pm_->setBackgroundAlpha(1);
    pm_->setTop(20 * Theme::ratio);
    pm_->setGap(20 * Theme::ratio);
    setPageMiddle(Value(pm_));
    // refreshData takes its block width from pm_'s display area, so the page is refreshed with the
    // column in place before it runs.
    Page::refresh();
    refreshData();
    return;
  }
  Page::refresh();
}

// With pm_ released, a later refreshData returns at once, for instance when a form reports a save
// after this page was taken down.
void OrganizationDetail::destory() {
  Page::destory();
  pt_.reset();
  pm_.reset();
  logo_.reset();
  name_.reset();
  profile_.reset();
  contact_.reset();
}

void OrganizationDetail::refreshData() {
  if (!pm_) return;
  const double r = Theme::ratio;
  const double w = pm_->displayAreaWidth();
  // Without this a redraw would add a second header and second texts below the old ones.
  pm_->clearChildren();
  const Value record = data();

  auto header = std::make_shared<UIComponent>();
  header->setWidth(w);
  header->setHeight(160 * r);
  header->setBackgroundColor(0xFFFFFF);
  const Value logo = record.get(u"logo");
  // The logo must be a number above zero to be used. Null, 0 or a text such as "12" gives the
  // default picture, which is also passed as the image's own fallback.
  logo_ = Tool::createImage2(logo.isNumber() && logo.toNumber() > 0 ? logo : Value(kDefaultLogo),
                             120 * r, 120 * r, 30 * r, 20 * r,
                             Value(Record::make({{u"defaultImage", Value(kDefaultLogo)}})), header);
  // The logo covers 30 to 150 design pixels, so the name starts at 170. Taking 200 off the width
  // leaves 30 free on the right. Both are 120 high at 20 from the top, which centres them in the
  // 160 high header.
  name_ = Tool::createLabel(Value(shown(record, u"name")), w - 200 * r, 120 * r, 170 * r, 20 * r,
                            Value(Record::make({{u"multiline", Value(true)},
                                                {u"wordWrap", Value(true)},
                                                {u"fontSize", Value(Theme::fontSize_big)}})),
                            header);
  header->refresh();
  pm_->addChild(header);

  profile_ = block(shown(record, u"profile"), w, kGrey, 20 * r);
  pm_->addChild(profile_);
  // The captions stay even when a field is missing; its line then ends after the colon.
  contact_ = block(u"店长：" + shown(record, u"manager_name") + u"\n电话：" +
                       shown(record, u"telephone") + u"\n地址：" + shown(record, u"briefAddress"),
                   w, kGrey, 20 * r);
  pm_->addChild(contact_);
  pm_->layout();
}

void OrganizationDetail::edit() {
  // A page that is in no application stack has nowhere to push the form, so the tap does nothing.
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  auto form = std::make_shared<AddOrganization>(u"修改店铺", data());
  const std::weak_ptr<OrganizationDetail> weak =
      std::dynamic_pointer_cast<OrganizationDetail>(shared_from_this());
  // The form may outlive this page, hence the weak pointer. The record is stored before the redraw
  // because refreshData reads it back through data().
  form->complete = [weak](const Value& saved) {
    auto self = weak.lock();
    if (!self) return;
    self->setData(saved);
    self->refreshData();
  };
  stack->addPage(form);
}

namespace {

// Registers the class under its path during static initialisation. A page made by this factory
// starts with null data and no right-hand text, so its data has to be set before the first
// refresh.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(OrganizationDetail::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  c.factory = [] { return std::make_shared<OrganizationDetail>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::organization
