#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/signin/SignInRoad.h"
#include "platform/system/WallClock.h"
#include "platform/value/Value.h"

namespace orvo::framework::component {
class ChooserItem;
class FormItem;
class Page;
class UIComponent;
}  // namespace orvo::framework::component
namespace orvo::teacher::head {
class Head;
}
namespace orvo::teacher::manager::courseplan {
class CoursePlanAdd;
class CoursePlans;
}  // namespace orvo::teacher::manager::courseplan

namespace orvo::teacher::manager::courseplan::test {

// The manager's home page headless against a tavelo-server with the demo data on loopback,
// over fresh folders: the sign-in road signed in as the demo manager. With a `today` the
// app's clock stands at that local time ("yyyy-MM-dd HH:mm") from before the app starts; the
// server's demo lessons stay dated by the real today. `seed` runs on the server's database
// before the app starts.
class ScheduleRoad {
 public:
  explicit ScheduleRoad(const std::optional<std::u16string>& today = std::nullopt,
                        const std::function<void(ScheduleRoad&)>& seed = {});
  ~ScheduleRoad();

  SignInRoad road;

  std::shared_ptr<head::Head> head() const;
  std::shared_ptr<CoursePlans> plans() const;
  std::shared_ptr<framework::component::UIComponent> topPage() const { return road.topPage(); }
  template <class T>
  std::shared_ptr<T> top() const {
    return std::dynamic_pointer_cast<T>(road.topPage());
  }

  // A tap at the middle of `ui`, or at (x, y) in its own pixels; the calls it starts settle.
  void tap(const framework::component::UIComponent& ui);
  void tapAt(const framework::component::UIComponent& ui, double x, double y);
  // A tap on the home page's bottom button and on its right-hand text.
  void tapBottom();
  void tapRight();
  // A tap on the veil of the anchored pop-up layer, beside the pop shown.
  void tapVeil();

  // The alert shown ("" for none); `press` closes it with the named button, or its only one.
  std::u16string alert() const { return road.alertText(); }
  void press(std::u16string_view label = u"确定");
  // The alert's text, then closes it with its last button (the only one, or "确定").
  std::u16string takeAlert();

  // The lessons listed: "HH:mm-HH:mm 已发布|未发布 {course}-{class}" top first.
  std::vector<std::u16string> listed() const;
  // The text shown by the home page's right-hand label.
  std::u16string rightText() const;

  // Moves a wheel to the row whose text is `label` and lets it report.
  static void spin(framework::component::ChooserItem& wheel, const std::u16string& label);
  // Turns the schedule's month wheel to the month, then closes it.
  void chooseMonth(int year, int month);
  // The row of the pop-up week list shown as `text`, or null.
  static std::shared_ptr<framework::component::FormItem> weekRow(const std::u16string& text);
  // A tap on the right zone of a page's title bar.
  void tapTitleRight(const framework::component::Page& page);
  // Sets an editor's time row through its wheels ("HH:mm").
  void setTime(CoursePlanAdd& editor, std::u16string_view field, const std::u16string& time);
  // Chooses the picker row of an editor's field: opens the picker page, taps the item shown
  // as `label` (a list page) or selects it and taps "选择完成" (the teacher page).
  void pick(CoursePlanAdd& editor, std::u16string_view field, const std::u16string& label);

  // SQL on the server's database: statements, and the first column of a query's rows.
  void execute(const std::string& sql);
  // A lesson of the demo institution without classroom: class and course `clazz` (the demo's
  // classes follow one course each), taught by user `teacher`.
  void insertLesson(const std::u16string& date, const char* begin, const char* end,
                    const char* release, int clazz = 1, int teacher = 2);
  std::vector<std::string> rows(const std::string& sql);
  int calls() const { return road.callsReceived(); }

  // Writes a PNG of the screen under the folder named by TAVELO_SHOTS, when that is set.
  void shot(const std::string& name);

  // The app's today, "yyyy-MM-dd".
  static std::u16string today();
  // The date of a weekday (0 Monday to 6 Sunday) of a month week.
  static std::u16string dateOf(int year, int month, int week, int weekday);

 private:
  platform::system::WallClock::Source previous_;
  bool pinned_ = false;
};

}  // namespace orvo::teacher::manager::courseplan::test
