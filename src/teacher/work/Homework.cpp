/*
 * Lets a teacher tick tasks in a searchable, paged list and hand them to pupils. The first
 * refresh() builds the bars and the list, adds the search field and loads the first page; later
 * loads either replace the rows or append to them. Rows are views that come and go, while the
 * choice is kept in selectedItems_ and matched by task id, so it outlasts a new search. A
 * file-level pointer to the page built last lets the static addWorkItem() reach the chooser
 * without a reference to it. Replies arrive in callbacks that hold the page weakly and do nothing
 * once it is gone.
 */
#include "teacher/work/Homework.h"

#include "framework/ArrayList.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/component/TextInput.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/Tool.h"
#include "teacher/course/CourseService.h"
#include "teacher/perform/RightTextBar.h"
#include "teacher/work/AddWork.h"

namespace orvo::teacher::work {

using course::CourseService;
using framework::ArrayList;
using framework::component::Form;
using framework::component::FormItem;
using framework::component::Image;
using framework::component::Label;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::Value;

namespace {

// Not an owner: the constructor sets it, and destory() and the destructor clear it. Both clear it
// only while it still points at their own page, so an old page that ends late cannot wipe out a
// newer one.
Homework* built = nullptr;
constexpr double kRowHeight = 100;  // design pixels

// The button's text, for example "(已选3项) 布置" for three chosen tasks.
std::u16string countText(int32_t n) { return u"(已选" + Value(n).toString() + u"项) 布置"; }

// The position of the task with the same id in `list`, or -1.
int32_t indexOfTask(const ArrayList& list, const Value& task) {
  // Compares ids and not objects, because a reloaded page brings the same task as another value.
  return list.indexOfByPro(u"id", task.get(u"id"));
}

}  // namespace

// The choice list exists from the start and is not reset by destory(), so row() and recount() can
// use it without a null check.
Homework::Homework() : selectedItems_(ArrayList::make()) {
  setTitle(u"选择作业");
  built = this;
}

Homework::~Homework() {
  if (built == this) built = nullptr;
}

std::u16string Homework::classPath() const { return std::u16string(kClassPath); }

Value Homework::getProperty(std::u16string_view name) const {
  if (name == u"course_plan_id") return course_plan_id;
  if (name == u"selectedStudents") return selectedStudents;
  if (name == u"completeFun") return completeFun;
  if (name == u"selectedItems") return Value(selectedItems_);
  return Page::getProperty(name);
}

// selectedItems can be read by name in getProperty() but has no branch here, so writing it falls
// through to Page. The choice itself changes through rowClick().
bool Homework::setProperty(std::u16string_view name, Value v) {
  if (name == u"course_plan_id") {
    course_plan_id = std::move(v);
  } else if (name == u"selectedStudents") {
    selectedStudents = std::move(v);
  } else if (name == u"completeFun") {
    completeFun = std::move(v);
  } else {
    return Page::setProperty(name, std::move(v));
  }
  return true;
}

std::shared_ptr<Homework> Homework::current() {
  if (!built) return nullptr;
  // Going through the weak pointer gives null, not a dangling page, when no shared_ptr owns the
  // page any more.
  return std::dynamic_pointer_cast<Homework>(built->weak_from_this().lock());
}

void Homework::addWorkItem(const Value& d) {
  auto page = current();
  // Nothing happens without a chooser, after its destory() has released the list, or for a value
  // that is not a record.
  if (!page || !page->list_ || !d.isRecord()) return;
  // row() belongs to the chooser, so the new row gets its tap handler and tick. Placed at 0, it
  // leaves the last row, from which loadNextPage() continues, where it was unless the list was
  // empty.
  page->list_->addChildAt(page->row(d), 0);
}

void Homework::refresh() {
  // The missing list marks a first call. Later calls pass on to Page::refresh() alone, which keeps
  // the rows, the search text and the scroll handlers.
  const bool first = !list_;
  // The page owns the components that hold these handlers, so they capture it weakly to avoid a
  // cycle.
  const std::weak_ptr<Homework> weak = std::dynamic_pointer_cast<Homework>(shared_from_this());
  if (first) {
    setPageTop(Value(perform::RightTextBar::make(u"新增", [weak] {
      auto self = weak.lock();
      auto stack = self ? std::dynamic_pointer_cast<Application>(self->application()) : nullptr;
      if (!stack) return;
      auto editor = std::make_shared<AddWork>();
      // The lesson is handed over before the push, because the editor is built when it is pushed.
      editor->course_plan_id = self->course_plan_id;
      stack->addPage(editor);
    })));
    button_ = Tool::createPageButtom_Button(0xFFFFFF, false, Theme::systemColor, Theme::systemColor,
                                            Value(countText(0)),
                                            Value(platform::value::makeFunction([weak] {
                                              if (auto self = weak.lock()) self->assignWork();
                                            })));
    setPageBottom(Value(button_));
    list_ = std::make_shared<Form>();
    list_->setTop(80 * Theme::ratio);
    list_->setBottom(0);
    list_->setLeft(0);
    list_->setRight(0);
    list_->setVerticalScrollEnabled(true);
    list_->setBackground(true);
    list_->setBackgroundColor(0xFFFFFF);
    list_->setBackgroundAlpha(1);
    // The second argument tells the direction: true reloads from the start, false continues after
    // the last row.
    list_->setScrollRefresh(Value(platform::value::makeFunction([weak](Value, Value down) {
      auto self = weak.lock();
      if (!self) return;
      if (down.toBoolean())
        self->loadFirstPage();
      else
        self->loadNextPage();
    })));
    setPageMiddle(Value(list_));
  }
  Page::refresh();
  if (!first) return;
  input_ = Tool::createSearchUI(std::u16string(kPlaceholder), list_,
                                Value(platform::value::makeFunction([weak] {
                                  if (auto self = weak.lock()) self->loadFirstPage();
                                })));
  // Comes after input_ is set, since the query reads its search text from there.
  loadFirstPage();
}

// The object can outlive this call while a callback or caller still holds it. The released
// pointers are therefore tested for null in loadFirstPage(), loadNextPage(), append() and
// recount().
void Homework::destory() {
  Page::destory();
  if (built == this) built = nullptr;
  list_.reset();
  input_.reset();
  button_.reset();
}

// A field whose text equals the placeholder counts as empty, so the hint is not sent as a search.
// Without a field the text is empty too.
std::u16string Homework::searchText() const {
  const std::u16string typed = input_ ? input_->getText() : u"";
  return typed == kPlaceholder ? u"" : typed;
}

void Homework::loadFirstPage() {
  if (!list_) return;
  // The rows go at once, before the reply, so an empty result leaves an empty list under the
  // message. selectedItems_ is untouched, and chosen tasks found again come up ticked.
  list_->clearChildren();
  const std::weak_ptr<Homework> weak = std::dynamic_pointer_cast<Homework>(shared_from_this());
  // The null stands where loadNextPage() passes a creation time: this query has no row to continue
  // from.
  CourseService::queryTask(Value(searchText()), Value::null(),
                           Value(platform::value::makeFunction([weak](Value tasks) {
                             auto self = weak.lock();
                             if (!self) return;
                             auto list = tasks.as<ArrayList>();
                             if (!list || list->length() == 0) {
                               Alert::show(Value(u"没有作业！"));
                               return;
                             }
                             self->append(tasks);
                           })));
}

void Homework::loadNextPage() {
  // Without rows there is no creation time to continue from, so no query is sent.
  if (!list_ || list_->numChildren() == 0) return;
  auto last = std::dynamic_pointer_cast<FormItem>(list_->getChildAt(list_->numChildren() - 1));
  if (!last) return;
  const std::weak_ptr<Homework> weak = std::dynamic_pointer_cast<Homework>(shared_from_this());
  // The last row's own task supplies the position, read back from the data that row() stored. An
  // empty reply adds nothing and shows no message, unlike on the first page.
  CourseService::queryTask(Value(searchText()), last->data().get(u"createTime"),
                           Value(platform::value::makeFunction([weak](Value tasks) {
                             if (auto self = weak.lock()) self->append(tasks);
                           })));
}

// Checks the list again because destory() may have run between query and reply. A reply that is
// not a list is ignored.
void Homework::append(const Value& tasks) {
  auto list = tasks.as<ArrayList>();
  if (!list_ || !list) return;
  for (int32_t i = 0; i < list->length(); ++i) list_->addChild(row(list->getItemAt(i)));
}

std::shared_ptr<FormItem> Homework::row(const Value& task) {
  const double r = Theme::ratio;
  auto item = std::make_shared<FormItem>();
  item->setData(task);
  item->setHeight(kRowHeight * r);
  item->setLabel(task.get(u"taskName").isNullish() ? u"" : task.get(u"taskName").toString());
  item->setNeedColon(false);
  item->setHorizontalAlign(u"left");
  item->setFontSize(Theme::fontSize_big);
  // The 130 taken off covers the two insets of 30 and the tick of 44, leaving 26 between label and
  // tick. In a list 720 wide at ratio 1 the label gets 590.
  item->setLabelWidth((list_ ? list_->width() : 720 * r) - 130 * r);
  item->setLeft(30 * r);
  item->setRight(30 * r);
  auto tick =
      Tool::createImage(Value(u"images/radioButtonCheck.png"), 44 * r, 44 * r, 0, 0, nullptr);
  // The tick's visibility is the row's whole state: ticked() reads it and rowClick() flips it.
  // Here it is derived from the choice, so a task listed again shows correctly.
  tick->setVisible(indexOfTask(*selectedItems_, task) >= 0);
  item->setRightComponent(Value(tick));
  const std::weak_ptr<Homework> weak = std::dynamic_pointer_cast<Homework>(shared_from_this());
  // The row stores this handler, so it must not hold the row strongly, or the row would keep
  // itself alive after clearChildren().
  const std::weak_ptr<FormItem> weakRow = item;
  item->setClick(Value(platform::value::makeFunction([weak, weakRow] {
    auto self = weak.lock();
    auto tapped = weakRow.lock();
    if (self && tapped) self->rowClick(tapped);
  })));
  item->refresh();
  return item;
}

bool Homework::ticked(const FormItem& row) {
  return row.rightComponentUI() && row.rightComponentUI()->visible();
}

void Homework::rowClick(const std::shared_ptr<FormItem>& row) {
  auto tick = row ? row->rightComponentUI() : nullptr;
  if (!tick) return;
  // The tick flips first and the choice is then brought into line with it. The tests on `at` keep
  // an id from being added twice and avoid removing one that is absent. New tasks go to the end,
  // which preserves the order of choosing.
  tick->setVisible(!tick->visible());
  const Value task = row->data();
  const int32_t at = indexOfTask(*selectedItems_, task);
  if (tick->visible() && at < 0) selectedItems_->addItem(task);
  if (!tick->visible() && at >= 0) selectedItems_->removeItemAt(at);
  recount();
}

void Homework::recount() {
  if (button_) button_->setValue(Value(countText(selectedItems_->length())));
}

void Homework::assignWork() {
  // An empty choice ends here with a message and no request.
  if (selectedItems_->length() == 0) {
    Alert::show(Value(u"请选择要布置的作业！"));
    return;
  }
  const std::weak_ptr<Homework> weak = std::dynamic_pointer_cast<Homework>(shared_from_this());
  CourseService::addTasks(selectedStudents, Value(selectedItems_), course_plan_id,
                          Value(platform::value::makeFunction([weak](Value reply) {
                            auto self = weak.lock();
                            if (!self) return;
                            // Success is strictly the boolean true; any other reply counts as
                            // failure. The page then stays open with its choice intact, so the
                            // button can be pressed again.
                            if (!(reply.isBool() && reply.asBool())) {
                              Alert::show(Value(u"布置失败！"));
                              return;
                            }
                            Alert::show(Value(u"布置成功！"));
                            // Both values are copied before the page leaves, so nothing done to
                            // the page on the way out can change what the callback gets.
                            const Value complete = self->completeFun;
                            const Value pupils = self->selectedStudents;
                            auto stack =
                                std::dynamic_pointer_cast<Application>(self->application());
                            if (stack) stack->back();
                            // Runs after back(), when the chooser has been told to leave, and also
                            // when there was no application to go back in. A null completeFun is
                            // skipped.
                            if (complete.isFunction()) {
                              const Value args[] = {pupils};
                              complete.asFunction()->apply(args);
                            }
                          })));
}

platform::value::ClassInfo Homework::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<Homework>(); };
  // Makes the static method reachable by name through the class registry, where it acts on the
  // current chooser just like a direct call.
  c.statics[u"addWorkItem"] =
      platform::value::makeFunction([](Value d) { Homework::addWorkItem(d); });
  return c;
}

namespace {
// Constructed during static initialisation, it hands the registry a function that yields the class
// description.
const platform::value::ClassRegistration registration{[] { return Homework::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::work
