/*
 * Shows the month, a strip of seven days and a line describing the selected day, and tells its
 * owner which day was chosen. selectedDate is the state the rest follows. refreshData() writes the
 * texts and asks for the week's marks; marksCame() fills the strip from the reply and chooses the
 * item of the selected day, which runs clickComplete. A picked date takes that whole path again,
 * while a tap in the strip goes straight to choose(), as its week is already loaded. refresh()
 * must run before the other steps, for it makes the parts they fill.
 */
#include "teacher/course/table/Top.h"

#include <cmath>

#include "backstage/course/CoursePlan.h"
#include "backstage/course/MonthWeek.h"
#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/system/LocalTime.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/TapPoint.h"
#include "teacher/Tool.h"
#include "teacher/course/CourseService.h"
#include "teacher/course/table/WeekItem.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::course::table {

using framework::ArrayList;
using framework::component::UIComponent;
using framework::system::OrvoSystem;
using framework::system::Theme;
using framework::tools::DateUtil;
using platform::system::LocalTime;
using platform::value::Record;
using platform::value::Value;

namespace {

constexpr double kBarHeight = 90;     // design pixels
constexpr double kStripHeight = 170;  // design pixels

}  // namespace

// The start is the server's date, so a wrong clock on the device doesn't move it.
Top::Top() : selectedDate(OrvoSystem::serverDate()) {
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
}

Top::~Top() = default;

std::u16string Top::classPath() const { return std::u16string(kClassPath); }

// The seven days of the week that holds the date, first to last, as "yyyy-MM-dd". A value that is
// no date, or an invalid one, gives an empty list.
std::vector<std::u16string> Top::weekDates(const Value& date) {
  std::vector<std::u16string> out;
  if (!date.isDate() || !std::isfinite(date.asDate().time)) return out;
  const auto f = LocalTime::fields(date.asDate().time);
  // Going back f.day days reaches the week's first day. For the 3rd of a month with f.day 4 the
  // days passed are -1, 0, 1 and so on up to 5; make() is relied on to carry -1 and 0 into the
  // month before.
  for (int i = 0; i < 7; ++i) {
    // At noon of each day, away from any change of the clocks.
    const double day = LocalTime::make(f.year, f.month, f.date - f.day + i, 12);
    out.push_back(DateUtil::formatDate(Value(platform::value::Date{day}), u"yyyy-MM-dd"));
  }
  return out;
}

std::u16string Top::dayLine(const Value& date) {
  const std::u16string day = DateUtil::formatDate(date, u"yyyy-MM-dd");
  // This return also guards asDate() below, which needs a real date.
  if (day.empty()) return u"";
  const bool today = day == OrvoSystem::getServerDateTime(u"yyyy-MM-dd");
  // The month in these fields counts from 0, hence the 1 added for the weekday call.
  const auto f = LocalTime::fields(date.asDate().time);
  return (today ? u"今天，" : u"") + DateUtil::formatDate(date, u"yyyy年MM月dd日") + u"，" +
         DateUtil::getCaculateWeekDay(f.year, f.month + 1, f.date, u"String").toString();
}

void Top::refresh() {
  const double r = Theme::ratio;
  // The parts are made once, from the width of this moment; a later refresh neither moves them nor
  // asks for data.
  const bool first = !month_;
  if (first) {
    setHeight(kHeight * r);
    const double w = width();
    const auto me = std::dynamic_pointer_cast<Top>(shared_from_this());
    // The handlers below are held by Top's own children, so they take the weak pointer; the strong
    // one serves as the parent in the calls here.
    const std::weak_ptr<Top> weak = me;
    month_ = Tool::createLabel(Value(u""), w, kBarHeight * r, 0, 0,
                               Value(Record::make({{u"horizontalAlign", Value(u"center")},
                                                   {u"fontSize", Value(Theme::fontSize_big)}})),
                               me);
    // 50 wide at w - 80 leaves 30 at the right, and 20 above and below it fill the bar's 90.
    picker_ =
        Tool::createImage2(Value(u"images/course/date.png"), 50 * r, 50 * r, w - 80 * r, 20 * r,
                           Value::null(), me, Value(platform::value::makeFunction([weak] {
                             if (auto self = weak.lock()) self->openPicker();
                           })));
    strip_ = std::make_shared<UIComponent>();
    strip_->setWidth(w);
    strip_->setHeight(kStripHeight * r);
    strip_->moveTo(0, kBarHeight * r);
    strip_->setBackground(true);
    strip_->setBackgroundColor(0xFFFFFF);
    strip_->setBackgroundAlpha(1);
    // One handler serves the whole strip; stripClick() works out the day from the x of the tap. A
    // tap without a point inside the strip is ignored.
    strip_->setClick(Value(platform::value::makeFunction([weak](Value ui, Value event) {
      auto self = weak.lock();
      auto strip = ui.as<UIComponent>();
      if (!self || !strip) return;
      if (const auto at = TapPoint::in(*strip, event)) self->stripClick(at->x);
    })));
    strip_->refresh();
    addChild(strip_);
    // The day line starts at 90 + 170 = 260. The star, 36 high and 17 below that, is centred in
    // the line's 70.
    const double lineY = (kBarHeight + kStripHeight) * r;
    addChild(Tool::createGapUI(0xEEEEEE, w, 1, 1, 0, lineY));
    Tool::createImage2(Value(u"images/course/star2.png"), 36 * r, 36 * r, 30 * r, lineY + 17 * r,
                       Value::null(), me);
    line_ = Tool::createLabel(Value(u""), w - 100 * r, 70 * r, 80 * r, lineY, Value::null(), me);
  }
  UIComponent::refresh();
  // Last, because refreshData() writes into the labels and the strip made above.
  if (first) refreshData();
}

