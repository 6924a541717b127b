/*
 * Draws a teacher's row from its record: portrait, a three-line HTML text block and a state badge.
 * refresh() prepares the three children and the badge, then the base's refresh leads to
 * drawSkin(), which rebuilds the text. Positions come from layout(), which has to run before the
 * text is built, because the course line is cut to the width the text block was given. The badge
 * follows the record only through refresh() or updateState(), so a changed state needs one of
 * those calls.
 */
#include "teacher/manager/teacher/TeacherItem.h"

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "framework/tools/ColorUtil.h"
#include "framework/tools/DateUtil.h"
#include "framework/tools/Qiniu.h"
#include "framework/tools/StringUtil.h"
#include "platform/text/TextField.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/NumberText.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::manager::teacher {

using framework::component::Image;
using framework::component::Label;
using framework::system::Theme;
using framework::tools::StringUtil;
using platform::value::Value;
using user::UserService;

namespace {

// Sizes in design pixels.
constexpr double kPortrait = 110;
constexpr double kGap = 20;
constexpr double kBadgeHeight = 36;

// An HTML colour: "#" and six hexadecimal digits.
std::u16string colour(uint32_t rgb) {
  // The first two characters of the converted text are its prefix and are dropped: 0x999999 gives
  // "#999999".
  return u"#" + framework::tools::ColorUtil::RGBToHEX(rgb).substr(2);
}

// Null records and missing values read as "", so the row never prints a word for null.
std::u16string field(const Value& record, std::u16string_view key) {
  const Value v = record.isNullish() ? Value::null() : record.get(key);
  return v.isNullish() ? std::u16string() : v.toString();
}

bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// `text` without its last code point.
void dropLast(std::u16string& text) {
  if (text.empty()) return;
  // A low surrogate at the end means the last character takes two units, and both go: an "a"
  // followed by an emoji shrinks from 3 units to 1.
  const size_t n = text.size() >= 2 && isLowSurrogate(text.back()) ? 2 : 1;
  text.resize(text.size() - n);
}

}  // namespace

TeacherItem::TeacherItem()
    : portrait_(std::make_shared<Image>()),
      text_(std::make_shared<Label>()),
      badge_(std::make_shared<Label>()) {
  needRemovePadding = true;
  setHeight(160 * Theme::ratio);
  portrait_->setCircularCuttingRadius(0);
  text_->setIsHtmlText(true);
  text_->setMultiline(true);
  text_->setBackground(false);
  text_->setLeading(static_cast<int32_t>(8 * Theme::ratio));
  badge_->setFontColor(0xFFFFFF);
  badge_->setFontSize(Theme::fontSize_small);
  badge_->setHorizontalAlign(u"center");
  badge_->setBackground(true);
  badge_->setBackgroundAlpha(1);
  // Half the badge's height as radius gives it fully round ends, 18 for a height of 36 at ratio 1.
  badge_->setCornerRadius(Value(kBadgeHeight / 2 * Theme::ratio));
}

TeacherItem::~TeacherItem() = default;

std::u16string TeacherItem::classPath() const { return std::u16string(kClassPath); }

std::u16string TeacherItem::sexText(const Value& sex) {
  // Comparing the text form lets the number 1 and the text "1" both match.
  return !sex.isNullish() && sex.toString() == u"1" ? u"女" : u"男";
}

std::u16string TeacherItem::ageText(const Value& birthday, const Value& now) {
  // A text is parsed to a date first; any other value goes on unchanged.
  if (birthday.isString())
    return UserService::getAgeText(
        framework::tools::DateUtil::unformatDate(birthday.asString(), u"yyyy-MM-dd"), now, false);
  return UserService::getAgeText(birthday, now, false);
}

Value TeacherItem::portraitOf(const Value& portrait) {
  const std::u16string key = portrait.isNullish() ? u"" : portrait.toString();
  // The default picture is a path of its own and not a cloud key, so it must not be turned into a
  // thumbnail address.
  if (key.empty() || key == UserService::defaultBabyImage)
    return Value(UserService::defaultBabyImage);
  return framework::tools::Qiniu::createThumbUrl(Value(key), 200, 200);
}

// With room for four characters, "ABCDEF" becomes "ABCD…" in the first pass, which is still five,
// then "ABC…", which fits. The loop ends even if `fits` refuses everything, since each pass
// shortens the text until "…" alone is left, and that is returned without being tested.
std::u16string TeacherItem::shorten(const std::u16string& text,
                                    const std::function<bool(const std::u16string&)>& fits) {
  std::u16string out = text;
  bool cut = false;
  while (out != u"…" && !fits(out)) {
    if (cut) {
      out.pop_back();  // the "…"
      dropLast(out);
    } else {
      dropLast(out);
      dropLast(out);
      cut = true;
    }
    out += u"…";
  }
  return out;
}

double TeacherItem::contentLeft() const {
  // In edit mode the content moves right to make room for the selection box and a gap.
  return editable ? left + boxSize + kGap * Theme::ratio : left;
}

