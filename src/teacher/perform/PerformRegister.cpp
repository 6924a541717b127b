/*
 * Runs the rating of a lesson's pupils in rounds. refresh places the pupil column and the rating
 * panel side by side, and the panel reports its buttons to buttonClick, which starts an entry or
 * an absence. Both paths first ask tickedPupils for the selection, then call CourseService, and
 * meet again in recorded once the reply is true. currentStudents_ links the ends of a round:
 * tickedPupils stores the column's full list there, and recorded shrinks it and decides whether to
 * close.
 */
#include "teacher/perform/PerformRegister.h"

#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/course/CourseService.h"
#include "teacher/perform/PerformSelect.h"
#include "teacher/perform/StudentSelect.h"

namespace orvo::teacher::perform {

using framework::ArrayList;
using framework::component::UIComponent;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::Value;

PerformRegister::PerformRegister() {
  setTitle(u"表现录入");
  // An empty container for now: column and panel take their sizes from it, so they are added in
  // refresh and not here.
  setPageMiddle(Value(std::make_shared<UIComponent>()));
}

PerformRegister::~PerformRegister() = default;

std::u16string PerformRegister::classPath() const { return std::u16string(kClassPath); }

Value PerformRegister::getProperty(std::u16string_view name) const {
  if (name == u"classPerform") return classPerform;
  if (name == u"addComplete") return addComplete;
  return Page::getProperty(name);
}

bool PerformRegister::setProperty(std::u16string_view name, Value v) {
  if (name == u"classPerform") {
    classPerform = std::move(v);
    return true;
  }
  if (name == u"addComplete") {
    addComplete = std::move(v);
    return true;
  }
  return Page::setProperty(name, std::move(v));
}

void PerformRegister::refresh() {
  // Comes before the build because the middle's width and height are read below.
  Page::refresh();
  auto middle = pageMiddleUI();
  // A set column_ marks the page as built. Lesson and record are read once below, so values set on
  // the page later do not reach the column or the panel.
  if (column_ || !middle) return;
  const double r = Theme::ratio;
  const std::weak_ptr<PerformRegister> weak =
      std::dynamic_pointer_cast<PerformRegister>(shared_from_this());

  column_ = std::make_shared<StudentSelect>();
  column_->setWidth(StudentSelect::kWidth * r);
  column_->setHeight(middle->height());
  column_->setData(data());
  middle->addChild(column_);

  panel_ = std::make_shared<PerformSelect>();
  // Must be set before the panel's refresh, which turns the record's three texts into options a
  // single time.
  panel_->classPerform = classPerform;
  panel_->buttonClick = Value(platform::value::makeFunction([weak](Value button) {
    if (auto self = weak.lock()) self->buttonClick(button);
  }));
  // The panel starts where the column ends and takes the rest: in a middle 750 wide with a column
  // of 200, it stands at x 200 and is 550 wide.
  panel_->setX(column_->width());
  panel_->setWidth(middle->width() - column_->width());
  panel_->setHeight(middle->height());
  panel_->setLeft(20 * r);
  panel_->setVerticalScrollEnabled(true);
  middle->addChild(panel_);
  panel_->refresh();
  column_->refresh();
}

void PerformRegister::destory() {
  Page::destory();
  column_.reset();
  panel_.reset();
  currentStudents_.reset();
}

// The text on the button is the command, so the two PerformSelect constants serve as caption and
// identifier at once. A component that is no label, or one with another text, does nothing.
void PerformRegister::buttonClick(const Value& ui) {
  auto label = ui.as<framework::component::Label>();
  const std::u16string text = label ? label->getText() : u"";
  if (text == PerformSelect::kEntry)
    entry();
  else if (text == PerformSelect::kAbsent)
    absence();
}

Value PerformRegister::tickedPupils() {
  // The column's whole list, not just the ticked pupils; recorded needs it to see who is left.
  currentStudents_ = column_ ? column_->students : nullptr;
  const Value ticked = column_ ? column_->getValue() : Value::null();
  // No list and an empty list are treated alike. Null tells the callers to stop, the user having
  // been alerted here.
  auto list = ticked.as<ArrayList>();
  if (!list || list->length() == 0) {
    Alert::show(Value(u"请选择学生！"));
    return Value::null();
  }
  return ticked;
}

void PerformRegister::entry() {
  const Value pupils = tickedPupils();
  if (pupils.isNull() || !panel_) return;
  panel_->validate();
  // This is the gate for an incomplete rating: getValue alerts about the first missing part and
  // returns null, and nothing is sent.
  const Value perform = panel_->getValue();
  if (perform.isNullish()) return;
  const std::weak_ptr<PerformRegister> weak =
      std::dynamic_pointer_cast<PerformRegister>(shared_from_this());
  // The callback keeps the list that was sent instead of asking for the ticks again, which may
  // have changed by the time the reply arrives. The record's id goes along with the lesson's.
  course::CourseService::addDiay(pupils, perform, data().get(u"auid"), classPerform.get(u"id"),
                                 Value(platform::value::makeFunction([weak, pupils](Value reply) {
                                   auto self = weak.lock();
                                   if (!self) return;
                                   // Only a boolean true counts as success; null, a number or a
                                   // text ends in the failure alert, with column and panel left as
                                   // they were.
                                   if (reply.isBool() && reply.asBool()) {
                                     Alert::show(Value(u"录入成功！"));
                                     self->recorded(pupils);
                                   } else {
                                     Alert::show(Value(u"录入失败！"));
                                   }
                                 })));
}

// Reads nothing from the panel, so a rating left unfilled does not hold up an absence.
void PerformRegister::absence() {
  const Value pupils = tickedPupils();
  if (pupils.isNull()) return;
  const std::weak_ptr<PerformRegister> weak =
      std::dynamic_pointer_cast<PerformRegister>(shared_from_this());
  course::CourseService::addAbsent(pupils, data().get(u"auid"),
                                   Value(platform::value::makeFunction([weak, pupils](Value reply) {
                                     auto self = weak.lock();
                                     if (!self) return;
                                     if (reply.isBool() && reply.asBool()) {
                                       Alert::show(Value(u"操作成功！"));
                                       self->recorded(pupils);
                                     } else {
                                       Alert::show(Value(u"操作失败！"));
                                     }
                                   })));
}

void PerformRegister::recorded(const Value& sent) {
  // The pupils are removed first, so that the column is refreshed with the shortened list.
  if (currentStudents_) currentStudents_->removeItems(sent);
  if (column_) column_->myRefresh(Value(currentStudents_));
  // The panel ignores the argument and clears its choices and comment for the next group.
  if (panel_) panel_->setValue(Value::null());
  if (addComplete.isFunction()) {
    const Value args[] = {sent};
    // Runs before the page can close, and once per successful round rather than once at the end.
    addComplete.asFunction()->apply(args);
  }
  // With five pupils and two sent, three remain and the page stays; when those three are sent the
  // list is empty and the page goes back. A missing list counts as empty.
  if (currentStudents_ && currentStudents_->length() > 0) return;
  if (auto stack = std::dynamic_pointer_cast<Application>(application())) stack->back();
}

platform::value::ClassInfo PerformRegister::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<PerformRegister>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return PerformRegister::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::perform
