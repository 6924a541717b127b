/*
 * Shows one lesson of a timetable as six rows (start, finish, class, course, teacher, classroom)
 * and lets the user change and save them. The first refresh builds the rows from the lesson map in
 * data() and settles the mode, which decides whether rows open pickers and whether there is a save
 * button. A picker writes its choice into its row, and saving gathers the rows into one record.
 * That record goes to the server, or straight back when a new lesson is not to be stored here, and
 * then to the caller through `complete`. The lesson map must therefore be set before the first
 * refresh, and `complete` and `needAddData` before saving.
 */
#include "teacher/manager/courseplan/CoursePlanAdd.h"

#include "backstage/course/Classroom.h"
#include "backstage/course/Clazz.h"
#include "backstage/course/Course.h"
#include "backstage/course/CoursePlan.h"
#include "framework/ArrayList.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/NumberChoser.h"
#include "framework/component/PageTop.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/db/CacheAllDao.h"
#include "framework/esb/ESB.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/system/Theme.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/FieldAccessor.h"
#include "teacher/MoreLabel.h"
#include "teacher/Tool.h"
#include "teacher/manager/ListPage.h"
#include "teacher/manager/RaidoButtonGroupPage.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::manager::courseplan {

using framework::ArrayList;
using framework::component::Form;
using framework::component::FormItem;
using framework::component::Label;
using framework::component::PageTop;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::Array;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using plim::backstage::course::Classroom;
using plim::backstage::course::Clazz;
using plim::backstage::course::Course;
using plim::backstage::course::CoursePlan;

namespace {

// These keys name the lesson map's entries and also identify the rows, so rowTapped(), rowText()
// and rowId() depend on them. The class's id is under "clazz_id", while "class_id" belongs to the
// course.
constexpr std::u16string_view kAttend = u"attend_time";
constexpr std::u16string_view kFinish = u"finish_time";
constexpr std::u16string_view kClazz = u"clazz_name";
constexpr std::u16string_view kCourse = u"class_title";
constexpr std::u16string_view kTeacher = u"teacher_name";
constexpr std::u16string_view kRoom = u"clazzroom_name";

// Design pixels.
constexpr double kDateBar = 80;
constexpr double kGap = 20;
constexpr double kIcon = 40;

// Null and undefined become empty text, which is what save() takes for a missing time.
std::u16string text(const Value& v) { return v.isNullish() ? u"" : v.toString(); }

// The time part of a date and time: "2024-03-05 08:30" gives "08:30". A text of 11 characters or
// fewer has no time part and gives "".
std::u16string fromTwelfth(const Value& v) {
  const std::u16string t = text(v);
  return t.size() > 11 ? t.substr(11) : u"";
}

// A picker row holds an id when it holds anything but null or 0.
bool hasId(const Value& id) { return !id.isNullish() && !(id.isNumber() && id.toNumber() == 0); }

// [["org_id", "=", the signed-in user's institution]].
Value ownInstitution() {
  // Built anew on each call, so the filter follows whoever is signed in at that moment.
  auto condition = ArrayList::make();
  condition->addItem(Value(Array::of(
      {Value(u"org_id"), Value(u"="), teacher::user::UserService::currentUser.get(u"org_id")})));
  return Value(condition);
}

// Takes both list kinds. Anything else, null included, counts as empty, so chooseCourse() stops
// with an alert instead of asking for courses.
bool listEmpty(const Value& ids) {
  if (auto list = ids.as<ArrayList>()) return list->length() == 0;
  if (ids.isArray()) return ids.asArray()->items.empty();
  return true;
}

// Does nothing when the value is not a function, so `complete` may be left null.
void call(const Value& fn, std::initializer_list<Value> args) {
  if (auto f = fn.asFunction()) f->call(args);
}

}  // namespace

CoursePlanAdd::CoursePlanAdd() { setTitle(u"课程"); }

CoursePlanAdd::~CoursePlanAdd() = default;

