/*
 * Lists the institution's courses and lets the user open, add, delete, publish and unpublish them.
 * fetch queries the records and createRow turns each into a CourseItem; a tap goes through
 * viewInfo to the editor or the delete question. The page has a normal and an edit mode, held in
 * currentEditable and mirrored by the bottom bar, whose text is empty in edit mode. Batch
 * operations pass through getSelectedItem, a confirmation and the server, and the rows change only
 * after its answer. The text of is_release decides what a course allows.
 */
#include "teacher/manager/course/Courses.h"

#include "backstage/course/Course.h"
#include "framework/ArrayList.h"
#include "framework/component/CheckBox.h"
#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/component/VGroup.h"
#include "framework/db/CacheAllDao.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/NumberText.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/manager/RowTools.h"
#include "teacher/manager/course/CourseAdd.h"
#include "teacher/manager/course/CourseItem.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::manager::course {

using framework::ArrayList;
using framework::component::CheckBox;
using framework::component::Label;
using framework::component::PageTop;
using framework::component::UIComponent;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::Array;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using plim::backstage::course::Course;

namespace {

constexpr char16_t kAdd[] = u"添加";

std::u16string countText(size_t n) {
  return platform::value::numberToString(static_cast<double>(n));
}

}  // namespace

Courses::Courses() : ManagementList(std::u16string(kPlaceholder), 8, true) {
  setTitle(u"课程管理");
}

Courses::~Courses() = default;

std::u16string Courses::classPath() const { return std::u16string(kClassPath); }

void Courses::destory() {
  ManagementList::destory();
  top_.reset();
  bottom_.reset();
  selectAllCheck_.reset();
  editButtons_.clear();
}

void Courses::buildParts() {
  const std::weak_ptr<Courses> weak = std::dynamic_pointer_cast<Courses>(shared_from_this());
  top_ = std::make_shared<PageTop>();
  top_->setRightTextField(std::u16string(u"编辑"));
  top_->setClickRight(Value(makeFunction([weak](Value, Value label) {
    auto self = weak.lock();
    auto text = label.as<Label>();
    if (self && text) self->editCourse(text->getText());
  })));
  setPageTop(Value(top_));
  bottom_ = Tool::createPageButtom_Button(0xFFFFFF, false, Theme::systemColor, Theme::systemColor,
                                          Value(kAdd), Value(makeFunction([weak] {
                                            if (auto self = weak.lock()) self->addCourse();
                                          })));
  setPageBottom(Value(bottom_));
}

void Courses::fetch(const std::u16string& filter, const Value& result, const Value& ioError) {
  const Value org = user::UserService::currentUser.get(u"org_id");
  // Two filters apply: the organization_id condition limits the result to the user's institution,
  // and the search text is the argument of the named query.
  Course::queryAll(
      Value(ArrayList::make(
          Value(Array::of({Value(Array::of({Value(u"organization_id"), Value(u"="), org}))})))),
      Value(u"queryCourseByTypeNameOrName"), Value(Array::of({Value(filter)})), result, ioError);
}

void Courses::sortFetched(ArrayList& list) { list.sortOn(Value(u"create_time"), true); }

std::shared_ptr<UIComponent> Courses::createRow(const Value& record) {
  const std::weak_ptr<Courses> weak = std::dynamic_pointer_cast<Courses>(shared_from_this());
  auto course = record.as<Course>();
  auto row = std::make_shared<CourseItem>();
  // A Course object is turned into its map because CourseItem reads its fields by key; a record of
  // another type is passed on as it is.
  row->setData(course ? Value(course->getData2()) : record);
  // editable and showDeleteButton are set ahead of row->refresh(), which builds and places the
  // parts by them. Taking currentEditable lets rows created in edit mode match the others.
  row->editable = currentEditable;
  // Only a course whose state is empty, neither "0" nor "1", may be deleted; getSelectedItem
  // applies the same rule to the batch.
  row->showDeleteButton = row->data().get(u"is_release").toString().empty();
  row->setWidth(pm() ? pm()->displayAreaWidth() : width());
  row->setBackgroundColor(0xFFFFFF);
  row->setClick(Value(makeFunction([weak](Value ui, Value event) {
    auto self = weak.lock();
    auto tapped = ui.as<CourseItem>();
    if (self && tapped) self->viewInfo(tapped, event);
  })));
  row->refresh();
  return row;
}

