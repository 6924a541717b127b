/*
 * Lays out the details of one homework in a scrolling white body: title, information line and rich
 * content. The first refresh() creates the body, has the base page size it and then calls build(),
 * which reads the page's data once; data set afterwards is not shown. destory() drops the body,
 * and with it the mark that the page was built.
 */
#include "teacher/resource/WorkDetail.h"

#include <algorithm>

#include "framework/component/Label.h"
#include "framework/component/VGroup.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"
#include "teacher/Reply.h"
#include "teacher/Tool.h"
#include "teacher/resource/WorkItem.h"

namespace orvo::teacher::resource {

using framework::component::Label;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

namespace {

// Sizes in design pixels.
constexpr double kInset = 20;
constexpr double kTitle = 90;
constexpr double kInfo = 60;

constexpr uint32_t kBlue = 0x17B3ED;
constexpr uint32_t kGrey = 0x999999;
// What stands between the person and the age range.
constexpr char16_t kSpace[] = u"\u00A0\u00A0\u00A0\u00A0";

Value style(std::initializer_list<Record::Entry> entries) { return Value(Record::make(entries)); }

}  // namespace

WorkDetail::WorkDetail() { setTitle(u"作业详情"); }

WorkDetail::~WorkDetail() = default;

std::u16string WorkDetail::classPath() const { return std::u16string(kClassPath); }

void WorkDetail::refresh() {
  const bool first = !body_;
  // A null body_ means the page has not been built yet.
  if (first) {
    body_ = std::make_shared<VGroup>();
    body_->setVerticalScrollEnabled(true);
    body_->setBackground(true);
    body_->setBackgroundColor(0xFFFFFF);
    body_->setBackgroundAlpha(1);
    setPageMiddle(Value(body_));
  }
  Page::refresh();
  // build() measures against the body's display width, so it has to follow Page::refresh().
  if (first) build();
}

void WorkDetail::build() {
  const double r = Theme::ratio;
  const double w = body_->displayAreaWidth();
  const Value task = data();

  // Made without a parent, so it is placed and added by hand below. With a ratio of 1 and a body
  // 640 wide it is 600 wide and starts at 20.
  name_ =
      Tool::createLabel(Value(Reply::text(task, u"taskName")), w - 2 * kInset * r, kTitle * r, 0, 0,
                        style({{u"fontSize", Value(Theme::fontSize_big)},
                               {u"fontColor", Value(Theme::fontColor)},
                               {u"horizontalAlign", Value(u"center")}}),
                        nullptr);
  name_->setX(kInset * r);
  body_->addChild(name_);

  // The information line: the person and the age range at the left, the time at the right.
  auto info = std::make_shared<UIComponent>();
  info->setWidth(w);
  info->setHeight(kInfo * r);
  info->refresh();
  const auto small = [](uint32_t colour, std::u16string_view align) {
    return style({{u"fontSize", Value(Theme::fontSize_small)},
                  {u"fontColor", Value(colour)},
                  {u"horizontalAlign", Value(align)}});
  };
  // The time is laid out first because the age label gets whatever lies between person and time.
  time_ = Tool::createLabel(Value(Reply::text(task, u"createTime")), w / 2, kInfo * r, 0, 0,
                            small(kGrey, u"right"), info);
  // The label is created half a line wide, then shrunk to its text plus 8, never beyond that half.
  // At ratio 1 and width 640, a text of 200 gives a width of 208 and x = 640 - 20 - 208 = 412.
  time_->sizeChange(std::min(w / 2, time_->textWidth() + 8), kInfo * r);
  time_->setX(w - kInset * r - time_->width());
  // The spaces belong to the label's text, so textWidth() counts them and the age starts clear of
  // the name.
  person_ = Tool::createLabel(Value(Reply::text(task, u"czy_name") + kSpace), w / 2, kInfo * r,
                              kInset * r, 0, small(kBlue, u"left"), info);
  person_->sizeChange(std::min(w / 2, person_->textWidth() + 8), kInfo * r);
  const double ageX = person_->x() + person_->width();
  // A person label 100 wide ends at 120, which leaves 412 - 120 = 292 for the age. If person and
  // time both fill their halves, they overlap by two insets and the width would be negative; max()
  // makes it 0.
  age_ = Tool::createLabel(Value(WorkItem::ageRange(task)), std::max(0.0, time_->x() - ageX),
                           kInfo * r, ageX, 0, small(kGrey, u"left"), info);
  body_->addChild(info);

  // A missing field reads as undefined and is turned into null before it goes to the editor.
  const Value method = task.isNullish() ? Value::null() : task.get(u"myevalu_method");
  content_ = Tool::createRTEditor(w, 100 * r, method.isUndefined() ? Value::null() : method, true);
  if (content_) body_->addChild(content_);
}

void WorkDetail::destory() {
  Page::destory();
  // With body_ gone, another refresh() would build everything anew.
  body_.reset();
  name_.reset();
  person_.reset();
  age_.reset();
  time_.reset();
  content_.reset();
}

platform::value::ClassInfo WorkDetail::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<WorkDetail>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return WorkDetail::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::resource