std::u16string CoursePlanAdd::classPath() const { return std::u16string(kClassPath); }

// A null form_ marks the first run: the parts and the date bar are made once, however often the
// page refreshes, until destory() clears form_.
void CoursePlanAdd::refresh() {
  const bool first = !form_;
  if (first) build();
  Page::refresh();
  if (!first || !form_) return;
  // The date bar stays over the scrolling rows.
  const double r = Theme::ratio;
  auto bar = Tool::createGapUI(0xFFFFFF, width(), kDateBar * r);
  const Value args(Record::make({{u"horizontalAlign", Value(u"center")},
                                 {u"fontColor", Value(static_cast<double>(Theme::fontColor))}}));
  // The date takes the left third of the bar and the week text the rest: on a page 720 wide, 240
  // and 480.
  Tool::createLabel(data().get(u"attend_date"), width() / 3, kDateBar * r, 0, 0, args, bar);
  Tool::createLabel(data().get(u"weekStr"), width() * 2 / 3, kDateBar * r, width() / 3, 0, args,
                    bar);
  form_->addChildToSuper(bar);
}

void CoursePlanAdd::build() {
  const double r = Theme::ratio;
  const Value d = data();
  // A lesson with an auid is already stored: released, it gets the empty mode, which is read-only;
  // otherwise "修改" updates it. Without an auid the mode is "完成", a new lesson. The same text is
  // the caption of the save button and is compared again in save().
  if (!d.get(u"auid").isNullish())
    mode_ = text(d.get(u"is_release")) == u"1" ? u"" : u"修改";
  else
    mode_ = u"完成";

  // The handlers hold the page weakly because the page owns the parts that hold the handlers; a
  // strong pointer would keep it alive for good. shared_from_this() needs an owning shared_ptr, so
  // this cannot run from the constructor.
  const std::weak_ptr<CoursePlanAdd> weak =
      std::dynamic_pointer_cast<CoursePlanAdd>(shared_from_this());
  top_ = std::make_shared<PageTop>();
  if (!mode_.empty()) {
    top_->setRightTextField(mode_);
    top_->setClickRight(Value(makeFunction([weak] {
      if (auto self = weak.lock()) self->save();
    })));
  }
  setPageTop(Value(top_));

  form_ = std::make_shared<Form>();
  form_->setVerticalScrollEnabled(true);
  // The same height as the bar made in refresh(), so that the rows begin clear of it; change the
  // two together.
  form_->setTop(kDateBar * r);
  form_->addChild(Tool::createGapUI(Theme::systemBackgroundColor, width(), kGap * r));
  // Server time rather than the device's, cut to hours and minutes: "2024-03-05 08:30:12" gives
  // "08:30".
  const std::u16string now =
      framework::system::OrvoSystem::getServerDateTime(u"yyyy-MM-dd HH:mm:ss").substr(11, 5);
  // A lesson without a stored time starts at the current one, so a new lesson shows the same start
  // and finish until the user changes them.
  auto time = [&](std::u16string_view key) {
    return d.get(key).isNullish() ? Value(now) : Value(fromTwelfth(d.get(key)));
  };
  const std::u16string_view timePicture = u"images/manager/courseplan/attend_time.png";
  // Time rows carry no id; their text is the whole value. The rows below pair a name with the id
  // that is sent.
  makeRow(u"上课时间", kAttend, timePicture, time(kAttend), Value::null());
  makeRow(u"下课时间", kFinish, timePicture, time(kFinish), Value::null());
  makeRow(u"班级", kClazz, u"images/manager/courseplan/clazz.png", d.get(kClazz),
          d.get(u"clazz_id"));
  makeRow(u"课程", kCourse, u"images/manager/courseplan/course.png", d.get(kCourse),
          d.get(u"class_id"));
  makeRow(u"授课老师", kTeacher, u"images/manager/courseplan/teacher.png", d.get(kTeacher),
          d.get(u"teacher_id"));
  makeRow(u"教室", kRoom, u"images/manager/courseplan/classroom.png", d.get(kRoom),
          d.get(u"clazzroom_id"));
  setPageMiddle(Value(form_));
}

