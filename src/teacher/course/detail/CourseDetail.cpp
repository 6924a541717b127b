/*
 * Shows one lesson with its pupils as tiles and leads the teacher from entering performance to
 * assigning homework. refresh() builds the page once and asks for the pupils; pupilsCame() then
 * adds the count, the button and the grid. The other pages report back through performed(),
 * assigned() and enrolled(), which update the pupils' flags and the three page-wide flags and then
 * call applyRule(). The button's caption is itself the state: buttonRule() picks it and
 * buttonClick() branches on it. Callbacks hold the page weakly, and methods that a late reply can
 * reach test the fields destory() clears.
 */
#include "teacher/course/detail/CourseDetail.h"

#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/component/Table.h"
#include "framework/component/VGroup.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/PopUpWindow.h"
#include "framework/system/Theme.h"
#include "platform/display/Shape.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/course/CourseService.h"
#include "teacher/course/detail/AddStudent.h"
#include "teacher/course/detail/Detail.h"
#include "teacher/course/detail/DetailMiddle.h"
#include "teacher/course/detail/StudentItem.h"
#include "teacher/perform/ClassPerform.h"
#include "teacher/perform/ClassService.h"
#include "teacher/perform/PerformRegister.h"
#include "teacher/perform/detail/StudentSinglePerform.h"
#include "teacher/work/Homework.h"

