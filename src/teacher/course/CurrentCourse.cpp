/*
 * Shows the lessons of one reply one at a time, as a tappable box with the teaching content below
 * it, over a footer built once. refresh() and a pull down both go to load(), whose reply replaces
 * currentCourses and ends either in placeholder() or in show(). The shared state is
 * currentCourses, currentIndex and currentCoursePlan: show() derives the plan from the other two,
 * and placeholder() sets it to null, which in turn stops openLesson(). Stepping changes only the
 * index and calls show() again, without a new request. The callbacks hold the tab weakly, so a
 * reply that comes after the tab is gone does nothing.
 */
#include "teacher/course/CurrentCourse.h"

#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/component/Page.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/system/LocalTime.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Failure.h"
#include "teacher/HtmlText.h"
#include "teacher/Registration.h"
#include "teacher/TapPoint.h"
#include "teacher/Tool.h"
#include "teacher/course/CourseService.h"
#include "teacher/course/detail/CourseDetail.h"
#include "teacher/course/table/CourseTable.h"

namespace orvo::teacher::course {

using framework::ArrayList;
using framework::component::Page;
using framework::component::UIComponent;
using framework::system::Application;
using framework::system::Theme;
using framework::tools::DateUtil;
using platform::value::Record;
using platform::value::Value;

namespace {

constexpr double kBoxHeight = 180;  // design pixels
// Used twice: boxClick() measures the arrows' tap zones with it, and show() keeps the label clear
// of them by the same amount.
constexpr double kArrowZone = 110;  // design pixels at each end of the box

}  // namespace

CurrentCourse::CurrentCourse() {
  setWidth(720 * Theme::ratio);
  setVerticalScrollEnabled(true);
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
  // The bottom margin equals the footer's height, so the scrolled content ends above the footer
  // and is not covered by it.
  setBottom(kFooterHeight * Theme::ratio);
}

CurrentCourse::~CurrentCourse() = default;

std::u16string CurrentCourse::classPath() const { return std::u16string(kClassPath); }

// These three names can be read through the property interface; other names go on to VGroup.
Value CurrentCourse::getProperty(std::u16string_view name) const {
  if (name == u"currentCoursePlan") return currentCoursePlan;
  if (name == u"currentIndex") return Value(currentIndex);
  if (name == u"currentCourses") return Value(currentCourses);
  return VGroup::getProperty(name);
}

// Works by position in "yyyy-MM-dd HH:mm": characters 0 to 9 are the date, 10 the blank and 11 to
// 15 the start, 16 in all. A null time gives an empty date and start, with only the separating
// spaces left.
std::u16string CurrentCourse::firstLine(const Value& attendTime) {
  const std::u16string time = attendTime.isNullish() ? u"" : attendTime.toString();
  std::u16string weekday;
  const Value when = DateUtil::unformatDate(time, u"yyyy-MM-dd HH:mm");
  // The length test comes on top of the parse: a date without its time stays without a weekday
  // even if unformatDate accepts it.
  if (time.size() >= 16 && when.isDate()) {
    const auto f = platform::system::LocalTime::fields(when.asDate().time);
    // The month from fields() is raised by one for getCaculateWeekDay, so a field value of 2 is
    // passed as 3.
    weekday = DateUtil::getCaculateWeekDay(f.year, f.month + 1, f.date, u"String").toString();
  }
  // substr throws when its start lies beyond the end, so the start time is cut only from a text
  // longer than 11 characters; substr(0, 10) is valid on a shorter or empty text.
  return time.substr(0, 10) + u"   " + weekday + u"  " +
         (time.size() > 11 ? time.substr(11, 5) : u"");
}

void CurrentCourse::refresh() {
  const std::weak_ptr<CurrentCourse> weak =
      std::dynamic_pointer_cast<CurrentCourse>(shared_from_this());
  // A second refresh() skips this block, so neither the footer nor the pull handler is set up
  // twice.
  if (!footer_) {
    const double r = Theme::ratio;
    // The handler reloads only when its second argument is true, and passes false so that a failed
    // pull leaves the lesson on screen instead of replacing it with the placeholder.
    setScrollRefresh(Value(platform::value::makeFunction([weak](Value, Value down) {
      auto self = weak.lock();
      if (self && down.toBoolean()) self->load(false);
    })));
    footer_ = std::make_shared<UIComponent>();
    footer_->setWidth(width());
    footer_->setHeight(kFooterHeight * r);
    footer_->setBackground(true);
    footer_->setBackgroundColor(0xFFFFFF);
    footer_->setBackgroundAlpha(1);
    footer_->refresh();
    Tool::createImage(Value(u"images/course/class_line.png"), width() - 60 * r, 20 * r, 30 * r,
                      20 * r, footer_);
    Tool::createLabel(Value(u"请及时录入学生表现和课堂记录过程，家长可见"), width(), 50 * r, 0,
                      45 * r,
                      Value(Record::make({{u"horizontalAlign", Value(u"center")},
                                          {u"fontColor", Value(0x999999)},
                                          {u"fontSize", Value(Theme::fontSize_small)}})),
                      footer_);
    // The footer goes in by addChildToSuper and not by addChild: show() and placeholder() call
    // clearChildren() each time, and nothing adds the footer again afterwards.
    addChildToSuper(footer_);
  }
  VGroup::refresh();
  load(true);
}

// Calls the base version by name, because a plain refresh() would run the override and send a
// request.
void CurrentCourse::superRefresh() { VGroup::refresh(); }

void CurrentCourse::layout() {
  VGroup::layout();
  // Placed after the base layout, from the current height, so the footer follows a change of the
  // tab's size. Before the first refresh() there is no footer to move.
  if (footer_) footer_->moveTo(0, height() - footer_->height());
}

void CurrentCourse::load(bool withNetworkPlaceholder) {
  const std::weak_ptr<CurrentCourse> weak =
      std::dynamic_pointer_cast<CurrentCourse>(shared_from_this());
  // Stays null for a pull down, so the service gets no failure handler from this tab.
  Value ioError = Value::null();
  if (withNetworkPlaceholder)
    ioError = Value(platform::value::makeFunction([weak] {
      auto self = weak.lock();
      if (!self) return;
      auto panel = std::make_shared<Failure>();
      panel->buttonLab = u"";
      self->placeholder(panel);
    }));
  CourseService::queryCurrentCourse(Value(platform::value::makeFunction([weak](Value lessons) {
                                      auto self = weak.lock();
                                      if (!self) return;
                                      // A reply that is not an ArrayList becomes null here and
                                      // takes the same path as an empty list.
                                      self->currentCourses = lessons.as<ArrayList>();
                                      self->clearChildren();
                                      const auto& list = self->currentCourses;
                                      if (!list || list->length() == 0) {
                                        auto panel = std::make_shared<Failure>();
                                        panel->imgPath = u"images/course/nocourse.png";
                                        panel->notes = u"暂无课程";
                                        panel->buttonLab = u"查看课表";
                                        panel->buttonClick =
                                            Value(platform::value::makeFunction([weak] {
                                              if (auto tab = weak.lock()) tab->openTable();
                                            }));
                                        self->placeholder(panel);
                                        return;
                                      }
                                      // An index that still fits is kept. With index 3 and a reply
                                      // of three lessons, the valid range is 0 to 2, so the first
                                      // lesson shows.
                                      if (self->currentIndex >= list->length())
                                        self->currentIndex = 0;
                                      self->show();
                                    })),
                                    ioError);
}

void CurrentCourse::placeholder(const std::shared_ptr<UIComponent>& panel) {
  clearChildren();
  // The box and its label were just removed from the tab; dropping them here makes box() and
  // boxLabel() return null while a placeholder shows.
  box_.reset();
  boxLabel_.reset();
  currentCoursePlan = Value::null();
  // The panel gets the size of the display area before its refresh().
  panel->setWidth(displayAreaWidth());
  panel->setHeight(displayAreaHeight());
  panel->refresh();
  addChild(panel);
}

void CurrentCourse::show() {
  // Checked before anything is cleared, so a call without a valid lesson leaves the screen as it
  // is.
  if (!currentCourses || currentIndex < 0 || currentIndex >= currentCourses->length()) return;
  clearChildren();
  currentCoursePlan = currentCourses->getItemAt(currentIndex);
  const double r = Theme::ratio;
  const double w = displayAreaWidth();
  const std::weak_ptr<CurrentCourse> weak =
      std::dynamic_pointer_cast<CurrentCourse>(shared_from_this());
  box_ = std::make_shared<UIComponent>();
  box_->setWidth(w);
  box_->setHeight(kBoxHeight * r);
  box_->setBackground(true);
  box_->setBackgroundColor(0xFFFFFF);
  box_->setBackgroundAlpha(1);
  box_->refresh();
  // Both arrows are centred in height: (180 - 50) / 2 puts them 65 design pixels down. They get a
  // null click, since the box's own handler sorts the taps by position.
  Tool::createImage2(Value(u"images/course/class_left.png"), 50 * r, 50 * r, 30 * r,
                     (kBoxHeight - 50) / 2 * r, Value::null(), box_);
  Tool::createImage2(Value(u"images/course/class_right.png"), 50 * r, 50 * r, w - 80 * r,
                     (kBoxHeight - 50) / 2 * r, Value::null(), box_);
  const Value lesson = currentCoursePlan;
  // The label is HTML, so the first line is escaped before the markup is joined to it. Its width
  // leaves out both arrow zones: a box of 720 design pixels gives 720 - 2 * 110 = 500.
  boxLabel_ = Tool::createLabel(
      Value(HtmlText::escape(firstLine(lesson.get(u"attend_time"))) + u"\n" + u"<font size='" +
            Value(Theme::fontSize_big).toString() + u"'>" +
            HtmlText::colored(Theme::systemColor, lesson.get(u"class_title").isNullish()
                                                      ? u""
                                                      : lesson.get(u"class_title").toString()) +
            u"</font>"),
      w - 2 * kArrowZone * r, 130 * r, kArrowZone * r, 25 * r,
      Value(Record::make({{u"isHtmlText", Value(true)},
                          {u"multiline", Value(true)},
                          {u"horizontalAlign", Value(u"center")},
                          {u"leading", Value(16 * r)}})),
      box_);
  box_->setClick(Value(platform::value::makeFunction([weak](Value ui, Value event) {
    auto self = weak.lock();
    auto box = ui.as<UIComponent>();
    if (!self || !box) return;
    // A tap for which TapPoint finds no point in the box is ignored.
    if (const auto at = TapPoint::in(*box, event)) self->boxClick(at->x);
  })));
  addChild(box_);
  addChild(Tool::createGapUI(Theme::systemBackgroundColor, w, 16 * r));
  // createRTEditor may return null, and then the lesson shows without a content part.
  if (auto content = Tool::createRTEditor(w, 100 * r, lesson.get(u"teach_content"), true))
    addChild(content);
}

// With a ratio of 1 and a box 720 wide, x = 109 steps back, 110 to 610 opens the lesson, and 611
// steps forward: both borders belong to the middle.
void CurrentCourse::boxClick(double x) {
  const double zone = kArrowZone * Theme::ratio;
  if (x < zone)
    previous();
  else if (box_ && x > box_->width() - zone)
    next();
  else
    openLesson();
}

// Stops at the first lesson and does not wrap round; next() does the same at the last one.
void CurrentCourse::previous() {
  if (currentIndex <= 0) return;
  --currentIndex;
  show();
}

void CurrentCourse::next() {
  // For an empty list length() - 1 is -1, so index 0 already returns here.
  if (!currentCourses || currentIndex >= currentCourses->length() - 1) return;
  ++currentIndex;
  show();
}

void CurrentCourse::push(const std::shared_ptr<UIComponent>& page) {
  // Does nothing when application() yields no Application; the page is then dropped.
  if (auto stack = std::dynamic_pointer_cast<Application>(application())) stack->addPage(page);
}

void CurrentCourse::openLesson() {
  // Null while a placeholder shows and before the first lesson, so no detail page opens without
  // data.
  if (currentCoursePlan.isNullish()) return;
  auto page = std::make_shared<detail::CourseDetail>();
  page->setData(currentCoursePlan);
  push(page);
}

void CurrentCourse::openTable() {
  auto page = std::make_shared<Page>();
  page->setTitle(u"课程表");
  page->setPageMiddle(Value(std::make_shared<table::CourseTable>()));
  push(page);
}

platform::value::ClassInfo CurrentCourse::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(VGroup::kClassPath);
  c.factory = [] { return std::make_shared<CurrentCourse>(); };
  // Puts superRefresh into the class's method table, so it can be reached by name without the C++
  // type.
  c.methods[u"superRefresh"] =
      Registration::method<CurrentCourse>(0, [](CurrentCourse& tab, Registration::Args) {
        tab.superRefresh();
        return Value();
      });
  return c;
}

namespace {
// Constructed during static initialisation, so the class is registered without a call from
// elsewhere in the code.
const platform::value::ClassRegistration registration{[] { return CurrentCourse::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::course
