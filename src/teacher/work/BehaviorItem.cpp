/*
 * Draws one attempt's behaviour as a panel that refresh() rebuilds from scratch out of `diary` and
 * the current width. The upper part is laid out around a vertical line whose position refresh()
 * stores in lineX_ for drawSkin(). The lower part follows the table in parts(), whose row number
 * is also the number of the icon and the argument of its tap handler. Ids from the attempt pass
 * through wholeId() before they choose a picture or a caption, and the static helpers for text,
 * pictures and scores need no panel.
 */
#include "teacher/work/BehaviorItem.h"

#include <algorithm>
#include <cmath>

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "framework/tools/GraphicsTool.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Reply.h"
#include "teacher/Tool.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::work {

using framework::component::Label;
using framework::component::UIComponent;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;
using user::UserService;

namespace {

// Sizes in design pixels.
constexpr double kInset = 20;
// Top of the sentence strip and so the height of the part above it. The panel is kTop + kSentence
// = 290 design pixels high, and sizes are multiplied by Theme::ratio where they are used.
constexpr double kTop = 140;
constexpr double kCaptionWidth = 170;
constexpr double kSentence = 150;
constexpr double kIconWidth = 90;
constexpr double kIconTop = 10;
constexpr double kPicture = 56;
constexpr double kCircle = 40;

constexpr uint32_t kGreen = 0x5FB336;
constexpr uint32_t kGrey = 0x999999;
constexpr uint32_t kDash = 0xCCCCCC;

// UTF-16 writes a code point above U+FFFF as a high unit followed by a low one; both tests are
// needed to recognise such a pair.
bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// `text` without its last code point.
void dropLast(std::u16string& text) {
  if (text.empty()) return;
  // Two units go only for a complete pair: a text of one plain character and a pair has 3 units
  // and falls to 1. A lone surrogate at the end goes as a single unit.
  const size_t n = text.size() >= 2 && isLow(text.back()) && isHigh(text[text.size() - 2]) ? 2 : 1;
  text.resize(text.size() - n);
}

// The id as a whole number from 0 to 999999, or -1.
int64_t wholeId(const Value& id) {
  if (id.isNumber()) {
    const double n = id.toNumber();
    // The range is tested before the cast, because casting a double that does not fit an int64_t
    // is undefined. 12.0 gives 12, while 12.5, -1 and NaN give -1.
    return std::isfinite(n) && n >= 0 && n <= 999999 && n == std::floor(n) ? static_cast<int64_t>(n)
                                                                           : -1;
  }
  if (!id.isString()) return -1;
  const std::u16string& text = id.asString();
  // Six digits at most keep texts within the same 999999 limit as numbers and rule out overflow in
  // the loop below.
  if (text.empty() || text.size() > 6) return -1;
  int64_t out = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return -1;
    // "042" runs 0, 4, 42, so leading zeros vanish and the picture name is built from 42. A sign,
    // a space or a decimal point has already ended in -1.
    out = out * 10 + (c - u'0');
  }
  return out;
}

// Shorthand for a label with just a font size and colour. A null `parent` leaves the label
// unattached, which refresh() uses to measure the connective texts before placing them.
std::shared_ptr<Label> label(const std::u16string& value, double w, double h, double x, double y,
                             int32_t size, uint32_t colour,
                             const std::shared_ptr<UIComponent>& parent) {
  return Tool::createLabel(
      Value(value), w, h, x, y,
      Value(Record::make({{u"fontSize", Value(size)}, {u"fontColor", Value(colour)}})), parent);
}

}  // namespace

// One row per icon, in reading order, built on the first call and shared by all panels. The row
// number links text, icon and tap, so reordering rows reorders the sentence as well. The division
// by 4 in refresh() counts these rows and must change with them. The views point at string
// literals, which live as long as the program.
const std::vector<BehaviorItem::Part>& BehaviorItem::parts() {
  static const std::vector<Part> table = {
      {u"宝贝和", u"accompany_id", u"陪伴人", u"partner", u"陪伴行为指数", u"看看谁把宝贝教得好"},
      {u"在一起，能够", u"initiative_id", u"主动性", u"active", u"主动行为指数",
       u"看看宝贝主动性如何"},
      {u"的", u"independ_id", u"独立性", u"independence", u"独立行为指数", u"看看宝贝独立性如何"},
      {u"，表现很", u"heart_id", u"心理情绪", u"heart_id", u"心理情绪指数", u"看看宝贝心情如何"},
  };
  return table;
}

BehaviorItem::BehaviorItem() {
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
}

BehaviorItem::~BehaviorItem() = default;

std::u16string BehaviorItem::classPath() const { return std::u16string(kClassPath); }

// The whole text is tried first without "…", so a text that fits stays as it is. If four
// characters fit, "很好的表现" fails, "很好的表…" fails and "很好的…" is returned. The empty check ends the
// loop even when `fits` refuses everything, and the result is then "…" alone.
std::u16string BehaviorItem::shorten(const std::u16string& text,
                                     const std::function<bool(const std::u16string&)>& fits) {
  if (fits(text)) return text;
  std::u16string kept = text;
  dropLast(kept);
  while (!fits(kept + u"…") && !kept.empty()) dropLast(kept);
  return kept + u"…";
}

