/*
 * Lays out one fixed-height list row from a task record. Each refresh() discards the old labels
 * and builds new ones from data(), working inward from the right edge: the tag column fixes the
 * text width, and the date label fixes the room left for the name. The static remarked() decides
 * whether the lower tag exists, and WorkPerform uses the same test before it opens its remark
 * window. Width has to be set before refresh(), since all horizontal positions derive from it.
 */
#include "teacher/work/WorkItem.h"

#include <algorithm>

#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"
#include "teacher/Reply.h"
#include "teacher/Tool.h"

namespace orvo::teacher::work {

using framework::component::Label;
using framework::component::UIComponent;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

namespace {

// Sizes in design pixels.
constexpr double kRow = 160;
constexpr double kInset = 20;
constexpr double kTagWidth = 120;
constexpr double kTagHeight = 44;
constexpr double kDateHeight = 40;

constexpr uint32_t kTagText = 0x5FB336;
constexpr uint32_t kTagBack = 0xE6F5DC;
constexpr uint32_t kLine = 0xE9E8E8;
constexpr uint32_t kGrey = 0x999999;

Value style(std::initializer_list<Record::Entry> entries) { return Value(Record::make(entries)); }

}  // namespace

WorkItem::WorkItem() {
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
}

WorkItem::~WorkItem() = default;

std::u16string WorkItem::classPath() const { return std::u16string(kClassPath); }

// An absent remark and an empty one count the same, because the test is on the text of `content`.
bool WorkItem::remarked(const Value& task) { return !Reply::text(task, u"content").empty(); }

void WorkItem::refresh() {
  clearChildren();
  // The other three labels are overwritten further down, but this one is assigned only for a
  // remarked task. Without the reset, a row reused for another task would still report the old
  // tag.
  mark_.reset();
  const double r = Theme::ratio;
  const double w = width();
  const double h = kRow * r;
  setHeight(h);
  const Value task = data();
  // The labels get no addChild() of their own here; the row is handed to createLabel() as the last
  // argument instead.
  const auto self = std::dynamic_pointer_cast<UIComponent>(shared_from_this());
  // Left edge shared by both tags. At ratio 1 and width 720 it is 720 - (20 + 120) = 580.
  const double tagX = w - (kInset + kTagWidth) * r;

  state_ = Tool::createLabel(Value(Reply::text(task, u"state")), kTagWidth * r, kTagHeight * r,
                             tagX, kInset * r,
                             style({{u"fontSize", Value(Theme::fontSize_small)},
                                    {u"fontColor", Value(kTagText)},
                                    {u"horizontalAlign", Value(u"center")},
                                    {u"background", Value(true)},
                                    {u"backgroundColor", Value(kTagBack)},
                                    {u"backgroundAlpha", Value(1)},
                                    {u"cornerRadius", Value(kTagHeight / 2 * r)}}),
                             self);
  // At ratio 1 this tag starts at 160 - (20 + 44) = 96, clear of the state tag, which covers 20 to
  // 64.
  if (remarked(task))
    mark_ = Tool::createLabel(Value(kRemarked), kTagWidth * r, kTagHeight * r, tagX,
                              h - (kInset + kTagHeight) * r,
                              style({{u"fontSize", Value(Theme::fontSize_small)},
                                     {u"fontColor", Value(Theme::systemColor)},
                                     {u"horizontalAlign", Value(u"center")},
                                     {u"border", Value(true)},
                                     {u"borderColor", Value(Theme::systemColor)},
                                     {u"cornerRadius", Value(6 * r)}}),
                              self);
  // Leaves an inset on either side of the text: 580 - 40 = 540 in the example above. A row
  // narrower than 180 design pixels would go negative, hence the clamp to 0.
  const double textW = std::max(0.0, tagX - 2 * kInset * r);
  // Has to be built before the name, whose height is taken from date_->y(). At ratio 1 the date
  // starts at 160 - 60 = 100, so the name gets 100 - 20 = 80 and ends where the date begins.
  date_ = Tool::createLabel(
      Value(framework::tools::DateUtil::formatDate(task.get(u"accept_date"), u"yyyy-MM-dd")), textW,
      kDateHeight * r, kInset * r, h - (kInset + kDateHeight) * r,
      style({{u"fontSize", Value(Theme::fontSize_small)}, {u"fontColor", Value(kGrey)}}), self);
  name_ = Tool::createLabel(Value(Reply::text(task, u"taskName")), textW, date_->y() - kInset * r,
                            kInset * r, kInset * r,
                            style({{u"fontSize", Value(Theme::fontSize_big)},
                                   {u"fontColor", Value(Theme::fontColor)},
                                   {u"multiline", Value(true)},
                                   {u"wordWrap", Value(true)},
                                   {u"verticalAlign", Value(u"top")}}),
                            self);
  // The 1 and h - 1 are not scaled by the ratio, so the line stays one unit thick on every screen.
  addChild(Tool::createGapUI(kLine, w, 1, 1, 0, h - 1));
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
// A namespace-scope object, so its constructor registers the class during static initialisation,
// with no call needed from elsewhere in this file.
const platform::value::ClassRegistration registration{[] { return WorkItem::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::work
