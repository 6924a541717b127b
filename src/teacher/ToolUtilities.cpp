// Tool's date texts and picture utilities (its builders are in Tool.cpp).
#include "teacher/Tool.h"

#include <cmath>
#include <functional>

#include "framework/ArrayList.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/MediaTable.h"
#include "framework/icon/Icon.h"
#include "framework/system/OrvoSystem.h"
#include "framework/tools/DateUtil.h"
#include "framework/tools/Sort.h"
#include "platform/debug/Trace.h"
#include "platform/display/DisplayObject.h"
#include "platform/input/Event.h"
#include "platform/system/LocalTime.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/FieldAccessor.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher {

using framework::ArrayList;
using framework::component::FormItem;
using framework::component::Image;
using framework::component::UIComponent;
using framework::tools::DateUtil;
using platform::system::LocalFields;
using platform::system::LocalTime;
using platform::value::Date;
using platform::value::Value;

// getCircleNum uses the number itself as the index and copies a single unit, so the table has to
// start at 0 and run without gaps up to 20.
static_assert(Tool::_sircleNums.size() == 21, "one UTF-16 unit per circled digit 0 to 20");

namespace {

// Milliseconds, the unit of Date::time in the sums below.
constexpr double kDay = 24 * 60 * 60 * 1000.0;
constexpr double kWeek = 7 * kDay;

// A Date can also hold NaN or an infinite time. Such a value counts as no date, so the functions
// below never turn a non-finite time into calendar fields.
bool isDate(const Value& v) { return v.isDate() && std::isfinite(v.asDate().time); }

// Compares calendar fields rather than elapsed time: 23:59 and 00:01 are two minutes apart but
// fall on different days.
bool sameDay(const LocalFields& a, const LocalFields& b) {
  return a.year == b.year && a.month == b.month && a.date == b.date;
}

// 7 gives "07" and 12 gives "12"; a fraction is cut off by the cast.
std::u16string twoDigits(double n) {
  const int i = static_cast<int>(n);
  return (i < 10 ? u"0" : u"") + Value(i).toString();
}

}  // namespace

// ---- date and number texts ------------------------------------------------------------------

std::u16string Tool::getDateString(const Value& date, std::u16string_view formatString) {
  if (!isDate(date)) return u"";
  const std::u16string text = DateUtil::formatDate(date, formatString);
  const LocalFields day = LocalTime::fields(date.asDate().time);
  const LocalFields today = LocalTime::fields(framework::system::OrvoSystem::serverTime());
  // Relies on make() carrying day 0 back into the month before, so that on 1 March yesterday is
  // the last day of February.
  const LocalFields yesterday =
      LocalTime::fields(LocalTime::make(today.year, today.month, today.date - 1));
  // Today's and yesterday's texts use this fixed hours and minutes form; formatString has no
  // effect on them.
  const std::u16string time = twoDigits(day.hours) + u":" + twoDigits(day.minutes);
  if (sameDay(day, today)) return u"今天" + time;
  if (sameDay(day, yesterday)) return u"昨天" + time;
  // Within the current year the first five characters are dropped, which suits formats that begin
  // with a four-digit year and a separator: "2024-03-05" becomes "03-05". The min() is needed
  // because substr throws when the start lies beyond the end of a shorter text.
  if (day.year == today.year) return text.substr(std::min<size_t>(5, text.size()));
  return text;
}

std::u16string Tool::getDateString2(const Value& date, std::u16string_view formatString) {
  // Only a text is parsed, and it has to be in the full date and time form below. Any other value
  // goes straight on to getDateString, which answers "" for what is not a date.
  if (!date.isString()) return getDateString(date, formatString);
  return getDateString(DateUtil::unformatDate(date.asString(), u"yyyy-MM-dd HH:mm:ss"),
                       formatString);
}

std::u16string Tool::getDateString3(const Value& date) {
  if (!isDate(date)) return u"";
  // Cuts out month and day: "2024-03-05 14:07:09" gives "03-05".
  return DateUtil::formatDate(date, u"yyyy-MM-dd HH:mm:ss").substr(5, 5);
}