std::u16string BehaviorItem::caption(const std::u16string& label) {
  // Two characters as code points: a pair of surrogates counts as one.
  size_t at = 0;
  // Walks over two code points, leaving `at` as an index in UTF-16 units, so the break cannot
  // split a pair. A four-character label such as "非常主动" becomes "非常" over "主动"; one or two
  // characters come back unchanged.
  for (int count = 0; count < 2 && at < label.size(); ++count)
    at += at + 1 < label.size() && isHigh(label[at]) && isLow(label[at + 1]) ? 2 : 1;
  if (at >= label.size()) return label;
  return label.substr(0, at) + u"\n" + label.substr(at);
}

std::u16string BehaviorItem::picture(std::u16string_view folder, const Value& id) {
  const int64_t n = wholeId(id);
  if (n < 0) return std::u16string(kUnknownPicture);
  // The path is made from the parsed number and not from the original text, so digits are all that
  // an id can add to it.
  return u"images/work/" + std::u16string(folder) + u"/" +
         Value(static_cast<double>(n)).toString() + u".png";
}

// A number counts unless it is 0; other values count when their text is not empty.
bool BehaviorItem::hasScore(const Value& score) {
  if (score.isNullish()) return false;
  if (score.isNumber()) return score.toNumber() != 0;
  return !score.toString().empty();
}

std::u16string BehaviorItem::dateText(const Value& dateline) {
  return Tool::getDateString(dateline, kDatePattern);
}

void BehaviorItem::refresh() {
  // Everything is rebuilt on each call. The score labels are reset explicitly because they are
  // made again only when there is a score; otherwise scoreLabel() would still return the one of
  // the previous attempt.
  clearChildren();
  icons_.clear();
  score_.reset();
  circle_.reset();
  const double r = Theme::ratio;
  const double w = width();
  // shared_from_this() needs the panel to be owned by a shared_ptr already, so refresh() cannot
  // run on a stack object or from the constructor.
  const auto self = std::dynamic_pointer_cast<UIComponent>(shared_from_this());

  label(u"宝贝表现", kCaptionWidth * r, kTop * r, kInset * r, 0, Theme::fontSize_big,
        Theme::systemColor, self);
  // With a ratio of 1 and a width of 720 the line is at 20 + 170 = 190, the text starts at 210 and
  // has 720 - 210 - 20 = 490 to fill. On a very narrow panel the width stops at 0 instead of
  // turning negative.
  lineX_ = (kInset + kCaptionWidth) * r;
  const double textX = lineX_ + kInset * r;
  const double textW = std::max(0.0, w - textX - kInset * r);

  // Created empty because the fitting test below needs an existing label: it writes each candidate
  // into result_ and reads back the measured width. The outer call then sets the text finally
  // chosen.
  result_ = label(u"", textW, 60 * r, textX, kInset * r, Theme::fontSize, 0x000000, self);
  result_->setValueWithOutChange(
      Value(shorten(Reply::text(diary, u"resultName"), [this, textW](const std::u16string& t) {
        result_->setValueWithOutChange(Value(t));
        return result_->textWidth() <= textW;
      })));
  date_ = label(dateText(diary.isNullish() ? Value::null() : diary.get(u"dateline")), textW, 40 * r,
                textX, 80 * r, Theme::fontSize_small, kGrey, self);

  const Value score = diary.isNullish() ? Value::null() : diary.get(u"score");
  if (hasScore(score)) {
    score_ = label(UserService::getDicValue(Value(kScoreDictionary), score), textW / 2, 40 * r, 0,
                   80 * r, Theme::fontSize_small, kGreen, self);
    // The label starts with half the text width, then shrinks to its measured text plus 4 so that
    // it can be set flush with the right inset. The circle is placed from the resulting x, leaving
    // a gap of 8 design pixels, so this order matters.
    score_->sizeChange(score_->textWidth() + 4, score_->height());
    score_->setX(w - kInset * r - score_->width());
    circle_ = Tool::createLabel(Value(score.toString()), kCircle * r, kCircle * r,
                                score_->x() - (kCircle + 8) * r, 80 * r,
                                Value(Record::make({{u"fontSize", Value(Theme::fontSize_small)},
                                                    {u"fontColor", Value(0xFFFFFF)},
                                                    {u"horizontalAlign", Value(u"center")},
                                                    {u"background", Value(true)},
                                                    {u"backgroundColor", Value(kGreen)},
                                                    {u"backgroundAlpha", Value(1)},
                                                    {u"cornerRadius", Value(kCircle / 2 * r)}})),
                                self);
  }

  // The sentence: connective texts as wide as they are, alternating with the icons, each a
  // picture over its caption; the texts stand level with the pictures.
  std::vector<std::shared_ptr<Label>> texts;
  double textsWidth = 0;
  for (const Part& p : parts()) {
    // The connective texts are made without a parent and measured first, since the icons share
    // whatever width the texts leave over.
    auto t = label(std::u16string(p.connective), 0, kPicture * r, 0, (kTop + kIconTop) * r,
                   Theme::fontSize_small, kGrey, nullptr);
    t->sizeChange(t->textWidth() + 4, kPicture * r);
    textsWidth += t->width();
    texts.push_back(t);
  }
  // At ratio 1 and width 720, texts totalling 400 leave (720 - 40 - 400) / 4 = 70 for an icon.
  // Texts totalling 300 would leave 95, which is cut to 90. The lower bound of 56 keeps an icon as
  // wide as its picture.
  const double iconW =
      std::clamp((w - 2 * kInset * r - textsWidth) / 4, kPicture * r, kIconWidth * r);
  double x = kInset * r;
  // The panel owns the icons and they hold the tap handlers; a strong pointer in a handler would
  // close a cycle and keep the panel alive.
  const std::weak_ptr<BehaviorItem> weak =
      std::dynamic_pointer_cast<BehaviorItem>(shared_from_this());
  for (size_t i = 0; i < parts().size(); ++i) {
    const Part& p = parts()[i];
    texts[i]->setX(x);
    addChild(texts[i]);
    x += texts[i]->width();
    // An id that wholeId() refuses gives an empty caption without a dictionary lookup, matching
    // the unknown picture that picture() returns for it.
    const Value id = diary.isNullish() ? Value::null() : diary.get(p.field);
    const std::u16string labelText =
        wholeId(id) < 0 ? u"" : UserService::getDicValue(Value(p.dictionary), id);
    auto icon = std::make_shared<UIComponent>();
    icon->setWidth(iconW);
    icon->setHeight((kSentence - kIconTop) * r);
    icon->moveTo(x, (kTop + kIconTop) * r);
    icon->refresh();
    // The picture must be made before the caption: iconPicture() reads child 0 of the icon and
    // iconCaption() child 1. In an icon 90 wide the picture is centred with (90 - 56) / 2 = 17 on
    // either side.
    Tool::createImage2(Value(picture(p.folder, id)), kPicture * r, kPicture * r,
                       (iconW - kPicture * r) / 2, 0,
                       Value(Record::make({{u"defaultImage", Value(kUnknownPicture)}})), icon);
    Tool::createLabel(Value(caption(labelText)), iconW, icon->height() - (kPicture + 6) * r, 0,
                      (kPicture + 6) * r,
                      Value(Record::make({{u"fontSize", Value(Theme::fontSize_small)},
                                          {u"fontColor", Value(Theme::systemColor)},
                                          {u"horizontalAlign", Value(u"center")},
                                          {u"verticalAlign", Value(u"top")},
                                          {u"multiline", Value(true)}})),
                      icon);
    icon->setClick(Value(platform::value::makeFunction([weak, i] {
      if (auto item = weak.lock()) item->iconTapped(i);
    })));
    addChild(icon);
    icons_.push_back(icon);
    x += iconW;
  }
  // The height follows from the constants alone and is set before the base class refreshes.
  setHeight((kTop + kSentence) * r);
  UIComponent::refresh();
}

