/*
 * Lays out a teacher's profile as two white blocks: portrait, facts and introduction above, star
 * ratings below. The first refresh builds both from the component's data, with positions worked
 * out by hand from the padding and the theme's ratio. The introduction starts folded when it is
 * long; expend switches its text and fitIntroduction then recomputes the heights below it. Ratings
 * pass through one clamping helper, so the stars and the printed number rest on the same level.
 */
#include "teacher/user/usercenter/TeacherDetail.h"

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "framework/tools/MathUtil.h"
#include "framework/tools/Qiniu.h"
#include "framework/tools/StringUtil.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::user::usercenter {

using framework::component::Label;
using framework::component::UIComponent;
using framework::system::Theme;
using framework::tools::StringUtil;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

namespace {

// Design pixels.
constexpr double kPortrait = 160;
// The diameter, 172, also sets the height of the rating block and is shared by the three criterion
// lines beside the disc.
constexpr double kDisc = 86;  // radius

std::u16string text(const Value& v) { return v.isNullish() ? std::u16string() : v.toString(); }

// One line of the profile: the caption in brown, two non-breaking spaces, the value in grey.
std::u16string line(std::u16string_view caption, const Value& value, std::u16string_view unit) {
  // Only the value is escaped, as it comes from the record; caption and unit are literals supplied
  // by the code below. The unit sits inside the grey font tag with the value.
  return u"<font color='#7F441A'>" + std::u16string(caption) +
         u"</font>\u00a0\u00a0<font color='#5A5A5A'>" + StringUtil::escapeHtml(value) +
         std::u16string(unit) + u"</font>";
}

Value args(std::initializer_list<std::pair<std::u16string, Value>> items) {
  auto record = Record::make();
  for (const auto& [key, v] : items) record->set(key, v);
  return Value(record);
}

// A level from 0 to 5 (0 for none), and its number as shown.
double levelOf(const Value& v) {
  // Clamps to the scale: 7 gives 5 and -1 gives 0. A value that isn't a number fails the
  // comparison with 0 and also gives 0.
  const double d = v.toNumber();
  return d > 0 ? std::min(d, 5.0) : 0;
}

}  // namespace

// The padding is computed once, at construction, so Theme::ratio must have its final value by
// then.
TeacherDetail::TeacherDetail() : padding(20 * Theme::ratio) {
  setTop(20 * Theme::ratio);
  setGap(20 * Theme::ratio);
  setVerticalScrollEnabled(true);
}

TeacherDetail::~TeacherDetail() = default;

std::u16string TeacherDetail::classPath() const { return std::u16string(kClassPath); }

std::u16string TeacherDetail::folded(const std::u16string& profile) {
  // Lengths are in UTF-16 units. createProfile uses the same limit to decide on the toggle, so the
  // toggle appears exactly when text has been cut.
  if (profile.size() <= kFolded) return profile;
  size_t n = kFolded;
  // If the cut falls just after a high surrogate, that unit is dropped too; otherwise half a
  // character, such as half an emoji, would end the text.
  if (profile[n - 1] >= 0xD800 && profile[n - 1] <= 0xDBFF) --n;
  return profile.substr(0, n);
}

// The base refresh runs first, and profileUI_ marks the blocks as built, so later refreshes add no
// second pair and don't read the data again.
void TeacherDetail::refresh() {
  VGroup::refresh();
  if (profileUI_) return;
  createProfile();
  createStarLevel();
}

