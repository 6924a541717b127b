/*
 * Shows one course as a title, a state badge, two detail lines and an optional delete picture.
 * refresh discards the old parts, creates new ones from the data, then fills the badge before
 * layout measures it. layout places the parts from the top down and sets the row's height from the
 * last line, so it runs again when the badge text changes or the skin is drawn.
 */
#include "teacher/manager/course/CourseItem.h"

#include "backstage/course/Course.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "framework/tools/StringUtil.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"
#include "teacher/manager/RowTools.h"

namespace orvo::teacher::manager::course {

using framework::component::Image;
using framework::component::Label;
using framework::system::Theme;
using platform::value::Value;

namespace {

// Non-breaking spaces, because HTML text collapses a run of ordinary ones.
constexpr char16_t kSpaces[] = u"\u00A0\u00A0\u00A0\u00A0";

std::shared_ptr<Label> line(int32_t fontSize, bool html) {
  auto label = std::make_shared<Label>();
  label->setFontSize(fontSize);
  label->setIsHtmlText(html);
  label->setMultiline(true);
  label->setWordWrap(true);
  label->setLeftMargin(0);
  label->setRightMargin(0);
  return label;
}

std::u16string text(const Value& data, std::u16string_view key) {
  const Value v = data.get(key);
  return v.isNullish() ? u"" : v.toString();
}

}  // namespace

CourseItem::CourseItem() = default;
CourseItem::~CourseItem() = default;

std::u16string CourseItem::classPath() const { return std::u16string(kClassPath); }

void CourseItem::removeContent() {
  for (auto* part : {&title_, &badge_, &counts_, &dates_})
    if (*part) {
      removeChild(part->get());
      (*part)->destory();
      part->reset();
    }
  if (deleteIcon_) {
    removeChild(deleteIcon_.get());
    deleteIcon_->destory();
    deleteIcon_.reset();
  }
}

void CourseItem::refresh() {
  removeContent();
  const double r = Theme::ratio;
  const Value d = data();
  title_ = line(Theme::fontSize_big, false);
  // The hyphen is there even when a part is missing: type "音乐" and name "钢琴" give "音乐-钢琴", no type
  // gives "-钢琴".
  title_->setValue(Value(text(d, u"typeName") + u"-" + text(d, u"name")));
  badge_ = line(Theme::fontSize_small, false);
  badge_->setMultiline(false);
  badge_->setWordWrap(false);
  badge_->setFontColor(0xFFFFFF);
  badge_->setBackground(true);
  badge_->setHorizontalAlign(u"center");
  badge_->setLeftMargin(8 * r);
  badge_->setRightMargin(8 * r);
  badge_->setCornerRadius(Value(4 * r));
  counts_ = line(Theme::fontSize_small, true);
  const auto fit = plim::backstage::course::Course::getFitAge2(d.get(u"start_fit").toInt32(),
                                                               d.get(u"end_fit").toInt32());
  // These two lines are HTML labels, so values from the data are escaped before they are joined
  // in; the title is a plain-text label and needs no escaping.
  counts_->setValue(Value(RowTools::coloured(u"总课次：") +
                          framework::tools::StringUtil::escapeHtml(text(d, u"course_count")) +
                          kSpaces + RowTools::coloured(u"适合年龄：") +
                          framework::tools::StringUtil::escapeHtml(fit)));
  dates_ = line(Theme::fontSize_small, true);
  dates_->setValue(Value(RowTools::coloured(u"开课时间：") +
                         framework::tools::StringUtil::escapeHtml(text(d, u"start_time")) +
                         kSpaces + RowTools::coloured(u"结束时间：") +
                         framework::tools::StringUtil::escapeHtml(text(d, u"end_time"))));
  for (const auto& part : {title_, badge_, counts_, dates_}) addChild(part);
  if (showDeleteButton) {
    deleteIcon_ = std::make_shared<Image>();
    deleteIcon_->setWidth(40 * r);
    deleteIcon_->setHeight(40 * r);
    deleteIcon_->setMouseOverrideEffect(true);
    deleteIcon_->refresh();
    deleteIcon_->setValue(Value(u"images/delete.png"));
    addChild(deleteIcon_);
  }
  showState();
  layout();
  BaseItem::refresh();
}

void CourseItem::showState() {
  if (!badge_) return;
  // Compared as text: "1" alone counts as released, while a missing value, "" and "0" all show the
  // grey badge.
  const bool released = text(data(), u"is_release") == u"1";
  badge_->setValue(Value(released ? u"已发布" : u"未发布"));
  badge_->setBackgroundColor(released ? kReleasedColor : kUnreleasedColor);
}

void CourseItem::updateState() {
  showState();
  layout();
  drawSkin();
}

void CourseItem::layout() {
  if (!title_) return;
  const double r = Theme::ratio;
  // Worked case at ratio 1, width 750, left and right 20, boxSize 40, edit mode: x0 is 80 and
  // inner 650; with the delete picture the lower lines get 590, which leaves room for its 40 and a
  // gap of 20.
  const double x0 = editable ? left + boxSize + 20 * r : left;
  const double inner = std::max(0.0, width() - x0 - right);
  const double lines = deleteIcon_ ? std::max(0.0, inner - 60 * r) : inner;
  // The badge is measured first because its width limits the title.
  badge_->refresh();
  const double badgeWidth = badge_->textWidth();
  badge_->sizeChange(badgeWidth, 36 * r);
  // The title is measured as one line first; a longer one wraps beside the badge.
  title_->sizeChange(std::max(0.0, inner - badgeWidth - 10 * r), 60 * r);
  title_->refresh();
  const bool oneLine = title_->numLines() <= 1;
  const double titleHeight = std::max(title_->textHeight(), 48 * r);
  // A one-line title shrinks to its text so the badge can follow 10 units behind it; a wrapped one
  // keeps the full width and the badge goes to the right edge.
  title_->sizeChange(oneLine ? std::min(title_->textWidth(), title_->width()) : title_->width(),
                     titleHeight);
  title_->moveTo(x0, top);
  badge_->moveTo(oneLine ? x0 + title_->width() + 10 * r : width() - right - badgeWidth,
                 top + (oneLine ? (titleHeight - badge_->height()) / 2 : 0));
  double y = top + titleHeight + 10 * r;
  for (const auto& part : {counts_, dates_}) {
    // Sized to the final width first so that the text wraps and can be measured, then given the
    // height it needs, at least 36 units.
    part->sizeChange(lines, 40 * r);
    part->refresh();
    part->sizeChange(lines, std::max(part->textHeight(), 36 * r));
    part->moveTo(x0, y);
    y += part->height() + 6 * r;
  }
  // Centred on the span of both lower lines: if they run from 68 to 146, the middle is 107 and a
  // picture 40 high starts at 87.
  if (deleteIcon_)
    deleteIcon_->moveTo(width() - right - deleteIcon_->width(),
                        counts_->y() + (dates_->y() + dates_->height() - counts_->y()) / 2 -
                            deleteIcon_->height() / 2);
  setHeight(dates_->y() + dates_->height() + bottom);
}

void CourseItem::_drawSkin(uint32_t bgc, double bga, uint32_t bc, double ba) {
  const double before = height();
  layout();
  BaseItem::_drawSkin(bgc, bga, bc, ba);
  centreCheck();
  // A row that grew or shrank makes its list lay out again.
  if (height() != before) {
    const double now = height();
    // layout has already stored the new height, so the old one is put back first and sizeChange
    // then starts from the height the list last knew.
    setHeight(before);
    sizeChange(width(), now);
  }
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(CourseItem::kClassPath);
  c.basePath = std::u16string(BaseItem::kClassPath);
  c.factory = [] { return std::make_shared<CourseItem>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::course
