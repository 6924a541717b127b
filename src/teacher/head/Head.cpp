/*
 * Runs the home page: it builds the manager or teacher view on the first refresh, then answers
 * taps on the title bar, the tabs and the bottom button. Screens from other folders are made by
 * class path and driven through registry methods and properties, so this code needs none of their
 * headers. Taps are told apart by caption or picture address, which makes those texts part of the
 * control flow. Callbacks hold the page weakly and do nothing once it is gone.
 */
#include "teacher/head/Head.h"

#include <vector>

#include "framework/component/Group.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/reflect/Reflect.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::head {

using framework::component::Group;
using framework::component::Page;
using framework::component::PageTop;
using framework::component::UIComponent;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;
using user::UserService;

namespace {

// The page constructed last, not owned. The destructor and destory clear it only when it still
// points to the page going away, so an older page's end does not unset a newer one.
Head* built = nullptr;

// A new instance of the screen registered under `path`, or null (traced) while there is none.
std::shared_ptr<UIComponent> make(std::u16string_view path) {
  auto ui = framework::reflect::Reflect::reflect(Value(path)).as<UIComponent>();
  if (!ui) platform::debug::Trace::write(u"Head: no screen " + std::u16string(path));
  return ui;
}

// Calls the method `name` of `ui`'s class with `args`; undefined (traced) when the class has
// no such method.
Value call(const std::shared_ptr<UIComponent>& ui, std::u16string_view name,
           std::vector<Value> args = {}) {
  if (!ui) return Value();
  const auto* method = platform::value::ClassRegistry::global().findMethod(ui->classPath(), name);
  if (!method) {
    platform::debug::Trace::write(u"Head: " + ui->classPath() + u" has no method " +
                                  std::u16string(name));
    return Value();
  }
  // Fits the list to the method's arity: missing arguments become null and surplus ones are
  // dropped, so one argument for a method of two gets a null second. A negative arity counts as 0.
  args.resize(static_cast<size_t>(std::max(method->arity, 0)), Value::null());
  return method->body(*ui, args);
}

}  // namespace

Head::Head() { built = this; }

Head::~Head() {
  if (built == this) built = nullptr;
}

std::u16string Head::classPath() const { return std::u16string(kClassPath); }

std::shared_ptr<Head> Head::current() {
  if (!built) return nullptr;
  // The raw pointer becomes an owning one only while some shared_ptr holds the page; during
  // construction, or once the last owner is gone, the lock gives null.
  return std::dynamic_pointer_cast<Head>(built->weak_from_this().lock());
}

// Before the first refresh there is no title bar, so this does nothing; refresh reads the portrait
// itself when it builds the bar.
void Head::updatePortrait() {
  auto head = current();
  if (!head || !head->top_ || !head->top_->backImg()) return;
  head->top_->backImg()->setValue(UserService::currentUserPortrait());
}

