/*
 * Shows a list of tappable entries, each leading to another page or signing the user out. The
 * first refresh builds the list once; createFormItem appends each entry to it, so the group has to
 * exist first. Plain panels go through pushPanel, which wraps them in a page of their own, while
 * the password reset pushes a ready-made page. Both need the application this page sits in and do
 * nothing without it.
 */
#include "teacher/user/usercenter/Setting.h"

#include "Main.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/MoreLabel.h"
#include "teacher/Tool.h"
#include "teacher/user/register/RegisterTelephone.h"
#include "teacher/user/usercenter/Aboutus.h"
#include "teacher/user/usercenter/VersionIntroduction.h"

namespace orvo::teacher::user::usercenter {

using framework::component::FormItem;
using framework::component::Page;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Application;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Value;

Setting::Setting() { setTitle(u"设置"); }

Setting::~Setting() = default;

std::u16string Setting::classPath() const { return std::u16string(kClassPath); }

std::shared_ptr<FormItem> Setting::entry(std::u16string_view lab) const {
  // Finds nothing while the list isn't built. Spacers fail the cast and are skipped, and the
  // caption must match exactly.
  for (int i = 0; pm_ && i < pm_->numChildren(); ++i) {
    auto item = std::dynamic_pointer_cast<FormItem>(pm_->getChildAt(i));
    if (item && item->label() == lab) return item;
  }
  return nullptr;
}

void Setting::refresh() {
  // The list is built only once; a second pass would create every entry again.
  if (pm_) {
    Page::refresh();
    return;
  }
  const double r = Theme::ratio;
  // The entries belong to this page through pm_, so their handlers hold it weakly to avoid a
  // cycle.
  const std::weak_ptr<Setting> weak = std::dynamic_pointer_cast<Setting>(shared_from_this());
  pm_ = std::make_shared<VGroup>();
  pm_->setVerticalScrollEnabled(true);
  const auto gap = [this](double height) {
    pm_->addChild(Tool::createGapUI(Theme::systemBackgroundColor, width(), height));
  };
  // No bottom line here, because a spacer follows and already parts this entry from the next; the
  // sign-out entry does the same.
  createFormItem(u"版本介绍", Value(makeFunction([weak] {
                   if (auto self = weak.lock())
                     self->pushPanel(u"版本介绍", std::make_shared<VersionIntroduction>());
                 })),
                 false);
  gap(10 * r);
  gap(30 * r);
  createFormItem(u"关于我们", Value(makeFunction([weak] {
                   if (auto self = weak.lock())
                     self->pushPanel(u"关于我们", std::make_shared<Aboutus>());
                 })));
  createFormItem(u"重置密码", Value(makeFunction([weak] {
                   auto self = weak.lock();
                   auto stack =
                       self ? std::dynamic_pointer_cast<Application>(self->application()) : nullptr;
                   // Checked before the step is created, so a page outside an application makes
                   // nothing.
                   if (!stack) return;
                   auto step = std::make_shared<register_::RegisterTelephone>();
                   // Replaces the title the page has from its constructor, so it matches the entry
                   // tapped.
                   step->setTitle(u"重置密码");
                   stack->addPage(step);
                 })));
  // Captures nothing, since the sign-out is a static call that doesn't depend on this page.
  createFormItem(u"退出", Value(makeFunction([] { Main::exit(); })), false);
  gap(10 * r);
  setPageMiddle(Value(pm_));
  Page::refresh();
}

void Setting::destory() {
  Page::destory();
  // An empty pm_ makes entry answer null and lets a later refresh build the list anew.
  pm_.reset();
}

// Needs pm_, so it may be called only between the first refresh and destory. The item gets its
// click handler and right component before its own refresh, and joins the list last.
std::shared_ptr<FormItem> Setting::createFormItem(const std::u16string& lab, const Value& clickFun,
                                                  bool needBottomLine) {
  const double r = Theme::ratio;
  auto item = std::make_shared<FormItem>();
  item->setWidth(width());
  item->setHeight(100 * r);
  item->setLabel(lab);
  item->setNeedColon(false);
  item->setHorizontalAlign(u"left");
  item->setLabelWidth(300 * r);
  item->setLeft(30 * r);
  item->setRight(30 * r);
  item->setBorder(false);
  item->setBottomLine(needBottomLine);
  item->setRightComponent(Value(Tool::createImage2(Value(MoreLabel::kArrowPath), 36 * r, 24 * r, 0,
                                                   0, Value::null(), nullptr)));
  item->setClick(clickFun);
  item->refresh();
  pm_->addChild(item);
  return item;
}

// The panels are bare components, so each gets a fresh Page for its title and its place on the
// stack.
void Setting::pushPanel(std::u16string title, const std::shared_ptr<UIComponent>& middle) {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  auto page = std::make_shared<Page>();
  page->setTitle(std::move(title));
  page->setPageMiddle(Value(middle));
  stack->addPage(page);
}

namespace {

// Registers the class path at static initialisation, with Page as base and a factory for new
// instances.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(Setting::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  c.factory = [] { return std::make_shared<Setting>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::user::usercenter
