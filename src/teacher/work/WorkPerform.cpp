/*
 * Joins a homework's attempt viewer with two bottom buttons and carries the remark from input to
 * storage. The first refresh() builds the viewer and the bar; writeRemark() opens a window whose
 * confirm leads to save(), and the service's answer then updates the task record and the viewer.
 * The callbacks hold the page and the window weakly, so an answer can arrive after either has
 * gone. The task record itself is captured strongly and is updated even then.
 */
#include "teacher/work/WorkPerform.h"

#include "framework/ArrayList.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/FieldAccessor.h"
#include "teacher/course/CourseService.h"
#include "teacher/resource/WorkDetail.h"
#include "teacher/student/NoteWindow.h"
#include "teacher/student/TwoButtonBar.h"
#include "teacher/work/WorkItem.h"
#include "teacher/work/WorkPerformDetail.h"

namespace orvo::teacher::work {

using framework::ArrayList;
using framework::system::Alert;
using framework::system::Application;
using platform::value::makeFunction;
using platform::value::Value;
using student::NoteWindow;
using student::TwoButtonBar;

WorkPerform::WorkPerform() { setTitle(u"作业表现"); }

WorkPerform::~WorkPerform() = default;

std::u16string WorkPerform::classPath() const { return std::u16string(kClassPath); }

Value WorkPerform::getProperty(std::u16string_view name) const {
  if (name == u"diarys") return FieldAccessor::toValue(diarys);
  return Page::getProperty(name);
}

// Makes `diarys` settable by name like the properties that Page handles; other names fall through
// to the base.
bool WorkPerform::setProperty(std::u16string_view name, Value v) {
  if (name == u"diarys") {
    FieldAccessor::fromValue(v, diarys);
    return true;
  }
  return Page::setProperty(name, std::move(v));
}

// The parts are built once. Data and diarys must be in place before the first call, because later
// calls do not pass new values on to the viewer.
void WorkPerform::refresh() {
  if (!detail_) {
    // The page owns the bar and the bar owns these callbacks, so a strong pointer here would form
    // a cycle that keeps the page alive.
    const std::weak_ptr<WorkPerform> weak =
        std::dynamic_pointer_cast<WorkPerform>(shared_from_this());
    detail_ = std::make_shared<WorkPerformDetail>();
    detail_->setData(data());
    detail_->diarys = diarys;
    setPageMiddle(Value(detail_));
    bar_ = std::make_shared<TwoButtonBar>(
        std::vector<TwoButtonBar::Button>{{u"写评语", u"images/work/write.png",
                                           [weak] {
                                             if (auto self = weak.lock()) self->writeRemark();
                                           }},
                                          {u"作业详情", u"images/work/detail.png", [weak] {
                                             if (auto self = weak.lock()) self->openDetail();
                                           }}});
    setPageBottom(Value(bar_));
  }
  Page::refresh();
}

// The window is closed first, as it is not part of the page's own content. Clearing detail_ also
// tells a pending save() answer that there is no viewer left to update.
void WorkPerform::destory() {
  if (auto window = window_.lock()) window->close();
  Page::destory();
  detail_.reset();
  bar_.reset();
  diarys.reset();
}

// The weak pointer may outlive the window's time on screen, so shown() is checked as well as its
// existence.
std::shared_ptr<NoteWindow> WorkPerform::remarkWindow() const {
  auto window = window_.lock();
  return window && window->shown() ? window : nullptr;
}

void WorkPerform::writeRemark() {
  // Read from the record on each press, so a remark saved a moment ago already blocks a second
  // one.
  if (WorkItem::remarked(data())) {
    Alert::show(Value(u"作业已评！"));
    return;
  }
  auto window = std::make_shared<NoteWindow>(u"写评语");
  const std::weak_ptr<WorkPerform> weak =
      std::dynamic_pointer_cast<WorkPerform>(shared_from_this());
  window->confirm = [weak](NoteWindow& w, const std::u16string& text) {
    if (auto self = weak.lock()) self->save(w, text);
  };
  // Held weakly: once this method returns, the page does not keep the window alive.
  window_ = window;
  window->show();
}

// Runs on confirm. An empty text is refused before any request and the window stays open; a text
// of spaces alone is not empty and passes.
void WorkPerform::save(NoteWindow& window, const std::u16string& remark) {
  if (remark.empty()) {
    Alert::show(Value(u"请填写评语！"));
    return;
  }
  const std::weak_ptr<WorkPerform> weak =
      std::dynamic_pointer_cast<WorkPerform>(shared_from_this());
  const std::weak_ptr<NoteWindow> open =
      std::dynamic_pointer_cast<NoteWindow>(window.shared_from_this());
  // Taken now and captured by value, so the answer is written to the record the request was made
  // for, whatever data() holds by then.
  const Value task = data();
  course::CourseService::saveRemark(task.get(u"id"), Value(remark),
                                    Value(makeFunction([weak, open, task, remark](Value done) {
                                      // On failure the window stays open with its text, and the
                                      // record is left unchanged, so the teacher can confirm
                                      // again.
                                      if (!done.toBoolean()) {
                                        Alert::show(Value(u"操作失败！"));
                                        return;
                                      }
                                      if (auto w = open.lock()) w->close();
                                      Alert::show(Value(u"操作成功！"));
                                      // The record is the pupil page's too, also when this page has
                                      // gone meanwhile.
                                      if (auto record = task.asRecord())
                                        record->set(u"content", Value(remark));
                                      // The page can still be alive after destory() with detail_
                                      // already null, so both are checked.
                                      if (auto self = weak.lock(); self && self->detail_)
                                        self->detail_->updateRemark(Value(remark));
                                    })));
}

void WorkPerform::openDetail() {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  // Without an Application as the page stack there is nowhere to push to, and the press does
  // nothing.
  if (!stack) return;
  auto page = std::make_shared<resource::WorkDetail>();
  page->setData(data());
  stack->addPage(page);
}

platform::value::ClassInfo WorkPerform::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<WorkPerform>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return WorkPerform::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::work