std::u16string Tool::getWeekStr(const Value& date) {
  // Indexed by the weekday field, in which Sunday is 0.
  static constexpr std::u16string_view kDays[] = {u"周日", u"周一", u"周二", u"周三",
                                                  u"周四", u"周五", u"周六"};
  if (!isDate(date)) return u"";
  return std::u16string(kDays[static_cast<int>(LocalTime::fields(date.asDate().time).day)]);
}

// A missing date sorts before a valid one: the result is -1 when d1 has none and 1 when only d2
// has none.
int32_t Tool::compareDate(const Value& d1, const Value& d2) {
  if (!isDate(d1)) return -1;
  if (!isDate(d2)) return 1;
  return framework::tools::Sort::numberCompare(Value(d1.asDate().time), Value(d2.asDate().time));
}

// The Sunday on or before the date. Wednesday is weekday 3 and goes back three days, while a
// Sunday is returned unchanged.
Value Tool::getSunday(const Value& date) {
  if (!isDate(date)) return Value::null();
  const double t = date.asDate().time;
  return Value(Date{t - LocalTime::fields(t).day * kDay});
}

// The Sunday on or after the date, the forward counterpart of getSunday. Wednesday goes forward 7
// - 3 = 4 days. Sunday needs its own case, since 7 - 0 would skip a whole week.
Value Tool::getSunday2(const Value& date) {
  if (!isDate(date)) return Value::null();
  const double t = date.asDate().time;
  const double weekday = LocalTime::fields(t).day;
  return Value(Date{weekday == 0 ? t : t + (7 - weekday) * kDay});
}

// Counts weeks from the year's first Sunday, which is 1 January itself if that is a Sunday. Times
// up to and including that start are week 0. Three days after it, 3/7 rounds up to week 1, and
// eight days after it, 8/7 rounds up to week 2. A value that is no date gives -1.
int32_t Tool::getYearWeek(const Value& date) {
  if (!isDate(date)) return -1;
  const double t = date.asDate().time;
  const double newYear = LocalTime::make(LocalTime::fields(t).year, 0, 1);
  const double start = getSunday2(Value(Date{newYear})).asDate().time;
  if (t <= start) return 0;
  return static_cast<int32_t>(std::ceil((t - start) / kWeek));
}

std::u16string Tool::getCircleNum(const Value& num) {
  if (!num.isNumber() && !num.isString()) return u"";
  const double n = num.toNumber();
  // The range test is written as a negation so that NaN, for which both comparisons are false, is
  // rejected too. The floor test turns away fractions such as 2.5, which the cast to an index
  // would otherwise cut to 2.
  if (!(n >= 0 && n <= 20) || n != std::floor(n)) return u"";
  return std::u16string(1, _sircleNums[static_cast<size_t>(n)]);
}

std::u16string Tool::getUrl(const Value& tableName, const Value& id, const Value& type) {
  // Nothing is put between the root and the table name. Table "a", id 7 and type "png" append
  // "a/7.png" to the root as it stands.
  return framework::system::OrvoSystem::rootUrl() + tableName.toString() + u"/" + id.toString() +
         u"." + type.toString();
}

std::shared_ptr<ArrayList> Tool::getDicIcon(const Value& field, const Value& label) {
  auto out = ArrayList::make();
  const auto items = user::UserService::getDicList(label);
  // A null dictionary list ends the loop at once, so the caller gets an empty list and never null.
  for (int32_t i = 0; items && i < items->length(); ++i) {
    const Value item = items->getItemAt(i);
    // The item's value only serves to build the icon path, and the record's "value" holds the
    // item's label. Field "x" with item value 3 gives "images/task/x/3.png".
    out->addItem(Value(
        platform::value::Record::make({{u"icon", Value(u"images/task/" + field.toString() + u"/" +
                                                       item.get(u"value").toString() + u".png")},
                                       {u"value", item.get(u"label")}})));
  }
  return out;
}

