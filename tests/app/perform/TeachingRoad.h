#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/signin/SignInRoad.h"
#include "platform/value/Value.h"

namespace orvo::framework::component {
class Page;
class UIComponent;
}  // namespace orvo::framework::component
namespace orvo::teacher::head {
class Head;
}
namespace orvo::platform::value {
class ClassInfo;
}

// The teaching road: the app headless against tavelo-server with a fresh demo database, the
// demo teacher signed in on the home page. The current-lessons tab is a stand-in registered
// under its class path for the road's life: it holds the first lesson the course service's
// queryCurrentCourse answers (null when there is none) as `currentCoursePlan`, asking again at
// each refresh.
class TeachingRoad : public SignInRoad {
 public:
  // `beforeSignIn` runs on the fresh database before the teacher signs in.
  explicit TeachingRoad(const std::function<void(TeachingRoad&)>& beforeSignIn = {});
  ~TeachingRoad();

  std::shared_ptr<orvo::teacher::head::Head> head() const;
  // The page on top as T, or null.
  template <class T>
  std::shared_ptr<T> top() const {
    return std::dynamic_pointer_cast<T>(topPage());
  }
  // The titles of the pages of the current stack, bottom to top.
  std::vector<std::u16string> stackTitles() const;

  // The home page's bottom button "录入表现".
  void tapEntry();
  // The text at the right of the page's title bar.
  void tapRight(const orvo::framework::component::Page& page);
  // The alert's text, then its "确定" pressed; "" (nothing pressed) when none shows.
  std::u16string dismissAlert();

  // SQL on the server's database: statements, and the rows of a query, each its first column
  // ("NULL" for null).
  void execute(const std::string& sql);
  std::vector<std::string> rows(const std::string& sql);
  // The performs rows of today's lessons (the demo records a lesson of yesterday), for FROM.
  static constexpr const char* kTodaysPerforms =
      "(SELECT * FROM performs WHERE course_plan_id IN"
      " (SELECT auid FROM course_plans WHERE attend_date = date('now', 'localtime')))";
  // Today's published lessons of the demo teacher, by id.
  std::vector<int64_t> todaysLessons();
  // The pupils signed up in the lesson's class, by sign-up.
  std::vector<int64_t> pupilsOf(int64_t lesson);

  // Writes a snapshot of the screen to $TAVELO_SHOT_DIR (the test temp folder when unset).
  bool shot(const std::string& name);

 private:
  std::shared_ptr<const orvo::platform::value::ClassInfo> realTab_;
};
