/*
 * Lets a teacher write a new homework task and sends it to the course service. The first refresh
 * lays three forms over one another below a tab menu, and showTab leaves one of them visible. The
 * "布置" button in the top bar runs save, which checks the forms in turn and stops at the first
 * failure. When the service answers with a task, the page goes back and hands that task to
 * Homework; on a null answer it stays open with its input.
 */
#include "teacher/work/AddWork.h"

#include "framework/ArrayList.h"
#include "framework/component/CheckBoxGroup.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/MediaTable.h"
#include "framework/component/PageTop.h"
#include "framework/component/TextArea.h"
#include "framework/component/TextInput.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Menu.h"
#include "teacher/Tool.h"
#include "teacher/course/CourseService.h"
#include "teacher/perform/ClassPerformStandard.h"
#include "teacher/perform/Placeholder.h"
#include "teacher/perform/RightTextBar.h"
#include "teacher/user/UserService.h"
#include "teacher/work/Homework.h"

namespace orvo::teacher::work {

using framework::component::CheckBoxGroup;
using framework::component::Form;
using framework::component::FormItem;
using framework::component::MediaTable;
using framework::component::TextArea;
using framework::component::TextInput;
using framework::component::UIComponent;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

namespace {

// These captions are the tabs' texts and also the keys showTab compares with. kAbilities is
// moreover the name under which the options are requested from UserService, so rewording it
// changes that request too.
constexpr char16_t kBasic[] = u"基本信息";
constexpr char16_t kAbilities[] = u"培养智力";
constexpr char16_t kStandards[] = u"评估标准";
constexpr uint32_t kLetterColor = 0x17B3ED;
constexpr double kMenuHeight = 90;   // design pixels
constexpr double kNoteHeight = 150;  // design pixels

}  // namespace

AddWork::AddWork() { setTitle(u"新增作业"); }

AddWork::~AddWork() = default;

std::u16string AddWork::classPath() const { return std::u16string(kClassPath); }

// Makes the lesson's id readable by name, as setProperty makes it writable; other names go on to
// Page. save passes the value to the service as it is.
Value AddWork::getProperty(std::u16string_view name) const {
  if (name == u"course_plan_id") return course_plan_id;
  return Page::getProperty(name);
}

bool AddWork::setProperty(std::u16string_view name, Value v) {
  if (name == u"course_plan_id") {
    course_plan_id = std::move(v);
    return true;
  }
  return Page::setProperty(name, std::move(v));
}

void AddWork::refresh() {
  // The menu marks the page as built. It is assigned only after a middle part has been found, so a
  // refresh that finds none leaves the mark unset and the next one tries again.
  const bool first = !menu_;
  if (first) {
    const std::weak_ptr<AddWork> weak = std::dynamic_pointer_cast<AddWork>(shared_from_this());
    setPageTop(Value(perform::RightTextBar::make(u"布置", [weak] {
      if (auto self = weak.lock()) self->save();
    })));
    auto middle = std::make_shared<UIComponent>();
    middle->setBackground(true);
    middle->setBackgroundColor(0xFFFFFF);
    middle->setBackgroundAlpha(1);
    setPageMiddle(Value(middle));
  }
  // Must come between the two halves: the top bar and middle are handed over before it, and the
  // middle's width and height are used after it to size the content.
  Page::refresh();
  auto middle = pageMiddleUI();
  if (!first || !middle) return;
  const double r = Theme::ratio;
  const double w = middle->width();
  const std::weak_ptr<AddWork> weak = std::dynamic_pointer_cast<AddWork>(shared_from_this());

  menu_ = std::make_shared<Menu>();
  menu_->dataProvider = {kBasic, kAbilities, kStandards};
  menu_->setTitle(kBasic);
  menu_->fontColor = 0x000000;
  menu_->setWidth(w);
  menu_->setHeight(kMenuHeight * r);
  // The menu passes the tapped caption, which showTab matches against the constants given as its
  // data. The page is held weakly because it owns the menu that keeps this callback.
  menu_->itemClickComplete = Value(platform::value::makeFunction([weak](Value caption) {
    if (auto self = weak.lock()) self->showTab(caption.toString());
  }));
  menu_->refresh();
  middle->addChild(menu_);

  // What the menu and the note leave over. With a middle 1000 high at ratio 1 the forms get 1000 -
  // 240 = 760 and reach from 90 to 850, exactly where the note begins.
  const double formHeight = middle->height() - (kMenuHeight + kNoteHeight) * r;
  basic_ = form(w, kMenuHeight * r, formHeight);
  abilities_ = form(w, kMenuHeight * r, formHeight);
  standards_ = form(w, kMenuHeight * r, formHeight);
  buildBasic(w);
  buildAbilities(w);
  buildStandards(w);
  // The forms are added and refreshed only now, when their rows are in place.
  for (const auto& f : {basic_, abilities_, standards_}) {
    middle->addChild(f);
    f->refresh();
  }

  Tool::createLabel(Value(u"说明：\n作业布置后自动保存到作业库；\n根据本课程上课学生的年龄段，"
                          u"新增作业自动匹配相应年龄段入库"),
                    w - 60 * r, kNoteHeight * r - 20 * r, 30 * r,
                    middle->height() - kNoteHeight * r,
                    Value(Record::make({{u"fontColor", Value(static_cast<int32_t>(kNoteColor))},
                                        {u"fontSize", Value(Theme::fontSize_small)},
                                        {u"multiline", Value(true)},
                                        {u"wordWrap", Value(true)}})),
                    middle);
  // All three forms share one position, so without this call they would be stacked visibly until
  // the first tap.
  showTab(kBasic);
}

// Returns an empty form that belongs to no parent yet; refresh fills it, adds it and refreshes it.
std::shared_ptr<Form> AddWork::form(double w, double y, double h) {
  auto f = std::make_shared<Form>();
  f->setWidth(w);
  f->setHeight(h);
  f->moveTo(0, y);
  f->setTop(0);
  f->setBottom(20 * Theme::ratio);
  f->setVerticalScrollEnabled(true);
  f->setBackground(true);
  f->setBackgroundColor(0xFFFFFF);
  f->setBackgroundAlpha(1);
  return f;
}

void AddWork::buildBasic(double w) {
  const double r = Theme::ratio;
  auto titleRow = std::make_shared<FormItem>();
  titleRow->setLabel(u"标题");
  titleRow->setHorizontalAlign(u"left");
  titleRow->setFontSize(Theme::fontSize);
  titleRow->setLabelWidth(80 * r);
  titleRow->setLeft(30 * r);
  titleRow->setValueField(u"name");
  title_ = std::make_shared<TextInput>();
  title_->setBorder(false);
  title_->setRequired(true);
  title_->setValidateTip(u"请填写标题！");
  titleRow->setComponent(Value(title_));
  titleRow->refresh();
  basic_->addChild(titleRow);
  basic_->addChild(Tool::createGapUI(0xFFFFFF, w, 10 * r));

  content_ = std::make_shared<TextArea>();
  content_->setValueField(u"content");
  content_->setBorder(false);
  content_->setWidth(w);
  content_->setHeight(250 * r);
  content_->setLeft(30 * r);
  content_->setRight(30 * r);
  content_->setLeading(static_cast<int32_t>(10 * r));
  content_->setRequired(true);
  content_->setValidateTip(u"请填写内容！");
  content_->setFontColor(kNoteColor);
  content_->refresh();
  // The hint goes in as the area's actual value. save therefore has to read the text through
  // Placeholder::typed, with the same string, to tell typed text from the hint.
  content_->setValueWithOutChange(Value(kPlaceholder));
  perform::Placeholder::attach(content_, std::u16string(kPlaceholder), kNoteColor, 0x000000);
  basic_->addChild(content_);

  pictures_ = std::make_shared<MediaTable>();
  pictures_->toQiniu = false;
  pictures_->filePath = Value(kPictureFolder);
  pictures_->setWidth(w - 40 * r);
  pictures_->refresh();
  basic_->addChild(pictures_);
}

void AddWork::buildAbilities(double w) {
  const double r = Theme::ratio;
  intelligence_ = std::make_shared<CheckBoxGroup>();
  intelligence_->setValueField(u"intelligence");
  intelligence_->setShapeType(u"circle");
  intelligence_->setItemLabelField(u"label");
  intelligence_->setItemValueField(u"value");
  intelligence_->setWidth(w);
  intelligence_->setLeft(30 * r);
  intelligence_->setTop(20 * r);
  // Two columns with 30 free at each side: at a width of 720 and ratio 1 each cell is (720 - 60) /
  // 2 = 330 wide.
  intelligence_->setGridWidth((w - 60 * r) / 2);
  intelligence_->setGridHeight(80 * r);
  intelligence_->setGridHGap(0);
  intelligence_->setGridVGap(0);
  intelligence_->setDataProvider(user::UserService::getDicList(Value(kAbilities)));
  intelligence_->refresh();
  intelligence_->toRealHealHeight();
  abilities_->addChild(intelligence_);
}

void AddWork::buildStandards(double) {
  for (size_t i = 0; i < perform::ClassPerformStandard::kStandardCount; ++i) {
    auto row = perform::ClassPerformStandard::standardRow(i, kLetterColor);
    // The last row drops its bottom line, as nothing follows it. The row arrives from standardRow
    // already made, so it is refreshed again after the change.
    if (i + 1 == perform::ClassPerformStandard::kStandardCount) {
      row->setBottomLine(false);
      row->refresh();
    }
    standards_->addChild(row);
  }
}

// With the menu gone, refresh would build anew, while save and showTab find null forms and do
// nothing.
void AddWork::destory() {
  Page::destory();
  menu_.reset();
  basic_.reset();
  abilities_.reset();
  standards_.reset();
  title_.reset();
  content_.reset();
  pictures_.reset();
  intelligence_.reset();
}

// Exactly the form whose caption matches is shown; a caption that matches none hides all three.
// The null checks cover calls while the forms don't exist.
void AddWork::showTab(const std::u16string& caption) {
  if (basic_) basic_->setVisible(caption == kBasic);
  if (abilities_) abilities_->setVisible(caption == kAbilities);
  if (standards_) standards_->setVisible(caption == kStandards);
}

// Nothing is sent unless all checks pass, in the order basic data, content, abilities, standards.
// The null test on basic_ also covers the other fields, since they are built and dropped together
// with it.
void AddWork::save() {
  if (!basic_ || !basic_->validate()) return;
  const std::u16string name = title_->getText();
  const std::u16string content =
      perform::Placeholder::typed(*content_, std::u16string(kPlaceholder));
  // The service gets an empty string in place of null when the picture table holds no files.
  Value files = pictures_->files;
  if (files.isNullish()) files = Value(u"");
  // A separate check from the form's own, because it looks at the text without the hint: an
  // untouched area counts as empty here.
  if (content.empty()) {
    Alert::show(Value(u"请填写内容！"));
    return;
  }
  if (!abilities_->validate()) return;
  const Value intelligence = intelligence_->getValue();
  if (!standards_->validate()) return;
  // The standards form yields one value, from which the entries good, bad and other are passed on
  // separately.
  const Value standards = standards_->getValue();
  const std::weak_ptr<AddWork> weak = std::dynamic_pointer_cast<AddWork>(shared_from_this());
  course::CourseService::addWork(
      course_plan_id, Value(name), Value(content), files, intelligence, standards.get(u"good"),
      standards.get(u"bad"), standards.get(u"other"),
      Value(platform::value::makeFunction([weak](Value task) {
        auto self = weak.lock();
        if (!self) return;
        if (task.isNullish()) {
          Alert::show(Value(u"新增失败！"));
          return;
        }
        // The locked pointer keeps the page alive through the rest of the callback, even though
        // back() may take it off the stack.
        if (auto stack = std::dynamic_pointer_cast<Application>(self->application())) stack->back();
        Alert::show(Value(u"新增成功！"));
        Homework::addWorkItem(task);
      })));
}

// Describes the class for creation by path, with Page as its base; the registration below hands
// this over during static initialisation.
platform::value::ClassInfo AddWork::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<AddWork>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return AddWork::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::work
