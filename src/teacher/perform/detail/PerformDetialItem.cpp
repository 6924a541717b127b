/*
 * Draws one performance record as a card, built from top to bottom in a single pass. refresh drops
 * the old children, makes the badge and then fills the box with the help of a running y, which
 * grows by the height of what was placed plus spacing, so changing one part moves those below it.
 * The final y gives the box its height, and the box's bottom gives the card its own. The static
 * helpers turn record fields into display values, with a fallback for missing ones.
 */
#include "teacher/perform/detail/PerformDetialItem.h"

#include <algorithm>

#include "backstage/course/MonthWeek.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "framework/tools/Qiniu.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"
#include "teacher/ContentImageViewer.h"
#include "teacher/PerformItem.h"
#include "teacher/Tool.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::perform::detail {

using framework::component::Image;
using framework::component::Label;
using framework::component::UIComponent;
using framework::system::Theme;
using framework::tools::DateUtil;
using platform::value::Record;
using platform::value::Value;

namespace {

constexpr uint32_t kBadgeColor = 0xC1C1C1;
constexpr uint32_t kFrameColor = 0xE2E2E2;
constexpr uint32_t kGreyText = 0x999999;
constexpr char16_t kAddressPicture[] = u"images/work/address.png";

// A missing field reads as an empty text, so callers can test the length before they cut it.
std::u16string text(const Value& record, std::u16string_view key) {
  const Value v = record.get(key);
  return v.isNullish() ? u"" : v.toString();
}

// A null parent leaves the attaching to the caller, as the badge needs, because its final width
// depends on its text.
std::shared_ptr<Label> label(const std::u16string& value, double w, double h, double x, double y,
                             int32_t fontSize, uint32_t colour, const std::u16string& align,
                             const std::shared_ptr<UIComponent>& parent, bool wrap = false) {
  auto l = std::make_shared<Label>();
  l->setWidth(w);
  l->setHeight(h);
  l->moveTo(x, y);
  l->setFontSize(fontSize);
  l->setFontColor(colour);
  l->setHorizontalAlign(align);
  l->setMultiline(wrap);
  l->setWordWrap(wrap);
  l->refresh();
  l->setValueWithOutChange(Value(value));
  if (parent) parent->addChild(l);
  return l;
}

}  // namespace

// The card itself is transparent: the list's background shows around the badge and the box.
PerformDetialItem::PerformDetialItem() { setBackground(false); }

PerformDetialItem::~PerformDetialItem() = default;

std::u16string PerformDetialItem::classPath() const { return std::u16string(kClassPath); }

std::u16string PerformDetialItem::badgeText(const Value& dateline) {
  const std::u16string full = DateUtil::formatDate(dateline, u"yyyy年MM月dd日");
  // A full date such as 2024年03月05日 has 11 characters; skipping the first five leaves 03月05日. The
  // length test also keeps substr from throwing on an empty text.
  return full.size() < 11 ? u"" : full.substr(5, 6);
}

std::u16string PerformDetialItem::lessonLine(const Value& record) {
  std::u16string line = text(record, u"class_title");
  const std::u16string begin = text(record, u"attend_time");
  const std::u16string end = text(record, u"finish_time");
  // "yyyy-MM-dd HH:mm" has 16 characters, so the length test guards the cuts below, while the
  // parse turns away text that is long enough but no time.
  if (begin.size() < 16 || DateUtil::unformatDate(begin, u"yyyy-MM-dd HH:mm").isNullish())
    return line;
  const std::u16string weekday =
      plim::backstage::course::MonthWeek::getWeek(Value(begin.substr(0, 10)));
  if (weekday.empty()) return line;
  // Characters 11 to 15 hold the time: "2024-03-05 09:00" gives 09:00. If the end is shorter than
  // 16 characters, the line stops at the dash, as in "09:00-".
  line += u"  周" + weekday + u"  " + begin.substr(11, 5) + u"-" +
          (end.size() >= 16 ? end.substr(11, 5) : u"");
  return line;
}

Value PerformDetialItem::portraitOf(const Value& record) {
  const std::u16string key = text(record, u"teacher_portrait");
  // The default portrait is answered as it stands; other keys go through createThumbUrl.
  if (key.empty() || key == user::UserService::defaultBabyImage)
    return Value(user::UserService::defaultBabyImage);
  return framework::tools::Qiniu::createThumbUrl(Value(key), 200, 200);
}

