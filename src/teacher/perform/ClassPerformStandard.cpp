/*
 * Collects three behaviour texts, merges them into the record begun on the page before and sends
 * the whole to the server. One table drives both ends: refresh builds a row from each entry, and
 * confirm copies the texts back under the same keys. confirm sends only after the form validates,
 * and the reply comes back to saved, which either leaves the page open for another try or swaps
 * the record pages for the register. Both callbacks hold the page weakly.
 */
#include "teacher/perform/ClassPerformStandard.h"

#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/PageTop.h"
#include "framework/component/TextInput.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/HtmlText.h"
#include "teacher/perform/ClassService.h"
#include "teacher/perform/PerformRegister.h"
#include "teacher/perform/RightTextBar.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::perform {

using framework::component::Form;
using framework::component::FormItem;
using framework::component::TextInput;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

namespace {

constexpr uint32_t kLetterColor = 0x84BF6D;

// One row of the form. `key` is the input's value field and also the key in the saved record,
// where PerformSelect looks for good, bad and other again, so a renamed key has to change there
// too.
struct Standard {
  const char16_t* letter;
  const char16_t* caption;
  const char16_t* key;
  const char16_t* message;
  double labelWidth;  // design pixels
};
// The order here is the order on screen. The number of entries must equal kStandardCount: refresh
// and standardRow count with that constant, while confirm walks the table itself.
constexpr Standard kStandards[] = {
    {u"A", u"正向表现", u"good", u"请填写正向表现！", 200},
    {u"B", u"负向表现", u"bad", u"请填写负向表现！", 200},
    {u"C", u"其他表现(中性表现)", u"other", u"请填写其他表现！", 350},
};

}  // namespace

ClassPerformStandard::ClassPerformStandard() { setTitle(u"课堂记录"); }

std::shared_ptr<FormItem> ClassPerformStandard::standardRow(size_t index, uint32_t letterColor) {
  // An index out of range falls back to the first row: 5 gives the "A" row and reads nothing past
  // the table.
  const Standard& s = kStandards[index < kStandardCount ? index : 0];
  auto item = std::make_shared<FormItem>();
  item->setValueField(std::u16string(s.key));
  // Only the letter and the space after it are coloured; the caption follows outside the coloured
  // part, which is why the label has to be rich text.
  item->setIsHtmlText(true);
  item->setLabel(HtmlText::colored(letterColor, std::u16string(s.letter) + HtmlText::kSpace) +
                 std::u16string(s.caption));
  // Scaled from design pixels: at a ratio of 0.5, rows A and B get a label 100 wide and row C one
  // of 175.
  item->setLabelWidth(s.labelWidth * Theme::ratio);
  auto input = std::make_shared<TextInput>();
  input->setBorder(false);
  input->setRequired(true);
  input->setValidateTip(std::u16string(s.message));
  item->setComponent(Value(input));
  item->refresh();
  return item;
}

ClassPerformStandard::~ClassPerformStandard() = default;

std::u16string ClassPerformStandard::classPath() const { return std::u16string(kClassPath); }

Value ClassPerformStandard::getProperty(std::u16string_view name) const {
  if (name == u"saveData") return saveData;
  if (name == u"addComplete") return addComplete;
  return Page::getProperty(name);
}

// Returns true once a name is taken here; other names are left to Page, whose answer is passed on.
bool ClassPerformStandard::setProperty(std::u16string_view name, Value v) {
  if (name == u"saveData") {
    saveData = std::move(v);
    return true;
  }
  if (name == u"addComplete") {
    addComplete = std::move(v);
    return true;
  }
  return Page::setProperty(name, std::move(v));
}

void ClassPerformStandard::refresh() {
  if (!form_) {
    // The page owns its title bar and so this handler; a strong pointer in it would close a cycle
    // and keep the page alive. shared_from_this also needs a page already owned by a shared_ptr,
    // so this cannot move to the constructor.
    const std::weak_ptr<ClassPerformStandard> weak =
        std::dynamic_pointer_cast<ClassPerformStandard>(shared_from_this());
    setPageTop(Value(RightTextBar::make(u"确定", [weak] {
      if (auto self = weak.lock()) self->confirm();
    })));
    form_ = std::make_shared<Form>();
    form_->setTop(0);
    form_->setBackground(true);
    form_->setBackgroundColor(0xFFFFFF);
    form_->setBackgroundAlpha(1);
    for (size_t i = 0; i < kStandardCount; ++i) form_->addChild(standardRow(i, kLetterColor));
    setPageMiddle(Value(form_));
  }
  // Runs on each call, after the title bar and the middle are set on the first one.
  Page::refresh();
}

void ClassPerformStandard::destory() {
  Page::destory();
  form_.reset();
}

void ClassPerformStandard::confirm() {
  // Leaves saveData untouched while a text is missing, and does nothing before the form is built
  // or after destory.
  if (!form_ || !form_->validate()) return;
  // Without a record from the first page an empty one is started, so that the values below have
  // somewhere to go.
  if (!saveData.isRecord()) saveData = Value(Record::make());
  const Value texts = form_->getValue();
  // A second try after a refusal overwrites the same keys, so corrected texts replace the earlier
  // ones.
  for (const Standard& s : kStandards) saveData.set(s.key, texts.get(s.key));
  const Value lesson = data();
  saveData.set(u"uid", user::UserService::currentUser.get(u"id"));
  saveData.set(u"course_plan_id", lesson.get(u"auid"));
  saveData.set(u"course_id", lesson.get(u"class_id"));
  // The reply may come after the page is gone; the lock then fails and the reply is dropped
  // without an alert.
  const std::weak_ptr<ClassPerformStandard> weak =
      std::dynamic_pointer_cast<ClassPerformStandard>(shared_from_this());
  ClassService::addClassPerform(saveData, Value(platform::value::makeFunction([weak](Value reply) {
                                  if (auto self = weak.lock()) self->saved(reply);
                                })));
}

void ClassPerformStandard::saved(const Value& record) {
  // Null or undefined is the sign of failure. The form and saveData stay as they are, so "确定" can
  // be tapped again.
  if (record.isNullish()) {
    Alert::show(Value(u"上课记录入失败！"));
    return;
  }
  Alert::show(Value(u"上课记录入成功！"));
  // Both record pages leave; the register takes their place above the page that opened them.
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  // Lesson and callback are read before the pops, because the register needs them after this page
  // has left the stack.
  const Value lesson = data();
  const Value complete = addComplete;
  auto self = shared_from_this();  // popping destroys this page
  // One step back for this page and one for the page below it: opener, ClassPerform,
  // ClassPerformStandard becomes opener, and then opener, PerformRegister.
  stack->back();
  stack->back();
  auto registerPage = std::make_shared<PerformRegister>();
  // All three values go in before addPage, since the register hands them to its parts when it
  // builds them and does not pass on later changes.
  registerPage->addComplete = complete;
  registerPage->classPerform = record;
  registerPage->setData(lesson);
  stack->addPage(registerPage);
}

platform::value::ClassInfo ClassPerformStandard::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<ClassPerformStandard>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{
    [] { return ClassPerformStandard::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::perform
