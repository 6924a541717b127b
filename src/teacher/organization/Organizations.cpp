/*
 * Lists the user's memberships and carries out adding, withdrawing and switching between them. The
 * records in orgs_ and the rows in pm_ are kept side by side: a loaded reply replaces the records,
 * an addition appends to both and a withdrawal removes from both. Switching ends the session's
 * pages, so switchTo and leaveComplete close every stack, clear the shared current user and start
 * over from sign-in. Server answers come later through callbacks that hold the page weakly and do
 * nothing to it once it is gone.
 */
#include "teacher/organization/Organizations.h"

#include "framework/ArrayList.h"
#include "framework/component/PageTop.h"
#include "framework/component/VGroup.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/organization/ApplyOrganization.h"
#include "teacher/organization/OrganizationItem.h"
#include "teacher/user/Login.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::organization {

using framework::ArrayList;
using framework::component::PageTop;
using framework::component::VGroup;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using user::UserService;

namespace {

// Null while nobody is signed in, so callers need no check of their own.
Value userField(std::u16string_view key) {
  return UserService::currentUser.isRecord() ? UserService::currentUser.get(key) : Value::null();
}

// The list a reply holds (the app's list type or a plain array), or null.
std::shared_ptr<ArrayList> listOf(const Value& reply) {
  if (auto list = reply.as<ArrayList>()) return list;
  if (reply.isArray()) return ArrayList::make(reply);
  return nullptr;
}

}  // namespace

// The list starts empty rather than null, so orgMap, createItem and deleteItem can use it before
// the first answer.
Organizations::Organizations() : orgs_(ArrayList::make()) {
  setTitle(u"店铺管理");
  top_ = std::make_shared<PageTop>();
  top_->setMoreImage(std::u16string(kAddImage));
  setPageTop(Value(top_));
}

Organizations::~Organizations() = default;

std::u16string Organizations::classPath() const { return std::u16string(kClassPath); }

Value Organizations::orgMap() const {
  auto map = Record::make();
  // Keys are texts, so an "org_id" of 7 is found under "7". If two memberships share an
  // institution, the later one replaces the earlier.
  for (int32_t i = 0; i < orgs_->length(); ++i) {
    const Value m = orgs_->getItemAt(i);
    map->set(m.get(u"org_id").toString(), m);
  }
  return Value(map);
}

void Organizations::refresh() {
  // Runs once: it connects the callbacks, builds the column and starts the first load. Later
  // refreshes keep the rows as they are.
  if (!pm_) {
    const std::weak_ptr<Organizations> weak =
        std::dynamic_pointer_cast<Organizations>(shared_from_this());
    top_->setClickRight(Value(makeFunction([weak] {
      if (auto self = weak.lock()) self->add();
    })));
    pm_ = std::make_shared<VGroup>();
    pm_->setVerticalScrollEnabled(true);
    pm_->setGap(10 * Theme::ratio);
    // The callback's second argument tells the direction; a pull the other way loads nothing.
    pm_->setScrollRefresh(Value(makeFunction([weak](Value, Value down) {
      auto self = weak.lock();
      if (self && down.toBoolean()) self->refreshData();
    })));
    setPageMiddle(Value(pm_));
    // Rows take their width from pm_'s display area, so the page is refreshed before any are
    // requested.
    Page::refresh();
    refreshData();
    return;
  }
  Page::refresh();
}

// A null pm_ also tells a late answer or a late addition that there is no column left to fill.
void Organizations::destory() {
  Page::destory();
  top_.reset();
  pm_.reset();
}

void Organizations::refreshData() {
  if (!pm_) return;
  // The rows disappear when the request starts, not when its answer arrives, so a failed load
  // leaves the column empty.
  pm_->clearChildren();
  const std::weak_ptr<Organizations> weak =
      std::dynamic_pointer_cast<Organizations>(shared_from_this());
  UserService::queryCurrentOrganizations(Value(makeFunction([weak](Value reply) {
    auto self = weak.lock();
    const auto list = listOf(reply);
    if (!self || !self->pm_ || !list || list->length() == 0) return;
    // The records are in orgs_ already, so rows are created with isAdd false. With true,
    // createItem would append to the very list this loop walks, and the loop would never reach its
    // end.
    self->orgs_ = list;
    for (int32_t i = 0; i < list->length(); ++i) self->createItem(list->getItemAt(i), false);
  })));
}