void PerformDetialItem::refresh() {
  clearChildren();
  UIComponent::refresh();
  const double r = Theme::ratio;
  const Value record = data();
  const double w = width();

  // Width 0 is only a start, since the badge is sized to its text further down. At ratio 1, a text
  // of 120 gives a width of 160, and in a card of 700 the badge then stands at x 270.
  badge_ = label(badgeText(record.get(u"dateline")), 0, 44 * r, 0, 20 * r, Theme::fontSize_small,
                 0xFFFFFF, u"center", nullptr);
  badge_->setBackground(true);
  badge_->setBackgroundColor(kBadgeColor);
  badge_->setBackgroundAlpha(1);
  // Half the height of 44, which rounds the ends fully.
  badge_->setCornerRadius(Value(22 * r));
  badge_->sizeChange(badge_->textWidth() + 40 * r, badge_->height());
  badge_->setX((w - badge_->width()) / 2);
  addChild(badge_);

  box_ = std::make_shared<UIComponent>();
  box_->setBackground(true);
  box_->setBackgroundColor(0xFFFFFF);
  box_->setBackgroundAlpha(1);
  box_->setBorder(true);
  box_->setBorderColor(kFrameColor);
  box_->setCornerRadius(Value(Theme::cornerRadius));
  // The box is inset by 20 design pixels on each side: at ratio 1, a card of 700 has a box of 660
  // with 620 left for content.
  const double bw = w - 40 * r;
  const double pad = 20 * r;
  box_->moveTo(pad, badge_->y() + badge_->height() + pad);
  box_->setWidth(bw);
  double y = pad;

  auto title = label(text(record, u"class_title"), bw - 2 * pad, 60 * r, pad, y,
                     Theme::fontSize_big, Theme::fontColor, u"center", box_);
  y += title->height();

  auto ratings = std::make_shared<PerformItem>();
  ratings->setWidth(bw);
  ratings->left = pad;
  ratings->right = pad;
  ratings->itemHeight = 64 * r;
  ratings->setBackground(false);  // inside the box's frame
  ratings->setData(record.get(u"result"));
  ratings->refresh();
  ratings->setY(y);
  box_->addChild(ratings);
  // The height is read after refresh, so y moves on by the built height. Half a pad here and half
  // after the line put the line in the middle of the gap.
  y += ratings->height() + pad / 2;

  box_->addChild(Tool::createGapUI(kFrameColor, bw - 2 * pad, 1, 1, pad, y));
  y += pad / 2;
  label(u"老师点评", bw - 2 * pad, 60 * r, pad, y, Theme::fontSize_big, Theme::systemColor, u"left",
        box_);
  y += 60 * r;

  auto comment = std::make_shared<ContentImageViewer>();
  comment->setWidth(bw);
  comment->left = pad;
  comment->right = pad;
  comment->setBackground(false);
  Value files = Tool::getFiles(record.get(u"files"));
  // A record without files passes an empty array on to the viewer instead of null.
  if (files.isNullish()) files = Value(platform::value::Array::make());
  comment->setData(
      Value(Record::make({{u"content", Value(text(record, u"content"))}, {u"files", files}})));
  comment->refresh();
  comment->setY(y);
  box_->addChild(comment);
  y += comment->height() + pad;

  // The teacher: the round portrait, the name over the lesson line.
  Tool::createImage2(portraitOf(record), 80 * r, 80 * r, pad, y,
                     Value(Record::make({{u"circularCuttingRadius", Value(0)}})), box_);
  // At ratio 1 the text starts at 120, which is the pad of 20, the portrait of 80 and a gap of 20.
  // Two lines of 40 match the portrait's height.
  label(text(record, u"teacher_name"), bw - 140 * r, 40 * r, 120 * r, y, Theme::fontSize,
        Theme::fontColor, u"left", box_);
  lessonLabel_ = label(lessonLine(record), bw - 140 * r, 40 * r, 120 * r, y + 40 * r,
                       Theme::fontSize_small, kGreyText, u"left", box_);
  y += 80 * r + pad;

  // The institution and its address, over as many lines as they need.
  Tool::createImage2(Value(kAddressPicture), 30 * r, 30 * r, pad, y, Value::null(), box_);
  auto place = label(text(record, u"org_name") + u"(" + text(record, u"org_location") + u")",
                     bw - 2 * pad - 40 * r, 30 * r, pad + 40 * r, y, Theme::fontSize_small,
                     kGreyText, u"left", box_, true);
  // The label grows to its wrapped text but keeps at least the height of the picture beside it: at
  // ratio 1, a text height of 50 gives 54, and one of 20 gives 30.
  place->sizeChange(place->width(), std::max(30 * r, place->textHeight() + 4));
  y += place->height() + pad;

  // y already includes a closing pad, which becomes the box's bottom margin. The height is set
  // before refresh so that the box is refreshed at its full size.
  box_->setHeight(y);
  box_->refresh();
  addChild(box_);
  setHeight(box_->y() + box_->height());
  // The card's height became known only now, after the base refresh at the top, so the skin is
  // drawn again.
  drawSkin();
}

platform::value::ClassInfo PerformDetialItem::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<PerformDetialItem>(); };
  return c;
}

namespace {
// This constant is built during static initialisation, so registering the class needs no explicit
// call.
const platform::value::ClassRegistration registration{
    [] { return PerformDetialItem::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::perform::detail