void TeacherDetail::createProfile() {
  const double r = Theme::ratio;
  const double w = displayAreaWidth();
  const double p = padding;
  const Value d = data();
  profileUI_ = std::make_shared<UIComponent>();
  profileUI_->setWidth(w);
  profileUI_->setBackgroundColor(0xFFFFFF);

  const Value icon = d.get(u"icon");
  // A missing, empty or default picture uses the default image directly; only another picture is
  // turned into a 200 by 200 thumbnail address.
  const bool none =
      icon.isNullish() || text(icon).empty() || text(icon) == UserService::defaultBabyImage;
  portrait_ = Tool::createImage2(none ? Value(UserService::defaultBabyImage)
                                      : framework::tools::Qiniu::createThumbUrl(icon, 200, 200),
                                 kPortrait * r, kPortrait * r, p, p,
                                 args({{u"defaultImage", Value(UserService::defaultBabyImage)}}),
                                 profileUI_);

  // Left edge of the text column: with a padding of 20 it is 20 + 160 + 20 = 200 design pixels.
  const double x = p + (kPortrait + 20) * r;
  Tool::createLabel(Value(line(u"【所授课程】", d.get(u"course"), u"") + u"<br/>" +
                          line(u"【毕业院校】", d.get(u"school"), u"") + u"<br/>" +
                          line(u"【从业年限】", d.get(u"years"), u"年")),
                    w - x - p, 120 * r, x, p,
                    args({{u"isHtmlText", Value(true)},
                          {u"multiline", Value(true)},
                          {u"fontSize", Value(Theme::fontSize_small)},
                          {u"verticalAlign", Value(u"top")}}),
                    profileUI_);
  const std::u16string org = text(d.get(u"org_name"));
  // Without an institution there is no tag, and tag_ stays null.
  if (!org.empty()) {
    tag_ = Tool::createLabel(Value(org), 0, 40 * r, x, p + 126 * r,
                             args({{u"background", Value(true)},
                                   {u"backgroundColor", Value(Theme::systemColor)},
                                   {u"fontColor", Value(0xFFFFFF)},
                                   {u"fontSize", Value(Theme::fontSize_small)},
                                   {u"horizontalAlign", Value(u"center")},
                                   {u"cornerRadius", Value(20 * r)}}),
                             profileUI_);
    // Created with width 0 because the text has to be measured first; the extra 20 leaves 10 on
    // each side of the centred text. The corner radius is half the height of 40, which rounds the
    // ends.
    tag_->sizeChange(tag_->textWidth() + 20 * r, tag_->height());
    const std::weak_ptr<TeacherDetail> weak =
        std::dynamic_pointer_cast<TeacherDetail>(shared_from_this());
    tag_->setClick(Value(makeFunction([weak] {
      // The handler is looked up at the tap, so deptClick may be set after the tag is built, or
      // not at all.
      if (auto self = weak.lock(); self && self->deptClick) self->deptClick();
    })));
  }

  const double nameY = p + (kPortrait + 20) * r;
  auto name = Tool::createLabel(
      d.get(u"name"), 0, 50 * r, p, nameY,
      args({{u"bold", Value(true)}, {u"fontSize", Value(Theme::fontSize_big)}}), profileUI_);
  // Has to come before the age label is made, since that label starts where the name's measured
  // width ends.
  name->sizeChange(name->textWidth(), name->height());
  auto age = Tool::createLabel(
      Value(UserService::getAgeText(d.get(u"birthday"),
                                    Value(framework::system::OrvoSystem::serverDate()), false)),
      0, 50 * r, name->x() + name->width(), nameY,
      args({{u"fontColor", Value(0x999999)}, {u"fontSize", Value(Theme::fontSize_small)}}),
      profileUI_);
  age->sizeChange(age->textWidth(), age->height());

  const std::u16string profile = text(d.get(u"profile"));
  // The height of 40 is provisional; fitIntroduction replaces it with the measured one.
  intro_ = Tool::createLabel(Value(folded(profile)), w - 2 * p, 40 * r, p, nameY + 60 * r,
                             args({{u"multiline", Value(true)},
                                   {u"wordWrap", Value(true)},
                                   {u"fontColor", Value(0x999999)},
                                   {u"verticalAlign", Value(u"top")}}),
                             profileUI_);
  if (profile.size() > kFolded) {
    toggle_ = Tool::createLabel(Value(u"【展开更多】"), 0, 44 * r, 0, 0,
                                args({{u"fontColor", Value(Theme::systemColor)}}), profileUI_);
    toggle_->sizeChange(toggle_->textWidth(), toggle_->height());
    const std::weak_ptr<TeacherDetail> weak =
        std::dynamic_pointer_cast<TeacherDetail>(shared_from_this());
    // The toggle owns this handler, so it refers to itself weakly.
    const std::weak_ptr<Label> button = toggle_;
    toggle_->setClick(Value(makeFunction([weak, button] {
      if (auto self = weak.lock()) self->expend(button.lock());
    })));
  }
  // Runs once the introduction and any toggle exist, and before the refresh, so the block is drawn
  // at its final height.
  fitIntroduction();
  profileUI_->refresh();
  addChild(profileUI_);
}

void TeacherDetail::fitIntroduction() {
  const double r = Theme::ratio;
  // An empty introduction is given height 0, so it leaves no blank line.
  intro_->sizeChange(intro_->width(), text(intro_->getValue()).empty() ? 0 : intro_->textHeight());
  double bottom = intro_->y() + intro_->height();
  if (toggle_) {
    // Placed against the right padding, directly under the text; the block's bottom edge then
    // moves below the toggle.
    toggle_->moveTo(profileUI_->width() - padding - toggle_->width(), bottom);
    bottom = toggle_->y() + toggle_->height();
  }
  profileUI_->sizeChange(profileUI_->width(), bottom + 20 * r);
}

void TeacherDetail::expend(const std::shared_ptr<Label>& ui) {
  if (!ui || !intro_) return;
  const std::u16string profile = text(data().get(u"profile"));
  // The button's own caption is the state: "展开" in it means the text is folded now. The full text
  // is taken from the data again, since the label may hold only the cut part.
  if (ui->getText().find(u"展开") != std::u16string::npos) {
    ui->setValue(Value(u"【收起】"));
    intro_->setValue(Value(profile));
  } else {
    ui->setValue(Value(u"【展开更多】"));
    intro_->setValue(Value(folded(profile)));
  }
  // The two captions differ in width, so the button is measured again before fitIntroduction
  // aligns it by its right edge.
  ui->sizeChange(ui->textWidth(), ui->height());
  fitIntroduction();
}

