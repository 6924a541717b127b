/*
 * Lists institutions found by name and sends applications to teach at or manage one. refresh
 * builds the list and search bar once and starts load; loaded marks each store record with what
 * may be applied for and makes the rows, and view later reads those marks to choose the button of
 * the detail page. That button and the new-store form both end in send, which judges the answer
 * and, on success, goes back two pages before it runs applyComplete. Callbacks hold the page
 * weakly, so an answer that comes after the page has gone changes nothing in it.
 */
#include "teacher/organization/ApplyOrganization.h"

#include "framework/ArrayList.h"
#include "framework/component/Form.h"
#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/component/TextInput.h"
#include "framework/component/VGroup.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "framework/tools/ObjectUtil.h"
#include "framework/tools/Sort.h"
#include "framework/tools/StringUtil.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/FieldAccessor.h"
#include "teacher/Tool.h"
#include "teacher/organization/AddOrganization.h"
#include "teacher/organization/OrganizationDetail.h"
#include "teacher/organization/OrganizationItem.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::organization {

using framework::ArrayList;
using framework::component::Label;
using framework::component::PageTop;
using framework::component::PropertyAccessors;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Value;
using user::UserService;

namespace {

// A page's bottom button in the system colour: white, not bold, running `click`.
std::shared_ptr<Label> applyButton(std::u16string_view caption, Value click) {
  return Tool::createPageButtom_Button(0xFFFFFF, false, Theme::systemColor, Theme::systemColor,
                                       Value(caption), std::move(click));
}

}  // namespace

ApplyOrganization::ApplyOrganization() {
  setTitle(u"选择机构");
  // The title bar is made here, but its click is set in refresh: the function needs a weak pointer
  // to the page, and no shared_ptr owns the page during construction.
  top_ = std::make_shared<PageTop>();
  top_->setRightTextField(std::u16string(u"添加"));
  setPageTop(Value(top_));
}

ApplyOrganization::~ApplyOrganization() = default;

std::u16string ApplyOrganization::classPath() const { return std::u16string(kClassPath); }

void ApplyOrganization::refresh() {
  const std::weak_ptr<ApplyOrganization> weak =
      std::dynamic_pointer_cast<ApplyOrganization>(shared_from_this());
  if (!pm_) {
    top_->setClickRight(Value(makeFunction([weak] {
      if (auto self = weak.lock()) self->addStore();
    })));
    pm_ = std::make_shared<VGroup>();
    pm_->setVerticalScrollEnabled(true);
    pm_->setTop(110 * Theme::ratio);
    pm_->setGap(5 * Theme::ratio);
    pm_->setScrollRefresh(Value(makeFunction([weak](Value, Value down) {
      auto self = weak.lock();
      // Only a released pull-down loads again. Passing false means a network failure leaves the
      // rows now shown in place.
      if (self && down.toBoolean()) self->load(false);
    })));
    setPageMiddle(Value(pm_));
  }
  Page::refresh();
  // Tested apart from pm_ because the search bar and the first load come after Page::refresh. Once
  // the bar exists, further refreshes send no request.
  if (!textInput_) {
    textInput_ = Tool::createSearchUI(searchText, pm_, Value(makeFunction([weak] {
                                        if (auto self = weak.lock()) self->search();
                                      })));
    load(true);
  }
}

void ApplyOrganization::destory() {
  Page::destory();
  top_.reset();
  pm_.reset();
  textInput_.reset();
}

// The old rows stay while the request is under way; loaded, or the failure function, clears them
// when the outcome is known. The name is read at the time of the call, so search sets currentname_
// before it calls this.
void ApplyOrganization::load(bool placeholderOnFailure) {
  const std::weak_ptr<ApplyOrganization> weak =
      std::dynamic_pointer_cast<ApplyOrganization>(shared_from_this());
  const Value noNetwork = placeholderOnFailure ? Value(makeFunction([weak] {
    auto self = weak.lock();
    if (!self || !self->pm_) return;
    self->pm_->clearChildren();
    Tool::createNonetwork(self->pm_->displayAreaWidth(), self->pm_->displayAreaHeight(), self->pm_);
  }))
                                               : Value::null();
  UserService::queryDepartmentByName2(Value(currentname_), Value(makeFunction([weak](Value reply) {
                                        if (auto self = weak.lock()) self->loaded(reply);
                                      })),
                                      noNetwork);
}

