/*
 * Lets the user pick a store from a server search merged with the new stores of the same
 * registration. refresh() builds the list and search field once and starts the first load();
 * search() changes currentname_ and loads again; loaded() merges, sorts and shows the result. A
 * tapped row and a store coming from AddOrganization both end in complete(). newOrgs has to be set
 * before a load's reply arrives to appear in that result.
 */
#include "teacher/user/register/SelectOrganization.h"

#include "framework/ArrayList.h"
#include "framework/component/FormItem.h"
#include "framework/component/List.h"
#include "framework/component/PageTop.h"
#include "framework/component/TextInput.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "framework/tools/Sort.h"
#include "framework/tools/StringUtil.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/Tool.h"
#include "teacher/organization/AddOrganization.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::user::register_ {

using framework::ArrayList;
using framework::component::FormItem;
using framework::component::List;
using framework::component::PageTop;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Value;

// The flag is taken from rightText_, since rt has been moved from by then. An object made by the
// class registry gets the empty default and so starts in teacher mode.
SelectOrganization::SelectOrganization(std::u16string rt) : rightText_(std::move(rt)) {
  setTitle(u"选择机构");
  is_manager = !rightText_.empty();
}

SelectOrganization::~SelectOrganization() = default;

std::u16string SelectOrganization::classPath() const { return std::u16string(kClassPath); }

void SelectOrganization::refresh() {
  const std::weak_ptr<SelectOrganization> weak =
      std::dynamic_pointer_cast<SelectOrganization>(shared_from_this());
  // The title bar and list are built once; destory() clears the pointers that guard this.
  if (!list_) {
    const double r = Theme::ratio;
    if (is_manager) {
      top_ = std::make_shared<PageTop>();
      top_->setRightTextField(rightText_);
      top_->setClickRight(Value(makeFunction([weak] {
        if (auto self = weak.lock()) self->addStore();
      })));
      setPageTop(Value(top_));
    }
    list_ = std::make_shared<List>();
    list_->setWidth(width());
    list_->setItemHeight(80 * r);
    list_->setTop(110 * r);
    list_->setVerticalScrollEnabled(true);
    list_->setItemLabelField(u"name");
    list_->setItemValueField(u"id");
    list_->setHorizontalAlign(u"left");
    list_->setNeedToRealHeight(false);
    // The earlier choice is given to the list before any rows are loaded. Without a record or an
    // id the list starts with no value.
    if (data().isRecord() && !data().get(u"id").isNullish()) list_->setValue(data().get(u"id"));
    list_->setClickComplete(Value(makeFunction([weak](const Value& row) {
      if (auto self = weak.lock()) self->rowChosen(row);
    })));
    setPageMiddle(Value(list_));
  }
  Page::refresh();
  // textInput_ also guards the first load: later refreshes neither add a second search field nor
  // query again. The list must exist already, as the search field is created for it.
  if (!textInput_) {
    textInput_ = Tool::createSearchUI(searchText, list_, Value(makeFunction([weak] {
                                        if (auto self = weak.lock()) self->search();
                                      })));
    load();
  }
}

void SelectOrganization::destory() {
  Page::destory();
  top_.reset();
  list_.reset();
  textInput_.reset();
}

void SelectOrganization::load() {
  const std::weak_ptr<SelectOrganization> weak =
      std::dynamic_pointer_cast<SelectOrganization>(shared_from_this());
  // The flag is inverted: a manager's search passes false, a teacher's true. The first callback
  // takes the reply, the second runs when the query fails.
  UserService::queryDepartmentByName(
      Value(currentname_), Value(!is_manager), Value(makeFunction([weak](const Value& reply) {
        if (auto self = weak.lock()) self->loaded(reply);
      })),
      Value(makeFunction([weak] {
        // The page can outlive its list, since destory() resets list_ while someone else may still
        // hold the page.
        auto self = weak.lock();
        if (!self || !self->list_) return;
        // Old rows go, both data and children, before the no-network notice is put into the list,
        // so the two never mix.
        self->list_->setDataProvider(ArrayList::make());
        self->list_->clearChildren();
        Tool::createNonetwork(self->list_->width(), self->list_->height(), self->list_);
      })));
}

void SelectOrganization::loaded(const Value& reply) {
  if (!list_) return;
  // Merging into a fresh list leaves both the reply and newOrgs unchanged. A reply that is neither
  // an ArrayList nor an array adds nothing, so just the new stores are listed.
  auto stores = ArrayList::make();
  if (auto given = reply.as<ArrayList>()) {
    for (int32_t i = 0; i < given->length(); ++i) stores->addItem(given->getItemAt(i));
  } else if (reply.isArray()) {
    for (const Value& item : reply.asArray()->items) stores->addItem(item);
  }
  // The new stores are not filtered by the searched name, so they appear under every search.
  if (newOrgs)
    for (int32_t i = 0; i < newOrgs->length(); ++i) stores->addItem(newOrgs->getItemAt(i));
  framework::tools::Sort::sortOn(Value(stores), Value(u"name"));
  list_->setDataProvider(stores);
}

void SelectOrganization::search() {
  if (!textInput_) return;
  std::u16string text = textInput_->getText();
  // An untouched field returns its placeholder, which here becomes "". As currentname_ starts as
  // "", searching before anything is typed sends no second query.
  if (text == searchText) text.clear();
  if (text == currentname_) return;
  currentname_ = framework::tools::StringUtil::trim(Value(text));
  load();
}

// Compares with the rows listed now, which are the last result plus the new stores merged into it.
// With no list or no data the name is accepted.
bool SelectOrganization::checkOrgName(const std::u16string& newDeptName) {
  const auto stores = list_ ? list_->dataProvider() : nullptr;
  if (stores && stores->indexOfByPro(u"name", Value(newDeptName)) >= 0) {
    Alert::show(Value(newDeptName + u"机构已注册！"));
    return false;
  }
  return true;
}

void SelectOrganization::addStore() {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  auto form = std::make_shared<organization::AddOrganization>();
  const std::weak_ptr<SelectOrganization> weak =
      std::dynamic_pointer_cast<SelectOrganization>(shared_from_this());
  form->complete = [weak](const Value& store) {
    if (auto self = weak.lock()) self->complete(store);
  };
  stack->addPage(form);
}

// The store is the data attached to the tapped row; a value that is not a FormItem is ignored.
void SelectOrganization::rowChosen(const Value& row) {
  auto item = row.as<FormItem>();
  if (item) complete(item->data());
}

void SelectOrganization::complete(const Value& store) {
  // Held here: leaving the page destroys it.
  const auto self = shared_from_this();
  // The callback is copied before leaving and run after back(), so it acts when this page is
  // already off the stack. Without an Application nothing is left, yet the callback still runs.
  const auto done = selectComplete;
  if (auto stack = std::dynamic_pointer_cast<Application>(application())) stack->back();
  if (done) done(store);
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(SelectOrganization::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  c.factory = [] { return std::make_shared<SelectOrganization>(); };
  // The institution form above asks it by name.
  c.methods[u"checkOrgName"] = {1,
                                [](platform::value::Instance& self, std::span<const Value> args) {
                                  // A call without arguments checks the empty name instead of
                                  // reading past the span. The cast relies on the method being
                                  // registered for this class only.
                                  return Value(static_cast<SelectOrganization&>(self).checkOrgName(
                                      args.empty() ? u"" : args[0].toString()));
                                }};
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::user::register_
