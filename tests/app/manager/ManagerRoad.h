#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/signin/SignInRoad.h"
#include "framework/system/Application.h"

namespace orvo::framework::component {
class Container;
class UIComponent;
}  // namespace orvo::framework::component

// The demo manager signed in on the app headless against tavelo-server (SignInRoad), the home
// page on top, with what the management screens' tests do to them: push a screen above the
// home page, tap at a point of a component, pull a list, answer alerts, look at the server's
// rows. Screens are driven through real taps and typing wherever they are on screen.
class ManagerRoad {
 public:
  // `scanMobile` and `scanChild` set the app's scan settings when not empty.
  explicit ManagerRoad(const std::string& scanMobile = {}, const std::string& scanChild = {});
  ~ManagerRoad();

  // Pushes `page` onto the home page's stack and lets its first calls finish.
  template <class T>
  std::shared_ptr<T> push(std::shared_ptr<T> page) {
    pushPage(page);
    return page;
  }
  void pushPage(const std::shared_ptr<orvo::framework::component::UIComponent>& page);
  // The page on top when it is a T; null otherwise.
  template <class T>
  std::shared_ptr<T> top() const {
    return std::dynamic_pointer_cast<T>(road.topPage());
  }
  int pages() const;

  void tap(const orvo::framework::component::UIComponent& ui) { road.tap(ui); }
  // A tap at (x, y) in the component's own coordinates.
  void tapAt(const orvo::framework::component::UIComponent& ui, double x, double y);
  // The title bar's right zone of the page on top.
  void tapRight();
  // The back key.
  void back();
  // Runs a component's tap handler as a tap would, wherever it is (also off screen).
  void press(const orvo::framework::component::UIComponent& ui) { road.press(ui); }
  // Taps the field, empties it and types the text key by key.
  void type(const orvo::framework::component::UIComponent& field, const std::u16string& text);
  // Taps "搜索" beside the search bar's input.
  void search(const orvo::framework::component::UIComponent& input);
  // Releases a pull of the list past its threshold: down (refresh) or up (more).
  void pull(orvo::framework::component::Container& list, bool down);

  std::u16string alert() const { return road.alertText(); }
  // Presses the alert's button and answers the alert's text before it.
  std::u16string answer(std::u16string_view label = u"确定");
  // The texts of every alert shown from now until the next call, pressing "确定" on each.
  std::vector<std::u16string> alerts();

  int calls() const { return road.callsReceived(); }
  // The rows of a query, each its columns as texts ("NULL" for null) joined by "|".
  std::vector<std::string> rows(const std::string& sql);
  void execute(const std::string& sql) { road.execute(sql); }
  // Writes the stage as NAME.png into $TAVELO_KEEP_SHOTS when that is set.
  void shot(const std::string& name);
  uint32_t pixel(double x, double y);

  SignInRoad road;
};