namespace orvo::teacher::course::detail {

using framework::ArrayList;
using framework::component::Label;
using framework::component::PageTop;
using framework::component::Table;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Alert;
using framework::system::Application;
using framework::system::PopUpWindow;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

namespace {

// These captions are compared as well as shown: buttonClick() branches on the button's text and
// the alert handlers on the label they receive. Setting and testing must both go through these
// constants, or a tap finds no branch.
constexpr char16_t kEntry[] = u"表现录入";
constexpr char16_t kAssign[] = u"布置作业";
constexpr char16_t kNext[] = u"下一步";
constexpr char16_t kGoEnter[] = u"去录入";

bool flag(const Value& pupil, std::u16string_view key) { return pupil.get(key).toBoolean(); }

// Whether `pupils` (a list of LessonPupil) holds the pupil with that baby_id.
bool holds(const Value& pupils, const Value& babyId) {
  // A value that is no list holds nobody, so callers may pass a reply unchecked.
  auto list = pupils.as<ArrayList>();
  return list && !list->getItemByField(u"baby_id", babyId).isNullish();
}

// A row of the menu panel: the picture and the caption; tinted while touched when it acts.
std::shared_ptr<UIComponent> menuRow(const char16_t* picture, const char16_t* caption, double w,
                                     double y, const Value& click) {
  const double r = Theme::ratio;
  // The label itself is the row, and the picture is placed in its left margin of 90 design pixels:
  // it starts at 30 and ends at 70.
  auto row = Tool::createLabel(Value(caption), w, 80 * r, 0, y,
                               Value(Record::make({{u"leftMargin", Value(90 * r)},
                                                   {u"fontColor", Value(0xFFFFFF)},
                                                   {u"background", Value(true)},
                                                   {u"backgroundAlpha", Value(0)}})),
                               nullptr);
  Tool::createImage(Value(picture), 40 * r, 40 * r, 30 * r, 20 * r, row);
  // A null click makes a plain row, with neither a tint nor a handler.
  if (!click.isNullish()) {
    row->setMouseOverrideEffect(true);
    row->setMouseOverColor(0xFFFFFF);
    row->setMouseOverAlpha(0.2);
    row->setClick(click);
  }
  return row;
}

}  // namespace

CourseDetail::CourseDetail() : selectedStudents_(ArrayList::make()) { setTitle(u"课程详情"); }

CourseDetail::~CourseDetail() = default;

std::u16string CourseDetail::classPath() const { return std::u16string(kClassPath); }

// For a finished lesson the order of the tests matters: work for all ends the flow, whatever the
// other flags say. With three pupils of whom one has a performance, neither "all" nor "none"
// holds, so the caption stays and the button is enabled. In an unfinished lesson only the enabled
// state changes: the button is live until all have a performance.
CourseDetail::Button CourseDetail::buttonRule(bool finished, Button current, bool allHasWork,
                                              bool allHasPerform, bool allNoPerform) {
  if (finished) {
    if (allHasWork) return {current.text, false};
    if (allNoPerform) return {kEntry, true};
    if (allHasPerform) return {kAssign, true};
    return {current.text, true};
  }
  return {current.text, !allHasPerform};
}

// Read from the lesson's data at each call and not cached, so applyRule() works with the state the
// record has at that moment.
bool CourseDetail::finished() const { return data().get(u"state").toString() == kFinished; }

void CourseDetail::refresh() {
  const bool first = !body_;
  const std::weak_ptr<CourseDetail> weak =
      std::dynamic_pointer_cast<CourseDetail>(shared_from_this());
  if (first) {
    auto bar = std::make_shared<PageTop>();
    bar->setMoreImage(std::u16string(kMenuImage));
    bar->setClickRight(Value(platform::value::makeFunction([weak](Value, Value) {
      if (auto self = weak.lock()) self->openMenu();
    })));
    setPageTop(Value(bar));
    body_ = std::make_shared<VGroup>();
    body_->setVerticalScrollEnabled(true);
    body_->setBackground(true);
    body_->setBackgroundColor(0xFFFFFF);
    body_->setBackgroundAlpha(1);
    setPageMiddle(Value(body_));
  }
  Page::refresh();
  // The parts below are built once, after Page::refresh(), because they take their width from the
  // body that the page has laid out. The lesson must therefore be set with setData() before the
  // first refresh().
  if (!first) return;
  const double r = Theme::ratio;
  const double w = body_->width();
  const Value lesson = data();
  detail_ = std::make_shared<Detail>();
  detail_->setWidth(w);
  detail_->setData(lesson);
  detail_->refresh();
  body_->addChild(detail_);
  body_->addChild(Tool::createGapUI(Theme::systemBackgroundColor, w, 20 * r));
  middle_ = std::make_shared<DetailMiddle>();
  middle_->setWidth(w);
  middle_->setData(lesson);
  middle_->refresh();
  body_->addChild(middle_);
  body_->addChild(Tool::createGapUI(Theme::systemBackgroundColor, w, 20 * r));
  // The pupils come by a separate request, so the page has no button, count or grid until
  // pupilsCame() runs.
  CourseService::queryAllClassStudent(lesson.get(u"auid"), lesson.get(u"class_id"),
                                      lesson.get(u"attend_time"), lesson.get(u"finish_time"),
                                      Value(platform::value::makeFunction([weak](Value reply) {
                                        if (auto self = weak.lock()) self->pupilsCame(reply);
                                      })));
}

void CourseDetail::destory() {
  // The menu is shown through PopUpWindow and is not a child of this page, so it is closed
  // separately. The weak pointer gives null if it is already gone.
  if (auto panel = menu_.lock()) PopUpWindow::close(panel);
  Page::destory();
  // With these null, a late pupilsCame() returns at once, applyRule() finds no button, and tiles()
  // returns an empty vector.
  body_.reset();
  detail_.reset();
  middle_.reset();
  count_.reset();
  button_.reset();
  grid_.reset();
}

void CourseDetail::pupilsCame(const Value& reply) {
  // The grid doubles as the mark that the pupils have been built; a second reply would otherwise
  // add another row and grid.
  if (!body_ || grid_) return;
  const double r = Theme::ratio;
  const double w = body_->width();
  const std::weak_ptr<CourseDetail> weak =
      std::dynamic_pointer_cast<CourseDetail>(shared_from_this());
  auto list = reply.as<ArrayList>();
  // A reply that is no list becomes an empty one, so the count shows 0 and pupils can still be
  // added by enrolled().
  students_ = list ? list : ArrayList::make();

  auto row = std::make_shared<UIComponent>();
  row->setWidth(w);
  row->setHeight(100 * r);
  row->refresh();
  Tool::createImage(Value(u"images/course/studentnum.png"), 40 * r, 40 * r, 30 * r, 30 * r, row);
  count_ = Tool::createLabel(Value(u""), 360 * r, 100 * r, 80 * r, 0, Value::null(), row);
  button_ = Tool::createLabel(
      Value(finished() ? kAssign : kEntry), 180 * r, 64 * r, w - 210 * r, 18 * r,
      Value(Record::make({{u"horizontalAlign", Value(u"center")},
                          {u"fontColor", Value(0xFFFFFF)},
                          {u"background", Value(true)},
                          {u"backgroundColor", Value(static_cast<int32_t>(Theme::systemColor))},
                          {u"backgroundAlpha", Value(1)}})),
      row);
  button_->setCornerRadius(Value(8 * r));
  button_->setClick(Value(platform::value::makeFunction([weak] {
    if (auto self = weak.lock()) self->buttonClick();
  })));
  body_->addChild(row);

  grid_ = std::make_shared<Table>();
  grid_->setOrientation(u"horizontal");
  grid_->setWidth(w);
  grid_->setLeft(30 * r);
  grid_->setRight(30 * r);
  grid_->setTop(10 * r);
  grid_->setBottom(30 * r);
  grid_->setGridWidth(100 * r);
  grid_->setGridHeight(120 * r);
  grid_->setGridHGap(20 * r);
  grid_->setGridVGap(20 * r);
  grid_->refresh();
  for (int32_t i = 0; i < students_->length(); ++i) {
    const Value pupil = students_->getItemAt(i);
    count(pupil);
    addTile(pupil);
  }
  // Called once the tiles are in, and again in enrolled() after more are added, so that the
  // table's height follows its content.
  grid_->toRealHealHeight();
  body_->addChild(grid_);
  count_->setValue(Value(u"上课学生（" + Value(students_->length()).toString() + u"）"));
  // Comes last, since it needs the button from above and the flags that count() has set from the
  // pupils.
  applyRule();
}

// Only lowers flags, so pupils can be added one at a time in any order. A pupil with a performance
// but no work, followed by one with neither, leaves all three flags false. Raising a flag again
// takes a full pass over the tiles, as in performed() and assigned().
void CourseDetail::count(const Value& pupil) {
  if (!flag(pupil, u"hasWork")) allHasWork_ = false;
  if (flag(pupil, u"hasPerform"))
    allNoPerform_ = false;
  else
    allHasPerform_ = false;
}

void CourseDetail::addTile(const Value& pupil) {
  const double r = Theme::ratio;
  const std::weak_ptr<CourseDetail> weak =
      std::dynamic_pointer_cast<CourseDetail>(shared_from_this());
  auto tile = std::make_shared<StudentItem>();
  // The three names tell the tile which fields of the pupil's record hold its picture, its caption
  // and its value.
  tile->itemIconField = u"baby_portrait";
  tile->itemLabelField = u"baby_name";
  tile->itemValueField = u"baby_id";
  tile->setWidth(100 * r);
  tile->setHeight(120 * r);
  tile->setData(pupil);
  // Two separate callbacks: clickFun leads to the pupil's performance, clickComplete to the
  // handling of a changed selection. The grid owns the tiles and the page owns the grid, so a
  // strong pointer to the page here would form a cycle.
  tile->clickFun = Value(platform::value::makeFunction([weak](Value ui) {
    auto self = weak.lock();
    auto t = ui.as<StudentItem>();
    if (self && t) self->tileClick(t);
  }));
  tile->clickComplete = Value(platform::value::makeFunction([weak](Value ui) {
    auto self = weak.lock();
    auto t = ui.as<StudentItem>();
    if (self && t) self->tileToggled(t);
  }));
  tile->refresh();
  grid_->addChild(tile);
}

// Returns a copy of the pointers in grid order and skips children that are not StudentItem.
// Without a grid it is empty, so callers can loop over it without a test.
std::vector<std::shared_ptr<StudentItem>> CourseDetail::tiles() const {
  std::vector<std::shared_ptr<StudentItem>> out;
  for (int i = 0; grid_ && i < grid_->numChildren(); ++i)
    if (auto t = std::dynamic_pointer_cast<StudentItem>(grid_->getChildAt(i))) out.push_back(t);
  return out;
}

void CourseDetail::applyRule() {
  if (!button_) return;
  // The button's own caption and enabled state are the input, so a caller that wants another
  // starting caption sets it before this call, as assigned() does.
  const Button now{button_->getText(), button_->enabled()};
  const Button next = buttonRule(finished(), now, allHasWork_, allHasPerform_, allNoPerform_);
  if (next.text != now.text) button_->setValue(Value(next.text));
  button_->setEnabled(next.enabled);
  // The colour follows the enabled state and is drawn by drawSkin(), so both are set before it.
  button_->setBackgroundColor(next.enabled ? Theme::systemColor : kDisabledColor);
  button_->drawSkin();
}

void CourseDetail::push(const std::shared_ptr<UIComponent>& page) {
  if (auto stack = std::dynamic_pointer_cast<Application>(application())) stack->addPage(page);
}

void CourseDetail::buttonClick() {
  if (!button_) return;
  const std::u16string text = button_->getText();
  const std::weak_ptr<CourseDetail> weak =
      std::dynamic_pointer_cast<CourseDetail>(shared_from_this());
  // The alert hands over the label that was tapped; only kGoEnter starts the entry, and closing
  // the alert another way changes nothing.
  const Value goEnter(platform::value::makeFunction([weak](Value label) {
    auto self = weak.lock();
    if (self && label.toString() == kGoEnter) self->entry();
  }));
  if (text == kEntry) {
    entry();
  } else if (text == kAssign) {
    bool any = false;
    for (const auto& tile : tiles()) {
      const Value pupil = tile->data();
      // Homework needs a performance and is given once. Of three pupils, one without a
      // performance, one with work already and one with a performance only, just the last becomes
      // selectable.
      if (!flag(pupil, u"hasPerform") || flag(pupil, u"hasWork")) continue;
      tile->setCanSelect(true);
      any = true;
    }
    // The caption moves on to kNext only if at least one tile can be chosen; otherwise the teacher
    // is offered the way to the entry and the caption stays.
    if (any)
      button_->setValue(Value(kNext));
    else
      Alert::show(Value(u"先录入学生表现"), goEnter,
                  Value(platform::value::Array::of({Value(kGoEnter)})));
  } else if (text == kNext) {
    // The list is null after assigned() has dropped it, so null and empty both count as no choice.
    if (!selectedStudents_ || selectedStudents_->length() == 0) {
      Alert::show(Value(u"请选择学生！"));
      return;
    }
    auto chooser = std::make_shared<work::Homework>();
    chooser->course_plan_id = data().get(u"auid");
    chooser->selectedStudents = Value(selectedStudents_);
    // Homework reports the pupils through this function, and assigned() then ends the selection.
    chooser->completeFun = Value(platform::value::makeFunction([weak](Value pupils) {
      if (auto self = weak.lock()) self->assigned(pupils);
    }));
    push(chooser);
  }
}

// Asks first whether the lesson already has a class performance, since that decides the page: none
// opens ClassPerform, an existing record opens PerformRegister with it. Both get the same handler,
// so performed() runs whichever way the teacher came.
void CourseDetail::entry() {
  const std::weak_ptr<CourseDetail> weak =
      std::dynamic_pointer_cast<CourseDetail>(shared_from_this());
  perform::ClassService::queryClassPerform(
      data().get(u"auid"), Value(platform::value::makeFunction([weak](Value record) {
        auto self = weak.lock();
        if (!self) return;
        const Value handler(platform::value::makeFunction([weak](Value pupils) {
          if (auto page = weak.lock()) page->performed(pupils);
        }));
        if (record.isNullish()) {
          auto page = std::make_shared<perform::ClassPerform>();
          page->addComplete = handler;
          page->setData(self->data());
          self->push(page);
        } else {
          auto page = std::make_shared<perform::PerformRegister>();
          page->classPerform = record;
          page->addComplete = handler;
          page->setData(self->data());
          self->push(page);
        }
      })));
}

void CourseDetail::tileClick(const std::shared_ptr<StudentItem>& tile) {
  const Value pupil = tile->data();
  const std::weak_ptr<CourseDetail> weak =
      std::dynamic_pointer_cast<CourseDetail>(shared_from_this());
  // The pupil's own flag saves a request: without a performance the teacher is offered the entry
  // straight away.
  if (!flag(pupil, u"hasPerform")) {
    Alert::show(Value(u"还没有该学生的课堂表现"),
                Value(platform::value::makeFunction([weak](Value label) {
                  auto self = weak.lock();
                  if (self && label.toString() == kGoEnter) self->entry();
                })),
                Value(platform::value::Array::of({Value(kGoEnter)})));
    return;
  }
  CourseService::queryPerformByCoursePlanId(
      data().get(u"auid"), pupil.get(u"baby_id"),
      Value(platform::value::makeFunction([weak](Value record) {
        auto self = weak.lock();
        if (!self) return;
        // The flag says there is a performance but the query finds no record for this pupil, which
        // is reported as absence.
        if (record.isNullish()) {
          Alert::show(Value(u"该学生缺勤！"));
          return;
        }
        auto page = std::make_shared<perform::detail::StudentSinglePerform>();
        page->setData(record);
        self->push(page);
      })));
}

void CourseDetail::tileToggled(const std::shared_ptr<StudentItem>& tile) {
  const Value pupil = tile->data();
  if (flag(pupil, u"hasWork")) {
    // The tile has already switched itself on, so the selection is taken back before the message.
    tile->setValue(Value(false));
    Alert::show(Value(u"已布置作业！"));
    return;
  }
  // The tile's value is the state after the tap: true adds the pupil, false removes it.
  if (tile->getValue().toBoolean()) {
    if (!selectedStudents_) selectedStudents_ = ArrayList::make();
    selectedStudents_->addItem(pupil);
  } else if (selectedStudents_) {
    // Looked up by baby_id and not by identity of the record; a negative index means the pupil was
    // not in the list.
    const int32_t at = selectedStudents_->indexOfByPro(u"baby_id", pupil.get(u"baby_id"));
    if (at >= 0) selectedStudents_->removeItemAt(at);
  }
}

void CourseDetail::performed(const Value& pupils) {
  auto list = pupils.as<ArrayList>();
  // An empty or missing list leaves flags and button untouched, which lets the next line take for
  // granted that somebody has a performance.
  if (!list || list->length() == 0) return;
  allNoPerform_ = false;
  // Set to true first and lowered by any tile without the flag. With three pupils and a list
  // naming two of them, it ends true only if the third had a performance before.
  allHasPerform_ = true;
  for (const auto& tile : tiles()) {
    const Value pupil = tile->data();
    // Marked before the test below reads the flag, so pupils just reported and those marked
    // earlier count alike.
    if (holds(pupils, pupil.get(u"baby_id"))) pupil.set(u"hasPerform", Value(true));
    if (!flag(pupil, u"hasPerform")) allHasPerform_ = false;
  }
  applyRule();
}

void CourseDetail::assigned(const Value& pupils) {
  // Recomputed over all tiles in the same way as allHasPerform_ in performed().
  allHasWork_ = true;
  for (const auto& tile : tiles()) {
    const Value pupil = tile->data();
    if (holds(pupils, pupil.get(u"baby_id"))) {
      pupil.set(u"hasWork", Value(true));
      // The tile is deselected and disabled, since a pupil gets homework only once; drawSkin()
      // then shows its new look.
      tile->setValue(Value(false));
      tile->setEnabled(false);
      tile->drawSkin();
    }
    if (!flag(pupil, u"hasWork")) allHasWork_ = false;
  }
  // The list is dropped, not emptied, because it was passed on to the Homework page. tileToggled()
  // makes a new one at the next choice.
  selectedStudents_.reset();
  // Has to come before applyRule(): the rule may keep the current caption, and the button would
  // then stay on kNext with no pupils chosen.
  if (button_) button_->setValue(Value(kAssign));
  applyRule();
}

// Adds to the lists and flags already there instead of loading the page again. A new pupil without
// a performance lowers allHasPerform_, so in an unfinished lesson a button that was disabled
// becomes enabled again.
void CourseDetail::enrolled(const Value& pupils) {
  auto list = pupils.as<ArrayList>();
  if (!list || !students_ || !grid_) return;
  for (int32_t i = 0; i < list->length(); ++i) {
    const Value pupil = list->getItemAt(i);
    students_->addItem(pupil);
    count(pupil);
    addTile(pupil);
  }
  grid_->toRealHealHeight();
  if (count_)
    count_->setValue(Value(u"上课学生（" + Value(students_->length()).toString() + u"）"));
  applyRule();
}

void CourseDetail::openMenu() {
  const double r = Theme::ratio;
  const std::weak_ptr<CourseDetail> weak =
      std::dynamic_pointer_cast<CourseDetail>(shared_from_this());
  const double w = 260 * r;
  const double pointer = 16 * r;
  auto panel = std::make_shared<UIComponent>();
  panel->setWidth(w);
  // Two rows of 80 make the body of 160 design pixels; the pointer's 16 come on top, which is why
  // the shape and the rows start at y = pointer.
  panel->setHeight(160 * r + pointer);
  panel->setBackground(false);
  panel->refresh();
  // The panel's body under a pointer aimed at the menu picture.
  auto shape = std::make_shared<platform::display::Shape>();
  auto& g = shape->graphics();
  g.beginFill(0x333333, 0.92);
  g.drawRoundRectComplex(0, pointer, w, 160 * r, 12 * r, 12 * r, 12 * r, 12 * r);
  // The tip lies 34 design pixels from the panel's right edge. The panel is placed 10 from the
  // page's edge, so the tip points 44 from it: on a page of 720 that is x = 676.
  g.moveTo(w - 50 * r, pointer);
  g.lineTo(w - 34 * r, 0);
  g.lineTo(w - 18 * r, pointer);
  g.endFill();
  panel->addChild(shape);
  panel->addChild(menuRow(u"images/course/scan.png", u"扫一扫", w, pointer, Value::null()));
  panel->addChild(menuRow(u"images/course/add.png", u"加学生", w, pointer + 80 * r,
                          Value(platform::value::makeFunction([weak] {
                            if (auto self = weak.lock()) self->addStudents();
                          }))));
  // The panel hangs directly below the top bar, or at the page's upper edge if there is none.
  const double top = pageTopUI() ? pageTopUI()->height() : 0;
  panel->moveTo(width() - w - 10 * r, top);
  // Only a weak reference is kept, for closing the panel in addStudents() and destory().
  menu_ = panel;
  PopUpWindow::show(panel, false, u"normal", Value::null(), false);
}

void CourseDetail::addStudents() {
  if (auto panel = menu_.lock()) PopUpWindow::close(panel);
  // The menu can be opened before the pupils have come; a tap then only closes it, because
  // AddStudent needs the list to refuse pupils already enrolled.
  if (!students_) return;
  const std::weak_ptr<CourseDetail> weak =
      std::dynamic_pointer_cast<CourseDetail>(shared_from_this());
  auto page = std::make_shared<AddStudent>();
  page->students = Value(students_);
  page->setWidth(width());
  page->course_plan_id = data().get(u"auid");
  // Runs with the new pupils after AddStudent has left the stack, and enrolled() adds them to this
  // page.
  page->addComplete = Value(platform::value::makeFunction([weak](Value pupils) {
    if (auto self = weak.lock()) self->enrolled(pupils);
  }));
  push(page);
}

platform::value::ClassInfo CourseDetail::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<CourseDetail>(); };
  return c;
}

namespace {
// Static initialisation registers the class.
const platform::value::ClassRegistration registration{[] { return CourseDetail::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::course::detail