void TeacherItem::refresh() {
  const double r = Theme::ratio;
  portrait_->setWidth(kPortrait * r);
  portrait_->setHeight(kPortrait * r);
  portrait_->refresh();
  portrait_->setValue(portraitOf(data().isNullish() ? Value::null() : data().get(u"portrait")));
  // The parent checks let refresh() run repeatedly without adding a child twice.
  if (!portrait_->parent()) addChild(portrait_);
  text_->refresh();
  if (!text_->parent()) addChild(text_);
  // The height must be set before updateState(), which keeps it and changes the width alone.
  badge_->setHeight(kBadgeHeight * r);
  badge_->refresh();
  if (!badge_->parent()) addChild(badge_);
  updateState();
  // The base's refresh draws the skin, which builds the text block.
  BaseItem::refresh();
}

void TeacherItem::drawSkin() {
  buildText();
  BaseItem::drawSkin();
}

void TeacherItem::layout() {
  const double r = Theme::ratio;
  const double x = contentLeft();
  // The portrait is centred vertically: 110 in a row of 160 leaves 25 above and below at ratio 1.
  portrait_->moveTo(x, (height() - portrait_->height()) / 2);
  const double textLeft = x + portrait_->width() + kGap * r;
  text_->moveTo(textLeft, top / 2);
  // Starting at top / 2 with a height of height() - top leaves the same space above and below. The
  // lower limit of 0 keeps a very narrow row from giving the text a negative width.
  text_->sizeChange(std::max(0.0, width() - right - textLeft), height() - top);
  badge_->moveTo(width() - right - badge_->width(), top);
}

void TeacherItem::_drawSkin(uint32_t bgc, double bga, uint32_t bc, double ba) {
  layout();
  BaseItem::_drawSkin(bgc, bga, bc, ba);
}

void TeacherItem::buildText() {
  // Gives the text block its present width first; the room for the course line is derived from it.
  layout();
  const Value record = data();
  // The course line is measured as the small plain text it shows as.
  Label measure;
  measure.setFontSize(Theme::fontSize_small);
  measure.refresh();
  const double room = text_->width() - text_->leftMargin() - text_->rightMargin();
  // The cut is made on the plain text and the escaping follows later. The other way round, the
  // width of "&amp;" would be measured instead of "&", and a cut could fall inside such an entity.
  courseShown_ = shorten(field(record, u"course"), [&measure, room](const std::u16string& t) {
    measure.setValue(Value(t));
    return measure.textField()->textWidth() <= room;
  });
  const std::u16string nbsp = u"&nbsp;";
  const std::u16string small = platform::value::numberToString(Theme::fontSize_small);
  const Value birthday = record.isNullish() ? Value::null() : record.get(u"birthday");
  // The age counts up to the server's date, so a wrong clock on the device does not change it.
  const std::u16string age = ageText(birthday, Value(framework::system::OrvoSystem::serverDate()));
  // The block is parsed as HTML, so name, number, school and courses are escaped; a "<" in a name
  // would otherwise be read as markup.
  std::u16string html = StringUtil::escapeHtml(Value(field(record, u"name"))) + nbsp + nbsp + nbsp +
                        u"<font color='" + colour(kGrey) + u"'>" +
                        StringUtil::escapeHtml(Value(field(record, u"phonenum"))) +
                        u"</font><br/><font color='" + colour(kGrey) + u"' size='" + small + u"'>" +
                        StringUtil::escapeHtml(Value(field(record, u"school")));
  for (const std::u16string& part :
       {sexText(record.isNullish() ? Value::null() : record.get(u"sex")), age})
    html += nbsp + nbsp + nbsp + nbsp + part;
  html += u"</font><br/><font color='" + colour(kBlue) + u"' size='" + small + u"'>" +
          StringUtil::escapeHtml(Value(courseShown_)) + u"</font>";
  text_->setValue(Value(html));
}

void TeacherItem::updateState() {
  const bool active = field(data(), u"state") == UserService::kActive;
  badge_->setBackgroundColor(active ? kActiveColor : kPendingColor);
  badge_->setValue(Value(active ? u"正常" : u"未审核"));
  // The width follows the new text, so it is set after the value: a text 48 wide gives a badge of
  // 68 at ratio 1, with 10 on either side of the centred text.
  badge_->sizeChange(badge_->textWidth() + 20 * Theme::ratio, badge_->height());
  badge_->drawSkin();
  // The width has just changed, so the badge is moved again to keep its right edge in place.
  badge_->moveTo(width() - right - badge_->width(), top);
}

platform::value::ClassInfo TeacherItem::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(BaseItem::kClassPath);
  c.factory = [] { return std::make_shared<TeacherItem>(); };
  return c;
}

namespace {
// Runs during static initialisation and makes the row available by its class path.
const platform::value::ClassRegistration registration{[] { return TeacherItem::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::manager::teacher
