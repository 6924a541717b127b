/*
 * Keeps a scrolling panel of homework rows filled from the server, batch by batch. refresh() and a
 * pull down go through firstPage(), which empties the panel and replaces dataProvider; a pull up
 * goes through nextPage(), which extends both. Each reply ends in refreshTaskList(), which adds
 * the gaps and rows, and a tap on a row pushes a detail page for its record. Paging reads the last
 * child of the panel, so the order in which gaps and rows are added matters.
 */
#include "teacher/resource/MyTask.h"

#include "framework/ArrayList.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/Registration.h"
#include "teacher/Reply.h"
#include "teacher/Tool.h"
#include "teacher/course/CourseService.h"
#include "teacher/resource/WorkDetail.h"
#include "teacher/resource/WorkItem.h"

namespace orvo::teacher::resource {

using framework::ArrayList;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Application;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Value;

namespace {

constexpr double kGap = 20;

}  // namespace

MyTask::MyTask() {
  setVerticalScrollEnabled(true);
  setBackground(true);
  setBackgroundColor(Theme::systemBackgroundColor);
  setBackgroundAlpha(1);
  // Only the panel itself runs its pull handler, so the handler may hold it plainly.
  setScrollRefresh(Value(makeFunction([this](Value, Value down) {
    if (down.toBoolean())
      reload();
    else
      nextPage();
  })));
}

MyTask::~MyTask() = default;

std::u16string MyTask::classPath() const { return std::u16string(kClassPath); }

void MyTask::refresh() {
  VGroup::refresh();
  const std::weak_ptr<MyTask> weak = std::dynamic_pointer_cast<MyTask>(shared_from_this());
  firstPage(Value(makeFunction([weak] {
    auto self = weak.lock();
    if (!self) return;
    // Rows from an overlapping earlier reply may be showing by now; they go before the placeholder
    // is added.
    self->clearChildren();
    Tool::createNonetwork(self->displayAreaWidth(), self->displayAreaHeight(), self);
  })));
}

void MyTask::reload() { firstPage(Value::null()); }

void MyTask::firstPage(const Value& ioErrorHander) {
  // Emptying the panel at once also keeps nextPage() idle until the reply is in, since it finds no
  // row to continue from.
  clearChildren();
  const std::weak_ptr<MyTask> weak = std::dynamic_pointer_cast<MyTask>(shared_from_this());
  course::CourseService::queryAllWorks(Value::null(), Value(makeFunction([weak](Value reply) {
                                         auto self = weak.lock();
                                         if (!self) return;
                                         // Two first-page queries can overlap, and the later reply
                                         // has to replace the rows of the earlier one.
                                         self->clearChildren();
                                         auto list = Reply::list(reply);
                                         if (!list || list->length() == 0) {
                                           Tool::createNoContent(self->displayAreaWidth(),
                                                                 self->displayAreaHeight(), self);
                                           return;
                                         }
                                         self->dataProvider = list;
                                         self->refreshTaskList(reply);
                                       })),
                                       ioErrorHander);
}

void MyTask::nextPage() {
  const int n = numChildren();
  // The very last child has to be a row. This works because a batch ends without a gap; a gap
  // added under its last row would stop paging.
  auto last = n > 0 ? std::dynamic_pointer_cast<WorkItem>(getChildAt(n - 1)) : nullptr;
  if (!last) return;
  const std::weak_ptr<MyTask> weak = std::dynamic_pointer_cast<MyTask>(shared_from_this());
  course::CourseService::queryAllWorks(last->data().get(u"createTime"),
                                       Value(makeFunction([weak](Value reply) {
                                         auto self = weak.lock();
                                         auto list = Reply::list(reply);
                                         // An empty batch means there is nothing older: the rows
                                         // stay as they are and no placeholder appears.
                                         if (!self || !list || list->length() == 0) return;
                                         // dataProvider can be null although rows are showing,
                                         // because refreshTaskList() can be called by name and
                                         // adds rows without setting it.
                                         if (!self->dataProvider)
                                           self->dataProvider = ArrayList::make();
                                         self->dataProvider->addAll(reply);
                                         self->refreshTaskList(reply);
                                       })),
                                       Value::null());
}

// Only adds children: clearing the panel and updating dataProvider are left to the caller.
void MyTask::refreshTaskList(const Value& records) {
  auto list = Reply::list(records);
  if (!list || list->length() == 0) return;
  // This gap separates the batch from the last row of the one before, which has none under it.
  addChild(
      Tool::createGapUI(Theme::systemBackgroundColor, displayAreaWidth(), kGap * Theme::ratio));
  // Three records give gap, row, gap, row, gap, row, so the last child is a row as nextPage()
  // needs.
  for (int32_t i = 0; i < list->length(); ++i)
    createTaskItem(list->getItemAt(i), i + 1 < list->length());
}

std::shared_ptr<WorkItem> MyTask::createTaskItem(const Value& d, bool needGap) {
  auto row = std::make_shared<WorkItem>();
  row->setWidth(displayAreaWidth());
  row->setData(d);
  const std::weak_ptr<MyTask> weak = std::dynamic_pointer_cast<MyTask>(shared_from_this());
  // The row keeps its own copy of the `d` handle, so a tap opens that record whatever dataProvider
  // holds by then. The panel is held weakly because it owns the row that owns this handler.
  row->setClick(Value(makeFunction([weak, d] {
    if (auto self = weak.lock()) self->opened(d);
  })));
  // WorkItem::refresh() works out the row's height from the width and data set above, so the row
  // has its full size when it is added.
  row->refresh();
  addChild(row);
  if (needGap)
    addChild(
        Tool::createGapUI(Theme::systemBackgroundColor, displayAreaWidth(), kGap * Theme::ratio));
  return row;
}

void MyTask::opened(const Value& task) {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  // Without an Application above the panel there is no page stack, and the tap does nothing.
  if (!stack) return;
  auto page = std::make_shared<WorkDetail>();
  page->setData(task);
  stack->addPage(page);
}

void MyTask::destory() {
  VGroup::destory();
  dataProvider.reset();
}

platform::value::ClassInfo MyTask::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(VGroup::kClassPath);
  c.factory = [] { return std::make_shared<MyTask>(); };
  // These entries make the methods callable by name; the leading number matches how many arguments
  // the lambda reads.
  c.methods[u"reload"] = Registration::method<MyTask>(0, [](MyTask& panel, Registration::Args) {
    panel.reload();
    return Value();
  });
  c.methods[u"refreshTaskList"] =
      Registration::method<MyTask>(1, [](MyTask& panel, Registration::Args a) {
        panel.refreshTaskList(Registration::given(a, 0));
        return Value();
      });
  c.methods[u"createTaskItem"] =
      Registration::method<MyTask>(2, [](MyTask& panel, Registration::Args a) {
        panel.createTaskItem(Registration::given(a, 0), Registration::given(a, 1).toBoolean());
        // The new row is not passed back to callers by name; they get an empty Value.
        return Value();
      });
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return MyTask::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::resource
