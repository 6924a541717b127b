/*
 * Builds a searchable list page that shows its rows in batches, with network answers coming in
 * through callbacks. The first refresh creates the list and the search bar and calls load, which
 * empties the list and sends a request; loaded turns the reply into a sorted ArrayList, and
 * showBatch makes rows from it starting at currentIndex. Pulls and searches lead back into load or
 * showBatch, while a tap goes to open, whose detail page reports its result to the tapped row. A
 * null list_ means the page is not built or already destroyed, so load, loaded and showBatch test
 * it first.
 */
#include "teacher/manager/teacher/Teachers.h"

#include "framework/ArrayList.h"
#include "framework/component/TextInput.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "framework/tools/Sort.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/Tool.h"
#include "teacher/manager/teacher/TeacherDetail.h"
#include "teacher/manager/teacher/TeacherItem.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::manager::teacher {

using framework::ArrayList;
using framework::component::VGroup;
using framework::system::Application;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Value;
using user::UserService;

Teachers::Teachers() { setTitle(u"教师管理"); }

Teachers::~Teachers() = default;

std::u16string Teachers::classPath() const { return std::u16string(kClassPath); }

void Teachers::refresh() {
  const bool building = !list_;
  // shared_from_this needs a shared_ptr that already owns the page, so this work can't move into
  // the constructor.
  const std::weak_ptr<Teachers> weak = std::dynamic_pointer_cast<Teachers>(shared_from_this());
  if (building) {
    list_ = std::make_shared<VGroup>();
    list_->setVerticalScrollEnabled(true);
    list_->setTop(80 * Theme::ratio);
    list_->setScrollRefresh(Value(makeFunction([weak](Value, Value down) {
      if (auto self = weak.lock()) self->pulled(down.toBoolean());
    })));
    setPageMiddle(Value(list_));
  }
  Page::refresh();
  // Later refreshes end here: they keep the rows and send no new request.
  if (!building) return;
  input_ = Tool::createSearchUI(std::u16string(kPlaceholder), list_, Value(makeFunction([weak] {
                                  if (auto self = weak.lock()) self->search();
                                })));
  load();
}

void Teachers::destory() {
  // Outdates the number carried by a request still under way, so its answer is dropped even if
  // something else keeps the page alive.
  ++loads_;
  Page::destory();
  list_.reset();
  input_.reset();
  teachers.reset();
}

void Teachers::load() {
  if (!list_) return;
  list_->clearChildren();
  // Index and answer are reset before the request goes out, so a pull-up during the wait finds
  // teachers null and adds nothing.
  currentIndex = 0;
  teachers.reset();
  // With loads_ at 3 this request carries 4. If a search then starts another, loads_ becomes 5 and
  // the answer marked 4 is ignored, whichever of the two arrives first.
  const uint64_t sent = ++loads_;
  const std::weak_ptr<Teachers> weak = std::dynamic_pointer_cast<Teachers>(shared_from_this());
  UserService::getTeachers(currentName, Value(makeFunction([weak, sent](const Value& reply) {
                             auto self = weak.lock();
                             if (self && sent == self->loads_) self->loaded(reply);
                           })),
                           Value(makeFunction([weak, sent] {
                             auto self = weak.lock();
                             if (!self || !self->list_ || sent != self->loads_) return;
                             self->list_->clearChildren();
                             Tool::createNonetwork(self->list_->displayAreaWidth(),
                                                   self->list_->displayAreaHeight(), self->list_);
                           })));
}

void Teachers::loaded(const Value& reply) {
  if (!list_) return;
  list_->clearChildren();
  auto rows = ArrayList::make();
  // Both list shapes are copied into a fresh ArrayList, so the sort below leaves the order of the
  // reply itself alone. Any other reply, null included, gives no rows and ends at the no-content
  // placeholder.
  if (auto given = reply.as<ArrayList>()) {
    for (int32_t i = 0; i < given->length(); ++i) rows->addItem(given->getItemAt(i));
  } else if (reply.isArray()) {
    for (const Value& item : reply.asArray()->items) rows->addItem(item);
  }
  if (rows->length() == 0) {
    Tool::createNoContent(list_->displayAreaWidth(), list_->displayAreaHeight(), list_);
    return;
  }
  framework::tools::Sort::sortOn(Value(rows), Value(u"name"));
  teachers = rows;
  showBatch();
}

void Teachers::showBatch() {
  if (!teachers || !list_) return;
  const std::weak_ptr<Teachers> weak = std::dynamic_pointer_cast<Teachers>(shared_from_this());
  // The batch is cut at the end of the list: with limit 6 and 16 teachers, successive calls stop
  // at 7, 14 and 16.
  const int32_t end = std::min(teachers->length(), currentIndex + limit + 1);
  for (; currentIndex < end; ++currentIndex) {
    auto row = std::make_shared<TeacherItem>();
    row->setData(teachers->getItemAt(currentIndex));
    row->setWidth(list_->displayAreaWidth());
    // The click function belongs to the row, so a strong pointer here would make the row keep
    // itself alive.
    const std::weak_ptr<TeacherItem> weakRow = row;
    row->setClick(Value(makeFunction([weak, weakRow] {
      auto self = weak.lock();
      auto tapped = weakRow.lock();
      if (self && tapped) self->open(tapped);
    })));
    row->refresh();
    list_->addChild(row);
  }
}

void Teachers::pulled(bool down) {
  if (down) {
    load();
    return;
  }
  if (teachers && currentIndex < teachers->length()) showBatch();
}

void Teachers::search() {
  if (!input_) return;
  std::u16string text = input_->getText();
  if (text == kPlaceholder) text.clear();
  // The null test lets the first search through even when its text is empty; after that, repeating
  // the same text sends nothing.
  if (!currentName.isNullish() && currentName.toString() == text) return;
  currentName = Value(text);
  load();
}

void Teachers::open(const std::shared_ptr<TeacherItem>& row) {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  auto detail = std::make_shared<TeacherDetail>();
  detail->setData(row->data());
  const std::weak_ptr<Teachers> weak = std::dynamic_pointer_cast<Teachers>(shared_from_this());
  const std::weak_ptr<TeacherItem> weakRow = row;
  detail->complete = Value(makeFunction([weak, weakRow](const Value& record) {
    auto self = weak.lock();
    auto tapped = weakRow.lock();
    // The detail page may stay open while this list is reloaded or destroyed, so the row is looked
    // up again when the result comes.
    if (!self || !tapped || !self->list_) return;
    if (record.get(u"state").toString() == UserService::kActive) {
      tapped->setData(record);
      tapped->drawSkin();
      tapped->updateState();
    } else {
      // Only the visible row goes. The record stays in teachers, so currentIndex still names the
      // next teacher not yet shown.
      self->list_->removeChild(tapped.get());
      tapped->destory();
    }
  }));
  stack->addPage(detail);
}

platform::value::ClassInfo Teachers::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  // make_shared gives the page the owner that the shared_from_this calls above rely on.
  c.factory = [] { return std::make_shared<Teachers>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Teachers::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::manager::teacher