void Head::refresh() {
  const double r = Theme::ratio;
  // The handlers below are stored in parts this page owns. Capturing a shared_ptr instead would
  // make a cycle and the page would never be freed.
  const std::weak_ptr<Head> weak = std::dynamic_pointer_cast<Head>(shared_from_this());
  // The bar, the bottom button and the middle are built once; later refreshes skip this block
  // until destory has reset top_.
  if (!top_) {
    top_ = std::make_shared<PageTop>();
    top_->setBackImage(UserService::currentUserPortrait().toString());
    top_->setBackImgArgs(Value(Record::make({{u"circularCuttingRadius", Value(0)},
                                             {u"width", Value(60 * r)},
                                             {u"height", Value(60 * r)}})));
    top_->setLeft(20 * r);
    // The portrait's zone opens the user centre; the page being its stack's only one, the
    // bar has nothing to go back to.
    top_->setBackClick(Value(platform::value::makeFunction([weak] {
      auto self = weak.lock();
      if (!self) return;
      if (auto centre = make(kUserCenterPath)) self->push(centre);
    })));
    top_->setClickRight(Value(platform::value::makeFunction([weak](Value, Value item) {
      if (auto self = weak.lock()) self->clickRight(item);
    })));
    const auto bottom = Value(platform::value::makeFunction([weak](Value button) {
      auto self = weak.lock();
      auto label = button.as<framework::component::Label>();
      if (self && label) self->bottomClick(label->getText());
    }));
    if (UserService::isManager) {
      rightImg.clear();
      setTitle(u"排课");
      top_->setRightTextField(std::u16string(u"编辑"));
      setPageBottom(Value(Tool::createPageButtom_Button(
          0xFFFFFF, false, Theme::systemColor, Theme::systemColor, Value(u"添加课程"), bottom)));
      coursePlans_ = make(kCoursePlansPath);
      if (coursePlans_) setPageMiddle(Value(coursePlans_));
    } else {
      // changePage compares against these two captions, so they must be changed in both places
      // together.
      setTitle(u"课堂,学生");
      setTitleClick(Value(platform::value::makeFunction([weak](Value, Value segment) {
        if (auto self = weak.lock()) self->changePage(segment.toString());
      })));
      top_->setMoreImage(rightImg);
      setPageBottom(Value(Tool::createPageButtom_Button(
          0xFFFFFF, false, Theme::systemColor, Theme::systemColor, Value(u"录入表现"), bottom)));
      group_ = std::make_shared<Group>();
      group_->setBackground(true);
      group_->setBackgroundColor(kGroupColor);
      group_->setBackgroundAlpha(1);
      setPageMiddle(Value(group_));
    }
    setPageTop(Value(top_));
  }
  Page::refresh();
  // This waits for Page::refresh because the screens take their size from the page and the group.
  // If neither could be made, the next refresh tries again; once either exists, neither is made
  // again.
  if (!UserService::isManager && group_ && !currentCourse_ && !students_) {
    currentCourse_ = make(kCurrentCoursePath);
    if (currentCourse_) {
      currentCourse_->setWidth(width());
      currentCourse_->setHeight(group_->height());
      currentCourse_->refresh();
      group_->addChild(currentCourse_);
    }
    students_ = make(kStudentsPath);
    if (students_) {
      students_->setWidth(group_->width());
      students_->setHeight(group_->height());
      students_->setVisible(false);
      // The pupils' tab starts hidden and gets only superRefresh from here; changePage calls its
      // refresh() when the tab is shown.
      call(students_, u"superRefresh");
      group_->addChild(students_);
    }
    group_->refresh();
  }
}

// Dropping top_ and the screens returns the page to its unbuilt state, so a further refresh would
// build everything anew. Clearing built at once makes updatePortrait skip this page even if
// something still holds it.
void Head::destory() {
  Page::destory();
  if (built == this) built = nullptr;
  top_.reset();
  group_.reset();
  currentCourse_.reset();
  students_.reset();
  coursePlans_.reset();
}

void Head::push(const std::shared_ptr<UIComponent>& page) {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) {
    platform::debug::Trace::write(u"Head: the home page is on no page stack");
    return;
  }
  stack->addPage(page);
}

// The tapped item's value decides the action. For the picture, rightImg is used while it is
// visible and an empty text while it is hidden, so the table cannot be opened from the "学生" tab.
void Head::clickRight(const Value& item) {
  auto ui = item.as<UIComponent>();
  const Value v = ui ? ui->getValue() : Value::null();
  std::u16string what = v.isNullish() ? u"" : v.toString();
  // The picture forgets its address when it fails to load; what it was given still counts.
  if (top_ && ui && ui == top_->moreImg()) what = ui->visible() ? rightImg : u"";
  if (what == kTableImage) {
    auto page = std::make_shared<Page>();
    page->setTitle(u"课程表");
    page->setPageMiddle(Value(kCourseTablePath));
    push(page);
  } else if (what == u"编辑") {
    // The caption doubles as the edit-mode state: it names the action the next tap takes. It
    // switches only when setEditable returns true, so a refused change leaves the same action on
    // offer.
    if (call(coursePlans_, u"setEditable", {Value(true)}).toBoolean())
      top_->setRightText(Value(u"完成"));
  } else if (what == u"完成") {
    if (call(coursePlans_, u"setEditable", {Value(false)}).toBoolean())
      top_->setRightText(Value(u"编辑"));
  }
}

