/*
 * Draws one homework as a white block of three lines stacked from top to bottom. refresh() throws
 * away the old labels, creates new ones from the data and the current width, and sets the block's
 * own height from where the last line ends. ageRange() is static and needs only the record, so the
 * detail page uses it for the same text.
 */
#include "teacher/resource/WorkItem.h"

#include <cmath>

#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"
#include "teacher/Reply.h"
#include "teacher/Tool.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::resource {

using framework::component::Label;
using framework::component::UIComponent;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

namespace {

// Sizes in design pixels.
constexpr double kInset = 20;
constexpr double kName = 60;
constexpr double kBrief = 90;
constexpr double kLast = 50;

constexpr uint32_t kGrey = 0x999999;
constexpr uint32_t kOrange = 0xF5A623;

// Turns a loosely typed field into whole months.
int32_t months(const Value& v) {
  const double n = v.isNullish() ? 0 : v.toNumber();
  // Converting NaN or a number outside the int32_t range is undefined behaviour in C++, so only
  // finite values below a million in size are cast. Fractions are cut off: 18.9 gives 18, and
  // 2000000 gives 0.
  return std::isfinite(n) && std::abs(n) < 1e6 ? static_cast<int32_t>(n) : 0;
}

Value style(std::initializer_list<Record::Entry> entries) { return Value(Record::make(entries)); }

}  // namespace

WorkItem::WorkItem() {
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
}

WorkItem::~WorkItem() = default;

std::u16string WorkItem::classPath() const { return std::u16string(kClassPath); }

std::u16string WorkItem::ageRange(const Value& task) {
  // With a fitAge of 36 and no endAge, the result joins the texts for 36 and for 0 months.
  return u"年龄段：" + user::UserService::getAgeTextByMonth(months(task.get(u"fitAge"))) + u"-" +
         user::UserService::getAgeTextByMonth(months(task.get(u"endAge")));
}

void WorkItem::refresh() {
  // The labels are added to the block itself, so without this a second refresh() would draw over
  // the first.
  clearChildren();
  const double r = Theme::ratio;
  const double w = width();
  const double inner = w - 2 * kInset * r;
  const Value task = data();
  const auto self = std::dynamic_pointer_cast<UIComponent>(shared_from_this());
  // y is the top of the next line. At ratio 1 the lines start at 10, 70 and 160.
  double y = kInset * r / 2;
  name_ = Tool::createLabel(
      Value(Reply::text(task, u"taskName")), inner, kName * r, kInset * r, y,
      style({{u"fontSize", Value(Theme::fontSize)}, {u"fontColor", Value(Theme::fontColor)}}),
      self);
  y += kName * r;
  brief_ = Tool::createLabel(Value(Reply::text(task, u"content_brief")), inner, kBrief * r,
                             kInset * r, y,
                             style({{u"fontSize", Value(Theme::fontSize_small)},
                                    {u"fontColor", Value(kGrey)},
                                    {u"multiline", Value(true)},
                                    {u"wordWrap", Value(true)},
                                    {u"verticalAlign", Value(u"top")}}),
                             self);
  y += kBrief * r;
  // Age and time split the inner width evenly: at ratio 1 and width 640, the age covers 20 to 320
  // and the time 320 to 620.
  age_ = Tool::createLabel(
      Value(ageRange(task)), inner / 2, kLast * r, kInset * r, y,
      style({{u"fontSize", Value(Theme::fontSize_small)}, {u"fontColor", Value(kGrey)}}), self);
  time_ = Tool::createLabel(Value(Reply::text(task, u"createTime")), inner / 2, kLast * r,
                            kInset * r + inner / 2, y,
                            style({{u"fontSize", Value(Theme::fontSize_small)},
                                   {u"fontColor", Value(kOrange)},
                                   {u"horizontalAlign", Value(u"right")}}),
                            self);
  // The last line plus half an inset below gives 160 + 50 + 10 = 220 at ratio 1. The caller sets
  // only the width; the height is fixed here, before the base refresh.
  setHeight(y + kLast * r + kInset * r / 2);
  UIComponent::refresh();
}

platform::value::ClassInfo WorkItem::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<WorkItem>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return WorkItem::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::resource
