/*
 * Edits one school class: its name and capacity, with counters and two tabs that list its courses
 * and pupils. refresh() builds the page once, and load() then fills the lists if the class is
 * already stored. Changes to the courses gather in courseIds_ and are written only by save(),
 * whereas removing a pupil is stored at once and the count follows through pupilsChanged(). The
 * opener hears of results through the complete and countComplete callbacks. Handlers hold the page
 * weakly, because a reply can arrive after the page has gone.
 */
#include "teacher/manager/clazz/ClazzAdd.h"

#include <cmath>

#include "backstage/course/Clazz.h"
#include "backstage/course/Course.h"
#include "backstage/course/SignUp.h"
#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/component/TextInput.h"
#include "framework/component/VGroup.h"
#include "framework/db/CacheAllDao.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/manager/ListPage.h"
#include "teacher/manager/RowTools.h"
#include "teacher/manager/clazz/ClazzItem.h"
#include "teacher/manager/clazz/ClazzTile.h"
#include "teacher/manager/course/CourseItem.h"
#include "teacher/manager/student/StudentDetail.h"
#include "teacher/manager/student/StudentItem.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::manager::clazz {

using framework::ArrayList;
using framework::component::Label;
using framework::component::PageTop;
using framework::component::TextInput;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::Array;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using plim::backstage::course::Clazz;
using plim::backstage::course::Course;
using plim::backstage::course::SignUp;
using user::UserService;

namespace {

constexpr uint32_t kChosenTab = 0x8CDBF8;
// Sets the prompt in the name field apart from a name that was really entered.
constexpr uint32_t kPromptColor = 0xCCCCCC;

// Read anew at each call, so a query or a save uses the user who is current at that moment.
Value userField(std::u16string_view key) { return UserService::currentUser.get(key); }

// The position of a record id in a list of ids (numbers and their texts alike), or -1.
int32_t indexOfId(const ArrayList& ids, const Value& id) {
  for (int32_t i = 0; i < ids.length(); ++i)
    if (ids.getItemAt(i).looseEquals(id)) return i;
  return -1;
}

}  // namespace

// The id list is made with the page and not in refresh(), so save() and the duplicate check can
// use it without a null test.
ClazzAdd::ClazzAdd(std::u16string rightText)
    : rightText_(std::move(rightText)), courseIds_(ArrayList::make()) {
  setTitle(u"新增班级");
}

ClazzAdd::~ClazzAdd() = default;

std::u16string ClazzAdd::classPath() const { return std::u16string(kClassPath); }

// The presence of the key decides, whatever its value. Loading, the bottom bar, signing up and the
// choice between update and add in save() all hang on this answer.
bool ClazzAdd::existing() const { return data().isRecord() && data().asRecord()->has(u"auid"); }

void ClazzAdd::refresh() {
  // A non-null middle_ means that the page is built. Later calls stop here, so the blocks are not
  // added twice and the lists are not loaded twice.
  if (middle_) {
    Page::refresh();
    return;
  }
  const std::weak_ptr<ClazzAdd> weak = std::dynamic_pointer_cast<ClazzAdd>(shared_from_this());
  auto top = std::make_shared<PageTop>();
  top->setRightTextField(rightText_);
  top->setClickRight(Value(makeFunction([weak] {
    if (auto self = weak.lock()) self->save();
  })));
  setPageTop(Value(top));
  middle_ = std::make_shared<VGroup>();
  middle_->setVerticalScrollEnabled(true);
  middle_->setBackgroundColor(0xF5F5F5);
  middle_->setBackgroundAlpha(1);
  setPageMiddle(Value(middle_));
  buildBottom();
  Page::refresh();
  // Read only after Page::refresh() has run with the top, middle and bottom in place; the top
  // block, the tabs and both lists take their width from it.
  const double w = middle_->width();
  buildTop(w);
  buildTabs(w);
  // Going through pointers to the members lets one loop assign both fields. The lists start at
  // height 0 and get their real height from fitLists().
  for (auto* list : {&courses_, &students_}) {
    *list = std::make_shared<VGroup>();
    (*list)->setWidth(w);
    (*list)->setHeight(0);
    middle_->addChild(*list);
    (*list)->refresh();
  }
  // Comes after the lists are made, since it ends in fitLists(). load() is last because its rows
  // go into those lists and its course count into a tile of the top block.
  chooseTab(u"课程");
  load();
}

