/*
 * Keeps the list of pupils from one server load and shows it as rows under a search bar. refresh()
 * builds the bar and asks the course service for the pupils; the reply reaches dataLoaded(), which
 * stores the list in dataProvider, sorts it and builds the rows. query() rebuilds the rows from
 * that same list without asking the server. Both routes make their rows through createItem(),
 * whose tap handler passes the record on to viewStudentDetail(). Replies and taps come back
 * through weak pointers, so none of them keeps the tab alive.
 */
#include "teacher/student/Students.h"

#include "framework/ArrayList.h"
#include "framework/component/TextInput.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "framework/tools/Sort.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/Registration.h"
#include "teacher/Reply.h"
#include "teacher/Tool.h"
#include "teacher/course/CourseService.h"
#include "teacher/student/StudentDetail.h"
#include "teacher/student/StudentItem.h"

namespace orvo::teacher::student {

using framework::ArrayList;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Value;

Students::Students() {
  setVerticalScrollEnabled(true);
  setBackground(true);
  setBackgroundColor(Theme::systemBackgroundColor);
  setBackgroundAlpha(1);
  // Only the tab itself runs its pull handler, so the handler may hold it plainly.
  setScrollRefresh(Value(makeFunction([this](Value, Value down) {
    if (!down.toBoolean()) return;
    // Emptied before the reload because dataLoaded() shows every record whatever the search text
    // says; a text left here would stand over an unfiltered list.
    if (input_) input_->setValue(Value(u""));
    refreshData(Value::null());
  })));
}

Students::~Students() = default;

std::u16string Students::classPath() const { return std::u16string(kClassPath); }

void Students::superRefresh() { VGroup::refresh(); }

void Students::refresh() {
  setTop(80 * Theme::ratio);
  VGroup::refresh();
  buildSearchBar();
  // shared_from_this() needs a tab already owned by a shared_ptr, so refresh() can't run from the
  // constructor.
  const std::weak_ptr<Students> weak = std::dynamic_pointer_cast<Students>(shared_from_this());
  refreshData(Value(makeFunction([weak] {
    auto self = weak.lock();
    if (!self) return;
    // The rows go first so that the placeholder stands alone. dataProvider is kept, so a search
    // after the failure still works on the last list loaded.
    self->clearChildren();
    Tool::createNonetwork(self->displayAreaWidth(), self->displayAreaHeight(), self);
  })));
}

void Students::buildSearchBar() {
  if (input_) {
    // The field sits inside the bar, so its parent is what has to go. On the first showing there
    // is no field yet and this is skipped.
    if (auto bar = input_->getParent()) {
      platform::display::DisplayObjectContainer::removeChild(bar.get());
      bar->destory();
    }
    input_.reset();
  }
  const std::weak_ptr<Students> weak = std::dynamic_pointer_cast<Students>(shared_from_this());
  input_ = Tool::createSearchUI(std::u16string(kPlaceholder),
                                std::dynamic_pointer_cast<Students>(shared_from_this()),
                                Value(makeFunction([weak] {
                                  if (auto self = weak.lock()) self->query();
                                })));
}

// With dataProvider gone, a later query() only clears the rows and returns.
void Students::destory() {
  VGroup::destory();
  input_.reset();
  dataProvider.reset();
}

void Students::refreshData(const Value& ioErrorHander) {
  const std::weak_ptr<Students> weak = std::dynamic_pointer_cast<Students>(shared_from_this());
  course::CourseService::queryAllStudents(Value(makeFunction([weak](Value reply) {
                                            if (auto self = weak.lock()) self->dataLoaded(reply);
                                          })),
                                          ioErrorHander);
}

void Students::dataLoaded(const Value& reply) {
  clearChildren();
  auto rows = Reply::list(reply);
  // Stored before the check, so an empty or missing answer also replaces the previous list and a
  // search can't bring old rows back.
  dataProvider = rows;
  if (!rows || rows->length() == 0) {
    Tool::createNoContent(displayAreaWidth(), displayAreaHeight(),
                          std::dynamic_pointer_cast<UIComponent>(shared_from_this()));
    Alert::show(Value(u"没有学生！"));
    return;
  }
  // Sorts the very list dataProvider points to, so query() later builds its rows in this order
  // too.
  framework::tools::Sort::sortOn(Value(rows), Value(u"baby_name"));
  for (int32_t i = 0; i < rows->length(); ++i) createItem(rows->getItemAt(i));
}

// For example, "bc" is found in "abc" at position 1 and matches, while "d" gives npos and doesn't.
bool Students::matches(const std::u16string& name, const std::u16string& text) {
  return name.find(text) != std::u16string::npos;
}

void Students::query() {
  clearChildren();
  if (!dataProvider) return;
  std::u16string text = input_ ? input_->getText() : u"";
  if (text == kPlaceholder) text.clear();
  for (int32_t i = 0; i < dataProvider->length(); ++i) {
    const Value row = dataProvider->getItemAt(i);
    const Value name = row.get(u"bname");
    // A record without a name counts as "", so it shows for an empty search and drops out as soon
    // as something is typed.
    if (matches(name.isNullish() ? u"" : name.toString(), text)) createItem(row);
  }
}

std::shared_ptr<StudentItem> Students::createItem(const Value& row) {
  auto item = std::make_shared<StudentItem>();
  item->setWidth(displayAreaWidth());
  item->setData(row);
  const std::weak_ptr<Students> weak = std::dynamic_pointer_cast<Students>(shared_from_this());
  // The record is captured by value, so the tap doesn't depend on the row's position. A strong
  // pointer to the tab would form a cycle: tab, row, handler, tab.
  item->setClick(Value(makeFunction([weak, row] {
    if (auto self = weak.lock()) self->viewStudentDetail(row);
  })));
  // Width and data must be set by now: the row builds itself from them here and gets its height,
  // which is then settled before addChild().
  item->refresh();
  addChild(item);
  return item;
}

void Students::viewStudentDetail(const Value& row) {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  // Without an Application above the tab there is no page stack, and the tap does nothing.
  if (!stack) return;
  auto page = std::make_shared<StudentDetail>();
  page->setData(row);
  stack->addPage(page);
}

platform::value::ClassInfo Students::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(VGroup::kClassPath);
  c.factory = [] { return std::make_shared<Students>(); };
  c.methods[u"superRefresh"] =
      Registration::method<Students>(0, [](Students& tab, Registration::Args) {
        tab.superRefresh();
        return Value();
      });
  c.methods[u"query"] = Registration::method<Students>(0, [](Students& tab, Registration::Args) {
    tab.query();
    return Value();
  });
  c.methods[u"createItem"] =
      Registration::method<Students>(1, [](Students& tab, Registration::Args a) {
        // The new row is not handed back to a caller that comes through the class registry.
        tab.createItem(Registration::given(a, 0));
        return Value();
      });
  c.methods[u"viewStudentDetail"] =
      Registration::method<Students>(1, [](Students& tab, Registration::Args a) {
        tab.viewStudentDetail(Registration::given(a, 0));
        return Value();
      });
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Students::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::student