void Head::bottomClick(const std::u16string& label) {
  if (label == u"添加课程") {
    auto editor = make(kCoursePlanAddPath);
    if (!editor) return;
    // The editor starts from the week and day the schedule is showing. Without a schedule both
    // values are undefined.
    editor->setData(Value(Record::make(
        {{u"weekStr", call(coursePlans_, u"getWeekStr")},
         {u"attend_date", coursePlans_ ? coursePlans_->getProperty(u"currentDate") : Value()}})));
    // Held weakly, so an editor left open does not keep the schedule alive; if it has gone, call
    // receives null and does nothing.
    const std::weak_ptr<UIComponent> plans = coursePlans_;
    editor->setProperty(u"complete",
                        Value(platform::value::makeFunction([plans](Value lesson, Value added) {
                          // createItem runs only when the editor reports that a lesson was added.
                          if (added.toBoolean())
                            call(plans.lock(), u"createItem", {lesson, Value(true)});
                        })));
    push(editor);
  } else if (label == u"录入表现") {
    const Value lesson =
        currentCourse_ ? currentCourse_->getProperty(u"currentCoursePlan") : Value::null();
    // The lesson comes from the "课堂" screen; if that screen is absent or has no current lesson,
    // the user gets the message and no query is sent.
    if (lesson.isNullish()) {
      Alert::show(Value(u"没有课程！"));
      return;
    }
    const Value query = platform::value::ClassRegistry::global().findStatic(kClassServicePath,
                                                                            u"queryClassPerform");
    if (!query.isFunction()) {
      platform::debug::Trace::write(u"Head: no " + std::u16string(kClassServicePath));
      return;
    }
    const std::weak_ptr<Head> weak = std::dynamic_pointer_cast<Head>(shared_from_this());
    // A lesson may be a class instance or a plain record, and the two are read by different calls.
    const Value id = lesson.as<platform::value::Instance>()
                         ? lesson.as<platform::value::Instance>()->getProperty(u"auid")
                         : lesson.get(u"auid");
    // The reply carries the existing record, or null when there is none, and openLessonRecord
    // picks the screen from that. A reply arriving after the page has gone is ignored.
    const Value done(platform::value::makeFunction([weak, lesson](Value record) {
      if (auto self = weak.lock()) self->openLessonRecord(lesson, record);
    }));
    const Value args[] = {id, done};
    query.asFunction()->apply(args);
  }
}

// A null record leads to ClassPerform; any other goes to PerformRegister, which receives it as
// classPerform. Both get the lesson as data before being pushed.
void Head::openLessonRecord(const Value& lesson, const Value& record) {
  auto page = make(record.isNullish() ? kClassPerformPath : kPerformRegisterPath);
  if (!page) return;
  if (!record.isNullish()) page->setProperty(u"classPerform", record);
  page->setData(lesson);
  push(page);
}

// Shows one tab and hides the other without rebuilding either: the shown screen gets refresh, the
// hidden one superRefresh. The middle takes the height the bars leave: in a page 1000 high with a
// bar of 100 and a button of 80, it gets 820 on "课堂" and 900 on "学生", where the button is hidden.
// Other texts change nothing.
void Head::changePage(const std::u16string& segment) {
  auto middle = pageMiddleUI();
  auto bottom = pageBottomUI();
  const double topHeight = top_ ? top_->height() : 0;
  if (segment == u"课堂") {
    if (top_ && top_->moreImg()) {
      top_->moreImg()->setVisible(true);
      top_->moreImg()->setValue(Value(rightImg));
    }
    if (bottom) bottom->setVisible(true);
    if (middle) middle->sizeChange(width(), height() - topHeight - (bottom ? bottom->height() : 0));
    if (currentCourse_) {
      currentCourse_->setVisible(true);
      currentCourse_->refresh();
    }
    if (students_) {
      students_->setVisible(false);
      call(students_, u"superRefresh");
    }
  } else if (segment == u"学生") {
    if (top_ && top_->moreImg()) {
      top_->moreImg()->setValue(Value::null());
      top_->moreImg()->setVisible(false);
    }
    if (bottom) bottom->setVisible(false);
    if (middle) middle->sizeChange(width(), height() - topHeight);
    if (currentCourse_) {
      currentCourse_->setVisible(false);
      call(currentCourse_, u"superRefresh");
    }
    if (students_) {
      students_->setVisible(true);
      students_->refresh();
    }
  }
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(Head::kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<Head>(); };
  // Published as a static so that other code can update the portrait through the class path,
  // without including Head.h.
  c.statics[u"updatePortrait"] = platform::value::makeFunction([] { Head::updatePortrait(); });
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::head
