/*
 * Drives the app for the schedule tests: it fixes the clock if asked, seeds the database, starts
 * and signs in the app, and turns user actions into taps on the headless stage. Look-ups such as
 * head(), plans() and weekRow() find the live objects again on each call, so they follow page
 * changes. Taps settle before they return, which lets a test check results on its next line. The
 * database helpers go past the app, so a list on screen doesn't change until the app loads it
 * again.
 */
#include "ScheduleRoad.h"

#include <cstdlib>
#include <stdexcept>

#include "backstage/course/MonthWeek.h"
#include "framework/ArrayList.h"
#include "framework/component/ChooserItem.h"
#include "framework/component/DateChoser.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/List.h"
#include "framework/component/NumberChoser.h"
#include "framework/component/PageTop.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/NumberText.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "teacher/head/Head.h"
#include "teacher/manager/ListPage.h"
#include "teacher/manager/RaidoButtonGroupPage.h"
#include "teacher/manager/courseplan/CoursePlanAdd.h"
#include "teacher/manager/courseplan/CoursePlanItem.h"
#include "teacher/manager/courseplan/CoursePlans.h"

namespace orvo::teacher::manager::courseplan::test {

using framework::component::ChooserItem;
using framework::component::FormItem;
using framework::component::Label;
using framework::component::UIComponent;
using framework::system::PopUp;
using platform::system::WallClock;
using platform::value::Value;

// The order matters: the clock is fixed before the app first reads it, and the seed runs before
// the first query, so the opening list already holds the seeded lessons. `road` is a member and
// thus fully built here, which lets the seed use its server.
ScheduleRoad::ScheduleRoad(const std::optional<std::u16string>& today,
                           const std::function<void(ScheduleRoad&)>& seed) {
  if (today) {
    const Value at = framework::tools::DateUtil::unformatDate(*today, u"yyyy-MM-dd HH:mm");
    // Text that doesn't parse gives a value that is no date. Throwing here happens before the
    // clock has been touched.
    if (!at.isDate()) throw std::invalid_argument("no date");
    const double time = at.asDate().time;
    previous_ = WallClock::setSource([time] { return time; });
    pinned_ = true;
  }
  if (seed) seed(*this);
  road.startApp();
  road.signIn(u"13800000001", u"tavelo123");
  // Stops a test early if sign-in led somewhere else; the helpers below use plans() and head()
  // without checking for null.
  if (!plans()) throw std::runtime_error("the manager's home page shows no schedule");
}

ScheduleRoad::~ScheduleRoad() {
  // The app is stopped while the fixed clock is still in place, so it never sees time jump.
  // Without a given day `previous_` was never filled and must not be installed.
  road.stopApp();
  if (pinned_) WallClock::setSource(previous_);
}

std::shared_ptr<head::Head> ScheduleRoad::head() const {
  auto stack = framework::system::Application::current();
  if (!stack || stack->numChildren() == 0) return nullptr;
  // The home page is the bottom child of the stack, so it is still found when an editor or a copy
  // page lies on top. An empty stack or another kind of page gives null.
  return std::dynamic_pointer_cast<head::Head>(stack->getChildAt(0));
}

std::shared_ptr<CoursePlans> ScheduleRoad::plans() const {
  auto h = head();
  return h ? std::dynamic_pointer_cast<CoursePlans>(h->pageMiddleUI()) : nullptr;
}

void ScheduleRoad::tap(const UIComponent& ui) { road.tap(ui); }

// Takes a point in the component's own pixels, which lets a test aim at a zone inside a bar that
// has no component of its own.
void ScheduleRoad::tapAt(const UIComponent& ui, double x, double y) {
  const auto p = ui.localToGlobal({x, y});
  road.stage().tap(p.x, p.y);
  road.settle();
}

void ScheduleRoad::tapBottom() { tap(*head()->pageBottomUI()); }

void ScheduleRoad::tapRight() {
  const auto& bar = head()->top();
  tapAt(*bar, bar->width() - 20, bar->height() / 2);
}

void ScheduleRoad::tapVeil() {
  // A point in the corner of the screen; it works as long as the pop itself doesn't reach there.
  road.stage().tap(5, 5);
  road.settle();
}

void ScheduleRoad::press(std::u16string_view label) { road.pressAlert(label); }

std::u16string ScheduleRoad::takeAlert() {
  // The text has to be read before the button is pressed, because pressing closes the alert. With
  // no alert there are no buttons and nothing is pressed.
  const std::u16string text = road.alertText();
  const auto buttons = road.alertButtons();
  if (!buttons.empty()) road.pressAlert(buttons.back());
  return text;
}

std::vector<std::u16string> ScheduleRoad::listed() const {
  std::vector<std::u16string> out;
  auto p = plans();
  for (int i = 0; p && p->row(i); ++i) {
    const auto r = p->row(i);
    out.push_back(r->timeLabel()->getText() + u" " + r->badge()->getText() + u" " +
                  r->titleLabel()->getText());
  }
  return out;
}

std::u16string ScheduleRoad::rightText() const {
  auto h = head();
  return h && h->top()->rightLabel() ? h->top()->rightLabel()->getText() : u"";
}

// Sets the scroll position directly and then reports the end of scrolling, so no drag has to be
// simulated. The third item is child 3 and lies at (3 - 1) rows: with rows 80 high that is 160.
// The loop leaves out the first and last child, and a label that isn't on the wheel throws.
void ScheduleRoad::spin(ChooserItem& wheel, const std::u16string& label) {
  // Children: a spacer, one row per item, a spacer; item k lies in the band at (k - 1) rows.
  for (int i = 1; i + 1 < wheel.numChildren(); ++i) {
    auto row = std::dynamic_pointer_cast<Label>(wheel.getChildAt(i));
    if (!row || row->getText() != label) continue;
    wheel.positionChange(0, (i - 1) * row->height());
    wheel.myScrollComplete();
    return;
  }
  throw std::runtime_error("no such wheel row");
}

void ScheduleRoad::chooseMonth(int year, int month) {
  tap(*plans()->monthLabel());
  auto picker = std::dynamic_pointer_cast<framework::component::DateChoser>(PopUp::currentPop());
  if (!picker) throw std::runtime_error("no month wheels");
  // Wheel rows are matched by their exact text, so 7 has to become "07".
  const std::u16string mm = (month < 10 ? u"0" : u"") + platform::value::numberToString(month);
  spin(*picker->yearChoser(), platform::value::numberToString(year) + u"年");
  spin(*picker->monthChoser(), mm + u"月");
  road.settle();
  tapVeil();
}

std::shared_ptr<FormItem> ScheduleRoad::weekRow(const std::u16string& text) {
  auto list = std::dynamic_pointer_cast<framework::component::List>(PopUp::currentPop());
  // Without an open week list the cast gives null, the loop doesn't run and the result is null,
  // the same as for a text that isn't listed.
  for (int i = 0; list && i < list->numChildren(); ++i) {
    auto row = std::dynamic_pointer_cast<FormItem>(list->getChildAt(i));
    if (row && list->rowText(row->data()) == text) return row;
  }
  return nullptr;
}

void ScheduleRoad::tapTitleRight(const framework::component::Page& page) {
  const auto bar = page.pageTopUI();
  tapAt(*bar, bar->width() - 20, bar->height() / 2);
}

void ScheduleRoad::setTime(CoursePlanAdd& editor, std::u16string_view field,
                           const std::u16string& time) {
  tap(*editor.row(field));
  auto picker = std::dynamic_pointer_cast<framework::component::NumberChoser>(PopUp::currentPop());
  if (!picker) throw std::runtime_error("no time wheels");
  // The time must be written with two digits on both sides: "09:30" splits into "09" and "30",
  // skipping the colon at index 2.
  spin(*picker->firstChoser(), time.substr(0, 2));
  spin(*picker->secondChoser(), time.substr(3, 2));
  tapVeil();
}

void ScheduleRoad::pick(CoursePlanAdd& editor, std::u16string_view field,
                        const std::u16string& label) {
  tap(*editor.row(field));
  // The page that the tap opened decides how to choose. In a list page tapping the row is enough;
  // the teacher page is given the uid looked up by name and then needs its title button to
  // confirm.
  if (auto list = top<ListPage>()) {
    for (int i = 0; i < list->list()->numChildren(); ++i) {
      auto row = std::dynamic_pointer_cast<FormItem>(list->list()->getChildAt(i));
      if (row && list->list()->rowText(row->data()) == label) return tap(*row);
    }
    throw std::runtime_error("no such list row");
  }
  if (auto teachers = top<RaidoButtonGroupPage>()) {
    const Value item = teachers->dataProvider()->getItemByField(u"name", Value(label));
    teachers->setValue(item.get(u"uid"));
    return tapTitleRight(*teachers);
  }
  throw std::runtime_error("no picker page on top");
}

void ScheduleRoad::execute(const std::string& sql) {
  road.server().database().transaction([&](server::db::Connection& c) { c.execute(sql); });
}

// The class and the course get the same id, the classroom is 0, and the times are stored as
// "2026-10-01 10:00". The app isn't told, so a list already on screen needs a new load to show the
// lesson.
void ScheduleRoad::insertLesson(const std::u16string& date, const char* begin, const char* end,
                                const char* release, int clazz, int teacher) {
  const std::string d = platform::value::toUtf8(date);
  execute(
      "INSERT INTO course_plans (org_id, attend_time, finish_time, clazz_id, class_id, teacher_id,"
      " clazzroom_id, is_release) VALUES (1, '" +
      d + " " + begin + "', '" + d + " " + end + "', " + std::to_string(clazz) + ", " +
      std::to_string(clazz) + ", " + std::to_string(teacher) + ", 0, '" + release + "')");
}

std::vector<std::string> ScheduleRoad::rows(const std::string& sql) {
  std::vector<std::string> out;
  road.server().database().transaction([&](server::db::Connection& c) {
    // Reads just the first column as text; a null becomes the word "NULL", so it can be told apart
    // from an empty text.
    auto q = c.prepare(sql);
    while (q.step()) out.push_back(q.isNull(0) ? "NULL" : q.text(0));
  });
  return out;
}

void ScheduleRoad::shot(const std::string& name) {
  if (const char* dir = std::getenv("TAVELO_SHOTS"))
    road.stage().writePng(std::string(dir) + "/" + name + ".png");
}

// For example 2026, 9, 4, 3 gives "2026-10-01", since a month's last week can run into the next
// month.
std::u16string ScheduleRoad::dateOf(int year, int month, int week, int weekday) {
  return plim::backstage::course::MonthWeek::getDates(year, month, week)
      ->getItemAt(weekday)
      .toString();
}

std::u16string ScheduleRoad::today() {
  return framework::tools::DateUtil::formatDate(Value(framework::system::OrvoSystem::serverDate()),
                                                u"yyyy-MM-dd");
}

}  // namespace orvo::teacher::manager::courseplan::test
