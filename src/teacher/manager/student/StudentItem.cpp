/*
 * Draws one pupil as a list row: portrait, name with sex and age, phone number and, on request, a
 * class count, class tags and a delete icon. refresh() rebuilds it all from the record in a fixed
 * order. The items at the right edge are placed first and narrow the space for the texts, then the
 * tags flow below the portrait and decide the row's height. showDeleteButton, needClazzInfo and
 * the paddings must therefore be set before refresh().
 */
#include "teacher/manager/student/StudentItem.h"

#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "framework/tools/Qiniu.h"
#include "framework/tools/StringUtil.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/NumberText.h"
#include "teacher/manager/RowTools.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::manager::student {

using framework::ArrayList;
using framework::component::Image;
using framework::component::Label;
using framework::system::Theme;
using platform::value::Value;
using user::UserService;

namespace {

// The margins are zero so that labels can be set edge to edge by their measured text width; the
// class tags put their own margins back.
std::shared_ptr<Label> text(int32_t size, uint32_t colour) {
  auto label = std::make_shared<Label>();
  label->setFontSize(size);
  label->setFontColor(colour);
  label->setLeftMargin(0);
  label->setRightMargin(0);
  return label;
}

std::u16string textOf(const Value& v) { return v.isNullish() ? u"" : v.toString(); }

}  // namespace

// The paddings are already scaled to pixels here, and refresh() uses them without the ratio. Code
// that sets them must scale its values too.
StudentItem::StudentItem()
    : left(20 * Theme::ratio),
      right(20 * Theme::ratio),
      top(20 * Theme::ratio),
      bottom(20 * Theme::ratio) {
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
}

StudentItem::~StudentItem() = default;

std::u16string StudentItem::classPath() const { return std::u16string(kClassPath); }

// Only 1 gives "女"; any other value, a missing one included, gives "男".
std::u16string StudentItem::sexWord(const Value& sex) {
  return sex.toNumber() == 1 ? u"女" : u"男";
}

// Text is taken as a finished age and returned unchanged. A date is turned into an age as of the
// server's date, and anything else gives empty text.
std::u16string StudentItem::ageText(const Value& birthday) {
  if (birthday.isString()) return birthday.asString();
  if (birthday.isDate())
    return UserService::getAgeText(birthday, Value(framework::system::OrvoSystem::serverDate()));
  return u"";
}

