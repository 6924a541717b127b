/*
 * Brings the app up to a signed-in home page and gives tests the means to drive it and to look
 * behind it. The constructor swaps the tab class, lets the caller prepare the database, starts the
 * app and signs in, in that order, since the later steps read what the earlier ones set up. The
 * destructor stops the app and then restores the class registry, which is shared by the whole
 * process. Tapping helpers throw when their control is absent, so a test stops at the cause; the
 * SQL helpers reach the server's database without passing through the app.
 */
#include "TeachingRoad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/component/Page.h"
#include "framework/component/PageTop.h"
#include "framework/system/Application.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "teacher/course/CourseService.h"
#include "teacher/head/Head.h"

using orvo::framework::ArrayList;
using orvo::framework::component::Label;
using orvo::framework::component::Page;
using orvo::framework::component::PageTop;
using orvo::framework::component::UIComponent;
using orvo::framework::system::Application;
using orvo::platform::value::Value;
using orvo::teacher::head::Head;

namespace {

// What the home page needs of its current-lessons tab: the lesson it offers for rating.
class StandInCurrentCourse : public UIComponent {
 public:
  std::u16string classPath() const override { return std::u16string(Head::kCurrentCoursePath); }
  void refresh() override {
    UIComponent::refresh();
    // The answer may arrive after the tab is gone; a weak pointer keeps the callback from
    // prolonging its life or touching a dead object.
    const std::weak_ptr<StandInCurrentCourse> weak =
        std::dynamic_pointer_cast<StandInCurrentCourse>(shared_from_this());
    orvo::teacher::course::CourseService::queryCurrentCourse(
        Value(orvo::platform::value::makeFunction([weak](Value lessons) {
          auto self = weak.lock();
          if (!self) return;
          auto list = lessons.as<ArrayList>();
          self->lesson_ = list && list->length() > 0 ? list->getItemAt(0) : Value::null();
        })),
        Value::null());
  }
  // The lesson is offered by property name, so a reader need not know this class.
  Value getProperty(std::u16string_view name) const override {
    if (name == u"currentCoursePlan") return lesson_;
    return UIComponent::getProperty(name);
  }

 private:
  Value lesson_ = Value::null();
};

}  // namespace

TeachingRoad::TeachingRoad(const std::function<void(TeachingRoad&)>& beforeSignIn, bool realTab,
                           const std::function<void(orvo::server::rpc::MethodTable&)>& methods)
    : SignInRoad({}, methods),
      standIn_(!realTab),
      realTab_(orvo::platform::value::ClassRegistry::global().find(Head::kCurrentCoursePath)) {
  if (standIn_) {
    orvo::platform::value::ClassInfo tab;
    tab.path = std::u16string(Head::kCurrentCoursePath);
    tab.basePath = std::u16string(UIComponent::kClassPath);
    tab.factory = [] { return std::make_shared<StandInCurrentCourse>(); };
    orvo::platform::value::ClassRegistry::global().add(std::move(tab));
  }
  // Runs before the app starts, so the home page's first queries already see the changed rows.
  if (beforeSignIn) beforeSignIn(*this);
  startApp();
  signIn(orvo::platform::value::fromUtf8(kTeacher), orvo::platform::value::fromUtf8(kPassword));
  if (!head()) throw std::runtime_error("the teacher's home page did not open");
}

TeachingRoad::~TeachingRoad() {
  // The app stops first, so no page is alive while its class is exchanged.
  stopApp();
  if (!standIn_) return;
  // The real tab comes back for the tests that follow.
  if (realTab_)
    orvo::platform::value::ClassRegistry::global().add(*realTab_);
  else
    orvo::platform::value::ClassRegistry::global().remove(Head::kCurrentCoursePath);
}

// Looks at the bottom of the stack, so it finds the home page under other pages too; null when the
// stack is missing, empty or starts with another page.
std::shared_ptr<Head> TeachingRoad::head() const {
  auto stack = Application::current();
  return stack && stack->numChildren() > 0 ? std::dynamic_pointer_cast<Head>(stack->getChildAt(0))
                                           : nullptr;
}

std::vector<std::u16string> TeachingRoad::stackTitles() const {
  std::vector<std::u16string> out;
  auto stack = Application::current();
  for (int i = 0; stack && i < stack->numChildren(); ++i)
    if (auto page = std::dynamic_pointer_cast<UIComponent>(stack->getChildAt(i)))
      out.push_back(page->title());
  return out;
}

void TeachingRoad::tapEntry() {
  auto home = head();
  if (!home || !home->pageBottomUI()) throw std::runtime_error("no home page button");
  tap(*home->pageBottomUI());
}

void TeachingRoad::tapRight(const Page& page) {
  auto bar = std::dynamic_pointer_cast<PageTop>(page.pageTopUI());
  // On a bar 720 wide this taps at x 700, half way down.
  if (!bar || !bar->rightLabel()) throw std::runtime_error("no right text in the title bar");
  // The bar's right zone ends at its edge; the text's centre may lie left of it.
  const auto p = bar->localToGlobal({bar->width() - 20, bar->height() / 2});
  stage().tap(p.x, p.y);
  settle();
}

std::u16string TeachingRoad::dismissAlert() {
  // The text is read before the press, which takes the alert away.
  const std::u16string text = alertText();
  if (!text.empty()) pressAlert(u"确定");
  return text;
}

void TeachingRoad::execute(const std::string& sql) {
  server().database().transaction([&](orvo::server::db::Connection& c) { c.execute(sql); });
}

std::vector<std::string> TeachingRoad::rows(const std::string& sql) {
  std::vector<std::string> out;
  server().database().transaction([&](orvo::server::db::Connection& c) {
    // Further columns are dropped, so a test that needs several joins them in SQL with `||`; one
    // null among them makes the whole row "NULL".
    auto q = c.prepare(sql);
    while (q.step()) out.push_back(q.isNull(0) ? "NULL" : q.text(0));
  });
  return out;
}

std::vector<int64_t> TeachingRoad::todaysLessons() {
  std::vector<int64_t> out;
  // 'localtime' matters: plain `date('now')` is the UTC day, which differs from the local one for
  // part of the day.
  for (const auto& id : rows("SELECT auid FROM course_plans WHERE org_id = 1 AND teacher_id = 2"
                             " AND is_release = '1' AND attend_date = date('now', 'localtime')"
                             " ORDER BY auid"))
    out.push_back(std::stoll(id));
  return out;
}

std::vector<int64_t> TeachingRoad::pupilsOf(int64_t lesson) {
  std::vector<int64_t> out;
  // The sign-up's `tag` is not looked at, so a pupil whose tag has changed is still listed.
  for (const auto& id : rows("SELECT s.baby_id FROM sign_ups s JOIN course_plans l ON"
                             " l.clazz_id = s.clazz_id WHERE l.auid = " +
                             std::to_string(lesson) + " ORDER BY s.auid"))
    out.push_back(std::stoll(id));
  return out;
}

bool TeachingRoad::shot(const std::string& name) {
  const char* dir = std::getenv("TAVELO_SHOT_DIR");
  return stage().writePng((dir ? std::string(dir) + "/" : ::testing::TempDir()) + name);
}
