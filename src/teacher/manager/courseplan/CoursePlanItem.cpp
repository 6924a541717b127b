/*
 * Shows one lesson as a row of two lines: the time with a state badge, then the course and class
 * title, with an arrow at the right. The parts are made on the first refresh and filled from the
 * lesson map in data(). layout() measures the texts and places the parts from those sizes, so the
 * row's height follows the wrapped title. _drawSkin() fits the row to that height before it
 * paints.
 */
#include "teacher/manager/courseplan/CoursePlanItem.h"

#include <algorithm>

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::teacher::manager::courseplan {

using framework::component::Image;
using framework::component::Label;
using framework::system::Theme;
using platform::value::Value;

namespace {

// Design pixels.
constexpr double kLine = 44;
constexpr double kIcon = 30;
constexpr double kSpace = 10;
constexpr double kBadgeHeight = 32;
constexpr double kArrow = 24;
// Room kept for the arrow right of the title.
constexpr double kArrowZone = 44;

constexpr std::u16string_view kClock = u"images/manager/courseplan/clock.png";
constexpr std::u16string_view kCalendar = u"images/manager/courseplan/calendar.png";
constexpr std::u16string_view kMore = u"images/more.png";

std::shared_ptr<Image> picture(std::u16string_view path, double side) {
  auto image = std::make_shared<Image>();
  image->setWidth(side);
  image->setHeight(side);
  image->refresh();
  image->setValue(Value(path));
  return image;
}

// Without side margins the text starts exactly at the x that layout() gives the label; build()
// gives the badge margins of its own.
std::shared_ptr<Label> label(int32_t fontSize, uint32_t colour) {
  auto l = std::make_shared<Label>();
  l->setFontSize(fontSize);
  l->setFontColor(colour);
  l->setLeftMargin(0);
  l->setRightMargin(0);
  return l;
}

std::u16string text(const Value& v) { return v.isNullish() ? u"" : v.toString(); }

}  // namespace

CoursePlanItem::CoursePlanItem() {
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
}

CoursePlanItem::~CoursePlanItem() = default;

std::u16string CoursePlanItem::classPath() const { return std::u16string(kClassPath); }

// Compared as text, so a missing value counts as unpublished.
bool CoursePlanItem::published() const { return text(data().get(u"is_release")) == u"1"; }

std::u16string CoursePlanItem::titleText() const {
  return text(data().get(u"class_title")) + u"-" + text(data().get(u"clazz_name"));
}

// title_ tells the other methods whether the parts exist, as they are all made here together.
void CoursePlanItem::build() {
  const double r = Theme::ratio;
  clock_ = picture(kClock, kIcon * r);
  calendar_ = picture(kCalendar, kIcon * r);
  arrow_ = picture(kMore, kArrow * r);
  time_ = label(Theme::fontSize, kTextColor);
  badge_ = label(Theme::fontSize_small, 0xFFFFFF);
  badge_->setHorizontalAlign(u"center");
  badge_->setBackground(true);
  badge_->setBackgroundAlpha(1);
  badge_->setCornerRadius(Value(6 * r));
  badge_->setLeftMargin(10 * r);
  badge_->setRightMargin(10 * r);
  title_ = label(Theme::fontSize, kTextColor);
  title_->setMultiline(true);
  title_->setWordWrap(true);
  for (const auto& part : std::initializer_list<std::shared_ptr<UIComponent>>{
           clock_, time_, badge_, calendar_, title_, arrow_})
    addChild(part);
}

// The texts are set after each label's own refresh, and before updateState(), whose layout()
// measures them.
void CoursePlanItem::refresh() {
  if (!title_) build();
  const double r = Theme::ratio;
  time_->setHeight(kLine * r);
  time_->refresh();
  time_->setValueWithOutChange(data().get(u"attendAndFinishTime"));
  title_->setHeight(kLine * r);
  title_->refresh();
  title_->setValueWithOutChange(Value(titleText()));
  updateState();
  BaseItem::refresh();
}

// For a row whose map has changed. It leaves the badge alone, so a change of is_release needs
// updateState() as well. Before the first refresh there is nothing to update, as refresh() reads
// the data itself.
void CoursePlanItem::update() {
  if (!title_) return;
  time_->setValueWithOutChange(data().get(u"attendAndFinishTime"));
  title_->setValueWithOutChange(Value(titleText()));
  drawSkin();
}

void CoursePlanItem::updateState() {
  if (!badge_) return;
  const bool on = published();
  badge_->setBackgroundColor(on ? kPublishedColor : kUnpublishedColor);
  badge_->setHeight(kBadgeHeight * Theme::ratio);
  badge_->refresh();
  badge_->setValueWithOutChange(Value(on ? u"已发布" : u"未发布"));
  // The badge shrinks to its text but is never lower than 32 design pixels. layout() must follow,
  // as it places the badge by its height.
  badge_->sizeChange(badge_->textWidth(),
                     std::max(kBadgeHeight * Theme::ratio, badge_->textHeight()));
  layout();
}

void CoursePlanItem::layout() {
  if (!title_) return;
  const double r = Theme::ratio;
  // In edit mode everything moves right to make room for the check box and a gap of 20 design
  // pixels.
  const double x0 = left + (editable ? boxSize + 20 * r : 0);
  const double textX = x0 + (kIcon + kSpace) * r;
  clock_->moveTo(x0, top + (kLine - kIcon) / 2 * r);
  // Cut to its text first, because the badge is placed right after the time's width.
  time_->sizeChange(time_->textWidth(), kLine * r);
  time_->moveTo(textX, top);
  badge_->moveTo(time_->x() + time_->width() + kSpace * r,
                 top + (kLine * r - badge_->height()) / 2);
  const double secondLine = top + (kLine + kSpace) * r;
  calendar_->moveTo(x0, secondLine + (kLine - kIcon) / 2 * r);
  // What is left between the text column and the arrow's room. At ratio 1, a row 500 wide with
  // left and right at 20 and no check box has textX = 20 + 40 = 60, so the title gets 500 - 20 -
  // 44 - 60 = 376. A very narrow row gives 0, not a negative width.
  const double titleWidth = std::max(0.0, width() - right - kArrowZone * r - textX);
  // Two steps: the width is set first so that the title wraps to it, and only then is its text
  // height read. One call would use the height for the old width.
  title_->sizeChange(titleWidth, title_->height());
  title_->sizeChange(titleWidth, std::max(kLine * r, title_->textHeight()));
  title_->moveTo(textX, secondLine);
  arrow_->setVisible(!editable);
  // Centred on the height the row is about to have, since height() may still be the old one.
  arrow_->moveTo(width() - right - kArrow * r, (fittedHeight() - kArrow * r) / 2);
}

// The title is the lowest part, so its lower edge plus the bottom margin is the needed height.
// With top at 0 and a one-line title at ratio 1 that is 54 + 44 = 98 plus bottom. Before the parts
// exist the present height is returned, so nothing is resized.
double CoursePlanItem::fittedHeight() const {
  return title_ ? title_->y() + title_->height() + bottom : height();
}

void CoursePlanItem::_drawSkin(uint32_t bgc, double bga, uint32_t bc, double ba) {
  layout();
  const double fitted = fittedHeight();
  // The fitted height depends on the width and the texts, not on the present height, so the pass
  // after the resize finds them equal and paints instead of resizing again.
  if (fitted != height()) {
    // The new height draws the skin again and makes the list lay out again.
    sizeChange(width(), fitted);
    return;
  }
  // Done only once the height is final.
  centreCheck();
  BaseItem::_drawSkin(bgc, bga, bc, ba);
}

void CoursePlanItem::destory() {
  BaseItem::destory();
  clock_.reset();
  time_.reset();
  badge_.reset();
  calendar_.reset();
  title_.reset();
  arrow_.reset();
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(CoursePlanItem::kClassPath);
  c.basePath = std::u16string(BaseItem::kClassPath);
  c.factory = [] { return std::make_shared<CoursePlanItem>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::courseplan
