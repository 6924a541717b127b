/*
 * Collects a teacher's profile in one form and supplies the shared widgets that the neighbouring
 * steps are built from. refresh() builds the rows, and taps on the birthday and institution rows
 * open choosers whose answers come back through callbacks into those rows. next() copies the form
 * into the page's record, adds the chosen institution and a normalised birthday, then opens the
 * password page or registers at once. The callbacks hold weak pointers, so an answer that arrives
 * after the page or row has gone does nothing.
 */
#include "teacher/user/register/Register.h"

#include <ctime>

#include "framework/ArrayList.h"
#include "framework/component/DateChoser.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/RadioButtonGroup.h"
#include "framework/component/TextArea.h"
#include "framework/component/TextInput.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/user/UserService.h"
#include "teacher/user/register/PassWordSet.h"
#include "teacher/user/register/RegistrationReply.h"
#include "teacher/user/register/SelectOrganization.h"

namespace orvo::teacher::user::register_ {

using framework::ArrayList;
using framework::component::Form;
using framework::component::FormItem;
using framework::component::Label;
using framework::component::RadioButtonGroup;
using framework::component::TextArea;
using framework::component::TextInput;
using framework::component::UIComponent;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using framework::tools::DateUtil;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

namespace {

// The record a page was given, or null.
std::shared_ptr<Record> recordOf(const UIComponent& page) { return page.data().asRecord(); }

}  // namespace

// Both gaps are zero, so the two choices take exactly two cells of the given size. The caller sets
// the position and puts the group into a row.
std::shared_ptr<RadioButtonGroup> Register::createSexChoice(double gridWidth, double gridHeight) {
  auto sex = std::make_shared<RadioButtonGroup>();
  sex->setGridWidth(gridWidth);
  sex->setGridHeight(gridHeight);
  sex->setGridHGap(0);
  sex->setGridVGap(0);
  auto sexes = ArrayList::make();
  sexes->addItem(Value(Record::make({{u"label", Value(u"男")}, {u"value", Value(0)}})));
  sexes->addItem(Value(Record::make({{u"label", Value(u"女")}, {u"value", Value(1)}})));
  sex->setDataProvider(sexes);
  return sex;
}

// Works on the local calendar rather than subtracting a fixed number of milliseconds, so leap days
// don't shift the result. For 29 February 2024, tm_year goes from 124 to 64, which gives 29
// February 1964. That lies before 1970, so the returned milliseconds are negative.
Value Register::sixtyYearsBefore(double nowMs) {
  // Calendar time counts whole seconds, so the fraction of a second is dropped here and the result
  // is a multiple of 1000.
  const auto seconds = static_cast<std::time_t>(nowMs / 1000);
  std::tm tm{};
  localtime_r(&seconds, &tm);
  tm.tm_year -= 60;
  // The daylight saving flag belongs to the present date. A negative value makes mktime work it
  // out for the earlier date; keeping the old flag could move the time by an hour.
  tm.tm_isdst = -1;
  return Value(platform::value::Date{static_cast<double>(std::mktime(&tm)) * 1000});
}

// The list of new stores is made here and not in refresh(), and destory() leaves it alone. Stores
// described so far thus outlive a rebuild of the form, and chooseOrganization() can count on a
// list being there.
Register::Register() : newOrgs_(ArrayList::make()) { setTitle(u"注册Tavelo"); }

Register::~Register() = default;

std::u16string Register::classPath() const { return std::u16string(kClassPath); }

// Builds a row in three steps: the frame, the value component in the middle, then the piece at the
// right. `component` has two roles: normally it is the value component, but with `isVertifyCode`
// the middle gets a text field and `component` moves to the right, as the number step does with
// its send button.
std::shared_ptr<FormItem> Register::createFormItem(const Value& vf, const Value& label, bool req,
                                                   const Value& validateTip,
                                                   const Value& compnonetValue,
                                                   const Value& component, bool editable, bool more,
                                                   const Value& clickFun, bool isVertifyCode) {
  const double r = Theme::ratio;
  const double round = 2 * Theme::cornerRadius;
  auto row = std::make_shared<FormItem>();
  row->setHeight(90 * r);
  row->setLeft(10 * r);
  row->setTop(10 * r);
  row->setBottom(10 * r);
  row->setRight(20 * r);
  row->setLabelWidth(200 * r);
  row->setBorder(true);
  row->setCornerRadius(Value(round));
  row->setValueField(vf.toString());
  row->setLabel(label.toString());
  row->setHorizontalAlign(u"center");
  row->setNeedColon(false);
  row->setLabelBackground(true);
  row->setLabelBackgroundColor(0xEFF9FD);
  row->setLabelBorder(true);
  row->setLabelCornerRadius(round);
  row->setBottomLine(false);

  std::shared_ptr<UIComponent> value;
  // The code row takes this branch although a component is given, because that component is kept
  // for the right side.
  if (component.isNullish() || isVertifyCode) {
    auto input = std::make_shared<TextInput>();
    input->setBorder(false);
    input->setEditable(isVertifyCode || editable);
    // The test looks for "password" anywhere in the field name, so both "password" and "password2"
    // on the password page are masked. A new field whose name contains the word is masked too.
    if (vf.toString().find(u"password") != std::u16string::npos) input->setDisplayAsPassword(true);
    input->setFontSize(Theme::fontSize_big);
    input->setFontColor(0x999999);
    // The start value goes only into a text field made here. A component passed in keeps whatever
    // value its caller gave it.
    input->setValue(compnonetValue);
    value = input;
  } else {
    value = component.as<UIComponent>();
    if (auto text = std::dynamic_pointer_cast<framework::component::Text>(value)) {
      text->setFontSize(Theme::fontSize_big);
      text->setFontColor(0x999999);
    } else if (value) {
      // Components that aren't Text, such as the sex choice, get the same look through properties
      // set by name.
      value->setProperty(u"fontSize", Value(Theme::fontSize_big));
      value->setProperty(u"fontColor", Value(0x999999));
    }
  }
  if (value) {
    // The required mark and its message go on the value component, not on the row.
    value->setRequired(req);
    if (!validateTip.isNullish()) value->setValidateTip(validateTip.toString());
    row->setComponent(Value(value));
  }

  // The order of the cases matters: the required marker wins over the arrow, so `more` shows only
  // with `req` false. For `component` to land at the right, both `req` and `isVertifyCode` must be
  // set.
  if (req && isVertifyCode) {
    row->setRightComponent(component);
  } else if (req) {
    row->setRightComponent(Value(
        Tool::createImage(Value(u"images/register/required.png"), 16 * r, 16 * r, 0, 0, nullptr)));
  } else if (more) {
    row->setRightComponent(Value(
        Tool::createImage(Value(u"images/register/arrow.png"), 15 * r, 28 * r, 0, 0, nullptr)));
  }
  if (!clickFun.isNullish()) row->setClick(clickFun);
  row->refresh();
  return row;
}

std::shared_ptr<Label> Register::createCompleteButton(const Value& value, const Value& clickFun) {
  const double r = Theme::ratio;
  auto button = std::make_shared<Label>();
  button->setCornerRadius(Value(2 * Theme::cornerRadius));
  button->setBackground(true);
  button->setBackgroundColor(0xFEC233);
  button->setFontColor(0xFFFFFF);
  button->setFontSize(Theme::fontSize_big);
  button->setWidth(220 * r);
  button->setHeight(75 * r);
  button->setHorizontalAlign(u"center");
  button->setClick(clickFun);
  button->refresh();
  button->setValue(value);
  return button;
}

std::shared_ptr<Form> Register::createForm(double width, double side, double gap) {
  const double r = Theme::ratio;
  auto form = std::make_shared<Form>();
  form->setBackground(true);
  form->setBackgroundColor(kFormColor);
  form->setBackgroundAlpha(1);
  // The lengths given here are design pixels and are scaled in this function, except `width`,
  // which is already in screen pixels. Scaling `side` or `gap` at the call as well would apply the
  // ratio twice.
  form->setTop(30 * r);
  form->setGap(gap * r);
  form->setLeft(side * r);
  form->setRight(side * r);
  form->setVerticalScrollEnabled(true);
  form->setWidth(width);
  return form;
}

std::shared_ptr<TextArea> Register::createHintArea(const std::u16string& valueField,
                                                   std::u16string_view hint, double width,
                                                   double height,
                                                   std::u16string_view backgroundImage) {
  const double r = Theme::ratio;
  auto area = std::make_shared<TextArea>();
  area->setValueField(valueField);
  area->setBorder(true);
  area->setBorderColor(Theme::borderColor);
  area->setBorderSize(Theme::borderSize);
  area->setCornerRadius(Value(2 * Theme::cornerRadius));
  area->setTop(10 * r);
  area->setLeft(20 * r);
  area->setRight(20 * r);
  area->setWidth(width);
  area->setHeight(height);
  area->setFontSize(Theme::fontSize);
  // Leading is a whole number, so the scaled value loses its fraction: a ratio of 1.25 gives 12.5
  // and a leading of 12.
  area->setLeading(static_cast<int32_t>(10 * r));
  area->setFontColor(kHintColor);
  if (!backgroundImage.empty()) area->setBackgroundImage(std::u16string(backgroundImage));
  // Both focus functions outlive this call, so each needs its own copy of the hint. The view may
  // point to text that is gone by then.
  const std::u16string text(hint);
  // The hint is the area's value while untouched; focus takes it away, leaving empty puts it
  // back.
  area->setFocusIn(Value(makeFunction([text](const Value& ui) {
    auto a = ui.as<TextArea>();
    // Only the untouched hint is cleared. When the user comes back to text typed earlier, the area
    // keeps it and its colour.
    if (!a || a->getValue().toString() != text) return;
    a->setFontColor(0x000000);
    a->refresh();
    a->setValue(Value(u""));
  })));
  area->setFocusOut(Value(makeFunction([text](const Value& ui) {
    auto a = ui.as<TextArea>();
    if (!a || !a->getValue().toString().empty()) return;
    a->setFontColor(kHintColor);
    a->refresh();
    a->setValue(Value(text));
  })));
  area->refresh();
  area->setValue(Value(text));
  return area;
}

void Register::refresh() {
  // Built once per life of the form. destory() clears form_, and the next refresh() then makes new
  // rows with their start values.
  if (!form_) {
    const double r = Theme::ratio;
    const std::weak_ptr<Register> weak = std::dynamic_pointer_cast<Register>(shared_from_this());
    // Turns a member function into a click function. It holds the page weakly, because the page
    // owns the rows and buttons that keep these functions.
    const auto on = [weak](void (Register::*action)()) {
      return Value(makeFunction([weak, action] {
        if (auto self = weak.lock()) (self.get()->*action)();
      }));
    };
    form_ = createForm(width(), 20, 5);
    // The form has 20 design pixels at each side, so the gaps and the introduction get the width
    // less 2 * 20 * r.
    const double inner = width() - 40 * r;

    form_->addChild(createFormItem(Value(u"name"), Value(u"姓名"), true, Value(u"请填写姓名")));
    auto sex = createSexChoice(100 * r, 72 * r);
    sex->setLeft(10 * r);
    form_->addChild(createFormItem(Value(u"sex"), Value(u"性别"), true, Value(u"请选择性别"),
                                   Value(), Value(sex)));
    // Typing is off and the arrow is on, so the date changes only through the wheels. The row
    // starts with the server's date in kDayFormat, the format in which chooseBirthday() and next()
    // read it back.
    birthdayRow_ = createFormItem(
        Value(u"birthday"), Value(u"生日"), false, Value(),
        Value(DateUtil::formatDate(Value(framework::system::OrvoSystem::serverDate()), kDayFormat)),
        Value(), false, true, on(&Register::chooseBirthday));
    form_->addChild(birthdayRow_);
    form_->addChild(Tool::createGapUI(0xF5F5F5, inner, 25 * r));
    form_->addChild(
        createFormItem(Value(u"school"), Value(u"毕业院校"), true, Value(u"请填写毕业院校")));
    form_->addChild(createFormItem(Value(u"years"), Value(u"从业年限"), false));
    // The row isn't marked as required, so validating the form doesn't ask for an institution.
    // next() checks the row's data itself.
    departmentRow_ =
        createFormItem(Value(u"department"), Value(u"所在机构"), false, Value(), Value(), Value(),
                       false, true, on(&Register::chooseOrganization));
    form_->addChild(departmentRow_);
    form_->addChild(
        createFormItem(Value(u"course"), Value(u"擅长课程"), true, Value(u"请填写擅长课程")));
    form_->addChild(Tool::createGapUI(kFormColor, inner, 20 * r));
    auto intro =
        createHintArea(u"profile", kIntroHint, inner, 186 * r, u"images/register/profilebg.png");
    form_->addChild(intro);
    form_->addChild(Tool::createGapUI(kFormColor, inner, 40 * r));
    const auto record = recordOf(*this);
    // The caption is chosen once, when the form is built, while next() looks for the "id" again at
    // the tap. The record should therefore be set before the first refresh().
    nextButton_ = createCompleteButton(Value(record && record->has(u"id") ? u"完成" : u"下一步"),
                                       on(&Register::next));
    form_->addChild(nextButton_);
    setPageMiddle(Value(form_));
  }
  Page::refresh();
}

void Register::destory() {
  Page::destory();
  form_.reset();
  nextButton_.reset();
  birthdayRow_.reset();
  departmentRow_.reset();
}

void Register::chooseBirthday() {
  if (!birthdayRow_) return;
  // The wheels may still be open when destory() drops the row. The weak pointer lets the late
  // answer fall away without keeping the row alive.
  const std::weak_ptr<FormItem> row = birthdayRow_;
  const Value shown = birthdayRow_->getValue();
  // The wheels open on the date in the row, and sixtyYearsBefore() counts its limit from the
  // server's time rather than the device's.
  Tool::createDateChoser(DateUtil::unformatDate(shown.toString(), kDayFormat),
                         Value(makeFunction([row](const Value& picker) {
                           auto wheels = picker.as<framework::component::DateChoser>();
                           if (auto r = row.lock(); r && wheels)
                             r->setValue(Value(wheels->selectedDate()));
                         })),
                         Value::null(), 3,
                         sixtyYearsBefore(framework::system::OrvoSystem::serverTime()));
}

void Register::chooseOrganization() {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack || !departmentRow_) return;
  const auto record = recordOf(*this);
  // Compared as text, so the flag matches whether the record holds it as a number or as a string.
  const bool manager = record && record->get(u"is_manager").toString() == u"1";
  auto page = std::make_shared<SelectOrganization>(manager ? u"添加" : u"");
  // The list itself is shared, so stores that chosen() adds are there when the page is opened
  // again.
  page->newOrgs = newOrgs_;
  // Hands over the store chosen before. This is the row's data, which is no record until chosen()
  // has run.
  page->setData(departmentRow_->data());
  const std::weak_ptr<Register> weak = std::dynamic_pointer_cast<Register>(shared_from_this());
  page->selectComplete = [weak](const Value& store) {
    if (auto self = weak.lock()) self->chosen(store);
  };
  stack->addPage(page);
}