std::shared_ptr<CourseItem> Courses::createItem(const Value& d, bool toFirst) {
  return std::dynamic_pointer_cast<CourseItem>(addRow(d, toFirst ? 0 : -1));
}

std::vector<std::shared_ptr<CourseItem>> Courses::courseRows() const {
  std::vector<std::shared_ptr<CourseItem>> out;
  for (const auto& row : rows())
    if (auto course = std::dynamic_pointer_cast<CourseItem>(row)) out.push_back(course);
  return out;
}

void Courses::addCourse() {
  // The bar keeps this click handler in edit mode, where its text is empty, so the empty text is
  // what stops a tap on the bar from opening the editor then.
  if (!bottom_ || bottom_->getText().empty()) return;
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (stack) stack->addPage(std::make_shared<CourseAdd>());
}

void Courses::viewInfo(const std::shared_ptr<CourseItem>& row, const Value& event) {
  // In edit mode a tap must not leave the page. Otherwise the delete zone counts only while the
  // picture is shown; without it a tap there opens the course.
  if (currentEditable) return;
  if (row->showDeleteButton && RowTools::inDeleteZone(*row, event)) {
    deleteClick(row);
    return;
  }
  openCourse(row);
}

void Courses::openCourse(const std::shared_ptr<CourseItem>& row) {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  auto editor = std::make_shared<CourseAdd>();
  editor->setData(row->data());
  const std::weak_ptr<Application> weakStack = stack;
  const std::weak_ptr<CourseItem> weakRow = row;
  // The editor stores this callback, and the row may be gone by the time it runs, so stack and row
  // are held weakly; the page is popped even without the row.
  editor->updateComplete = [weakStack, weakRow](const Value& map) {
    if (auto s = weakStack.lock()) s->back();
    if (auto r = weakRow.lock()) {
      r->setData(map);
      r->showDeleteButton = map.get(u"is_release").toString().empty();
      r->refresh();
    }
  };
  stack->addPage(editor);
}

void Courses::deleteClick(const std::shared_ptr<CourseItem>& row) {
  const std::weak_ptr<Courses> weak = std::dynamic_pointer_cast<Courses>(shared_from_this());
  const std::weak_ptr<CourseItem> weakRow = row;
  RowTools::confirm(u"确定删除" + row->data().get(u"name").toString() + u"课程？", [weak, weakRow] {
    // The row can vanish while the question is open, and again while the server works, so it is
    // locked anew at each step.
    auto r = weakRow.lock();
    if (!r) return;
    Course::dao()->del(
        r->data().get(u"auid"), Value(makeFunction([weak, weakRow](Value done) {
          auto self = weak.lock();
          auto gone = weakRow.lock();
          if (!done.toBoolean()) {
            Alert::show(Value(u"删除失败！"));
            return;
          }
          // The row may have left the list in the meantime; it is removed and destroyed only while
          // it is still a child.
          if (self && gone && self->pm() && self->pm()->getChildIndex(gone.get()) >= 0) {
            self->pm()->removeChild(gone.get());
            gone->destory();
          }
        })));
  });
}

void Courses::editCourse(const std::u16string& label) {
  if (!top_) return;
  // The button's caption is the mode switch: each branch sets the caption the other one waits for,
  // and the first must match the one set in buildParts. Another caption changes nothing.
  if (label == u"编辑") {
    top_->setRightText(Value(u"取消"));
    setEditable(true);
  } else if (label == u"取消") {
    top_->setRightText(Value(u"编辑"));
    setEditable(false);
  }
}

void Courses::setEditable(bool flag) {
  currentEditable = flag;
  for (const auto& row : courseRows()) {
    row->editable = flag;
    // Leaving edit mode drops the ticks, so the next edit session starts with none.
    if (!flag) row->setValue(Value(false));
    row->drawSkin();
  }
  refreshPageBottom(flag ? u"" : kAdd);
}

