/*
 * Builds a form of one typed row and three picker rows and moves a course map in and out of it.
 * The first refresh creates the rows from a small table, and addRow seeds each row's data. A
 * picker row has two sides: its text holds only a marker, its data the real choice. A tap opens a
 * check-box page through pick, which writes the choice back, and getValue takes the pickers' data
 * instead of their text.
 */
#include "teacher/manager/course/CourseEducation.h"

#include "framework/ArrayList.h"
#include "framework/component/FormItem.h"
#include "framework/component/TextInput.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/manager/CheckBoxGroupPage.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::manager::course {

using framework::component::FormItem;
using framework::component::TextInput;
using framework::system::Application;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

namespace {

// Null, undefined and "" all count as not chosen.
bool filled(const Value& v) { return !v.isNullish() && !v.toString().empty(); }

// Must name the same rows as the entries with an `open` handler in refresh: a key missing here
// would put the marker into the record instead of the choice.
constexpr const char16_t* kPickerKeys[] = {u"intelligence", u"train_id", u"studyType"};

}  // namespace

CourseEducation::CourseEducation() = default;

CourseEducation::~CourseEducation() = default;

std::u16string CourseEducation::classPath() const { return std::u16string(kClassPath); }

void CourseEducation::refresh() {
  // The rows are built once, so a later refresh does not add them a second time. destory empties
  // rows_, after which the next refresh builds anew.
  if (!rows_.empty()) {
    Form::refresh();
    return;
  }
  const double r = Theme::ratio;
  // The rows are kept in rows_ and hold the tap handlers, so a strong pointer here would form a
  // cycle and keep the form alive.
  const std::weak_ptr<CourseEducation> weak =
      std::dynamic_pointer_cast<CourseEducation>(shared_from_this());
  const struct {
    const char16_t* label;
    const char16_t* key;
    void (CourseEducation::*open)(const std::shared_ptr<FormItem>&);
  } specs[] = {
      {u"目标内容", u"goalTask", nullptr},
      {u"培养智力", u"intelligence", &CourseEducation::intelligenceClick},
      {u"教育模式", u"train_id", &CourseEducation::modelClick},
      {u"学习类型", u"studyType", &CourseEducation::learnTypeClick},
  };
  for (const auto& spec : specs) {
    auto row = std::make_shared<FormItem>();
    row->setLabel(std::u16string(spec.label));
    row->setNeedColon(false);
    row->setValueField(std::u16string(spec.key));
    row->setHeight((spec.open ? 100 : 200) * r);
    row->setLabelWidth(160 * r);
    row->setHorizontalAlign(u"left");
    row->setLeft(20 * r);
    row->setRight(20 * r);
    row->setBackgroundColor(0xFFFFFF);
    auto input = std::make_shared<TextInput>();
    input->setBorder(false);
    input->setMultiline(true);
    input->setWordWrap(true);
    if (spec.open) {
      input->setEditable(false);
      input->setHorizontalAlign(u"right");
      const auto open = spec.open;
      makePicker(row, [weak, open](const std::shared_ptr<FormItem>& tapped) {
        if (auto self = weak.lock()) (self.get()->*open)(tapped);
      });
    } else {
      input->setVerticalAlign(u"top");
      row->setVerticalAlign(u"top");
      row->setTop(30 * r);
    }
    row->setComponent(Value(input));
    addRow(row);
  }
  Form::refresh();
}

void CourseEducation::setValue(const Value& map, bool) {
  showMap(map);
  // showMap has just put the raw ids into the picker rows as text; this pass replaces them with
  // the marker, or with "" when nothing is chosen. The rows' data is not touched.
  for (const char16_t* key : kPickerKeys)
    if (auto r = row(key))
      r->setValue(Value(filled(map.isNullish() ? Value() : map.get(key)) ? u"已填" : u""));
}

Value CourseEducation::getValue(const Value& record, bool oneLevel) const {
  const Value out = Form::getValue(record.isNullish() ? Value(Record::make()) : record, oneLevel);
  // The base call took the visible text, so a chosen row would carry "已填"; its data overwrites
  // that. Before the rows exist, row() gives null and these keys are left alone.
  for (const char16_t* key : kPickerKeys)
    if (auto r = row(key)) out.set(key, r->data());
  return out;
}

void CourseEducation::intelligenceClick(const std::shared_ptr<FormItem>& row) {
  pick(row, u"培养智力", u"培养智力", 2, false);
}

void CourseEducation::modelClick(const std::shared_ptr<FormItem>& row) {
  pick(row, u"教学模式", u"教学模式", 1, false);
}

void CourseEducation::learnTypeClick(const std::shared_ptr<FormItem>& row) {
  pick(row, u"学习类型", u"学习类型", 1, true);
}

void CourseEducation::pick(const std::shared_ptr<FormItem>& row, const char16_t* title,
                           const char16_t* dictionary, int32_t perLine, bool lines) {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  auto page = std::make_shared<manager::CheckBoxGroupPage>();
  page->setTitle(title);
  page->gridNum = perLine;
  page->bottomLine = lines;
  page->setDataProvider(user::UserService::getDicList(Value(dictionary)));
  const std::weak_ptr<FormItem> weakRow = row;
  // The page owns clickRight, so capturing the page strongly would make it own itself.
  const std::weak_ptr<manager::CheckBoxGroupPage> weakPage = page;
  page->clickRight = Value(makeFunction([weakRow, weakPage] {
    auto p = weakPage.lock();
    if (!p) return;
    const Value chosen = p->getValue();
    if (auto r = weakRow.lock()) {
      if (filled(chosen)) r->setValue(Value(u"已填"));
      // Undefined becomes null here just as in addRow, so the record gets null for such a picker.
      r->setData(chosen.isUndefined() ? Value::null() : chosen);
    }
    if (auto s = std::dynamic_pointer_cast<Application>(p->application())) s->back();
  }));
  stack->addPage(page);
  page->setValue(row->data());
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(CourseEducation::kClassPath);
  c.basePath = std::u16string(framework::component::Form::kClassPath);
  c.factory = [] { return std::make_shared<CourseEducation>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::course
