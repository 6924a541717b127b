/*
 * Checks the helpers of Tool that turn dates, numbers and dictionaries into texts and lists, and
 * those that load, view or replace pictures. The date checks pin the clock, because the wording
 * depends on the current day. The picture checks build an application stack, with a pop-up layer
 * where a sheet is expected, then look at which page or window a tap or call has opened. Data
 * folder, login, theme and open windows are shared between tests, so those that set up a folder, a
 * login or windows undo it at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/ArrayList.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/ImagesViewer.h"
#include "framework/icon/Icon.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUpWindow.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "platform/media/MediaEvent.h"
#include "platform/storage/AppStorage.h"
#include "platform/system/LocalTime.h"
#include "platform/system/WallClock.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "support/ClockAt.h"
#include "teacher/Tool.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher {
namespace {

namespace fs = std::filesystem;
using framework::ArrayList;
using framework::component::FormItem;
using framework::component::Image;
using framework::component::ImagesViewer;
using framework::system::Application;
using framework::system::Theme;
using platform::system::LocalTime;
using platform::system::WallClock;
using platform::value::Array;
using platform::value::ByteArray;
using platform::value::Date;
using platform::value::Record;
using platform::value::Value;

// Months count from 1, and a date given without a time means midnight local time.
Value at(double y, double m, double d, double h = 0, double mi = 0) {
  return tests::localDate(y, m, d, h, mi);
}
using tests::ClockAt;

Value callStatic(std::u16string_view name, std::initializer_list<Value> args) {
  // A name missing from the registry yields undefined in place of a call through a null function.
  const auto f =
      platform::value::ClassRegistry::global().findStatic(Tool::kClassPath, name).asFunction();
  return f ? f->call({Value(Array::of(args))}) : Value::undefined();
}

TEST(ToolDateString, TodayYesterdayThisYearAndEarlier) {
  // The day is compared by calendar date and not by elapsed hours: 23:59 today is still today
  // although the clock says 10:00, and 28 February is yesterday on 1 March. Another day of the
  // same year loses the year part of the format, and a day of another year keeps it. Yesterday is
  // tested before the year, so 31 December is yesterday on 1 January. Null and plain text give an
  // empty string.
  const struct {
    Value now, date;
    const char16_t* format;
    const char* text;
  } cases[] = {
      {at(2026, 3, 12, 10), at(2026, 3, 12, 9, 5), u"yyyy-MM-dd", "今天09:05"},
      {at(2026, 3, 12, 10), at(2026, 3, 12, 23, 59), u"yyyy-MM-dd", "今天23:59"},
      {at(2026, 3, 12, 10), at(2026, 3, 11, 18, 30), u"yyyy-MM-dd", "昨天18:30"},
      {at(2026, 3, 12, 10), at(2026, 3, 2), u"yyyy-MM-dd", "03-02"},
      {at(2026, 3, 12, 10), at(2026, 2, 28), u"yyyy-MM-dd", "02-28"},
      {at(2026, 3, 12, 10), at(2026, 5, 1), u"yyyy-MM-dd", "05-01"},
      {at(2026, 3, 12, 10), at(2025, 12, 31), u"yyyy-MM-dd", "2025-12-31"},
      {at(2026, 3, 12, 10), at(2026, 3, 2, 8), u"yyyy年MM月dd日 HH:mm", "03月02日 08:00"},
      {at(2026, 3, 1, 9), at(2026, 2, 28, 23, 10), u"yyyy-MM-dd", "昨天23:10"},
      {at(2028, 3, 1, 9), at(2028, 2, 29, 23, 10), u"yyyy-MM-dd", "昨天23:10"},
      {at(2026, 3, 1, 9), at(2026, 3, 28), u"yyyy-MM-dd", "03-28"},
      {at(2026, 1, 1, 9), at(2025, 12, 31, 7), u"yyyy-MM-dd", "昨天07:00"},
      {at(2026, 3, 12, 10), Value::null(), u"yyyy-MM-dd", ""},
      {at(2026, 3, 12, 10), Value(u"2026-03-12"), u"yyyy-MM-dd", ""},
  };
  for (const auto& c : cases) {
    // Each case has its own current time, so the clock is set before the call that compares the
    // date with it.
    ClockAt clock(c.now);
    EXPECT_EQ(Value(Tool::getDateString(c.date, c.format)).toUtf8(), c.text)
        << framework::tools::DateUtil::formatDate(c.date).size();
  }
  ClockAt clock(at(2026, 3, 12, 10));
  // The format is left out here, so the registry's default applies; a date of today does not need
  // it.
  EXPECT_EQ(callStatic(u"getDateString", {at(2026, 3, 12, 9, 5)}).toUtf8(), "今天09:05");
  // This form takes the date as text and words it by the same rules, still against the clock set
  // above.
  EXPECT_EQ(Tool::getDateString2(Value(u"2026-03-11 18:30:00")), u"昨天18:30");
  EXPECT_EQ(Tool::getDateString2(Value(u"2024-06-01 08:00:00")), u"2024-06-01");
  EXPECT_EQ(Tool::getDateString2(Value::null()), u"");
}

TEST(ToolDateString, WeekDaysSundaysAndWeeksOfTheYear) {
  // 2026-03-12 is a Thursday; 2026-03-15 a Sunday.
  EXPECT_EQ(Tool::getWeekStr(at(2026, 3, 12)), u"周四");
  EXPECT_EQ(Tool::getWeekStr(at(2026, 3, 15)), u"周日");
  EXPECT_EQ(Tool::getWeekStr(Value::null()), u"");
  EXPECT_EQ(Tool::getDateString3(at(2026, 3, 12, 9)), u"03-12");
  EXPECT_EQ(Tool::getDateString3(Value::null()), u"");

  const auto text = [](const Value& d) {
    return Value(framework::tools::DateUtil::formatDate(d, u"yyyy-MM-dd HH:mm")).toUtf8();
  };
  // The first form goes back to the Sunday on or before the date and the second goes forward to
  // the one on or after it. Thursday the 12th gives the 8th and the 15th, while a Sunday gives
  // itself in both. The time of day is kept.
  EXPECT_EQ(text(Tool::getSunday(at(2026, 3, 12, 9, 30))), "2026-03-08 09:30");
  EXPECT_EQ(text(Tool::getSunday2(at(2026, 3, 12, 9, 30))), "2026-03-15 09:30");
  EXPECT_EQ(text(Tool::getSunday(at(2026, 3, 15, 9))), "2026-03-15 09:00");
  EXPECT_EQ(text(Tool::getSunday2(at(2026, 3, 15, 9))), "2026-03-15 09:00");
  EXPECT_TRUE(Tool::getSunday(Value::null()).isNull());

  // 1 January 2026 is a Thursday, so weeks count from Sunday 4 January 00:00.
  const struct {
    Value date;
    int week;
  } weeks[] = {{at(2026, 1, 1), 0},  {at(2026, 1, 4), 0},     {at(2026, 1, 4, 0, 1), 1},
               {at(2026, 1, 11), 1}, {at(2026, 1, 11, 8), 2}, {at(2026, 12, 31), 52},
               {Value::null(), -1}};
  // The result is the number of weeks since 4 January 00:00, rounded up. Exactly 7 days, on 11
  // January at 00:00, is 1, and eight hours later it is 2. 31 December is 361 days on, about 51.6
  // weeks, so 52. Days before the start give 0 and null gives -1.
  for (const auto& w : weeks) EXPECT_EQ(Tool::getYearWeek(w.date), w.week) << text(w.date);

  // Null counts as earlier than a real date, so missing dates sort to the front.
  EXPECT_EQ(Tool::compareDate(Value::null(), at(2026, 1, 1)), -1);
  EXPECT_EQ(Tool::compareDate(at(2026, 1, 1), Value::null()), 1);
  EXPECT_EQ(Tool::compareDate(at(2026, 1, 1), at(2026, 1, 2)), -1);
  EXPECT_EQ(Tool::compareDate(at(2026, 1, 2), at(2026, 1, 2)), 0);
  EXPECT_EQ(Tool::compareDate(at(2026, 1, 3), at(2026, 1, 2)), 1);
}

TEST(ToolNumberTexts, CircledDigitsAndFileAddresses) {
  EXPECT_EQ(Tool::getCircleNum(Value(0)), u"⓿");
  EXPECT_EQ(Tool::getCircleNum(Value(1)), u"❶");
  EXPECT_EQ(Tool::getCircleNum(Value(11)), u"⓫");
  EXPECT_EQ(Tool::getCircleNum(Value(20)), u"⓴");
  // Only whole numbers from 0 to 20 have a sign. A value outside that range, a fraction, null or
  // text gives an empty string and not the nearest sign.
  for (const Value& out : {Value(-1), Value(21), Value(2.5), Value::null(), Value(u"x")})
    EXPECT_EQ(Tool::getCircleNum(out), u"") << out.toUtf8();
  EXPECT_EQ(callStatic(u"getCircleNum", {Value(3)}).toUtf8(), "❸");

  // The root is read from the system, so the check holds for whichever address is configured.
  const std::u16string root = framework::system::OrvoSystem::rootUrl();
  EXPECT_EQ(Tool::getUrl(Value(u"files"), Value(12), Value(u"png")), root + u"files/12.png");
}

TEST(ToolDicIcon, OneEntryPerDictionaryItemByIdWithItsPicture) {
  // mkdtemp writes the unique name over the X characters in place, so it needs a writable buffer
  // and pattern holds the real folder afterwards.
  std::string pattern = (fs::temp_directory_path() / "tavelo-dicicon-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(pattern.data()));
  // The folder is redirected before the login, so whatever the login stores lands in the temporary
  // folder. The end of the test goes the other way: log out, restore the folder setting, then
  // delete the files.
  platform::storage::AppStorage::setDataFolder(pattern);
  auto dic = Record::make(
      {{u"version", Value(1)},
       {u"data", Value(Record::make({{u"智力", Value(Record::make({{u"10", Value(u"语言")},
                                                                   {u"2", Value(u"逻辑")}}))}}))}});
  user::UserService::loginComplete(
      Value(u"13800000002"), Value(u"d"),
      Value(Record::make({{u"id", Value(2)}, {u"state", Value(u"正常")}, {u"dic", Value(dic)}})),
      Value::null());
  // The entries come in numeric order of their ids, 2 before 10, whereas comparing the ids as text
  // would put 10 first. Each icon path is built from the first argument and the id.
  const auto icons = Tool::getDicIcon(Value(u"intelligence"), Value(u"智力"));
  ASSERT_EQ(icons->length(), 2);
  EXPECT_EQ(icons->getItemAt(0).get(u"icon").toUtf8(), "images/task/intelligence/2.png");
  EXPECT_EQ(icons->getItemAt(0).get(u"value").toUtf8(), "逻辑");
  EXPECT_EQ(icons->getItemAt(1).get(u"icon").toUtf8(), "images/task/intelligence/10.png");
  // An unknown dictionary name gives an empty list and not null, so callers can loop over the
  // result directly.
  EXPECT_EQ(Tool::getDicIcon(Value(u"x"), Value(u"没有"))->length(), 0);
  user::UserService::destory();
  platform::storage::AppStorage::setDataFolder({});
  fs::remove_all(pattern);
}

// A genuinely encoded PNG made in memory, so the code under test gets decodable bytes without a
// file or a download.
Value pngBytes() {
  return Value(ByteArray::make(
      platform::image::ImageCodec::encodePng(platform::image::Bitmap(40, 40, 0xFF336699)).bytes));
}

TEST(ToolLoadBytes, HandsOnACopyOfThePicturesBytes) {
  Value got;
  const Value keep(platform::value::makeFunction([&got](const Value& b) { got = b; }));
  const Value bytes = pngBytes();
  Tool::loadBytes(bytes, keep);
  ASSERT_TRUE(got.isBytes());
  // The pointers must differ while the contents match, which is what makes it a copy: a later
  // change to one does not reach the other.
  EXPECT_NE(got.asBytes(), bytes.asBytes());
  EXPECT_EQ(got.asBytes()->bytes, bytes.asBytes()->bytes);
  // Clearing the variable before each further call keeps an earlier result from passing for a new
  // one.
  got = Value();
  auto event = std::make_shared<platform::media::MediaEvent>(
      std::u16string(platform::media::MediaEvent::SELECT), bytes);
  Tool::loadBytes(Value(event), keep);
  EXPECT_TRUE(got.isBytes());
  got = Value();
  // A cancelled selection must not reach the callback at all, so the variable stays undefined and
  // does not even become null.
  Tool::loadBytes(Value(std::make_shared<platform::media::MediaEvent>(
                      std::u16string(platform::media::MediaEvent::CANCEL), Value::null())),
                  keep);
  EXPECT_TRUE(got.isUndefined());
}

// A page stack in a root system component with a pop-up window layer, as the app has them,
// holding a page with a form row that shows a picture.
class ToolFormPicture : public ::testing::Test {
 protected:
  // The order of adding decides what lies on top: the stack goes into the root first and the
  // pop-up layer second, so a sheet covers the pages. The page has to be on the stack before a
  // test adds its row to it.
  ToolFormPicture() {
    Theme::reset();
    root = std::make_shared<framework::system::OrvoSystem>();
    root->sizeChange(720, 1280);
    root->refresh();
    stage.stage().addChild(root);
    stack = std::make_shared<Application>();
    stack->sizeChange(720, 1280);
    stack->setVisible(true);
    root->addChild(stack);
    page = std::make_shared<framework::component::UIComponent>();
    stack->addPage(page);
    windows = std::make_shared<framework::system::PopUpWindow>();
    windows->sizeChange(720, 1280);
    windows->refresh();
    root->addChild(windows);
  }
  // An open pop-up is closed while its layer still exists. The layer and the stack are then
  // destroyed before the root that contains them, and the root leaves the stage last.
  ~ToolFormPicture() override {
    framework::system::PopUpWindow::close();
    windows->destory();
    stack->destory();
    root->destory();
    stage.stage().removeChild(root.get());
  }

  // The row sits at y 200 on the page, and the tests add that offset when they tap beside its
  // picture. The click may be a function or the dotted path of a static in text.
  std::shared_ptr<FormItem> row(const Value& component, const Value& click) {
    auto r = std::make_shared<FormItem>();
    r->setLabel(std::u16string(u"头像"));
    r->setComponent(component);
    r->setClick(click);
    r->moveTo(0, 200);
    page->addChild(r);
    r->refresh();
    return r;
  }
  void tap(double x, double y) {
    stage.tap(x, y);
    stage.advance(0);
  }
  // Null when the topmost child of the stack is not a gallery, so tests can use it to ask whether
  // one has opened.
  std::shared_ptr<ImagesViewer> gallery() const {
    return std::dynamic_pointer_cast<ImagesViewer>(stack->getLastChild());
  }

  platform::headless::HeadlessStage stage{720, 1280};
  std::shared_ptr<framework::system::OrvoSystem> root;
  std::shared_ptr<Application> stack;
  std::shared_ptr<framework::component::UIComponent> page;
  std::shared_ptr<framework::system::PopUpWindow> windows;
};

TEST_F(ToolFormPicture, APictureTapOpensItsGalleryAndAnyOtherTapTheCameraAndAlbumSheet) {
  auto picture = std::make_shared<Image>();
  const Value shown = pngBytes();
  // The handler is given as text, so the tap also has to find the static by its path.
  auto r = row(Value(picture), Value(u"orvo.teacher.Tool.uploadImageForFormItem"));
  picture->setValue(shown);
  stage.advance(0);
  const auto centre = picture->localToGlobal({picture->width() / 2, picture->height() / 2});
  tap(centre.x, centre.y);
  auto g = gallery();
  ASSERT_TRUE(g);
  ASSERT_EQ(g->dataProvider->length(), 1);
  // Comparing pointers shows that the gallery displays the very bytes object the picture holds,
  // not a reloaded or copied one.
  EXPECT_EQ(g->dataProvider->getItemAt(0).asBytes(), shown.asBytes());
  EXPECT_FALSE(windows->currentPop());
  // Closing the gallery makes the page the topmost child again, so the next check can tell that no
  // second gallery has opened.
  stack->back();

  // The point lies near the row's left edge, away from the picture, and halfway down the row. It
  // opens the sheet only, and the picture keeps its bytes because nothing has been chosen yet.
  tap(60, 200 + r->height() / 2);
  EXPECT_EQ(stack->getLastChild(), page);
  EXPECT_TRUE(windows->currentPop());
  EXPECT_EQ(picture->getValue().asBytes(), shown.asBytes());
}

TEST_F(ToolFormPicture, TheTransparentFormShowsTheCaptionTilesPicture) {
  auto tile = std::make_shared<framework::icon::Icon>();
  tile->setIcon(pngBytes());
  tile->setWidth(300);
  int completes = 0;
  // The row calls its handler with itself and the event. The wrapper passes both on and adds a
  // completion callback, which a plain path in text could not carry.
  auto r = row(Value(tile), Value(platform::value::makeFunction([&completes](Value fi, Value e) {
                 Tool::uploadImageForFormItemTransparent(
                     fi.as<FormItem>(), e,
                     Value(platform::value::makeFunction([&completes] { ++completes; })));
               })));
  tile->setValue(Value(u"换头像"));
  stage.advance(0);
  ASSERT_TRUE(tile->image());
  // The tap is aimed at the tile's inner image, 5 below its top edge, so it hits the picture and
  // not the caption.
  const auto centre = tile->image()->localToGlobal({tile->image()->width() / 2, 5});
  tap(centre.x, centre.y);
  auto g = gallery();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->dataProvider->getItemAt(0).asBytes(), tile->image()->getValue().asBytes());
  stack->back();

  tap(60, 200 + r->height() / 2);
  EXPECT_TRUE(windows->currentPop());
  // Viewing the picture and opening the sheet are not a completed upload, so the callback must not
  // have run.
  EXPECT_EQ(completes, 0);
}

TEST(ToolViewImage, OpensTheRecordsPicturesAtTheTappedOne) {
  Theme::reset();
  platform::headless::HeadlessStage stage(720, 1280);
  auto stack = std::make_shared<Application>();
  stack->sizeChange(720, 1280);
  auto page = std::make_shared<framework::component::UIComponent>();
  stack->addPage(page);
  auto thumb = std::make_shared<Image>();
  thumb->setData(Value(Record::make({{u"files", Tool::getFiles(Value(u"a,b,c"))}})));
  // The address carries a size query after the name, yet it has to match the plain entry c. That
  // is the third of a, b and c, hence index 2.
  thumb->setValue(Value(u"qiniu:c?imageView2/1/w/200/h/200"));
  page->addChild(thumb);
  // Only the thumbnail is passed: the list of pictures comes from its data and the starting one
  // from its value.
  callStatic(u"viewImage", {Value(thumb)});
  auto g = std::dynamic_pointer_cast<ImagesViewer>(stack->getLastChild());
  ASSERT_TRUE(g);
  EXPECT_EQ(g->selectedIndex, 2);
  EXPECT_EQ(g->dataProvider->length(), 3);
  stack->destory();
}

}  // namespace
}  // namespace orvo::teacher