// Adds a row that holds the id as its data and the shown text in its MoreLabel. The order of the
// calls is the order in the form.
std::shared_ptr<FormItem> CoursePlanAdd::makeRow(std::u16string_view caption,
                                                 std::u16string_view field,
                                                 std::u16string_view picture, const Value& value,
                                                 const Value& id) {
  const double r = Theme::ratio;
  auto row = std::make_shared<FormItem>();
  row->setLabel(std::u16string(caption));
  row->setNeedColon(false);
  row->setLabelWidth(0);
  row->setHorizontalAlign(u"left");
  row->setLeft(20 * r);
  row->setRight(20 * r);
  // Leaves room for the icon: at ratio 1 the picture spans 20 to 60 and the margin is 60.
  row->setLeftMargin((kIcon + 20) * r);
  row->setValueField(std::u16string(field));
  // Undefined is stored as null, here and in setRow(), so a row without an id reads as null.
  row->setData(id.isUndefined() ? Value::null() : id);
  row->setBackground(true);
  row->setBackgroundColor(0xFFFFFF);
  row->setBackgroundAlpha(1);
  row->setMouseOverColor(0xF0F0F0);
  row->setMouseOverAlpha(1);
  row->setMouseOverrideEffect(true);
  auto more = std::make_shared<MoreLabel>();
  more->fontColor = 0x999999;
  more->setBackgroundAlpha(0);
  more->setValue(Value(text(value)));
  row->setComponent(Value(more));
  // The icon below is centred with the row's height, read after this refresh: a row 100 high at
  // ratio 1 gets it at 30.
  row->refresh();
  Tool::createImage(Value(picture), kIcon * r, kIcon * r, 20 * r, (row->height() - kIcon * r) / 2,
                    row);
  const std::weak_ptr<CoursePlanAdd> weak =
      std::dynamic_pointer_cast<CoursePlanAdd>(shared_from_this());
  // The closure outlives this call, so it keeps its own copy of the key rather than a view.
  const std::u16string key(field);
  row->setClick(Value(makeFunction([weak, key] {
    if (auto self = weak.lock()) self->rowTapped(key);
  })));
  form_->addChild(row);
  // The form displays the row; this list is what row() searches.
  rows_.push_back(row);
  return row;
}

// Once the rows are gone, setRow() does nothing, so a late picker event is harmless. Dropping
// `complete` releases the caller's function, which is why finish() copies it first.
void CoursePlanAdd::destory() {
  Page::destory();
  top_.reset();
  form_.reset();
  rows_.clear();
  complete = Value::null();
}

// Null for an unknown key, and for any key after destory(); the callers below check for it.
std::shared_ptr<FormItem> CoursePlanAdd::row(std::u16string_view field) const {
  for (const auto& r : rows_)
    if (r->valueField() == field) return r;
  return nullptr;
}

// Reads the row, not data(): choices stay in the rows until finish() copies them, so leaving the
// page without saving keeps the lesson map as it was.
std::u16string CoursePlanAdd::rowText(std::u16string_view field) const {
  auto r = row(field);
  return r ? text(r->getValue()) : u"";
}

Value CoursePlanAdd::rowId(std::u16string_view field) const {
  auto r = row(field);
  return r ? r->data() : Value::null();
}

// Replaces id and text together, so that the name on show and the id that is sent stay a pair.
void CoursePlanAdd::setRow(std::u16string_view field, const Value& id, const Value& value) {
  auto r = row(field);
  if (!r) return;
  r->setData(id.isUndefined() ? Value::null() : id);
  r->setValue(Value(text(value)));
}