void ClazzAdd::destory() {
  // The base class tears the page down while the parts are still held; the resets below then
  // release this page's own references.
  Page::destory();
  middle_.reset();
  topBlock_.reset();
  name_.reset();
  num_.reset();
  courseTile_.reset();
  pupilTile_.reset();
  tabs_.reset();
  courseTab_.reset();
  studentTab_.reset();
  courses_.reset();
  students_.reset();
  addAction_.reset();
  signUpAction_.reset();
}

void ClazzAdd::buildTop(double w) {
  const double r = Theme::ratio;
  const std::weak_ptr<ClazzAdd> weak = std::dynamic_pointer_cast<ClazzAdd>(shared_from_this());
  topBlock_ = std::make_shared<UIComponent>();
  topBlock_->setBackgroundColor(0xFFFFFF);
  topBlock_->setWidth(w);
  topBlock_->setHeight(330 * r);
  const Value d = data();
  // A missing name counts as empty, which selects both the prompt's colour and the prompt itself
  // further down.
  const std::u16string name = d.get(u"name").isNullish() ? u"" : d.get(u"name").toString();

  name_ = std::make_shared<TextInput>();
  name_->setValueField(std::u16string(u"name"));
  name_->setBorder(false);
  name_->setSignStyle(true);
  name_->setHorizontalAlign(u"left");
  name_->setFontSize(Theme::fontSize_big);
  name_->setFontColor(name.empty() ? kPromptColor : Theme::fontColor);
  name_->setWidth(w - 40 * r);
  name_->setHeight(80 * r);
  name_->moveTo(20 * r, 20 * r);
  // The prompt is no name: a focus on it empties the input, leaving it empty brings it back.
  name_->setFocusIn(Value(makeFunction([weak] {
    auto self = weak.lock();
    // Only the exact prompt is cleared, so focusing a field that holds a real name leaves the name
    // alone.
    if (!self || self->name_->getText() != kNamePrompt) return;
    self->name_->setFontColor(Theme::fontColor);
    self->name_->refresh();
    self->name_->setValue(Value(u""));
  })));
  name_->setFocusOut(Value(makeFunction([weak] {
    auto self = weak.lock();
    if (!self || !self->name_->getText().empty()) return;
    self->name_->setFontColor(kPromptColor);
    self->name_->refresh();
    self->name_->setValue(Value(kNamePrompt));
  })));
  topBlock_->addChild(name_);
  name_->refresh();
  // The prompt goes in as the input's actual text, so getText() returns it like a name. That is
  // why the focus handlers and save() compare with kNamePrompt, and why all of them must use the
  // same constant.
  name_->setValue(Value(name.empty() ? std::u16string(kNamePrompt) : name));

  Tool::createImage2(Value(ClazzItem::kCapacityPicture), 56 * r, 56 * r, 20 * r, 127 * r,
                     Value::null(), topBlock_);
  Tool::createLabel(Value(u"班级最大容量"), 220 * r, 70 * r, 86 * r, 120 * r,
                    Value(Record::make({{u"leftMargin", Value(0)}})), topBlock_);
  num_ = std::make_shared<TextInput>();
  num_->setValueField(std::u16string(u"num"));
  num_->setReg(std::u16string(u"integer"));
  num_->setBorderColor(0xE2E2E2);
  num_->setHorizontalAlign(u"center");
  num_->setWidth(160 * r);
  num_->setHeight(60 * r);
  num_->moveTo(310 * r, 125 * r);
  topBlock_->addChild(num_);
  num_->refresh();
  const Value capacity = d.get(u"num");
  // A class without a capacity shows an empty field, and a stored number is put in as text.
  num_->setValue(capacity.isNullish() ? Value(u"") : Value(capacity.toString()));
  Tool::createLabel(Value(u"人"), 60 * r, 70 * r, 480 * r, 120 * r, Value::null(), topBlock_);

  courseTile_ =
      std::make_shared<ClazzTile>(std::u16string(ClazzItem::kCoursePicture), u"目前课程", u"个");
  pupilTile_ =
      std::make_shared<ClazzTile>(std::u16string(ClazzItem::kPupilsPicture), u"学生人数", u"人");
  // The tiles share the width that two margins of 20 leave: at ratio 1 and w 720 each is 340 wide,
  // and they start at 20 and 360.
  double x = 20 * r;
  for (const auto& [tile, key] :
       {std::pair{courseTile_, u"courseNum"}, std::pair{pupilTile_, u"stuNum"}}) {
    tile->setWidth((w - 40 * r) / 2);
    tile->moveTo(x, 210 * r);
    topBlock_->addChild(tile);
    tile->refresh();
    // A class without counters shows 0. The course figure is provisional, as appendCourse()
    // replaces it with the length of courseIds_; the pupil figure stands until pupilsChanged().
    tile->setNumber(d.get(key).isNullish() ? Value(0) : d.get(key));
    x += tile->width();
  }
  middle_->addChild(topBlock_);
  topBlock_->refresh();
}