void TeacherDetail::createStarLevel() {
  const double r = Theme::ratio;
  const double w = displayAreaWidth();
  const double p = padding;
  const Value d = data();
  auto block = std::make_shared<UIComponent>();
  block->setWidth(w);
  block->setHeight(2 * kDisc * r + 2 * p);
  block->setBackgroundColor(0xFFFFFF);

  // Clamped before formatting, so an out-of-range level can't print a number that the stars don't
  // show.
  const auto number = [](const Value& level) {
    return framework::tools::MathUtil::ToFixed(Value(levelOf(level)), 1);
  };
  const auto starRow = [&](const Value& level, double height, double gap, double x, double y) {
    const double rowWidth = 5 * height + 4 * gap;
    // The fill is passed as a percentage: a level of 3.5 gives 3.5 * 100 / 5 = 70.
    auto stars = Tool::createStars2(rowWidth, height, x, y, gap, levelOf(level) * 100 / 5,
                                    kStarColor, 1, kStarColor);
    // A row that couldn't be made is left out of stars_, yet its width is still returned, so the
    // score label beside it keeps its place.
    if (stars) {
      block->addChild(stars);
      stars_.push_back(stars);
    }
    return rowWidth;
  };

  auto disc = std::make_shared<UIComponent>();
  disc->setWidth(2 * kDisc * r);
  disc->setHeight(2 * kDisc * r);
  disc->moveTo(p, p);
  disc->setBackgroundColor(0xF2F2F2);
  disc->setBorder(true);
  disc->setBorderColor(0xCCCCCC);
  // A radius of half the side turns the square into a circle.
  disc->setCornerRadius(Value(kDisc * r));
  disc->refresh();
  block->addChild(disc);
  const Value overall = d.get(u"starLevel");
  // The overall score is the first entry in levels_, followed by the criteria in their order
  // below. Its label runs from 16 to 76 design pixels below the disc's top, which leaves 10 above
  // the stars at the centre line.
  levels_.push_back(Tool::createLabel(Value(number(overall)), 2 * kDisc * r, 60 * r, p,
                                      p + kDisc * r - 70 * r,
                                      args({{u"fontColor", Value(Theme::systemColor)},
                                            {u"fontSize", Value(Theme::fontSize_big)},
                                            {u"horizontalAlign", Value(u"center")}}),
                                      block));
  // 5 * 24 + 4 * 5 = 140 design pixels, so the row starts 70 left of the centre and fits the
  // disc's width of 172. The sizes must match those passed to starRow.
  const double discStars = 5 * 24 * r + 4 * 5 * r;
  starRow(overall, 24 * r, 5 * r, p + kDisc * r - discStars / 2, p + kDisc * r);

  struct Criterion {
    const char16_t* caption;
    const char16_t* key;
  } criteria[] = {{u"教育方式的适用性", u"applicability_starLevel"},
                  {u"教育形式的针对性", u"pertinence_starLevel"},
                  {u"教育目标的实现性", u"realization_starLevel"}};
  const double x = p + 2 * kDisc * r + 10 * r;
  // The three lines divide the disc's height, 172 / 3 or about 57 design pixels each, so they end
  // level with it.
  const double lineHeight = 2 * kDisc * r / 3;
  for (int i = 0; i < 3; ++i) {
    const double y = p + i * lineHeight;
    Tool::createLabel(
        Value(criteria[i].caption), 220 * r, lineHeight, x, y,
        args({{u"fontSize", Value(Theme::fontSize_small)}, {u"horizontalAlign", Value(u"right")}}),
        block);
    const Value level = d.get(criteria[i].key);
    // Starts 10 after the 220-wide caption and is centred in the line. The returned width, 5 * 24
    // + 4 * 6 = 144, puts the score 10 further right, at x + 384 design pixels.
    const double used = starRow(level, 24 * r, 6 * r, x + 230 * r, y + (lineHeight - 24 * r) / 2);
    levels_.push_back(Tool::createLabel(
        Value(number(level) + u"分"), w - (x + 240 * r + used), lineHeight, x + 240 * r + used, y,
        args({{u"fontSize", Value(Theme::fontSize_small)}, {u"fontColor", Value(0x5A5A5A)}}),
        block));
  }
  block->refresh();
  addChild(block);
}

namespace {

// Registers the class path at static initialisation, with VGroup as base and a factory for new
// instances.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(TeacherDetail::kClassPath);
  c.basePath = std::u16string(framework::component::VGroup::kClassPath);
  c.factory = [] { return std::make_shared<TeacherDetail>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::user::usercenter