// Without an Application above the page, this and back() do nothing.
void CoursePlanAdd::push(const std::shared_ptr<UIComponent>& page) {
  if (auto stack = std::dynamic_pointer_cast<Application>(application())) stack->addPage(page);
}

void CoursePlanAdd::back() {
  if (auto stack = std::dynamic_pointer_cast<Application>(application())) stack->back();
}

// A released lesson has the empty mode, and its rows ignore taps.
void CoursePlanAdd::rowTapped(const std::u16string& field) {
  if (mode_.empty()) return;
  if (field == kAttend || field == kFinish) return chooseTime(field);
  if (field == kClazz) return chooseClass();
  if (field == kCourse) return chooseCourse();
  if (field == kTeacher) return chooseTeacher();
  if (field == kRoom) return chooseClassroom();
}

void CoursePlanAdd::chooseTime(const std::u16string& field) {
  auto picker = std::make_shared<framework::component::NumberChoser>();
  picker->firstMaximum = 23;
  picker->secondMaximum = 59;
  picker->zeroize = true;
  picker->separator = u":";
  const std::u16string shown = rowText(field);
  // The wheels start from the row's time, or from 00:00 when the row is blank.
  picker->defaultText = shown.empty() ? u"00:00" : shown;
  const auto* root = framework::system::OrvoSystem::current();
  const double h = 7 * Theme::componentHeight;
  picker->setWidth(form_ ? form_->width() : width());
  picker->setHeight(h);
  // Sits at the bottom edge of the root, or of this page when there is no root: with a component
  // height of 80 it is 560 high and starts at 720 in a root of 1280.
  picker->moveTo(0, (root ? root->height() : height()) - h);
  const std::weak_ptr<CoursePlanAdd> weak =
      std::dynamic_pointer_cast<CoursePlanAdd>(shared_from_this());
  // Weak as well, since the picker itself stores this closure.
  const std::weak_ptr<framework::component::NumberChoser> wheels = picker;
  // The row follows each change the picker reports; there is no confirming step here.
  picker->setChange(Value(makeFunction([weak, wheels, field] {
    auto self = weak.lock();
    auto p = wheels.lock();
    if (self && p) self->setRow(field, Value::null(), p->selectedItem());
  })));
  framework::system::PopUp::show(picker);
}

// Opens the list first and fills it when the answer arrives. The list is held weakly, so an answer
// that comes after it has been closed and released is dropped.
void CoursePlanAdd::chooseClass() {
  auto page = std::make_shared<ListPage>();
  page->setTitle(u"班级");
  page->setValue(rowId(kClazz));
  const std::weak_ptr<CoursePlanAdd> weak =
      std::dynamic_pointer_cast<CoursePlanAdd>(shared_from_this());
  page->clickComplete = Value(makeFunction([weak](Value item) {
    auto self = weak.lock();
    if (!self) return;
    self->setRow(kClazz, item.get(u"auid"), item.get(u"name"));
    self->back();
  }));
  push(page);
  const std::weak_ptr<ListPage> list = page;
  Clazz::queryAll(ownInstitution(), Value::null(), Value::null(),
                  Value(makeFunction([list](Value reply) {
                    if (auto p = list.lock()) p->setDataProvider(reply.as<ArrayList>());
                  })));
}

