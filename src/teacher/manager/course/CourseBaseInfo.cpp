/*
 * Builds the rows of the course's basic data from a table and translates between shown text and
 * stored value. A typed row keeps its value in its text; the type, teacher and brief rows show a
 * text while their data holds what is saved, so setValue and getValue treat those three apart.
 * Taps on picker rows open a page or date wheels, and the choice comes back through a callback
 * that writes to the row. Those callbacks hold rows and pages weakly, as either may be gone when
 * they run.
 */
#include "teacher/manager/course/CourseBaseInfo.h"

#include "backstage/course/MonthWeek.h"
#include "framework/ArrayList.h"
#include "framework/component/DateChoser.h"
#include "framework/component/FormItem.h"
#include "framework/component/TextInput.h"
#include "framework/esb/ESB.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/manager/CheckBoxGroupPage.h"
#include "teacher/manager/course/CourseProfile.h"
#include "teacher/manager/course/CourseType.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::manager::course {

using framework::ArrayList;
using framework::component::FormItem;
using framework::component::TextInput;
using framework::component::UIComponent;
using framework::system::Application;
using framework::system::Theme;
using framework::tools::DateUtil;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

namespace {

enum class Kind { Text, Number, Type, Teacher, Date, Brief };

struct RowSpec {
  const char16_t* label;
  const char16_t* key;
  bool required;
  Kind kind;
};

// The rows are added in this order. setValue and getValue look up type_id, teacher_id and brief by
// key, and CourseAdd looks up teacher_id, so a key changed here has to change there as well.
constexpr RowSpec kRows[] = {
    {u"课程分类", u"type_id", true, Kind::Type},
    {u"课程名称", u"name", true, Kind::Text},
    {u"授课老师", u"teacher_id", false, Kind::Teacher},
    {u"总课次", u"course_count", false, Kind::Number},
    {u"时长/课时", u"course_length", false, Kind::Number},
    {u"开课时间", u"start_time", true, Kind::Date},
    {u"结束时间", u"end_time", true, Kind::Date},
    {u"开始年龄(月)", u"start_fit", false, Kind::Number},
    {u"结束年龄(月)", u"end_fit", false, Kind::Number},
    {u"课程费用(元)", u"money", false, Kind::Number},
    {u"课程简介", u"brief", false, Kind::Brief},
};

// The format in which the date rows hold their text; dateClick both parses and writes it.
constexpr char16_t kDay[] = u"yyyy-MM-dd";

std::u16string textOf(const Value& v) { return v.isNullish() ? u"" : v.toString(); }

}  // namespace

CourseBaseInfo::CourseBaseInfo() {
  setGap(2 * Theme::ratio);
  setBackground(true);
  setBackgroundColor(0xF0F0F0);
  setBackgroundAlpha(1);
}

CourseBaseInfo::~CourseBaseInfo() = default;

std::u16string CourseBaseInfo::classPath() const { return std::u16string(kClassPath); }

void CourseBaseInfo::refresh() {
  if (!rows_.empty()) {
    Form::refresh();
    return;
  }
  const double r = Theme::ratio;
  const std::weak_ptr<CourseBaseInfo> weak =
      std::dynamic_pointer_cast<CourseBaseInfo>(shared_from_this());
  for (const RowSpec& spec : kRows) {
    auto row = std::make_shared<FormItem>();
    row->setLabel(std::u16string(spec.label));
    row->setValueField(std::u16string(spec.key));
    row->setHeight(80 * r);
    row->setLabelWidth(190 * r);
    row->setHorizontalAlign(u"left");
    row->setLeft(20 * r);
    row->setRight(20 * r);
    row->setBackgroundColor(0xFFFFFF);
    row->setBottomLine(false);
    auto input = std::make_shared<TextInput>();
    input->setBorder(false);
    input->setHorizontalAlign(u"left");
    input->setRequired(spec.required);
    // Decided by exclusion, so a kind added to the enum counts as a picker and, unless the chain
    // below names it, opens profileClick.
    const bool picker = spec.kind != Kind::Text && spec.kind != Kind::Number;
    input->setEditable(!picker);
    if (spec.kind == Kind::Number) input->setReg(std::u16string(u"number"));
    row->setComponent(Value(input));
    if (picker) {
      void (CourseBaseInfo::*open)(const std::shared_ptr<FormItem>&) =
          spec.kind == Kind::Type      ? &CourseBaseInfo::courseTypeClick
          : spec.kind == Kind::Teacher ? &CourseBaseInfo::teacherClick
          : spec.kind == Kind::Date    ? &CourseBaseInfo::dateClick
                                       : &CourseBaseInfo::profileClick;
      makePicker(row, [weak, open](const std::shared_ptr<FormItem>& tapped) {
        if (auto self = weak.lock()) (self.get()->*open)(tapped);
      });
    }
    addRow(row);
  }
  Form::refresh();
}

// showMap comes first because it puts the raw map values into the rows; the lines after it replace
// the type and teacher ids by names, or by an empty text when the map has none.
void CourseBaseInfo::setValue(const Value& map, bool) {
  showMap(map);
  if (auto type = row(u"type_id")) type->setValue(Value(textOf(map.get(u"typeName"))));
  if (auto teachers = row(u"teacher_id"))
    teachers->setValue(Value(textOf(map.get(u"teacher_name"))));
  if (auto brief = row(u"brief")) brief->setValue(Value(u""));
}