void ClazzAdd::buildTabs(double w) {
  const double r = Theme::ratio;
  const std::weak_ptr<ClazzAdd> weak = std::dynamic_pointer_cast<ClazzAdd>(shared_from_this());
  tabs_ = std::make_shared<UIComponent>();
  tabs_->setBackgroundAlpha(0);
  tabs_->setWidth(w);
  tabs_->setHeight(100 * r);
  const double tw = 160 * r, th = 60 * r, round = 2 * Theme::cornerRadius;
  // Centres the pair of tabs: at ratio 1 and w 720 they start at 200 and 360 and end at 520, which
  // leaves 200 on either side.
  double x = (w - 2 * tw) / 2;
  for (auto* tab : {&courseTab_, &studentTab_}) {
    const bool first = tab == &courseTab_;
    const std::u16string caption = first ? u"课程" : u"学生";
    *tab = std::make_shared<Label>();
    (*tab)->setWidth(tw);
    (*tab)->setHeight(th);
    (*tab)->moveTo(x, (tabs_->height() - th) / 2);
    (*tab)->setHorizontalAlign(u"center");
    (*tab)->setBackground(true);
    (*tab)->setBorder(true);
    (*tab)->setBorderColor(kChosenTab);
    (*tab)->setCornerRadius(
        Value(first ? Array::of({Value(round), Value(0), Value(round), Value(0)})
                    : Array::of({Value(0), Value(round), Value(0), Value(round)})));
    (*tab)->setClick(Value(makeFunction([weak, caption] {
      if (auto self = weak.lock()) self->chooseTab(caption);
    })));
    tabs_->addChild(*tab);
    (*tab)->refresh();
    (*tab)->setValue(Value(caption));
    x += tw;
  }
  middle_->addChild(tabs_);
  tabs_->refresh();
}