void ApplyOrganization::loaded(const Value& reply) {
  if (!pm_) return;
  std::shared_ptr<ArrayList> stores = reply.as<ArrayList>();
  // Gives the sort and the loop a single type to work on, whether the service answered with an
  // ArrayList or an array.
  if (!stores) stores = ArrayList::make(reply.isArray() ? reply : Value::null());
  framework::tools::Sort::sortOn(Value(stores), Value(u"name"));
  pm_->clearChildren();
  const auto left = existOrgMap.asRecord();
  const std::weak_ptr<ApplyOrganization> weak =
      std::dynamic_pointer_cast<ApplyOrganization>(shared_from_this());
  for (int32_t i = 0; i < stores->length(); ++i) {
    const Value store = stores->getItemAt(i);
    auto record = store.asRecord();
    if (!record) continue;
    // Both marks are written before the skip below, so a store left out of the list still carries
    // them as false.
    record->set(u"canApplyTeacher", Value(false));
    record->set(u"canApplyManager", Value(false));
    if (left && left->has(store.get(u"id").toString())) continue;
    // A manager_id of 12 allows a teacher application only. A manager_id of 0 allows a manager
    // application, unless the record has apply_manager_id; then neither is allowed. For that key
    // its presence decides, not its value, and the two marks are never both true.
    const bool managed = store.get(u"manager_id").toNumber() > 0;
    record->set(u"canApplyTeacher", Value(managed));
    record->set(u"canApplyManager", Value(!managed && !record->has(u"apply_manager_id")));
    // The same values are repeated under the org_ names; apply later reads org_id, not id, from
    // the detail page's data.
    record->set(u"org_id", store.get(u"id"));
    record->set(u"org_name", store.get(u"name"));
    record->set(u"org_logo", store.get(u"logo"));
    auto row = std::make_shared<OrganizationItem>();
    row->setWidth(pm_->displayAreaWidth());
    row->setData(store);
    // The click keeps the store itself rather than an index, so it doesn't depend on the row's
    // place in the list.
    row->setClick(Value(makeFunction([weak, store] {
      if (auto self = weak.lock()) self->view(store);
    })));
    pm_->addChild(row);
    row->refresh();
  }
}

void ApplyOrganization::search() {
  if (!textInput_) return;
  std::u16string text = textInput_->getText();
  if (text == searchText) text.clear();
  // currentname_ starts out empty, which is also the name of the first load, so a search with
  // nothing typed sends no second request.
  if (text == currentname_) return;
  currentname_ = framework::tools::StringUtil::trim(Value(text));
  load(true);
}

// Compares the exact text with the rows in the list at this moment. Stores left out by existOrgMap
// or by the current search are therefore not noticed, children that are not store rows are passed
// over, and without a list the answer is true.
bool ApplyOrganization::checkOrgName(const std::u16string& newDeptName) {
  for (int i = 0; pm_ && i < pm_->numChildren(); ++i) {
    auto row = std::dynamic_pointer_cast<OrganizationItem>(pm_->getChildAt(i));
    if (row && row->data().get(u"name").toString() == newDeptName) {
      Alert::show(Value(newDeptName + u"机构已注册！"));
      return false;
    }
  }
  return true;
}

void ApplyOrganization::view(const Value& store) {
  const std::weak_ptr<ApplyOrganization> weak =
      std::dynamic_pointer_cast<ApplyOrganization>(shared_from_this());
  // The detail page opens only once its data has come. If this page is no longer in an application
  // by then, stack is null and nothing opens.
  UserService::getOrganizationDetail(
      store.get(u"id"), Value(makeFunction([weak, store](Value detail) {
        auto self = weak.lock();
        auto stack = self ? std::dynamic_pointer_cast<Application>(self->application()) : nullptr;
        if (!stack) return;
        framework::tools::ObjectUtil::putAll(store, detail);
        auto page = std::make_shared<OrganizationDetail>(store);
        // An empty caption stands for a store open to neither kind of application, and its page
        // gets no button.
        const std::u16string_view caption =
            store.get(u"canApplyTeacher").toBoolean()   ? kApplyTeacher
            : store.get(u"canApplyManager").toBoolean() ? kApplyManager
                                                        : u"";
        if (!caption.empty()) {
          // The button sits in the detail page, so its click must not own that page; a strong
          // pointer would keep the page alive after it closed.
          const std::weak_ptr<OrganizationDetail> shown = page;
          page->setPageBottom(Value(applyButton(
              caption, Value(makeFunction([weak, shown, caption = std::u16string(caption)] {
                auto self = weak.lock();
                if (auto detail = shown.lock(); self && detail) self->apply(detail, caption);
              })))));
        }
        stack->addPage(page);
      })),
      Value::null());
}