// Keeps the name as the row's visible value and the whole store as its data, which next() sends as
// "dept". A store counts as an existing one when it has an id that is neither empty nor equal to
// its name, and then the list of new stores stays as it is.
void Register::chosen(const Value& store) {
  if (!departmentRow_ || !store.isRecord()) return;
  departmentRow_->setValue(store.get(u"name"));
  departmentRow_->setData(store);
  const Value id = store.get(u"id");
  const std::u16string name = store.get(u"name").toString();
  if (!id.isNullish() && !id.toString().empty() && id.toString() != name) return;
  // A new store from the institution form: it replaces the one of the same name.
  for (int32_t i = 0; i < newOrgs_->length(); ++i) {
    if (newOrgs_->getItemAt(i).get(u"name").toString() == name) {
      // Leaving the loop right after the removal means the shifted positions don't matter. One
      // removal is enough, since every store added below has first had its namesake taken out.
      newOrgs_->removeItemAt(i);
      break;
    }
  }
  newOrgs_->addItem(store);
}

// Validates first, then merges into the record, then checks the institution. If the institution is
// missing, the other values are already in the record, and the next tap writes them again from the
// form.
void Register::next() {
  if (!form_ || !form_->validate()) return;
  auto record = recordOf(*this);
  if (!record) {
    record = Record::make();
    setData(Value(record));
  }
  const Value values = form_->getValue();
  if (auto v = values.asRecord())
    for (const auto& [key, value] : v->entries()) record->set(key, value);
  const Value store = departmentRow_ ? departmentRow_->data() : Value::null();
  if (!store.isRecord()) {
    Alert::show(Value(u"请选择所在机构！"));
    return;
  }
  // The form's "department" entry is the row's value; "dept" is the whole store, and it is the one
  // passed to the registration.
  record->set(u"dept", store);
  // Rewrites the shown date for the service: "1990年05月03日" becomes "1990-05-03". The loop above
  // puts the row's value back at each tap, so the text read here comes from the form.
  record->set(
      u"birthday",
      Value(DateUtil::formatDate(
          DateUtil::unformatDate(record->get(u"birthday").toString(), kDayFormat), u"yyyy-MM-dd")));
  if (!record->has(u"id")) {
    auto stack = std::dynamic_pointer_cast<Application>(application());
    if (!stack) return;
    auto page = std::make_shared<PassWordSet>();
    // Any title other than PassWordSet::kResetTitle makes that page register the record instead of
    // resetting a password.
    page->setTitle(u"设置密码");
    page->setData(Value(record));
    stack->addPage(page);
    return;
  }
  const std::weak_ptr<UIComponent> weak =
      std::dynamic_pointer_cast<UIComponent>(shared_from_this());
  UserService::register_(
      record->get(u"phonenum"), record->get(u"password"), record->get(u"name"), record->get(u"sex"),
      record->get(u"birthday"), record->get(u"school"), record->get(u"years"),
      record->get(u"is_manager"), record->get(u"dept"), record->get(u"course"),
      record->get(u"profile"), Value(false), Value(makeFunction([weak](const Value& reply) {
        RegistrationReply::finish(weak, reply, u"注册成功!",
                                  [](Application& stack) { stack.backToFirst(); });
      })));
}

namespace {

// The base path names Page as the parent, and the factory uses make_shared because refresh() and
// next() need shared_from_this().
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(Register::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  c.factory = [] { return std::make_shared<Register>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::user::register_