void CoursePlanAdd::chooseCourse() {
  const Value clazz = rowId(kClazz);
  // The courses on offer come from the chosen class, so without one the list is not opened at all.
  if (!hasId(clazz)) {
    Alert::show(Value(u"请选择班级！"));
    return;
  }
  auto page = std::make_shared<ListPage>();
  page->setTitle(u"课程");
  page->setValue(rowId(kCourse));
  const std::weak_ptr<CoursePlanAdd> weak =
      std::dynamic_pointer_cast<CoursePlanAdd>(shared_from_this());
  page->clickComplete = Value(makeFunction([weak](Value item) {
    auto self = weak.lock();
    if (!self) return;
    self->setRow(kCourse, item.get(u"auid"), item.get(u"name"));
    self->back();
  }));
  push(page);
  const std::weak_ptr<ListPage> list = page;
  // Two requests in a row: the class for its course ids, then the courses with those ids. The list
  // page is already open, and neither alert below closes it.
  Clazz::dao()->get(clazz, Value(makeFunction([list](Value reply) {
                      const auto found = reply.as<Clazz>();
                      if (!found) {
                        Alert::show(Value(u"请选择班级！"));
                        return;
                      }
                      const Value ids = found->course_ids();
                      if (listEmpty(ids)) {
                        Alert::show(Value(found->name() + u"班级还未开设课程！"));
                        return;
                      }
                      Course::dao()->gets(ids, Value(makeFunction([list](Value courses) {
                                            if (auto p = list.lock())
                                              p->setDataProvider(courses.as<ArrayList>());
                                          })));
                    })));
}

// Unlike the list pages, this one hands over its choice through its right-hand button, so the
// closure asks the page for value and label at that moment.
void CoursePlanAdd::chooseTeacher() {
  auto page = std::make_shared<RaidoButtonGroupPage>();
  page->setTitle(u"授课教师");
  page->itemLabelField = u"name";
  page->itemValueField = u"uid";
  page->gridNum = 3;
  const std::weak_ptr<CoursePlanAdd> weak =
      std::dynamic_pointer_cast<CoursePlanAdd>(shared_from_this());
  const std::weak_ptr<RaidoButtonGroupPage> picker = page;
  page->clickRight = Value(makeFunction([weak, picker] {
    auto self = weak.lock();
    auto p = picker.lock();
    if (!self || !p) return;
    self->setRow(kTeacher, p->getValue(), Value(p->getLabelValue()));
    self->back();
  }));
  push(page);
  framework::esb::ESB::send(Value(0), u"orvo.plim.BaseInfo", u"loadTeacherByDepartment",
                            Array::of({teacher::user::UserService::currentUser.get(u"org_id")}),
                            Value(makeFunction([weak, picker](Value reply) {
                              auto self = weak.lock();
                              auto p = picker.lock();
                              if (!self || !p) return;
                              p->setDataProvider(reply.as<ArrayList>());
                              // Set after the choices, and read from the row when the answer
                              // arrives rather than when the page opens.
                              p->setValue(self->rowId(kTeacher));
                            })));
}

// The classroom is optional: save() does not ask for it.
void CoursePlanAdd::chooseClassroom() {
  auto page = std::make_shared<ListPage>();
  page->setTitle(u"教室");
  page->setValue(rowId(kRoom));
  const std::weak_ptr<CoursePlanAdd> weak =
      std::dynamic_pointer_cast<CoursePlanAdd>(shared_from_this());
  page->clickComplete = Value(makeFunction([weak](Value item) {
    auto self = weak.lock();
    if (!self) return;
    self->setRow(kRoom, item.get(u"auid"), item.get(u"name"));
    self->back();
  }));
  push(page);
  const std::weak_ptr<ListPage> list = page;
  Classroom::queryAll(ownInstitution(), Value::null(), Value::null(),
                      Value(makeFunction([list](Value reply) {
                        if (auto p = list.lock()) p->setDataProvider(reply.as<ArrayList>());
                      })));
}