void ClazzAdd::buildBottom() {
  const double r = Theme::ratio;
  const std::weak_ptr<ClazzAdd> weak = std::dynamic_pointer_cast<ClazzAdd>(shared_from_this());
  // A class that is not stored yet has no id to sign a pupil up for, so it gets the add button
  // alone. signUpAction_ then stays null.
  if (!existing()) {
    auto button =
        Tool::createPageButtom_Button(0xFFFFFF, true, Theme::systemColor, Theme::systemColor,
                                      Value(u"添加课程"), Value(makeFunction([weak] {
                                        if (auto self = weak.lock()) self->addCourse();
                                      })));
    addAction_ = button;
    setPageBottom(Value(button));
    return;
  }
  auto bar = std::make_shared<UIComponent>();
  bar->setBackgroundColor(0xFFFFFF);
  bar->setWidth(720 * r);
  bar->setHeight(100 * r);
  // Each icon takes half of the bar, 360 of the 720 design pixels, with the add icon on the left.
  // The flag add picks the picture, caption, position and action, so one loop body serves both.
  for (auto* action : {&addAction_, &signUpAction_}) {
    const bool add = action == &addAction_;
    *action = Tool::createIcon(
        Value(Record::make(
            {{u"icon", Value(add ? u"images/top/add.png" : u"images/manager/signup.png")},
             {u"direction", Value(u"right")},
             {u"horizontalAlign", Value(u"center")}})),
        Value(add ? u"添加课程" : u"报名"), 360 * r, 50 * r, add ? 0 : 360 * r, 25 * r);
    // An icon that could not be made is left out, and colourActions() passes over it as well.
    if (!*action) continue;
    (*action)->setClick(Value(makeFunction([weak, add] {
      auto self = weak.lock();
      if (!self) return;
      // The colours change before the action runs, so the tapped icon is already marked when
      // another page opens on top.
      self->colourActions(add);
      if (add)
        self->addCourse();
      else
        self->signUp();
    })));
    bar->addChild(*action);
  }
  // Has to wait until both icons exist, and starts with the add icon marked.
  colourActions(true);
  setPageBottom(Value(bar));
}

void ClazzAdd::colourActions(bool addChosen) {
  for (const auto& [action, chosen] :
       {std::pair{addAction_, addChosen}, std::pair{signUpAction_, !addChosen}}) {
    // For a class not yet stored, addAction_ is the page button that got its colours when it was
    // created, so it must not be recoloured here.
    if (!action || !existing()) continue;
    const uint32_t colour = chosen ? Theme::systemColor : 0x999999;
    action->setProperty(u"fontColor", Value(colour));
    action->setProperty(u"targetColor", Value(colour));
    // The picture takes its colour when it loads.
    action->setProperty(u"icon", action->getProperty(u"icon"));
    action->refresh();
  }
}

void ClazzAdd::chooseTab(const std::u16string& tab) {
  // Any other text is ignored; if it were stored in tab_, fitLists() would match neither list and
  // hide both.
  if (tab != u"课程" && tab != u"学生") return;
  tab_ = tab;
  for (const auto& [label, chosen] :
       {std::pair{courseTab_, tab == u"课程"}, std::pair{studentTab_, tab == u"学生"}}) {
    if (!label) continue;
    label->setBackgroundColor(chosen ? kChosenTab : 0xFFFFFF);
    label->setFontColor(chosen ? 0xFFFFFF : 0x999999);
    label->refresh();
  }
  fitLists();
}

// Gives the chosen list the height of its rows and collapses the other to 0, since hiding alone
// would not take its height away. It has to run after each change of tab and after rows are added
// or removed, or the list keeps its old height.
void ClazzAdd::fitLists() {
  for (const auto& [list, shown] :
       {std::pair{courses_, tab_ == u"课程"}, std::pair{students_, tab_ == u"学生"}}) {
    if (!list) continue;
    list->setVisible(shown);
    // The measurement must come before realHeight() is read, so that the height includes the
    // latest rows.
    list->calculateWH();
    const double h = shown && list->numChildren() > 0 ? list->realHeight() : 0;
    // An empty list, or a height that is not a finite number, ends up as 0 and never reaches the
    // layout.
    list->sizeChange(list->width(), std::isfinite(h) ? h : 0);
  }
}

void ClazzAdd::load() {
  // A new class has nothing stored to fetch, so its lists start empty.
  if (!existing()) return;
  const std::weak_ptr<ClazzAdd> weak = std::dynamic_pointer_cast<ClazzAdd>(shared_from_this());
  Clazz::getCoursesAndStudents(data().get(u"auid"), Value(makeFunction([weak](Value both) {
                                 auto self = weak.lock();
                                 if (!self || both.isNullish()) return;
                                 // The reply holds the courses at 0 and the pupils at 1. If either
                                 // is not a list, its loop is skipped and the other one is still
                                 // shown.
                                 auto courses = both.at(0).as<ArrayList>();
                                 auto pupils = both.at(1).as<ArrayList>();
                                 for (int32_t i = 0; courses && i < courses->length(); ++i)
                                   self->appendCourse(courses->getItemAt(i));
                                 for (int32_t i = 0; pupils && i < pupils->length(); ++i)
                                   self->appendStudent(pupils->getItemAt(i));
                                 // One call after both loops is enough, because the append methods
                                 // do not resize the lists themselves.
                                 self->fitLists();
                               })));
}