void Top::refreshData() {
  // Before the first refresh there is nothing to fill.
  if (!strip_) return;
  // Emptied before the reply comes, so a tap in between finds no item and changes nothing.
  strip_->clearChildren();
  month_->setValue(Value(DateUtil::formatDate(selectedDate, u"yyyy年MM月")));
  line_->setValue(Value(dayLine(selectedDate)));
  dates_ = weekDates(selectedDate);
  auto list = ArrayList::make();
  for (const auto& d : dates_) list->addItem(Value(d));
  const Value& user = user::UserService::currentUser;
  // A newer request makes the replies to earlier ones stale. Without the check, two replies for
  // two quickly picked weeks would both add their items to the strip.
  const int request = ++request_;
  const std::weak_ptr<Top> weak = std::dynamic_pointer_cast<Top>(shared_from_this());
  plim::backstage::course::CoursePlan::getCoursesForTeacher(
      Value(list), Value(user.get(u"org_id").toString()), CourseService::integer(user.get(u"id")),
      Value(platform::value::makeFunction([weak, request](Value marks) {
        auto self = weak.lock();
        if (self && request == self->request_) self->marksCame(marks);
      })));
}

void Top::marksCame(const Value& marks) {
  auto list = marks.as<ArrayList>();
  // Without a list the strip stays empty and no day is chosen, so clickComplete doesn't run
  // either.
  if (!list || !strip_) return;
  const double r = Theme::ratio;
  // A seventh of the strip for each day; stripClick() divides by the same width to find the item,
  // so the two must change together.
  const double w = strip_->width() / 7;
  const std::u16string selected = DateUtil::formatDate(selectedDate, u"yyyy-MM-dd");
  std::shared_ptr<WeekItem> chosen;
  for (int32_t i = 0; i < list->length(); ++i) {
    auto item = std::make_shared<WeekItem>();
    item->setWidth(w);
    item->setHeight(strip_->height() - 10 * r);
    item->moveTo(w * i, 5 * r);
    item->setData(list->getItemAt(i));
    item->refresh();
    strip_->addChild(item);
    // Compared as text, so the item's time has to be in the same "yyyy-MM-dd" form as the selected
    // day.
    if (item->data().get(u"time").toString() == selected) chosen = item;
  }
  // After the loop, because choose() goes through the items in the strip to clear the marks of the
  // others.
  if (chosen) choose(chosen);
}

// In the order they were added, which is the reply's; stripClick() relies on this to use a column
// number as an index.
std::vector<std::shared_ptr<WeekItem>> Top::items() const {
  std::vector<std::shared_ptr<WeekItem>> out;
  for (int i = 0; strip_ && i < strip_->numChildren(); ++i)
    if (auto item = std::dynamic_pointer_cast<WeekItem>(strip_->getChildAt(i))) out.push_back(item);
  return out;
}

// The marks are set first and don't depend on a callback being there; clickComplete then gets the
// item itself, whose data holds the day.
void Top::choose(const std::shared_ptr<WeekItem>& item) {
  for (const auto& other : items()) other->setSelected(other == item);
  if (!clickComplete.isFunction()) return;
  const Value args[] = {Value(item)};
  clickComplete.asFunction()->apply(args);
}

void Top::stripClick(double x) {
  if (!strip_ || strip_->width() <= 0) return;
  const auto all = items();
  // In a strip 700 wide a column is 100, so x 250 gives 2, the third item. An x of -5 gives -1 and
  // an x of 700 gives 7; both fall outside seven items and are refused.
  const double at = std::floor(x / (strip_->width() / 7));
  if (at < 0 || at >= static_cast<double>(all.size())) return;
  const auto item = all[static_cast<size_t>(at)];
  const Value day = DateUtil::unformatDate(item->data().get(u"time").toString(), u"yyyy-MM-dd");
  // An item whose day can't be parsed leaves the selection as it was.
  if (day.isNullish()) return;
  selectedDate = day;
  // The week stays the same, so the strip is kept and just this line and the marks change.
  line_->setValue(Value(dayLine(selectedDate)));
  choose(item);
}

void Top::openPicker() {
  const std::weak_ptr<Top> weak = std::dynamic_pointer_cast<Top>(shared_from_this());
  const Value latest =
      plim::backstage::course::MonthWeek::sameDayYearsOn(Value(OrvoSystem::serverDate()), 1);
  Tool::createDateChoser(selectedDate, Value(platform::value::makeFunction([weak](Value picker) {
                           auto self = weak.lock();
                           auto ui = picker.as<UIComponent>();
                           if (!self || !ui) return;
                           // The picker's text is parsed with year, month and day signs, unlike
                           // the dashed form used elsewhere here; the pattern has to match what
                           // the picker gives.
                           const Value day = DateUtil::unformatDate(
                               ui->getProperty(u"selectedDate").toString(), u"yyyy年MM月dd日");
                           if (day.isNullish()) return;
                           self->selectedDate = day;
                           // The picked day may lie in another week, so the strip is loaded anew,
                           // and the lessons follow once marksCame() finds the day.
                           self->refreshData();
                         })),
                         latest);
}

platform::value::ClassInfo Top::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Top>(); };
  return c;
}

namespace {
// Registers the class as a side effect of being constructed; it is not used by name.
const platform::value::ClassRegistration registration{[] { return Top::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::course::table
