/*
 * Supplies ManagementList with what is particular to classes: the query, the sort field, the rows
 * and the "添加" action. A row's data is handed to the editor, and the editor's callbacks bring the
 * changed record back to the row. These callbacks hold the page, the row and the application
 * weakly, so an editor does not keep them alive.
 */
#include "teacher/manager/clazz/Clazzs.h"

#include "backstage/course/Clazz.h"
#include "framework/ArrayList.h"
#include "framework/component/PageTop.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/manager/clazz/ClazzAdd.h"
#include "teacher/manager/clazz/ClazzItem.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::manager::clazz {

using framework::ArrayList;
using framework::component::PageTop;
using framework::component::UIComponent;
using framework::system::Application;
using platform::value::Array;
using platform::value::makeFunction;
using platform::value::Value;
using plim::backstage::course::Clazz;

Clazzs::Clazzs() : ManagementList(std::u16string(kPlaceholder), 6, true) { setTitle(u"班级管理"); }

Clazzs::~Clazzs() = default;

std::u16string Clazzs::classPath() const { return std::u16string(kClassPath); }

void Clazzs::buildParts() {
  // A strong pointer in the click handler would form a cycle, as the page holds its top bar.
  // shared_from_this also needs a page already owned by a shared pointer, so this cannot run in
  // the constructor.
  const std::weak_ptr<Clazzs> weak = std::dynamic_pointer_cast<Clazzs>(shared_from_this());
  auto top = std::make_shared<PageTop>();
  top->setRightTextField(std::u16string(u"添加"));
  top->setClickRight(Value(makeFunction([weak] {
    if (auto self = weak.lock()) self->addClazz();
  })));
  setPageTop(Value(top));
}

void Clazzs::fetch(const std::u16string& filter, const Value& result, const Value& ioError) {
  // Each condition is a triple of field, operator and value. The institution is always the first;
  // with the filter "A" the list becomes [org_id = id], [name like "A"].
  auto condition = Array::of({Value(
      Array::of({Value(u"org_id"), Value(u"="), user::UserService::currentUser.get(u"org_id")}))});
  if (!filter.empty())
    condition->push(Value(Array::of({Value(u"name"), Value(u"like"), Value(filter)})));
  Clazz::queryAll(Value(ArrayList::make(Value(condition))), Value::null(), Value::null(), result,
                  ioError);
}

void Clazzs::sortFetched(ArrayList& list) { list.sortOn(Value(u"name")); }

std::shared_ptr<UIComponent> Clazzs::createRow(const Value& record) {
  const std::weak_ptr<Clazzs> weak = std::dynamic_pointer_cast<Clazzs>(shared_from_this());
  auto clazz = record.as<Clazz>();
  auto row = std::make_shared<ClazzItem>();
  // A Clazz object is converted, while a record of another kind is used as it is.
  row->setData(clazz ? Value(clazz->getData2()) : record);
  // Must come before the refresh, because the row divides this width among its tiles; the page's
  // own width serves while there is no pm().
  row->setWidth(pm() ? pm()->displayAreaWidth() : width());
  row->setClick(Value(makeFunction([weak](Value ui) {
    auto self = weak.lock();
    // The row is taken from the handler's argument, since capturing it would make the row own
    // itself through its handler.
    auto tapped = ui.as<ClazzItem>();
    if (self && tapped) self->openClazz(tapped);
  })));
  row->refresh();
  return row;
}

void Clazzs::addClazz() {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  auto editor = std::make_shared<ClazzAdd>();
  const std::weak_ptr<Clazzs> weak = std::dynamic_pointer_cast<Clazzs>(shared_from_this());
  const std::weak_ptr<Application> weakStack = stack;
  editor->complete = [weak, weakStack](const Value& record, bool added) {
    auto self = weak.lock();
    if (!self || !added) return;
    // The first row of a list that showed nothing is the new class.
    if (self->rows().empty() && self->pm()) self->pm()->clearChildren();
    // Index 0 puts the new class on top, wherever its name would sort.
    self->addRow(record, 0);
    if (auto s = weakStack.lock()) s->back();
  };
  stack->addPage(editor);
}

void Clazzs::openClazz(const std::shared_ptr<ClazzItem>& row) {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  auto editor = std::make_shared<ClazzAdd>(u"保存");
  editor->setTitle(u"班级详情");
  editor->setData(row->data());
  const std::weak_ptr<ClazzItem> weakRow = row;
  const std::weak_ptr<Application> weakStack = stack;
  // Used by both callbacks: it replaces the row's whole record and rebuilds the row, whose height
  // may change with the name. If the row is gone, nothing is redrawn, but a save still leaves the
  // editor.
  const auto redraw = [weakRow](const Value& record) {
    if (auto r = weakRow.lock()) {
      r->setData(record);
      r->refresh();
    }
  };
  editor->complete = [redraw, weakStack](const Value& record, bool) {
    redraw(record);
    if (auto s = weakStack.lock()) s->back();
  };
  // Only redraws, without going back, so the editor stays open after a change of the pupil count.
  editor->countComplete = redraw;
  stack->addPage(editor);
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(Clazzs::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  c.factory = [] { return std::make_shared<Clazzs>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::clazz