// Adds the row and its id together, so courses_ and courseIds_ stay in step and the tile can show
// the length of the id list. It does not look for duplicates: addCourse() does that before
// calling. The caller runs fitLists() afterwards.
void ClazzAdd::appendCourse(const Value& course) {
  const std::weak_ptr<ClazzAdd> weak = std::dynamic_pointer_cast<ClazzAdd>(shared_from_this());
  auto row = std::make_shared<course::CourseItem>();
  row->setData(course);
  row->showDeleteButton = true;
  row->setWidth(courses_->width());
  row->setBackgroundColor(0xFFFFFF);
  row->setClick(Value(makeFunction([weak](Value ui, Value event) {
    auto self = weak.lock();
    auto tapped = ui.as<course::CourseItem>();
    if (self && tapped) self->courseTapped(tapped, event);
  })));
  courses_->addChild(row);
  row->refresh();
  courseIds_->addItem(course.get(u"auid"));
  courseTile_->setNumber(Value(courseIds_->length()));
}

// Unlike appendCourse(), this leaves the counter alone, because the pupil figure comes from the
// class's "stuNum". load() can therefore add pupils who are already counted, while signUp() raises
// the figure itself through pupilsChanged(1).
void ClazzAdd::appendStudent(const Value& pupil) {
  const std::weak_ptr<ClazzAdd> weak = std::dynamic_pointer_cast<ClazzAdd>(shared_from_this());
  auto row = std::make_shared<student::StudentItem>();
  row->setData(pupil);
  row->needClazzInfo = false;
  row->showDeleteButton = true;
  row->setWidth(students_->width());
  row->setClick(Value(makeFunction([weak](Value ui, Value event) {
    auto self = weak.lock();
    auto tapped = ui.as<student::StudentItem>();
    if (self && tapped) self->studentTapped(tapped, event);
  })));
  students_->addChild(row);
  row->refresh();
}

void ClazzAdd::courseTapped(const std::shared_ptr<course::CourseItem>& row, const Value& event) {
  // A tap elsewhere on the row does nothing.
  if (!RowTools::inDeleteZone(*row, event)) return;
  const std::weak_ptr<ClazzAdd> weak = std::dynamic_pointer_cast<ClazzAdd>(shared_from_this());
  const std::weak_ptr<course::CourseItem> weakRow = row;
  RowTools::confirm(u"确定删除" + row->data().get(u"name").toString() + u"课程？", [weak, weakRow] {
    auto self = weak.lock();
    auto r = weakRow.lock();
    if (!self || !r) return;
    // The position is looked up once the user has confirmed and not at the tap, since the ids may
    // have shifted while the question was open.
    const int32_t found = indexOfId(*self->courseIds_, r->data().get(u"auid"));
    if (found < 0) {
      Alert::show(Value(u"删除失败！"));
      return;
    }
    // This changes the page only; the stored class keeps the course until save() writes
    // courseIds_.
    self->courseIds_->removeItemAt(found);
    Alert::show(Value(u"删除成功！"));
    // The row leaves the list before it is destroyed, and the list is fitted last so that it
    // closes the gap.
    self->courses_->removeChild(r.get());
    r->destory();
    self->courseTile_->setNumber(Value(self->courseIds_->length()));
    self->fitLists();
  });
}

