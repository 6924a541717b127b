/*
 * Builds one row of the timetable anew at each refresh(): the old children are cleared, then the
 * time column and the card are made from the lesson's fields. Positions are design pixels
 * multiplied by Theme::ratio. The lesson's state picks the colour of the badge and the state text,
 * and together with the pupil counts decides what countText() adds after the institution's name.
 * The width must be set before refresh(), which lays out from it; the height is set by refresh()
 * itself, so a caller can stack rows by reading it afterwards.
 */
#include "teacher/course/table/CourseItem.h"

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/display/Shape.h"
#include "platform/system/Settings.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"
#include "teacher/HtmlText.h"
#include "teacher/Tool.h"
#include "teacher/course/detail/Detail.h"

namespace orvo::teacher::course::table {

using framework::component::Label;
using framework::component::UIComponent;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

namespace {

constexpr double kCardHeight = 190;  // design pixels
constexpr uint32_t kLineColor = 0xDDDDDD;

// A missing field becomes an empty text, which the callers can measure and compare without a null
// check.
std::u16string text(const Value& v) { return v.isNullish() ? u"" : v.toString(); }

}  // namespace

CourseItem::CourseItem() = default;

CourseItem::~CourseItem() = default;

std::u16string CourseItem::classPath() const { return std::u16string(kClassPath); }

// With 12 signed up and 9 recorded, a lesson in state "已上完" gives 12 - 9 = 3, "3人未录"; with 12
// recorded, or more, it gives an empty text. In another state the recorded number plays no part.
// The key "registerdNum" is spelled as the lesson's data is read, so it can't be corrected here
// alone.
std::u16string CourseItem::countText(const Value& lesson) {
  const double signedUp = lesson.get(u"signUpNum").toNumber();
  const double recorded = lesson.get(u"registerdNum").toNumber();
  if (text(lesson.get(u"state")) == u"已上完")
    return signedUp > recorded ? Value(signedUp - recorded).toString() + u"人未录" : u"";
  return Value(signedUp).toString() + u"人上课";
}

void CourseItem::refresh() {
  clearChildren();
  const double r = Theme::ratio;
  const Value lesson = data();
  const double w = width();
  // The extra 20 are the gaps of 10 above and below the card, so neighbouring cards stand 20
  // apart.
  const double h = (kCardHeight + 20) * r;
  setHeight(h);
  UIComponent::refresh();
  // The parent handed to Tool for the labels. shared_from_this() needs the row to be held by a
  // shared_ptr already, so refresh() can't be called from the constructor.
  const auto me = std::dynamic_pointer_cast<UIComponent>(shared_from_this());
  const std::u16string state = text(lesson.get(u"state"));
  const uint32_t colour = detail::Detail::stateColor(state);
  const double column = kTimeWidth * r;

  // The time column: its background, the time line, the badge pointing right, the state.
  if (leftBackground) addChild(Tool::createGapUI(Theme::systemBackgroundColor, column, h));
  // Centred in the column: at ratio 1 it runs from x 74 to 76. It takes the row's full height,
  // gaps included, so that stacked rows show one unbroken line, and it is added before the badge,
  // which covers it.
  addChild(Tool::createGapUI(kLineColor, 2 * r, h, 1, column / 2 - r, 0));
  // The last five characters are the time, so "2030-05-06 14:30" shows as "14:30". A shorter text
  // is shown whole; the size check also keeps the subtraction from wrapping below zero.
  const std::u16string begin = text(lesson.get(u"attend_time"));
  badge_ = Tool::createLabel(Value(begin.size() >= 5 ? begin.substr(begin.size() - 5) : begin),
                             100 * r, 44 * r, 20 * r, 40 * r,
                             Value(Record::make({{u"horizontalAlign", Value(u"center")},
                                                 {u"fontColor", Value(0xFFFFFF)},
                                                 {u"background", Value(true)},
                                                 {u"backgroundAlpha", Value(1)}})),
                             me);
  badge_->setBackgroundColor(colour);
  badge_->setCornerRadius(Value(6 * r));
  badge_->drawSkin();
  auto arrow = std::make_shared<platform::display::Shape>();
  // The triangle sits on the badge's right edge, x 20 + 100 = 120, with its tip at y 62, the
  // middle of a badge that starts at 40 and is 44 high. Moving or resizing the badge means
  // changing these points too.
  arrow->graphics().beginFill(colour, 1);
  arrow->graphics().moveTo(120 * r, 50 * r);
  arrow->graphics().lineTo(132 * r, 62 * r);
  arrow->graphics().lineTo(120 * r, 74 * r);
  arrow->graphics().endFill();
  addChild(arrow);
  Tool::createLabel(Value(state), 100 * r, 40 * r, 20 * r, 90 * r,
                    Value(Record::make({{u"horizontalAlign", Value(u"center")},
                                        {u"fontSize", Value(Theme::fontSize_small)},
                                        {u"fontColor", Value(static_cast<int32_t>(colour))}})),
                    me);

  // The card.
  auto card = std::make_shared<UIComponent>();
  // Leaves 20 free at the right: at ratio 1 a row 750 wide gets a card of 750 - 150 - 20 = 580.
  card->setWidth(w - column - 20 * r);
  card->setHeight(kCardHeight * r);
  card->moveTo(column, 10 * r);
  card->setBackground(true);
  card->setBackgroundColor(0xFFFFFF);
  card->setBackgroundAlpha(1);
  card->setCornerRadius(Value(Theme::cornerRadius));
  card->refresh();
  addChild(card);
  const double cw = card->width();
  Tool::createImage2(lesson.get(u"org_logo2"), 100 * r, 100 * r, 20 * r, 20 * r, Value::null(),
                     card);
  // The texts start right of the logo: 20 margin, 100 logo, 20 gap.
  const double x = 140 * r;
  Tool::createLabel(lesson.get(u"class_title"), cw - x - 20 * r, 50 * r, x, 20 * r,
                    Value(Record::make({{u"fontSize", Value(Theme::fontSize_big)}})), card);
  // The label below takes HTML, so the name is escaped first, or a "<" in it would be read as
  // markup. The count is added after that because its colour markup has to stay markup.
  std::u16string name = HtmlText::escape(text(lesson.get(u"org_name")));
  const std::u16string count = countText(lesson);
  if (!count.empty())
    name += HtmlText::spaces(2) + HtmlText::colored(state == u"已上完" ? kOrange : kGreen, count);
  name_ = Tool::createLabel(Value(name), cw - x - 20 * r, 44 * r, x, 74 * r,
                            Value(Record::make({{u"isHtmlText", Value(true)},
                                                {u"fontSize", Value(Theme::fontSize_small)}})),
                            card);
  Tool::createImage2(Value(u"images/course/location.png"), 28 * r, 28 * r, 20 * r, 140 * r,
                     Value::null(), card);
  std::u16string place = text(lesson.get(u"org_location"));
  if (place.empty()) place = platform::system::Settings::current().defaultPlace();
  // Starts at 60, clear of the 28 wide pin at 20, and ends 20 before the card's edge, hence the
  // width less 80.
  place_ = Tool::createLabel(Value(place), cw - 80 * r, 44 * r, 60 * r, 132 * r,
                             Value(Record::make({{u"fontColor", Value(0x999999)},
                                                 {u"fontSize", Value(Theme::fontSize_small)}})),
                             card);
}

platform::value::ClassInfo CourseItem::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<CourseItem>(); };
  return c;
}

namespace {
// Constructed with the other static objects, this makes the class known under its path.
const platform::value::ClassRegistration registration{[] { return CourseItem::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::course::table