Value CourseBaseInfo::getValue(const Value& record, bool oneLevel) const {
  // The form collects the shown texts, so type_id first holds the type's name. A type row showing
  // "A" with data "7" yields "A" here and "7" after the next step.
  const Value out = Form::getValue(record.isNullish() ? Value(Record::make()) : record, oneLevel);
  if (auto type = row(u"type_id")) out.set(u"type_id", type->data());
  if (auto teachers = row(u"teacher_id")) {
    out.set(u"teacher_id", teachers->data());
    out.set(u"teacher_name", teachers->getValue());
  }
  if (auto brief = row(u"brief")) out.set(u"brief", brief->data());
  return out;
}

void CourseBaseInfo::push(const std::shared_ptr<UIComponent>& page) {
  if (auto stack = std::dynamic_pointer_cast<Application>(application())) stack->addPage(page);
}

void CourseBaseInfo::courseTypeClick(const std::shared_ptr<FormItem>& row) {
  auto page = std::make_shared<CourseType>();
  if (!row->data().isNullish()) page->setValue(row->data());
  const std::weak_ptr<FormItem> weakRow = row;
  // The page stores the callback below, so a strong pointer to the page inside it would form a
  // cycle and keep the page alive.
  const std::weak_ptr<CourseType> weakPage = page;
  page->clickComplete = Value(makeFunction([weakRow, weakPage](Value type) {
    if (auto r = weakRow.lock()) {
      r->setData(type.get(u"auid"));
      r->setValue(Value(textOf(type.get(u"name"))));
    }
    if (auto p = weakPage.lock())
      if (auto stack = std::dynamic_pointer_cast<Application>(p->application())) stack->back();
  }));
  push(page);
}

// The page opens at once and is filled when the teachers arrive. The right button writes the
// chosen ids to the row's data and their labels to its text, then goes back; until it is tapped
// the row stays as it was.
void CourseBaseInfo::teacherClick(const std::shared_ptr<FormItem>& row) {
  auto page = std::make_shared<manager::CheckBoxGroupPage>();
  page->setTitle(u"授课教师");
  page->itemLabelField = u"name";
  page->itemValueField = u"uid";
  page->gridNum = 3;
  page->valueType = u"ArrayList";
  const std::weak_ptr<FormItem> weakRow = row;
  const std::weak_ptr<manager::CheckBoxGroupPage> weakPage = page;
  page->clickRight = Value(makeFunction([weakRow, weakPage] {
    auto p = weakPage.lock();
    auto r = weakRow.lock();
    if (!p) return;
    if (r) {
      r->setData(p->getValue());
      r->setValue(Value(textOf(p->getLabelValue())));
    }
    if (auto stack = std::dynamic_pointer_cast<Application>(p->application())) stack->back();
  }));
  push(page);
  framework::esb::ESB::send(
      Value(0), kTeacherService, u"loadTeacherByDepartment",
      platform::value::Array::make({user::UserService::currentUser.get(u"org_id")}),
      Value(makeFunction([weakRow, weakPage](Value teachers) {
        auto p = weakPage.lock();
        if (!p) return;
        auto list = teachers.as<ArrayList>();
        // An answer that is no ArrayList gives an empty choice. The ticks are set after the
        // provider, since they refer to its items.
        p->setDataProvider(list ? list : ArrayList::make());
        if (auto r = weakRow.lock()) p->setValue(r->data());
      })));
}

void CourseBaseInfo::dateClick(const std::shared_ptr<FormItem>& row) {
  // A row showing "2024-05-01" opens the picker on that day; an empty or unreadable text falls
  // back to the server's date.
  const std::u16string shown = textOf(row->getValue());
  Value start = shown.empty() ? Value::null() : DateUtil::unformatDate(shown, kDay);
  if (start.isNullish()) start = Value(framework::system::OrvoSystem::serverDate());
  // Worked out from the server's date, not from the shown one, so the limit does not move with the
  // row's value.
  const Value latest = plim::backstage::course::MonthWeek::sameDayYearsOn(
      Value(framework::system::OrvoSystem::serverDate()), 10);
  const std::weak_ptr<FormItem> weakRow = row;
  Tool::createDateChoser(start, Value(makeFunction([weakRow](Value picker) {
                           auto r = weakRow.lock();
                           auto wheels = picker.as<framework::component::DateChoser>();
                           if (!r || !wheels) return;
                           // The wheels give text such as "2024年05月01日", which becomes
                           // "2024-05-01"; if it cannot be parsed the row keeps its old date.
                           const Value day =
                               DateUtil::unformatDate(wheels->selectedDate(), u"yyyy年MM月dd日");
                           if (!day.isNullish())
                             r->setValue(Value(DateUtil::formatDate(day, kDay)));
                         })),
                         latest);
}

// The row shows only the fixed text "已填"; the brief itself sits in data, from which getValue takes
// it and from which the page is filled on the next tap.
void CourseBaseInfo::profileClick(const std::shared_ptr<FormItem>& row) {
  auto page = std::make_shared<CourseProfile>();
  const std::weak_ptr<FormItem> weakRow = row;
  const std::weak_ptr<CourseProfile> weakPage = page;
  page->complete = [weakRow, weakPage](const Value& brief) {
    if (auto r = weakRow.lock()) {
      r->setData(brief);
      r->setValue(Value(u"已填"));
    }
    if (auto p = weakPage.lock())
      if (auto stack = std::dynamic_pointer_cast<Application>(p->application())) stack->back();
  };
  push(page);
  if (!row->data().isNullish()) page->setValue(row->data());
}

namespace {

// Built during static initialization as a namespace-scope constant, so no function in this file
// has to call it.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(CourseBaseInfo::kClassPath);
  c.basePath = std::u16string(framework::component::Form::kClassPath);
  c.factory = [] { return std::make_shared<CourseBaseInfo>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::course