Value ApplyOrganization::applicant() {
  if (userMap.isNullish()) userMap = UserService::currentUser;
  return userMap;
}

void ApplyOrganization::apply(const std::shared_ptr<OrganizationDetail>& detail,
                              const std::u16string& caption) {
  if (!detail) return;
  // Role "1" goes out for kApplyManager and "0" for any other caption, so a new kind of button
  // would count as a teacher application until it is given a case here.
  send(detail->data().get(u"org_id"), Value(caption == kApplyManager ? u"1" : u"0"));
}

void ApplyOrganization::addStore() {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  // This title leaves the form without a button of its own. The one added below reads the form
  // directly, so neither accept nor complete of AddOrganization takes part.
  auto form = std::make_shared<AddOrganization>(u"申请店铺");
  const std::weak_ptr<ApplyOrganization> weak =
      std::dynamic_pointer_cast<ApplyOrganization>(shared_from_this());
  const std::weak_ptr<AddOrganization> shown = form;
  form->setPageBottom(Value(applyButton(kApplyManager, Value(makeFunction([weak, shown] {
                                          auto self = weak.lock();
                                          if (self) self->applyWithStore(shown.lock());
                                        })))));
  stack->addPage(form);
}

// The inner form is null before its page is first refreshed and after it is destroyed, hence the
// tests before validate. Name and logo are read only from a validated form. What goes to send is
// the whole store, where apply passes just an id.
void ApplyOrganization::applyWithStore(const std::shared_ptr<AddOrganization>& form) {
  if (!form || !form->form() || !form->form()->validate()) return;
  const Value store = form->form()->getValue();
  if (!checkOrgName(store.get(u"name").toString())) return;
  const Value logo = store.get(u"logo");
  if (!(logo.isNumber() && logo.toNumber() > 0)) {
    Alert::show(Value(u"请上传店铺logo!"));
    return;
  }
  send(store, Value(u"1"));
}

void ApplyOrganization::send(const Value& org, const Value& role) {
  const Value who = applicant();
  const auto self = std::dynamic_pointer_cast<ApplyOrganization>(shared_from_this());
  const std::weak_ptr<ApplyOrganization> weak = self;
  UserService::applyManagerOrTeacher(
      who.get(u"id"), who.get(u"info_id"), org, role, Value(changeDefaultOrg),
      Value(makeFunction([weak](Value reply) {
        // The kind of reply decides: a text is a refusal, a record is success, and anything else
        // counts as failed. Both alerts come before the page is looked up, so they appear even
        // when it has gone.
        if (reply.isString()) {
          Alert::show(reply);
          return;
        }
        if (!reply.isRecord()) {
          Alert::show(Value(u"申请失败！"));
          return;
        }
        auto self = weak.lock();
        if (!self) return;
        // Taken before the pages close, so the function to run doesn't depend on the state of this
        // page afterwards.
        const Value done = self->applyComplete;
        // The detail or form page, then this page.
        if (auto stack = std::dynamic_pointer_cast<Application>(self->application())) {
          stack->back();
          stack->back();
        }
        if (auto f = done.asFunction()) {
          std::vector<Value> args{reply};
          // Fits the arguments to what the function declares: arity 0 passes none, 1 passes the
          // reply, and 3 passes the reply and two nulls. The max keeps a negative arity from
          // becoming a huge size_t.
          args.resize(static_cast<size_t>(std::max(f->arity(), 0)), Value::null());
          f->apply(args);
        }
      })));
}

const PropertyAccessors& ApplyOrganization::accessors() const {
  // Built on the first call and then shared by all instances. That works because the entries are
  // made from member pointers, not from one object's values; this is needed only to reach
  // Page::accessors. A new public field needs a line here to be found by name through this table.
  static const PropertyAccessors t = [this] {
    PropertyAccessors table = Page::accessors();
    table.add(u"userMap", FieldAccessor::of(&ApplyOrganization::userMap));
    table.add(u"changeDefaultOrg", FieldAccessor::of(&ApplyOrganization::changeDefaultOrg));
    table.add(u"existOrgMap", FieldAccessor::of(&ApplyOrganization::existOrgMap));
    table.add(u"applyComplete", FieldAccessor::of(&ApplyOrganization::applyComplete));
    table.add(u"searchText", FieldAccessor::of(&ApplyOrganization::searchText));
    return table;
  }();
  return t;
}

platform::value::ClassInfo ApplyOrganization::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  // A page made by path starts with the defaults of the public fields: no applyComplete, and
  // userMap null.
  c.factory = [] { return std::make_shared<ApplyOrganization>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{
    [] { return ApplyOrganization::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::organization
