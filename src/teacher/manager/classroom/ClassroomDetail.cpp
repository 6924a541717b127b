/*
 * Shows one classroom record as a column of labels and a time table, and leads to its editor. The
 * frame is built once, but its content is thrown away and rebuilt by draw, both on each refresh
 * and after a saved edit. edit gives the editor the same data and leaves a callback that closes
 * it, redraws this page and then tells whoever opened the detail. group_ being empty means there
 * is nothing to draw into.
 */
#include "teacher/manager/classroom/ClassroomDetail.h"

#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/FieldAccessor.h"
#include "teacher/Tool.h"
#include "teacher/manager/classroom/AddClassroom.h"
#include "teacher/manager/classroom/TimeBetween.h"
#include "teacher/manager/classroom/TimeItem.h"

namespace orvo::teacher::manager::classroom {

using framework::component::PageTop;
using framework::component::PropertyAccessors;
using framework::component::VGroup;
using framework::system::Application;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

ClassroomDetail::ClassroomDetail(Value record) {
  setTitle(u"教室详情");
  // The record is kept as the page's data, so draw and edit both read it from there and no second
  // copy has to be kept in step.
  setData(std::move(record));
}

ClassroomDetail::~ClassroomDetail() = default;

std::u16string ClassroomDetail::classPath() const { return std::u16string(kClassPath); }

void ClassroomDetail::refresh() {
  // Only the frame depends on this check; the content is redrawn on each refresh.
  if (!group_) {
    const double r = Theme::ratio;
    const std::weak_ptr<ClassroomDetail> weak =
        std::dynamic_pointer_cast<ClassroomDetail>(shared_from_this());
    auto top = std::make_shared<PageTop>();
    top->setRightTextField(std::u16string(u"编辑"));
    top->setClickRight(Value(makeFunction([weak] {
      if (auto self = weak.lock()) self->edit();
    })));
    setPageTop(Value(top));
    group_ = std::make_shared<VGroup>();
    group_->setVerticalScrollEnabled(true);
    group_->setLeft(30 * r);
    group_->setRight(30 * r);
    group_->setTop(30 * r);
    group_->setBottom(30 * r);
    group_->setGap(16 * r);
    group_->setBackground(true);
    group_->setBackgroundColor(0xFFFFFF);
    group_->setBackgroundAlpha(1);
    setPageMiddle(Value(group_));
  }
  Page::refresh();
  // Comes after Page::refresh because draw takes its width from the group, which must already be
  // in place as the page's middle.
  draw();
}

void ClassroomDetail::destory() {
  Page::destory();
  // After this draw returns at once, so an edit callback that arrives late has no effect on the
  // screen.
  group_.reset();
}

void ClassroomDetail::draw() {
  if (!group_) return;
  // draw runs repeatedly on the same group; without clearing, each run would add a second set of
  // labels below the first.
  group_->clearChildren();
  const double w = group_->displayAreaWidth();
  const Value record = data();
  const auto field = [&record](std::u16string_view key) {
    const Value v = record.isNullish() ? Value::null() : record.get(key);
    // A missing record or field gives empty text, so its caption still appears with an empty label
    // under it.
    return v.isNullish() ? std::u16string() : v.toString();
  };
  // A text over as many lines as it needs, as high as they are.
  const auto text = [this, w](const std::u16string& value, int32_t size, uint32_t colour) {
    // The height given here is provisional. The label must first have its text, font size and
    // wrapping width before its real height can be measured.
    auto label = Tool::createLabel(Value(value), w, Theme::componentHeight, 0, 0,
                                   Value(Record::make({{u"multiline", Value(true)},
                                                       {u"wordWrap", Value(true)},
                                                       {u"background", Value(false)},
                                                       {u"fontSize", Value(size)},
                                                       {u"fontColor", Value(colour)}})),
                                   nullptr);
    // Now that the text is wrapped at w, the label is resized to the height it takes up, so long
    // descriptions are not cut off and short ones leave no gap.
    label->sizeChange(w, label->textHeight());
    group_->addChild(label);
  };
  text(field(u"name"), Theme::fontSize_big, Theme::fontColor);
  group_->addChild(Tool::createGapUI(TimeItem::kLineColor, w, 1));
  // Each pair gives a grey caption followed by the field's text. The description is left out of
  // this loop because the time table has to come before it.
  for (const auto& [caption, key] :
       {std::pair{u"教室配置：", u"configure"}, std::pair{u"使用教具：", u"tools"}}) {
    text(caption, Theme::fontSize, kCaptionColor);
    text(field(key), Theme::fontSize, Theme::fontColor);
  }
  auto times = std::make_shared<TimeBetween>();
  // These settings are made before refresh so that they are in place when the table builds itself;
  // the slots are filled in afterwards.
  times->showAddMenu = false;
  times->titleFontColor = kCaptionColor;
  times->top = 0;
  times->setWidth(w);
  times->refresh();
  // Passing through field means the table receives text, and "" rather than null when no slots are
  // stored.
  times->setValue(Value(field(u"useTime")));
  group_->addChild(times);
  text(u"教室说明：", Theme::fontSize, kCaptionColor);
  text(field(u"profile"), Theme::fontSize, Theme::fontColor);
}

void ClassroomDetail::edit() {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  auto editor = std::make_shared<AddClassroom>(u"编辑教室");
  // The editor gets this page's own data, so draw can pick up the saved values from data() without
  // being handed a result.
  editor->setData(data());
  const std::weak_ptr<ClassroomDetail> weak =
      std::dynamic_pointer_cast<ClassroomDetail>(shared_from_this());
  const std::weak_ptr<Application> weakStack = stack;
  // The result that the editor passes is ignored. Both this page and the Application are held
  // weakly, since the user may leave while the save is under way.
  editor->complete = Value(makeFunction([weak, weakStack] {
    auto self = weak.lock();
    // If the detail has gone, the callback stops before stepping back, so it doesn't close some
    // other page.
    if (!self) return;
    if (auto s = weakStack.lock()) s->back();
    self->draw();
    // Runs last, when this page already shows the new values. The classroom list uses it to
    // rewrite the tapped row; without a function here the step is skipped.
    if (auto f = self->updateComplete.asFunction()) f->call({});
  }));
  stack->addPage(editor);
}

const PropertyAccessors& ClassroomDetail::accessors() const {
  // Built once from the Page entries plus updateComplete and shared by later instances; the entry
  // refers to the member, not to one object.
  static const PropertyAccessors t = [this] {
    PropertyAccessors table = Page::accessors();
    table.add(u"updateComplete",
              FieldAccessor::of(&ClassroomDetail::updateComplete, [] { return Value::null(); }));
    return table;
  }();
  return t;
}

platform::value::ClassInfo ClassroomDetail::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  // Made without an argument, the page starts with a null record and draws its captions over empty
  // texts until data is set.
  c.factory = [] { return std::make_shared<ClassroomDetail>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return ClassroomDetail::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::manager::classroom