void Organizations::createItem(const Value& d, bool isAdd) {
  if (!pm_) return;
  auto item = std::make_shared<OrganizationItem>();
  // The null test keeps a membership without an id from being highlighted when the user has no
  // current membership either.
  if (d.get(u"id").looseEquals(userField(u"teacher_org_id")) && !d.get(u"id").isNullish()) {
    item->setBackgroundColor(kCurrentColor);
    item->setBackgroundAlpha(0.7);
  }
  const std::weak_ptr<Organizations> weak =
      std::dynamic_pointer_cast<Organizations>(shared_from_this());
  item->setClick(Value(makeFunction([weak, d] {
    if (auto self = weak.lock()) self->choose(d);
  })));
  item->leaveComplete = [weak] {
    if (auto self = weak.lock()) self->leaveComplete();
  };
  // Width and data come before the row's refresh, which computes its whole layout from them.
  item->setWidth(pm_->displayAreaWidth());
  item->setData(d);
  // The list receives the same value the row holds, which is what deleteItem later passes to
  // removeItem.
  if (isAdd) orgs_->addItem(d);
  pm_->addChild(item);
  item->refresh();
}

// The record is looked up through the row's data, so this must happen before the row is destroyed.
// The caller's pointer keeps the row alive after removeChild lets go of it.
void Organizations::deleteItem(const std::shared_ptr<OrganizationItem>& oi) {
  if (!oi) return;
  orgs_->removeItem(oi->data());
  if (pm_) pm_->removeChild(oi.get());
  oi->destory();
}

void Organizations::add() {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  auto page = std::make_shared<ApplyOrganization>();
  // The map is built at the tap, so it includes rows added since the last load and leaves out
  // withdrawn ones.
  page->existOrgMap = orgMap();
  const std::weak_ptr<Organizations> weak =
      std::dynamic_pointer_cast<Organizations>(shared_from_this());
  page->applyComplete = Value(makeFunction([weak](Value record) {
    if (auto self = weak.lock()) self->createItem(record, true);
  }));
  stack->addPage(page);
}

void Organizations::choose(const Value& d) {
  // Tested before the state, so a pending membership that is already current gets this message and
  // not the review one.
  if (d.get(u"id").looseEquals(userField(u"teacher_org_id"))) {
    Alert::show(Value(u"已经是当前店铺了！"));
    return;
  }
  if (d.get(u"state").toString() == OrganizationItem::kPending) {
    Alert::show(Value(u"审核中！"));
    return;
  }
  switchTo(d.get(u"id"));
}

void Organizations::switchTo(const Value& id) {
  // The callback captures nothing of the page, because closeAll takes this page down with the
  // others. A refusal leaves the pages and the current user untouched.
  UserService::setDefaultOrg(id, Value(makeFunction([](Value ok) {
                               if (!(ok.isBool() && ok.asBool())) {
                                 Alert::show(Value(u"店铺切换失败！"));
                                 return;
                               }
                               // The old pages go before the user is cleared, and the user is
                               // cleared before signing in, so nothing of the former institution
                               // is carried over.
                               Application::closeAll();
                               UserService::currentUser = Value::null();
                               UserService::login();
                               // At once: what the sign-in brings waits behind it.
                               Alert::show(Value(u"店铺切换成功！"));
                             })));
}

void Organizations::leaveComplete() {
  // The withdrawn row's record has already been removed by deleteItem, so it can't be picked. The
  // first active membership in row order wins: with states pending, active, active it is the
  // second.
  for (int32_t i = 0; i < orgs_->length(); ++i) {
    const Value m = orgs_->getItemAt(i);
    if (m.get(u"state").toString() == UserService::kActive) {
      switchTo(m.get(u"id"));
      return;
    }
  }
  // Both ids must be read before currentUser is cleared below; afterwards userField would return
  // null for them.
  const Value who(Record::make({{u"id", userField(u"id")}, {u"info_id", userField(u"info_id")}}));
  Application::closeAll();
  UserService::currentUser = Value::null();
  // The sign-in page is the bottom of the new stack, so leaving the application page leads back to
  // it.
  auto stack = Application::open(std::make_shared<user::Login>());
  auto apply = std::make_shared<ApplyOrganization>();
  apply->changeDefaultOrg = true;
  apply->userMap = who;
  // The membership page was closed above, so there is no list for the new record to join.
  apply->applyComplete = Value(makeFunction([] {}));
  if (stack) stack->addPage(apply);
}

namespace {

// Registers the page under its class path; the factory's page loads its rows at its first refresh.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(Organizations::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  c.factory = [] { return std::make_shared<Organizations>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::organization