// Removes a pupil in three steps: confirm, update the sign-up record, then drop the row. Unlike a
// removed course, this is stored at once and does not wait for save().
void ClazzAdd::studentTapped(const std::shared_ptr<student::StudentItem>& row, const Value& event) {
  if (!RowTools::inDeleteZone(*row, event)) return;
  const std::weak_ptr<ClazzAdd> weak = std::dynamic_pointer_cast<ClazzAdd>(shared_from_this());
  const std::weak_ptr<student::StudentItem> weakRow = row;
  RowTools::confirm(
      u"确定将" + row->data().get(u"bname").toString() + u"学生移除？", [weak, weakRow] {
        auto r = weakRow.lock();
        // The record's id is read from the row, so without the row there is nothing to update.
        if (!r) return;
        SignUp::dao()->update(r->data().get(u"auid"), Value(Record::make({{u"tag", Value(u"1")}})),
                              Value(makeFunction([weak, weakRow](Value done) {
                                if (!done.toBoolean()) {
                                  Alert::show(Value(u"移除失败！"));
                                  return;
                                }
                                // Shown before the page is looked up, so the user learns the
                                // result even if the page has closed meanwhile.
                                Alert::show(Value(u"移除成功！"));
                                auto self = weak.lock();
                                auto gone = weakRow.lock();
                                if (!self) return;
                                // The row may have left the list while the update ran; the index
                                // test keeps it from being removed and destroyed a second time.
                                if (gone && self->students_->getChildIndex(gone.get()) >= 0) {
                                  self->students_->removeChild(gone.get());
                                  gone->destory();
                                }
                                self->pupilsChanged(-1);
                              })));
      });
}

// Takes +1 after a sign-up and -1 after a removal. The sum is set in d first, because the tile and
// the opener's callback both take it from there: a "stuNum" of 12 with delta -1 shows 11.
// countComplete is optional.
void ClazzAdd::pupilsChanged(int delta) {
  const Value d = data();
  d.set(u"stuNum", Value(d.get(u"stuNum").toNumber() + delta));
  pupilTile_->setNumber(d.get(u"stuNum"));
  fitLists();
  if (countComplete) countComplete(d);
}

void ClazzAdd::addCourse() {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  auto picker = std::make_shared<ListPage>();
  picker->setTitle(u"选择课程");
  const std::weak_ptr<ClazzAdd> weak = std::dynamic_pointer_cast<ClazzAdd>(shared_from_this());
  const std::weak_ptr<Application> weakStack = stack;
  picker->clickComplete = Value(makeFunction([weak, weakStack](Value course) {
    auto self = weak.lock();
    if (!self) return;
    // A duplicate leaves the picker open so that another course can be tapped; only a course that
    // was really added leads back to this page.
    if (indexOfId(*self->courseIds_, course.get(u"auid")) >= 0) {
      Alert::show(Value(u"不能添加重复的课程！"));
      return;
    }
    self->appendCourse(course);
    self->fitLists();
    if (auto s = weakStack.lock()) s->back();
  }));
  // The picker opens empty and the query fills it later. Its reply holds the picker weakly, as the
  // user may have gone back by then.
  stack->addPage(picker);
  const std::weak_ptr<ListPage> weakPicker = picker;
  Course::queryAll(
      Value(ArrayList::make(Value(Array::of(
          {Value(Array::of({Value(u"organization_id"), Value(u"="), userField(u"org_id")}))})))),
      Value::null(), Value::null(), Value(makeFunction([weakPicker](Value list) {
        auto p = weakPicker.lock();
        auto courses = list.as<ArrayList>();
        // A reply that holds no list is shown as an empty one, so the picker is not handed null.
        if (p) p->setDataProvider(courses ? courses : ArrayList::make());
      })));
}

