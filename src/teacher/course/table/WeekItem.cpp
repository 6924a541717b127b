/*
 * Builds one day tile of the week strip and restyles it as the selection moves. The first refresh
 * turns the tile's data into a weekday label, an underline and a day label, with dayText supplying
 * the HTML of the last. The selected_ flag outlives each refresh, and setSelected is where it
 * becomes visible. The registration at the end lets the tile be made by its class path.
 */
#include "teacher/course/table/WeekItem.h"

#include "backstage/course/MonthWeek.h"
#include "framework/component/Label.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"
#include "teacher/HtmlText.h"
#include "teacher/Tool.h"

namespace orvo::teacher::course::table {

using framework::component::Label;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

WeekItem::WeekItem() {
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
  setMouseOverrideEffect(true);
  setMouseOverColor(Theme::systemColor);
  setMouseOverAlpha(0.1);
}

WeekItem::~WeekItem() = default;

std::u16string WeekItem::classPath() const { return std::u16string(kClassPath); }

// Zero-padded year-month-day texts sort in calendar order, so a plain text comparison tells past
// from future. The trip through a number drops the leading zero: "05" becomes "5". A null time
// counts as past, and one under 10 characters gives no day number.
std::u16string WeekItem::dayText(const Value& mark, std::u16string_view today) {
  const std::u16string time = mark.get(u"time").isNullish() ? u"" : mark.get(u"time").toString();
  const bool ahead = time >= today;
  const std::u16string day =
      time.size() >= 10 ? Value(Value(time.substr(8, 2)).toNumber()).toString() : u"";
  std::u16string html = HtmlText::colored(ahead ? 0x000000 : kGrey, day);
  if (mark.get(u"hasCourse").toBoolean())
    html += u"\n" + (ahead ? HtmlText::colored(kOrange, u"•") +
                                 HtmlText::colored(Theme::systemColor, u"有课")
                           : HtmlText::colored(kGrey, u"•有课"));
  return html;
}

void WeekItem::refresh() {
  const double r = Theme::ratio;
  const Value mark = data();
  // The children are made only once, so data must be set before the first refresh; later calls
  // keep the texts already made.
  if (!weekLabel) {
    const Value time = mark.get(u"time");
    weekLabel = Tool::createLabel(
        Value(plim::backstage::course::MonthWeek::getWeek(time)), width(), 44 * r, 0, 6 * r,
        Value(Record::make(
            {{u"horizontalAlign", Value(u"center")}, {u"fontSize", Value(Theme::fontSize_small)}})),
        nullptr);
    addChild(weekLabel);
    underline_ =
        Tool::createGapUI(Theme::systemColor, 40 * r, 4 * r, 1, (width() - 40 * r) / 2, 50 * r);
    addChild(underline_);
    // Starting at 60 with a height 64 less than the tile's, the shaded day area keeps a margin of
    // 4 design pixels below, as at its sides.
    dateLabel = Tool::createLabel(
        Value(dayText(mark, framework::system::OrvoSystem::getServerDateTime(u"yyyy-MM-dd"))),
        width() - 8 * r, height() - 64 * r, 4 * r, 60 * r,
        Value(Record::make({{u"horizontalAlign", Value(u"center")},
                            {u"isHtmlText", Value(true)},
                            {u"multiline", Value(true)},
                            {u"background", Value(true)},
                            {u"backgroundAlpha", Value(1)},
                            {u"cornerRadius", Value(8 * r)}})),
        nullptr);
    addChild(dateLabel);
  }
  UIComponent::refresh();
  // A selection made before the children existed was only stored, so it is applied here.
  setSelected(selected_);
}

void WeekItem::setSelected(bool on) {
  selected_ = on;
  if (underline_) underline_->setVisible(on);
  if (weekLabel) {
    weekLabel->setFontColor(on ? Theme::systemColor : Theme::fontColor);
    weekLabel->refresh();
  }
  if (dateLabel) {
    // Only the background changes here, since the text colours are already in the HTML from
    // dayText.
    dateLabel->setBackgroundColor(on ? Theme::systemColor : 0xFFFFFF);
    dateLabel->setBackgroundAlpha(on ? 0.2 : 1);
    dateLabel->drawSkin();
  }
}

platform::value::ClassInfo WeekItem::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<WeekItem>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return WeekItem::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::course::table