void StudentItem::refresh() {
  clearChildren();
  // These parts exist only under some settings, so leftovers from the last pass have to be
  // dropped; the other parts are simply replaced below.
  tags_.clear();
  count_.reset();
  deleteIcon_.reset();
  const double r = Theme::ratio;
  const Value d = data();

  const double side = 120 * r;
  portrait_ = std::make_shared<Image>();
  portrait_->setWidth(side);
  portrait_->setHeight(side);
  portrait_->setCircularCuttingRadius(0);
  portrait_->moveTo(left, top);
  addChild(portrait_);
  portrait_->refresh();
  const std::u16string picture = textOf(d.get(u"portrait"));
  // The default picture is used directly, while any other goes through a 120 by 120 thumbnail
  // address.
  portrait_->setValue(picture.empty() || picture == UserService::defaultBabyImage
                          ? Value(UserService::defaultBabyImage)
                          : framework::tools::Qiniu::createThumbUrl(Value(picture), 120, 120));

  // `x` and `end` bound the text column, and `end` moves left with each item on the right. At
  // ratio 1, width 640 and default paddings, x is 160 and end is 620; the delete icon at 580 makes
  // it 560, and the count label at 360 makes it 350.
  const double x = left + side + 20 * r;
  double end = width() - right;
  if (showDeleteButton) {
    deleteIcon_ = std::make_shared<Image>();
    deleteIcon_->setWidth(40 * r);
    deleteIcon_->setHeight(40 * r);
    deleteIcon_->setMouseOverrideEffect(true);
    deleteIcon_->moveTo(width() - right - deleteIcon_->width(), top + (side - 40 * r) / 2);
    addChild(deleteIcon_);
    deleteIcon_->refresh();
    deleteIcon_->setValue(Value(u"images/delete.png"));
    end = deleteIcon_->x() - 20 * r;
  }
  auto names = d.get(u"clazzNames").as<ArrayList>();
  if (needClazzInfo) {
    count_ = text(Theme::fontSize_small, RowTools::kGrey);
    count_->setIsHtmlText(true);
    count_->setHorizontalAlign(u"right");
    const std::u16string n =
        platform::value::numberToString(static_cast<double>(names ? names->length() : 0));
    count_->setValue(Value(u"<font size=\"" + platform::value::numberToString(Theme::fontSize_big) +
                           u"\" color=\"#" + u"333333\">" + n + u"</font>个班级"));
    count_->sizeChange(200 * r, 50 * r);
    count_->moveTo(end - count_->width(), top);
    addChild(count_);
    count_->refresh();
    end = count_->x() - 10 * r;
  }

  name_ = text(Theme::fontSize_big, Theme::fontColor);
  name_->setValue(Value(textOf(d.get(u"bname"))));
  addChild(name_);
  // The name first gets the whole column so that it can be measured, then shrinks to its text so
  // that info_ can follow directly. In a column from 160 to 350, a name 70 wide leaves 120 for
  // info_, which starts at 230.
  name_->sizeChange(std::max(0.0, end - x), 50 * r);
  name_->refresh();
  name_->sizeChange(std::min(name_->width(), name_->textWidth()), 50 * r);
  name_->moveTo(x, top + 6 * r);
  info_ = text(Theme::fontSize_small, RowTools::kGrey);
  // Neither label has a margin, so the leading spaces form the gap after the name.
  info_->setValue(Value(u"\u00A0\u00A0\u00A0" + sexWord(d.get(u"sex")) + u"\u00A0\u00A0" +
                        ageText(d.get(u"birthday"))));
  addChild(info_);
  info_->sizeChange(std::max(0.0, end - name_->x() - name_->width()), 50 * r);
  info_->moveTo(name_->x() + name_->width(), name_->y());
  info_->refresh();
  phone_ = text(Theme::fontSize_small, RowTools::kGrey);
  phone_->setValue(Value(textOf(d.get(u"phonenum"))));
  addChild(phone_);
  phone_->sizeChange(std::max(0.0, end - x), 40 * r);
  phone_->moveTo(x, top + 66 * r);
  phone_->refresh();

  // Bottom edge of the lowest item so far. Without tags the portrait sets it, giving a height of
  // 20 + 120 + 20 = 160 at ratio 1.
  double lowest = top + side;
  if (needClazzInfo && names) {
    // Sorted before the layout, because the tags are placed in list order.
    names->sort(false, Value(platform::value::makeFunction([](Value a, Value b) {
                  return Value(framework::tools::StringUtil::compareStringLength(a, b));
                })));
    const double block = width() - right - x;
    double tx = x, ty = top + side + 10 * r;
    for (int32_t i = 0; i < names->length(); ++i) {
      auto tag = text(Theme::fontSize_small, 0xFFFFFF);
      tag->setBackground(true);
      tag->setBackgroundColor(Theme::systemColor);
      tag->setCornerRadius(Value(8 * r));
      tag->setLeftMargin(10 * r);
      tag->setRightMargin(10 * r);
      tag->setValue(Value(textOf(names->getItemAt(i))));
      tag->refresh();
      // A name longer than a whole line is cut to the line's width.
      const double w = std::min(tag->textWidth(), block);
      // The first tag of a line never wraps. In a block of 460 from x = 160, tags 200, 200 and 100
      // wide start at 160 and 370; the third would run from 580 to 680, past 620, so it moves to
      // the next line.
      if (tx > x && tx + w > x + block) {
        tx = x;
        ty += 50 * r;
      }
      tag->sizeChange(w, 40 * r);
      tag->moveTo(tx, ty);
      addChild(tag);
      tags_.push_back(tag);
      tx += w + 10 * r;
      lowest = std::max(lowest, ty + 40 * r);
    }
  }
  // Known only after the last tag is placed. Two lines of tags at ratio 1 end at 240, so the row
  // becomes 260 high.
  const double h = lowest + bottom;
  if (h != height()) sizeChange(width(), h);
  UIComponent::refresh();
}

void StudentItem::_drawSkin(uint32_t fc, double fa, uint32_t lc, double la) {
  // The base skin goes first so that its background does not cover the line.
  UIComponent::_drawSkin(fc, fa, lc, la);
  RowTools::drawBottomLine(*this);
}

namespace {

// Items made by class path start with the constructor's paddings and colours and need data before
// refresh() has anything to show.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(StudentItem::kClassPath);
  c.basePath = std::u16string(framework::component::UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<StudentItem>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::student