void Courses::refreshPageBottom(const std::u16string& text) {
  if (!bottom_) return;
  bottom_->setValue(Value(text));
  // The old controls go first in either mode, so a repeated call does not stack a second set.
  for (const auto& button : editButtons_) {
    bottom_->removeChild(button.get());
    button->destory();
  }
  editButtons_.clear();
  if (selectAllCheck_) {
    bottom_->removeChild(selectAllCheck_.get());
    selectAllCheck_->destory();
    selectAllCheck_.reset();
  }
  if (!text.empty()) return;
  const double r = Theme::ratio;
  const std::weak_ptr<Courses> weak = std::dynamic_pointer_cast<Courses>(shared_from_this());
  selectAllCheck_ = std::make_shared<CheckBox>();
  selectAllCheck_->setShapeType(u"circle");
  selectAllCheck_->setLabel(Value(u"全选"));
  selectAllCheck_->setFontColor(0xFFFFFF);
  selectAllCheck_->setBorderColor(0xFFFFFF);
  selectAllCheck_->setWidth(160 * r);
  selectAllCheck_->setHeight(bottom_->height());
  selectAllCheck_->moveTo(20 * r, 0);
  selectAllCheck_->setChange(Value(makeFunction([weak](Value box) {
    auto self = weak.lock();
    auto check = box.as<CheckBox>();
    if (self && check) self->selectAll(check->getValue().toBoolean());
  })));
  selectAllCheck_->refresh();
  bottom_->addChild(selectAllCheck_);
  const double w = 130 * r, h = 60 * r;
  // Starts the three buttons so that the last ends 20 from the right edge: at ratio 1 and a bar of
  // 750, x is 308, then 454 and 600, and 600 + 130 = 730.
  double x = bottom_->width() - 20 * r - 3 * w - 2 * 16 * r;
  // The caption doubles as the operation name that getSelectedItem, changeState and the messages
  // use, so a new wording has to be changed in all of them.
  for (const char16_t* caption : {u"发布", u"取消发布", u"删除"}) {
    auto button = std::make_shared<Label>();
    button->setWidth(w);
    button->setHeight(h);
    button->moveTo(x, (bottom_->height() - h) / 2);
    button->setHorizontalAlign(u"center");
    button->setFontColor(0xFFFFFF);
    button->setBackground(true);
    button->setBackgroundColor(Theme::systemColor);
    button->setBorder(true);
    button->setBorderColor(0xFFFFFF);
    button->setCornerRadius(Value(h / 2));
    button->setMouseOverrideEffect(true);
    button->setMouseOverColor(0xFFFFFF);
    button->setMouseOverAlpha(0.3);
    const std::u16string operation = caption;
    button->setClick(Value(makeFunction([weak, operation] {
      auto self = weak.lock();
      if (!self) return;
      if (operation == u"删除")
        self->deleteCourses();
      else
        self->changeState(operation);
    })));
    button->refresh();
    button->setValue(Value(caption));
    bottom_->addChild(button);
    editButtons_.push_back(button);
    x += w + 16 * r;
  }
}

void Courses::selectAll(bool flag) {
  for (const auto& row : courseRows())
    if (row->editable) row->setValue(Value(flag));
}

void Courses::untickSelectAll() {
  // Tests the tick first, so rows ticked one by one are left alone when "全选" is off.
  if (selectAllCheck_ && selectAllCheck_->getValue().toBoolean())
    selectAllCheck_->setValue(Value(false));
}

// Checks the ticked rows as a whole: one row in a forbidden state cancels the operation for all,
// and the first such row in list order is named in the alert. An empty list returns nullopt
// silently, while a list without a tick gives an alert. A returned vector therefore holds at least
// one row.
std::optional<std::vector<std::shared_ptr<CourseItem>>> Courses::getSelectedItem(
    const std::u16string& operation) {
  const auto all = courseRows();
  if (all.empty()) return std::nullopt;
  // The state a ticked course may not be in for the operation, and what it is told then.
  const struct {
    const char16_t* operation;
    // A plain function pointer, so the checks below must stay lambdas without captures.
    bool (*breaks)(const std::u16string& state);
    const char16_t* alert;
  } rules[] = {
      {u"删除", [](const std::u16string& s) { return !s.empty(); }, u"课程发布过，不能删除！"},
      {u"取消发布", [](const std::u16string& s) { return s == u"0"; }, u"课程已取消发布！"},
      {u"发布", [](const std::u16string& s) { return s == u"1"; }, u"课程已发布！"},
  };
  std::vector<std::shared_ptr<CourseItem>> chosen;
  for (const auto& row : all) {
    if (!row->editable || !row->getValue().toBoolean()) continue;
    const std::u16string state = row->data().get(u"is_release").toString();
    // For example "发布" with ticked states "0" and "1": the first row passes, the second breaks its
    // rule, and nothing is published.
    for (const auto& rule : rules)
      if (operation == rule.operation && rule.breaks(state)) {
        Alert::show(Value(row->data().get(u"name").toString() + rule.alert));
        return std::nullopt;
      }
    chosen.push_back(row);
  }
  if (chosen.empty()) {
    Alert::show(Value(u"未选中数据！"));
    return std::nullopt;
  }
  return chosen;
}