void CoursePlanAdd::save() {
  if (mode_.empty()) return;
  const std::u16string begin = rowText(kAttend);
  const std::u16string end = rowText(kFinish);
  // The order here is the order of the alerts, and the first gap ends the save: with class and
  // teacher both missing, just the class is asked for.
  const struct {
    bool missing;
    const char16_t* message;
  } checks[] = {
      {begin.empty(), u"请选择上课时间！"},           {end.empty(), u"请选择下课时间！"},
      {!hasId(rowId(kClazz)), u"请选择班级！"},       {!hasId(rowId(kCourse)), u"请选择课程！"},
      {!hasId(rowId(kTeacher)), u"请选择授课老师！"},
  };
  for (const auto& c : checks) {
    if (c.missing) {
      Alert::show(Value(c.message));
      return;
    }
  }
  const std::u16string date = text(data().get(u"attend_date"));
  const Value room = rowId(kRoom);
  // Date and time are joined so that fromTwelfth() can split them again: "2024-03-05" and "08:30"
  // give "2024-03-05 08:30". A missing classroom is sent as 0. The names go along because finish()
  // copies this record into the lesson map, from which build() fills the rows.
  const Value sent(Record::make({
      {u"attend_time", Value(date + u" " + begin)},
      {u"finish_time", Value(date + u" " + end)},
      {u"clazz_id", rowId(kClazz)},
      {u"class_id", rowId(kCourse)},
      {u"teacher_id", rowId(kTeacher)},
      {u"clazzroom_id", hasId(room) ? room : Value(0)},
      {u"clazz_name", Value(rowText(kClazz))},
      {u"class_title", Value(rowText(kCourse))},
      {u"teacher_name", Value(rowText(kTeacher))},
      {u"clazzroom_name", Value(rowText(kRoom))},
  }));
  // A new lesson that is not to be stored here skips the server: the caller gets the filled lesson
  // map, with false as the second argument.
  if (mode_ == u"完成" && !needAddData) return finish(sent, Value::null(), false);

  const std::weak_ptr<CoursePlanAdd> weak =
      std::dynamic_pointer_cast<CoursePlanAdd>(shared_from_this());
  const bool adding = mode_ == u"完成";
  // A CoursePlan means success and closes the page. A string is shown as the server's own message,
  // and anything else as a general failure; in both cases the page stays open with its input.
  const Value answered(makeFunction([weak, sent, adding](Value reply) {
    auto self = weak.lock();
    if (!self) return;
    if (reply.as<CoursePlan>()) {
      Alert::show(Value(adding ? u"添加成功！" : u"修改成功！"));
      self->finish(sent, reply, adding);
    } else if (reply.isString()) {
      Alert::show(reply);
    } else {
      Alert::show(Value(adding ? u"添加失败！" : u"修改失败！"));
    }
  }));
  if (adding)
    CoursePlan::add(sent, answered);
  else
    CoursePlan::update(data().get(u"auid"), sent, answered);
}

// For a new lesson the caller receives the server's object and data() is left alone. Otherwise the
// sent values are written into data() itself, `lesson` is ignored and the caller receives that
// map.
void CoursePlanAdd::finish(const Value& sent, const Value& lesson, bool isNew) {
  const Value d = data();
  if (!isNew) {
    if (auto values = sent.asRecord())
      for (const auto& [key, value] : values->entries()) d.set(key, value);
    // The joined span, such as "08:30-10:00". It is read from the rows, so it has to come before
    // back().
    d.set(u"attendAndFinishTime", Value(rowText(kAttend) + u"-" + rowText(kFinish)));
  }
  // Held: going back destroys the page.
  const auto self = shared_from_this();
  // Copied before back(), because destory() sets the member to null and the call below would then
  // do nothing.
  const Value done = complete;
  back();
  call(done, {isNew ? lesson : d, Value(isNew)});
}

const framework::component::PropertyAccessors& CoursePlanAdd::accessors() const {
  // Built once, on the first call, and shared by all instances: the base page's table plus the two
  // properties a caller can set by name.
  static const framework::component::PropertyAccessors t = [this] {
    framework::component::PropertyAccessors table = Page::accessors();
    table.add(u"complete", FieldAccessor::of(&CoursePlanAdd::complete));
    table.add(u"needAddData", FieldAccessor::of(&CoursePlanAdd::needAddData));
    return table;
  }();
  return t;
}

namespace {

// Runs while static objects are set up, so that the page can be created from its class path.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(CoursePlanAdd::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  c.factory = [] { return std::make_shared<CoursePlanAdd>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::courseplan
