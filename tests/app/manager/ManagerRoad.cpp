/*
 * Starts the app, signs in and drives it for the management screens' tests. The constructor
 * applies settings, starts the app and signs in, in that order, and throws if the home page does
 * not come up. After that, gestures go to the stage in global coordinates and finish with
 * road.settle(), so a caller can check the outcome straight away. The page stack is looked up
 * through Application::current() on each use and not kept here.
 */
#include "ManagerRoad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "framework/component/Container.h"
#include "framework/component/Label.h"
#include "framework/component/Page.h"
#include "framework/component/PageTop.h"
#include "framework/component/Text.h"
#include "framework/component/UIComponent.h"
#include "framework/system/Theme.h"
#include "platform/input/Keyboard.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "teacher/head/Head.h"

using orvo::framework::component::Container;
using orvo::framework::component::UIComponent;
using orvo::framework::system::Application;
using orvo::platform::value::Value;

ManagerRoad::ManagerRoad(const std::string& scanMobile, const std::string& scanChild) {
  // Settings go in before startApp(). An empty argument adds no flag, and with both empty
  // installSettings() is not called at all.
  if (!scanMobile.empty() || !scanChild.empty()) {
    std::vector<std::string> extra;
    if (!scanMobile.empty()) extra.push_back("--scan-mobile=" + scanMobile);
    if (!scanChild.empty()) extra.push_back("--scan-child=" + scanChild);
    road.installSettings(extra);
  }
  road.startApp();
  road.signIn(orvo::platform::value::fromUtf8(SignInRoad::kManager),
              orvo::platform::value::fromUtf8(SignInRoad::kPassword));
  // The cast is the check: a null page or one of another type throws here, so a failed sign-in
  // does not surface later as a puzzling test failure.
  if (!std::dynamic_pointer_cast<orvo::teacher::head::Head>(road.topPage()))
    throw std::runtime_error("the manager's home page is not on top");
}

ManagerRoad::~ManagerRoad() = default;

void ManagerRoad::pushPage(const std::shared_ptr<UIComponent>& page) {
  auto stack = Application::current();
  if (!stack) throw std::runtime_error("no page stack");
  stack->addPage(page);
  road.settle();
}

// The home page counts too, so one pushed screen gives 2; without a stack the answer is 0.
int ManagerRoad::pages() const {
  auto stack = Application::current();
  return stack ? stack->numChildren() : 0;
}

void ManagerRoad::tapAt(const UIComponent& ui, double x, double y) {
  const auto p = ui.localToGlobal({x, y});
  road.stage().tap(p.x, p.y);
  road.settle();
}

void ManagerRoad::tapRight() {
  auto page = std::dynamic_pointer_cast<orvo::framework::component::Page>(road.topPage());
  if (!page || !page->pageTopUI()) throw std::runtime_error("no title bar on top");
  const auto& bar = *page->pageTopUI();
  // The point lies 30 in from the right edge at half height: a bar 720 wide is tapped at x = 690.
  tapAt(bar, bar.width() - 30, bar.height() / 2);
}

void ManagerRoad::back() {
  road.stage().key(orvo::platform::input::Keyboard::BACK);
  road.settle();
}

void ManagerRoad::type(const UIComponent& field, const std::u16string& text) {
  tap(field);
  // What the field showed after its focus is cleared first, as a user would.
  if (auto input = dynamic_cast<const orvo::framework::component::Text*>(&field))
    const_cast<orvo::framework::component::Text*>(input)->setValue(Value(u""));
  for (char16_t c : text) {
    road.stage().type(std::u16string(1, c));
    road.stage().advance(0);
  }
  road.settle();
}

void ManagerRoad::search(const UIComponent& input) {
  auto bar = input.getParent();
  if (!bar) throw std::runtime_error("an input without its search bar");
  // The button is found among the input's siblings by its exact text. Children that are not labels
  // give a null cast and are skipped.
  for (int i = 0; i < bar->numChildren(); ++i) {
    auto button = std::dynamic_pointer_cast<orvo::framework::component::Label>(bar->getChildAt(i));
    if (button && button->getText() == u"搜索") return tap(*button);
  }
  throw std::runtime_error("no search button");
}

void ManagerRoad::pull(Container& list, bool down) {
  // From the end the pull goes beyond: the top for a pull down, the bottom for a pull up.
  list.calculateWHAndUpdateScroll();
  // The bottom position is read after the recalculation above, so it fits the rows the list holds
  // now.
  list.positionChange(0, down ? 0 : list.verticalMaxScrollPosition());
  const double x = list.width() / 2;
  // The drag covers 120 moves of 5, that is 600. In a list 1000 high, a pull down runs from 200 to
  // 800 and a pull up from 800 to 200.
  double y = down ? list.height() * 0.2 : list.height() * 0.8;
  auto at = [&](double ly) { return list.localToGlobal({x, ly}); };
  auto& stage = road.stage();
  stage.press(at(y).x, at(y).y);
  for (int i = 0; i < 120; ++i) {
    y += down ? 5 : -5;
    stage.advance(16);
    stage.move(at(y).x, at(y).y);
  }
  stage.release(at(y).x, at(y).y);
  // Another 120 steps of 16 after the release give the list time to move back before the calls are
  // settled.
  for (int i = 0; i < 120; ++i) stage.advance(16);
  road.settle();
}

std::u16string ManagerRoad::answer(std::u16string_view label) {
  // The text is read before the press, which may close the alert. Empty text means no alert, and
  // then nothing is pressed.
  const std::u16string text = road.alertText();
  if (text.empty()) return text;
  road.pressAlert(label);
  road.settle();
  return text;
}

std::vector<std::u16string> ManagerRoad::alerts() {
  std::vector<std::u16string> out;
  // Each answer settles before the next is read, so an alert raised by answering the previous one
  // is collected too.
  for (std::u16string text = answer(); !text.empty(); text = answer()) out.push_back(text);
  return out;
}

std::vector<std::string> ManagerRoad::rows(const std::string& sql) {
  std::vector<std::string> out;
  road.server().database().transaction([&](orvo::server::db::Connection& c) {
    auto q = c.prepare(sql);
    while (q.step()) {
      std::string row;
      // The separator goes before each column but the first: the values 3, null and a give
      // "3|NULL|a".
      for (int i = 0; i < q.columns(); ++i)
        row += (i ? "|" : "") + (q.isNull(i) ? std::string("NULL") : q.text(i));
      out.push_back(row);
    }
  });
  return out;
}

void ManagerRoad::shot(const std::string& name) {
  road.stage().advance(0);
  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS"))
    road.stage().writePng(std::string(keep) + "/" + name + ".png");
}

uint32_t ManagerRoad::pixel(double x, double y) {
  road.stage().advance(0);
  // Coordinates are cut to whole pixels, so 10.9 reads column 10, and the mask keeps the low 24
  // bits: 0xFF336699 becomes 0x336699.
  return road.stage().getPixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
}