void Courses::deleteCourses() {
  auto chosen = getSelectedItem(u"删除");
  if (!chosen) return;
  const std::weak_ptr<Courses> weak = std::dynamic_pointer_cast<Courses>(shared_from_this());
  // The rows are held strongly until the answer, so the ids and the removal concern the rows that
  // were confirmed, even if the ticks change meanwhile.
  const auto selected = *chosen;
  RowTools::confirm(u"确定将这" + countText(selected.size()) + u"节排课删除？", [weak, selected] {
    auto ids = ArrayList::make();
    for (const auto& row : selected) ids->addItem(row->data().get(u"auid"));
    Course::dao()->dels(Value(ids), Value(makeFunction([weak, selected](Value done) {
                          if (!done.toBoolean()) {
                            Alert::show(Value(u"删除失败！"));
                            return;
                          }
                          Alert::show(Value(u"删除成功！"));
                          auto self = weak.lock();
                          if (!self || !self->pm()) return;
                          self->untickSelectAll();
                          for (const auto& row : selected)
                            if (self->pm()->getChildIndex(row.get()) >= 0) {
                              self->pm()->removeChild(row.get());
                              row->destory();
                            }
                        })));
  });
}

void Courses::changeState(const std::u16string& operation) {
  auto chosen = getSelectedItem(operation);
  if (!chosen) return;
  // "0" marks a course taken back; being non-empty, it differs from the state of a course that may
  // still be deleted.
  const std::u16string state = operation == u"发布" ? u"1" : u"0";
  const std::weak_ptr<Courses> weak = std::dynamic_pointer_cast<Courses>(shared_from_this());
  const auto selected = *chosen;
  RowTools::confirm(
      u"确定将这" + countText(selected.size()) + u"节排课" + operation + u"？",
      [weak, selected, operation, state] {
        auto maps = ArrayList::make();
        // One map per row in the order of `selected`; stateChanged pairs the answer's flags with
        // the rows by index, so the order must be kept.
        for (const auto& row : selected)
          maps->addItem(Value(
              Record::make({{u"auid", row->data().get(u"auid")}, {u"is_release", Value(state)}})));
        Course::dao()->updates(Value(maps),
                               Value(makeFunction([weak, selected, operation, state](Value a) {
                                 if (auto self = weak.lock())
                                   self->stateChanged(selected, operation, state, a);
                               })));
      });
}

void Courses::stateChanged(const std::vector<std::shared_ptr<CourseItem>>& rows,
                           const std::u16string& operation, const std::u16string& state,
                           const Value& answer) {
  // Null: every row was stored; else one flag per row. A row the server took shows its new
  // state either way.
  auto outcomes = answer.as<ArrayList>();
  // With three rows and an answer of true, false, true the alert reports failure, yet rows 0 and 2
  // still take the new state.
  Alert::show(Value(operation + (answer.isNull() ? u"成功！" : u"失败！")));
  if (answer.isNull()) untickSelectAll();
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool stored =
        answer.isNull() || (outcomes && outcomes->getItemAt(static_cast<int32_t>(i)).toBoolean());
    if (!stored) continue;
    const auto& row = rows[i];
    // A refresh clears the tick; the row keeps it unless "全选" took them all off above.
    const bool ticked = row->getValue().toBoolean();
    // The row's own map is changed so that later checks in getSelectedItem and the editor get the
    // new state without a reload.
    row->data().set(u"is_release", Value(state));
    row->data().set(u"is_release_name", Value(state == u"1" ? u"已发布" : u"未发布"));
    // Either new state is non-empty, which rules out deletion, as in createRow.
    row->showDeleteButton = false;
    row->refresh();
    row->setValue(Value(ticked));
  }
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(Courses::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  c.factory = [] { return std::make_shared<Courses>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::course