void ClazzAdd::signUp() {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  // The form needs the id of a stored class for "clazz_id", so for a new one nothing opens.
  if (!stack || !existing()) return;
  const Value d = data();
  auto form = std::make_shared<student::StudentDetail>();
  form->setTitle(std::u16string(student::StudentDetail::kSignUpTitle));
  // Prefills the form with the current user's organization and this class. The class name and
  // courses come from the page's data and not from the inputs, so edits not yet saved do not reach
  // the form.
  form->setData(
      Value(Record::make({{u"operate_id", userField(u"id")},
                          {u"organization_id", userField(u"org_id")},
                          {u"organization_name", userField(u"org_name")},
                          {u"clazz_id", d.get(u"auid")},
                          {u"clazz_name", d.get(u"name")},
                          {u"course_ids", Value(Clazz::getCouresIds(d.get(u"course_ids")))},
                          {u"relation_name", Value(u"妈妈")}})));
  const std::weak_ptr<ClazzAdd> weak = std::dynamic_pointer_cast<ClazzAdd>(shared_from_this());
  const std::weak_ptr<Application> weakStack = stack;
  form->complete = [weak, weakStack](const Value& pupil) {
    // Going back comes before the page is looked up, so the form closes even if this page no
    // longer exists.
    if (auto s = weakStack.lock()) s->back();
    auto self = weak.lock();
    if (!self) return;
    // The row is added first and its tab opened next, so the new pupil is in view; pupilsChanged()
    // then updates the counter, fits the lists once more and tells the opener.
    self->appendStudent(pupil);
    self->chooseTab(u"学生");
    self->pupilsChanged(1);
  };
  stack->addPage(form);
}

// Stores the class: an existing one is updated by its id, a new one is added once its name has
// been found free. Nothing is sent without a real name, and the opener hears through complete only
// after the store has succeeded.
void ClazzAdd::save() {
  const std::u16string name = name_ ? name_->getText() : u"";
  if (name.empty() || name == kNamePrompt) {
    Alert::show(Value(u"请输入班级名称"));
    return;
  }
  auto map = Record::make({{u"name", Value(name)},
                           {u"num", Value(num_ ? num_->getText() : u"")},
                           {u"course_ids", Value(courseIds_)},
                           {u"courseNum", Value(courseIds_->length())}});
  const std::weak_ptr<ClazzAdd> weak = std::dynamic_pointer_cast<ClazzAdd>(shared_from_this());
  if (existing()) {
    const Value id = data().get(u"auid");
    // The opener receives this map as the class's record, so the pupil count has to travel with it
    // even though this form does not edit it.
    map->set(u"stuNum", data().get(u"stuNum"));
    Clazz::dao()->update(id, Value(map), Value(makeFunction([weak, map, id](Value stored) {
                           if (!stored.toBoolean()) {
                             Alert::show(Value(u"保存失败！"));
                             return;
                           }
                           // The row opens its class again with this map: it keeps the id.
                           if (!map->has(u"auid")) map->set(u"auid", id);
                           auto self = weak.lock();
                           // The second argument tells the opener what happened: false for a
                           // changed class, true for a new one.
                           if (self && self->complete) self->complete(Value(map), false);
                         })));
    return;
  }
  map->set(u"org_id", userField(u"org_id"));
  map->set(u"creator", userField(u"id"));
  // Looks for a class of the same name in the same organization before adding. The add is nested
  // in the reply because the lookup is asynchronous; started next to it, it would run before the
  // answer is known.
  Clazz::dao()->getUnique_Array(u"index", Value(Array::of({userField(u"org_id"), Value(name)})),
                                Value(makeFunction([weak, map, name](Value found) {
                                  if (!found.isNullish()) {
                                    Alert::show(Value(u"本机构已存在同名的班级" + name));
                                    return;
                                  }
                                  Clazz::dao()->add(
                                      Value(map), Value(makeFunction([weak](Value added) {
                                        auto clazz = added.as<Clazz>();
                                        // Success is judged by the reply being a Clazz; anything
                                        // else is reported as a failure and the opener is not
                                        // called.
                                        if (!clazz) {
                                          Alert::show(Value(u"添加失败！"));
                                          return;
                                        }
                                        auto self = weak.lock();
                                        if (self && self->complete)
                                          self->complete(Value(clazz->getData2()), true);
                                      })));
                                })));
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(ClazzAdd::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  // Creates the page without an argument, so the text at its top right is the constructor's
  // default.
  c.factory = [] { return std::make_shared<ClazzAdd>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::clazz
