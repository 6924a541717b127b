/*
 * Builds the course editor page and turns its two buttons into server calls. The first refresh
 * derives the mode from data, sets up title bar, bottom button and middle, then creates a menu and
 * three forms, of which one is visible at the start. The buttons pass their own text to
 * completeClick and changeState, and that text selects the action. A save validates, collects one
 * record through the three forms and sends it; replies reach the page through weak pointers, since
 * it may be gone by then.
 */
#include "teacher/manager/course/CourseAdd.h"

#include "backstage/course/Course.h"
#include "framework/component/Container.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Menu.h"
#include "teacher/Tool.h"
#include "teacher/manager/course/CourseAbility.h"
#include "teacher/manager/course/CourseBaseInfo.h"
#include "teacher/manager/course/CourseEducation.h"
#include "teacher/manager/course/Courses.h"

namespace orvo::teacher::manager::course {

using framework::component::Container;
using framework::component::Label;
using framework::component::PageTop;
using framework::component::UIComponent;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using plim::backstage::course::Course;

CourseAdd::CourseAdd() { setTitle(u"课程管理"); }

CourseAdd::~CourseAdd() = default;

std::u16string CourseAdd::classPath() const { return std::u16string(kClassPath); }

// A set middle_ marks the page as built: later calls only refresh the base page, so data changed
// after the first call does not alter the buttons.
void CourseAdd::refresh() {
  if (middle_) {
    Page::refresh();
    return;
  }
  const double r = Theme::ratio;
  const std::weak_ptr<CourseAdd> weak = std::dynamic_pointer_cast<CourseAdd>(shared_from_this());
  const bool exists = !data().isNullish();
  // A null map makes exists and released both false; is_release "1" makes released true, and any
  // other text leaves the course editable.
  const bool released = exists && data().get(u"is_release").toString() == u"1";
  top_ = std::make_shared<PageTop>();
  if (!exists) top_->setRightTextField(std::u16string(u"完成"));
  if (exists && !released) top_->setRightTextField(std::u16string(u"修改"));
  top_->setClickRight(Value(makeFunction([weak](Value, Value label) {
    auto self = weak.lock();
    auto text = label.as<Label>();
    if (self && text) self->completeClick(text->getText());
  })));
  setPageTop(Value(top_));
  if (exists) {
    bottom_ = Tool::createPageButtom_Button(0xFFFFFF, true, Theme::systemColor, Theme::systemColor,
                                            Value(released ? u"取消发布" : u"发布"),
                                            Value(makeFunction([weak](Value button) {
                                              auto self = weak.lock();
                                              auto text = button.as<Label>();
                                              if (self && text) self->changeState(text->getText());
                                            })));
    setPageBottom(Value(bottom_));
  }
  middle_ = std::make_shared<Container>();
  middle_->setBackgroundColor(0xF5F5F5);
  middle_->setBackgroundAlpha(1);
  setPageMiddle(Value(middle_));
  // Laid out before the tabs are made, because the menu and forms take their sizes from middle_,
  // which is given none here.
  Page::refresh();

  menu_ = std::make_shared<Menu>();
  menu_->dataProvider = {u"基本信息", u"教育方式", u"提升能力"};
  menu_->setTitle(u"基本信息");
  menu_->setWidth(middle_->width());
  menu_->setHeight(60 * r);
  menu_->itemClickComplete = Value(makeFunction([weak](Value label) {
    if (auto self = weak.lock()) self->menuClick(label.toString());
  }));
  middle_->addChild(menu_);
  menu_->refresh();
  baseinfo_ = std::make_shared<CourseBaseInfo>();
  education_ = std::make_shared<CourseEducation>();
  ability_ = std::make_shared<CourseAbility>();
  // At ratio 1, with a menu 60 high, the forms start at 70 and a middle of 1000 leaves them 930.
  const double y = menu_->height() + 10 * r;
  for (const std::shared_ptr<framework::component::Form>& form :
       std::initializer_list<std::shared_ptr<framework::component::Form>>{baseinfo_, education_,
                                                                          ability_}) {
    // Order matters: CourseAbility hands data to its lists during its first refresh, and
    // CourseBaseInfo creates its rows in refresh, so setValue would find no rows before it.
    form->setData(data());
    form->setWidth(middle_->width());
    form->setHeight(middle_->height() - y);
    form->moveTo(0, y);
    form->setVisible(form == baseinfo_);
    middle_->addChild(form);
    form->refresh();
    if (exists) form->setValue(data());
  }
}

// Clearing baseinfo_ also makes menuClick and completeClick return at once, since both test it
// first.
void CourseAdd::destory() {
  Page::destory();
  top_.reset();
  bottom_.reset();
  middle_.reset();
  menu_.reset();
  baseinfo_.reset();
  education_.reset();
  ability_.reset();
}

// The texts have to match the menu's dataProvider in refresh; a label that matches none hides all
// three forms.
void CourseAdd::menuClick(const std::u16string& label) {
  if (!baseinfo_) return;
  baseinfo_->setVisible(label == u"基本信息");
  education_->setVisible(label == u"教育方式");
  ability_->setVisible(label == u"提升能力");
}

void CourseAdd::completeClick(const std::u16string& label) {
  if (!baseinfo_ || (label != u"完成" && label != u"修改")) return;
  // The checks short-circuit: the first tab that fails ends the save, the later ones are not
  // checked and nothing is sent.
  if (!baseinfo_->validate() || !education_->validate() || !ability_->validate()) return;
  const Value record = baseinfo_->getValue();
  // Both calls write into the record made by the first tab; their return values are unused.
  education_->getValue(record);
  ability_->getValue(record);
  const std::weak_ptr<CourseAdd> weak = std::dynamic_pointer_cast<CourseAdd>(shared_from_this());
  if (label == u"完成") {
    Course::add(record, Value(makeFunction([weak](Value map) {
                  if (map.isNullish()) {
                    Alert::show(Value(u"添加失败！"));
                    return;
                  }
                  auto self = weak.lock();
                  if (!self) return;
                  // The stack is taken first: the page is gone once it has gone back.
                  auto stack = std::dynamic_pointer_cast<Application>(self->application());
                  if (!stack) return;
                  stack->back();
                  // After back() the last child is expected to be the page underneath; the new
                  // course is handed over only if that is a Courses page.
                  if (auto catalogue = std::dynamic_pointer_cast<Courses>(stack->getLastChild()))
                    catalogue->createItem(map, true);
                })));
    return;
  }
  Course::update(data().get(u"auid"), record, Value(makeFunction([weak](Value map) {
                   if (map.isNullish()) {
                     Alert::show(Value(u"修改失败！"));
                     return;
                   }
                   // Shown before the page is looked up, so the user learns the result even if the
                   // editor has been closed meanwhile.
                   Alert::show(Value(u"修改成功！"));
                   auto self = weak.lock();
                   if (!self) return;
                   if (auto teachers = self->baseinfo_->row(u"teacher_id"))
                     map.set(u"teacher_name", teachers->getValue());
                   if (self->updateComplete) self->updateComplete(map);
                 })));
}

// "发布" sends "1" and "取消发布" sends "0". The operation text is copied into the reply handler, where
// it forms the message: "发布" + "失败！" gives "发布失败！".
void CourseAdd::changeState(const std::u16string& operation) {
  if (operation != u"发布" && operation != u"取消发布") return;
  const bool publish = operation == u"发布";
  const std::weak_ptr<CourseAdd> weak = std::dynamic_pointer_cast<CourseAdd>(shared_from_this());
  Course::update(data().get(u"auid"),
                 Value(Record::make({{u"is_release", Value(publish ? u"1" : u"0")}})),
                 Value(makeFunction([weak, operation, publish](Value map) {
                   if (map.isNullish()) {
                     Alert::show(Value(operation + u"失败！"));
                     return;
                   }
                   Alert::show(Value(operation + u"成功！"));
                   // Added before updateComplete runs, so its receiver gets the state's text along
                   // with the map.
                   map.set(u"is_release_name", Value(publish ? u"已发布" : u"未发布"));
                   auto self = weak.lock();
                   if (self && self->updateComplete) self->updateComplete(map);
                 })));
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(CourseAdd::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  c.factory = [] { return std::make_shared<CourseAdd>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::course
