/*
 * Lists one day's lessons under a fixed header and opens a lesson's page when its row is tapped.
 * The header drives the loading: once Top has its week, it hands the selected day to dayChosen()
 * through clickComplete; dayChosen() sends the query, and lessonsCame() turns the reply into rows.
 * So refresh() and reload() start the header's loading and don't query lessons themselves.
 * currentTime holds the day asked for last, and request_ ties a reply to it. Callbacks hold weak
 * pointers, so a reply or tap that comes after the table is gone does nothing.
 */
#include "teacher/course/table/CourseTable.h"

#include "backstage/course/CoursePlan.h"
#include "framework/ArrayList.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/course/detail/CourseDetail.h"
#include "teacher/course/table/CourseItem.h"
#include "teacher/course/table/Top.h"
#include "teacher/course/table/WeekItem.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::course::table {

using framework::ArrayList;
using framework::component::UIComponent;
using framework::system::Application;
using framework::system::OrvoSystem;
using framework::system::Theme;
using framework::tools::DateUtil;
using platform::value::Array;
using platform::value::Value;

CourseTable::CourseTable() : currentTime(OrvoSystem::getServerDateTime(u"yyyy-MM-dd")) {
  setVerticalScrollEnabled(true);
  setBackground(true);
  setBackgroundColor(kBackground);
  setBackgroundAlpha(1);
}

CourseTable::~CourseTable() = default;

std::u16string CourseTable::classPath() const { return std::u16string(kClassPath); }

void CourseTable::refresh() {
  // The header's presence marks the first run. Later refreshes run the base class alone and load
  // nothing.
  const bool first = !top_;
  if (first) {
    // The table owns the header and the scroll handler, so a strong pointer in their functions
    // would form a cycle and keep the table alive.
    const std::weak_ptr<CourseTable> weak =
        std::dynamic_pointer_cast<CourseTable>(shared_from_this());
    top_ = std::make_shared<Top>();
    // Top lays itself out once, from the width it has at its first refresh, so the width has to be
    // set by then.
    top_->setWidth(width());
    top_->clickComplete = Value(platform::value::makeFunction([weak](Value item) {
      auto self = weak.lock();
      auto day = item.as<WeekItem>();
      if (self && day) self->dayChosen(day);
    }));
    setTop(Top::kHeight * Theme::ratio);
    setScrollRefresh(Value(platform::value::makeFunction([weak](Value, Value down) {
      auto self = weak.lock();
      if (self && down.toBoolean()) self->reload();
    })));
  }
  Container::refresh();
  if (!first) return;
  // Not added with addChild(): dayChosen() empties the table with clearChildren(), and the header
  // has to survive that.
  addChildToSuper(top_);
  top_->refresh();
}

void CourseTable::destory() {
  Container::destory();
  // From here on reload() returns at once.
  top_.reset();
}

void CourseTable::dayChosen(const std::shared_ptr<WeekItem>& item) {
  currentTime = item->data().get(u"time").toString();
  // The old rows go before the query is sent, so they can't stand under the new day while the
  // reply is awaited.
  clearChildren();
  const Value& user = user::UserService::currentUser;
  // Each condition is a field, an operator and a value. The start is a date with a time, so the
  // day is matched as its prefix.
  auto condition = ArrayList::make();
  condition->addItem(
      Value(Array::of({Value(u"attend_time"), Value(u"startsWith"), Value(currentTime)})));
  condition->addItem(Value(Array::of({Value(u"org_id"), Value(u"="), user.get(u"org_id")})));
  condition->addItem(Value(Array::of({Value(u"is_release"), Value(u"="), Value(u"1")})));
  // If day A was request 1 and day B request 2, a late reply for A finds 1 against 2 and is
  // dropped, whichever order the replies come in.
  const int request = ++request_;
  const std::weak_ptr<CourseTable> weak =
      std::dynamic_pointer_cast<CourseTable>(shared_from_this());
  plim::backstage::course::CoursePlan::queryAll(
      Value(condition), Value(u"queryCurrentCourse"), Value(Array::of({user.get(u"id")})),
      Value(platform::value::makeFunction([weak, request](Value lessons) {
        auto self = weak.lock();
        if (self && request == self->request_) self->lessonsCame(lessons);
      })));
}

void CourseTable::lessonsCame(const Value& lessons) {
  auto list = lessons.as<ArrayList>();
  // A reply that is no list leaves the day empty.
  if (!list) return;
  // Sorted before the loop, since the order decides both the positions and which row, the
  // earliest, gets the column background.
  list->sortOn(Value(u"attend_time"));
  const std::weak_ptr<CourseTable> weak =
      std::dynamic_pointer_cast<CourseTable>(shared_from_this());
  double y = 0;
  for (int32_t i = 0; i < list->length(); ++i) {
    auto row = std::make_shared<CourseItem>();
    row->setWidth(displayAreaWidth());
    row->leftBackground = i == 0;
    row->setData(list->getItemAt(i));
    // The row holds this handler, so a strong pointer to the row would keep it alive after it is
    // removed.
    const std::weak_ptr<CourseItem> weakRow = row;
    row->setClick(Value(platform::value::makeFunction([weak, weakRow] {
      auto self = weak.lock();
      auto tapped = weakRow.lock();
      auto stack = self ? std::dynamic_pointer_cast<Application>(self->application()) : nullptr;
      if (!tapped || !stack) return;
      auto page = std::make_shared<detail::CourseDetail>();
      page->setData(tapped->data());
      stack->addPage(page);
    })));
    row->refresh();
    // The rows stand one below the other.
    row->moveTo(0, y);
    // The height is known once refresh() has set it. At ratio 1 a row is 190 + 20 = 210 high, so
    // rows start at 0, 210 and 420.
    y += row->height();
    addChild(row);
  }
  calculateWHAndUpdateScroll();
}

// Puts the header back on the day held in currentTime, even if another was picked there and has
// not reached dayChosen() yet. The lessons follow when the week's reply makes Top choose that day.
// A day that can't be parsed leaves the header's date as it is.
void CourseTable::reload() {
  if (!top_) return;
  const Value day = DateUtil::unformatDate(currentTime, u"yyyy-MM-dd");
  if (!day.isNullish()) top_->selectedDate = day;
  top_->refreshData();
}

std::vector<std::shared_ptr<CourseItem>> CourseTable::rows() const {
  std::vector<std::shared_ptr<CourseItem>> out;
  for (int i = 0; i < numChildren(); ++i)
    if (auto row = std::dynamic_pointer_cast<CourseItem>(getChildAt(i))) out.push_back(row);
  return out;
}

platform::value::ClassInfo CourseTable::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Container::kClassPath);
  c.factory = [] { return std::make_shared<CourseTable>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return CourseTable::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::course::table