// ---- pictures -------------------------------------------------------------------------------

void Tool::viewImage(const std::shared_ptr<UIComponent>& ui) {
  if (!ui) return;
  std::shared_ptr<ArrayList> files;
  // files starts out null; if it is still null after this call, the viewer is given an empty list
  // instead.
  FieldAccessor::fromValue(ui->data().get(u"files"), files);
  displayImages(ui, files ? files : ArrayList::make());
}

namespace {

// Whether the tap's target is a picture of the row, or a caption tile (which takes the taps
// of its picture itself), or lies inside one.
bool onPicture(const FormItem& fi, const Value& e) {
  const auto event = e.as<platform::input::Event>();
  const auto target = event ? event->target() : nullptr;
  const auto* node = dynamic_cast<const platform::display::DisplayObject*>(target.get());
  // Climbs from the tapped node towards the row and stops before the row itself, so a row that is
  // a picture would not count. A value that is no event, or has no target, skips the loop and
  // counts as a tap beside the picture.
  for (; node && node != &fi; node = node->parent())
    if (dynamic_cast<const Image*>(node) || dynamic_cast<const framework::icon::Icon*>(node))
      return true;
  return false;
}

// Offers the camera and the album; the uploaded picture's cloud address goes to `done`.
void upload(bool transparent, std::function<void(const Value& address)> done) {
  // The function value takes ownership of `done`, so the callback stays usable after upload() has
  // returned.
  framework::component::MediaTable::uploadImage(
      Value(platform::value::makeFunction(
          [done = std::move(done)](const Value& key) { done(Value(u"qiniu:" + key.toString())); })),
      transparent);
}

}  // namespace

void Tool::uploadImageForFormItem(const std::shared_ptr<FormItem>& fi, const Value& e) {
  if (!fi) return;
  if (onPicture(*fi, e)) {
    // The viewer takes a list of file lists, so the row's single value is wrapped twice.
    displayImages(fi, ArrayList::make(Value(platform::value::Array::of({fi->getValue()}))));
    return;
  }
  // The callback holds the row weakly: a pending upload does not keep a closed form alive, and an
  // address that arrives after the row is gone is dropped.
  const std::weak_ptr<FormItem> row = fi;
  upload(false, [row](const Value& address) {
    if (auto r = row.lock(); r && r->componentUI()) r->componentUI()->setValue(address);
  });
}

void Tool::uploadImageForFormItemTransparent(const std::shared_ptr<FormItem>& fi, const Value& e,
                                             const Value& complete) {
  if (!fi) return;
  if (onPicture(*fi, e)) {
    // The picture shown comes from the caption tile's image, not from the row's own value. If the
    // row has no such tile, the tap opens nothing, and it starts no upload either.
    const auto tile = std::dynamic_pointer_cast<framework::icon::Icon>(fi->componentUI());
    if (tile && tile->image()) {
      const Value shown = tile->image()->getValue();
      displayImages(tile->image(), ArrayList::make(Value(platform::value::Array::of({shown}))));
    }
    return;
  }
  // Unlike uploadImageForFormItem, this leaves the row untouched. The address goes only to
  // `complete`, which has to store it.
  upload(true, [complete](const Value& address) {
    if (auto f = complete.asFunction()) f->call({address});
  });
}

void Tool::loadBytes(const Value& mp, const Value& complete) {
  Value data = mp;
  // Accepts either the bytes themselves or an object that carries them under "data".
  if (!data.isBytes()) data = mp.get(u"data");
  const auto bytes = data.asBytes();
  // Without bytes the function only writes a trace and `complete` is not called, so a caller must
  // not depend on the callback to end a waiting state.
  if (!bytes) {
    platform::debug::Trace::write("Tool.loadBytes: no picture came back");
    return;
  }
  if (auto f = complete.asFunction())
    f->call({Value(platform::value::ByteArray::make(bytes->bytes))});
}

}  // namespace orvo::teacher