void BehaviorItem::drawSkin() {
  // The base class draws first, so the dashes lie over what it paints. lineX_ comes from the last
  // refresh() and is already scaled, unlike the constants here.
  UIComponent::drawSkin();
  const double r = Theme::ratio;
  auto& g = graphics();
  g.lineStyle(std::max(1.0, r), kDash, 1);
  framework::tools::GraphicsTool::drawVerticalDashedLine(g, 6 * r, 4 * r, kInset * r,
                                                         (kTop - kInset) * r, lineX_);
}

std::u16string BehaviorItem::iconPicture(size_t i) const {
  if (i >= icons_.size()) return u"";
  auto image = std::dynamic_pointer_cast<framework::component::Image>(icons_[i]->getChildAt(0));
  return image ? image->getValue().toString() : u"";
}

std::u16string BehaviorItem::iconCaption(size_t i) const {
  if (i >= icons_.size()) return u"";
  auto caption = std::dynamic_pointer_cast<Label>(icons_[i]->getChildAt(1));
  return caption ? caption->getText() : u"";
}

// The argument order is what a handler relies on: title, prompt, field, dictionary. The handler is
// looked up at the tap, so iconClick may be set or replaced after refresh().
void BehaviorItem::iconTapped(size_t part) {
  if (iconClick.isNullish() || part >= parts().size()) return;
  const Part& p = parts()[part];
  const Value args[] = {Value(p.title), Value(p.prompt), Value(p.field), Value(p.dictionary)};
  if (auto f = iconClick.asFunction()) f->apply(args);
}

platform::value::ClassInfo BehaviorItem::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  // make_shared gives the ownership that refresh() needs; width and diary are still to be set on
  // the new panel.
  c.factory = [] { return std::make_shared<BehaviorItem>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return BehaviorItem::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::work
