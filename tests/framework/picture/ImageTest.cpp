/*
 * Drives the image component through its sources: pictures from a local test server, files in the
 * device cache and bytes held in memory. The network tests set a value, run the loop with runUntil
 * until a completion or failure has been counted, and then look at the picture size, the cache
 * files and the server's request log. Pictures given as bytes show within setValue, so those tests
 * need no loop. A second small server breaks off its answers to exercise the retries.
 */
#include "framework/component/Image.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <fstream>

#include "PictureServer.h"
#include "framework/component/PictureCache.h"
#include "framework/tools/Qiniu.h"
#include "platform/debug/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

using orvo::framework::component::Image;
using orvo::framework::component::PictureCache;
using orvo::framework::component::UIComponent;
using orvo::framework::tools::Qiniu;
using orvo::platform::debug::TraceCapture;
using orvo::platform::value::ByteArray;
using orvo::platform::value::Value;
namespace fs = std::filesystem;

namespace {

Value bytesValue(const std::vector<uint8_t>& b) { return Value(ByteArray::make(b)); }

// Gives null both when nothing is shown and when the content is not a bitmap, since the cast of a
// null pointer is null too.
std::shared_ptr<orvo::platform::display::BitmapData> shownData(const Image& image) {
  auto bitmap = std::dynamic_pointer_cast<orvo::platform::display::Bitmap>(image.content());
  return bitmap ? bitmap->bitmapData() : nullptr;
}

// Every file under the data folder, relative to it.
std::vector<std::string> filesUnder(const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).string());
  }
  return out;
}

// Counts the outcomes of a load. Both handlers point back at this object, so it must still exist
// when an image reports to them.
struct Counter {
  int completes = 0;
  int failures = 0;
  Value complete() {
    return Value(
        orvo::platform::value::makeFunction([this](const Value&, const Value&) { ++completes; }));
  }
  Value failure() {
    return Value(
        orvo::platform::value::makeFunction([this](const Value&, const Value&) { ++failures; }));
  }
};

class ImageLoad : public ::testing::Test {
 protected:
  // The handlers are set before the caller gives a value, because a picture given as bytes
  // completes inside setValue. The image is also kept in the fixture so that the destructor can
  // destroy it, even when an assertion ends the test early.
  std::shared_ptr<Image> makeImage(Counter& counter) {
    auto image = std::make_shared<Image>();
    image->sizeChange(100, 100);
    image->setComplete(counter.complete());
    image->setIOError(counter.failure());
    images.push_back(image);
    return image;
  }
  // This body runs before the members are destroyed, so the images are taken down while the server
  // still exists.
  ~ImageLoad() override {
    for (auto& i : images) i->destory();
  }

  // Stores a picture on the server and runs the loop until its key arrives. Gives an empty string
  // if none came in time.
  std::string uploaded(const std::vector<uint8_t>& png) {
    std::optional<std::u16string> key;
    Qiniu::upload(png, u"", [&](const std::u16string& k) { key = k; });
    EXPECT_TRUE(s.runUntil([&] { return key.has_value(); }));
    return key ? Value(*key).toUtf8() : std::string();
  }

  PictureServer s;
  std::vector<std::shared_ptr<Image>> images;
};

TEST_F(ImageLoad, NetworkPicturesAreCachedOnceAndThenReadFromTheDevice) {
  const std::string key = uploaded(pngOf(40, 30, 0xFF2040C0));
  ASSERT_FALSE(key.empty());
  const int64_t id = s.storeFile(pngOf(12, 8, 0xFF00FF00), ".png");
  struct Case {
    Value value;
    std::string cacheFile;
    std::string request;  // how the server log names the download
    double w, h;
  } cases[] = {
      {Value("qiniu:" + key), "qiniu/" + key, "GET /" + key + " ", 40, 30},
      {Qiniu::createThumbUrl(Value(key), 20, 10), "qiniu/" + key + "_imageView2_1_w_20_h_10",
       "GET /" + key + " ", 20, 10},
      {Value(static_cast<double>(id)), "java/" + std::to_string(id), "POST /download", 12, 8},
  };
  for (const auto& c : cases) {
    // Taken anew for each case, because the full picture and its thumb are both logged as a GET of
    // the same key. The thumb case therefore does not start from zero.
    const int before = s.countLog(c.request);
    for (int round = 0; round < 2; ++round) {
      Counter counter;
      auto image = makeImage(counter);
      // Through the base class, as value binding sets it.
      static_cast<UIComponent&>(*image).setValue(c.value);
      // Read before the loop has run: the value is there at once and does not wait for the
      // picture.
      EXPECT_TRUE(static_cast<UIComponent&>(*image).getValue().strictEquals(c.value));
      ASSERT_TRUE(s.runUntil([&] { return counter.completes + counter.failures > 0; }))
          << c.cacheFile;
      // The predicate never holds, so this simply keeps the loop running for a short while.
      s.runUntil([] { return false; }, 20);  // the deferred cache write
      EXPECT_EQ(counter.completes, 1) << c.cacheFile;
      EXPECT_EQ(counter.failures, 0) << c.cacheFile;
      EXPECT_EQ(image->imageWidth(), c.w) << c.cacheFile;
      EXPECT_EQ(image->imageHeight(), c.h) << c.cacheFile;
      EXPECT_TRUE(fs::is_regular_file(s.appData() / c.cacheFile)) << c.cacheFile;
      // The second round comes from the device: still one download.
      EXPECT_EQ(s.countLog(c.request), before + 1) << c.cacheFile << " round " << round;
      EXPECT_TRUE(image->getValue().strictEquals(c.value));
    }
  }
}

TEST_F(ImageLoad, ShowOriginalUsesTheCachedFullPictureOfAThumb) {
  const std::string key = uploaded(pngOf(40, 30, 0xFF2040C0));
  Counter counter;
  auto image = makeImage(counter);
  image->setValue(Value("qiniu:" + key));
  ASSERT_TRUE(s.runUntil([&] { return counter.completes > 0; }));
  // Lets the cache file of the full picture be written before the thumb is requested; without it
  // the thumb might find nothing on the device.
  s.runUntil([] { return false; }, 20);

  auto thumb = makeImage(counter);
  // Set before the value, so that the choice is known when the load begins.
  thumb->setShowOriginal(true);
  thumb->setValue(Qiniu::createThumbUrl(Value(key)));
  ASSERT_TRUE(s.runUntil([&] { return counter.completes > 1; }));
  EXPECT_EQ(thumb->imageWidth(), 40);
  EXPECT_EQ(s.countLog("GET /" + key + " "), 1);  // the full picture only
}

TEST_F(ImageLoad, AFailedLoadShowsTheDefault) {
  TraceCapture trace;
  Counter counter;
  auto image = makeImage(counter);
  image->setValue(Value(987654));  // no such file: the server answers 404
  ASSERT_TRUE(s.runUntil([&] { return counter.failures > 0; }));
  EXPECT_EQ(counter.failures, 1);
  EXPECT_EQ(counter.completes, 1);  // for the built-in picture
  EXPECT_EQ(image->imageWidth(), Image::builtInDefault()->width());
  EXPECT_TRUE(trace.contains(u"图片加载失败："));
  // An error answer must leave no file, or the next load would take it for the picture.
  EXPECT_FALSE(fs::exists(s.appData() / "java" / "987654"));
  // Only what is shown falls back: the value read back is still the one given.
  EXPECT_TRUE(image->getValue().strictEquals(Value(987654)));

  // With a default given, the default shows; a default that fails too ends with the built-in
  // picture instead of asking again without end.
  Counter second;
  auto withDefault = makeImage(second);
  // Given as bytes, the default needs no request of its own.
  withDefault->setDefaultImage(bytesValue(pngOf(5, 7, 0xFFFF0000)));
  withDefault->setValue(Value(u"qiniu:missing-key"));
  ASSERT_TRUE(s.runUntil([&] { return second.failures > 0; }));
  EXPECT_EQ(withDefault->imageWidth(), 5);
  EXPECT_EQ(withDefault->imageHeight(), 7);
  EXPECT_EQ(withDefault->getValue().toString(), u"qiniu:missing-key");

  Counter third;
  auto badDefault = makeImage(third);
  badDefault->setDefaultImage(Value(u"qiniu:also-missing"));
  badDefault->setValue(Value(u"qiniu:missing-key"));
  // The two failures are the value itself and then the default that was tried in its place.
  ASSERT_TRUE(s.runUntil([&] { return third.failures >= 2; }));
  // Keeps the loop running after the second failure, so that a further attempt would still be
  // counted.
  s.runUntil([] { return false; }, 100);
  EXPECT_EQ(third.failures, 2);
  EXPECT_EQ(badDefault->imageWidth(), Image::builtInDefault()->width());
  EXPECT_EQ(badDefault->getValue().toString(), u"qiniu:missing-key");
}

TEST_F(ImageLoad, AStaleLoadIsDropped) {
  const std::string key = uploaded(pngOf(40, 30, 0xFF2040C0));
  Counter counter;
  auto image = makeImage(counter);
  image->setValue(Value("qiniu:" + key));
  // The bytes complete within this call, before the loop has had a chance to deliver the download,
  // so the one completion counted next belongs to them.
  image->setValue(bytesValue(pngOf(3, 3, 0xFF000000)));
  EXPECT_EQ(counter.completes, 1);
  // Gives the first request time to be answered. Its late result must not change the count, the
  // picture or the cache folder.
  s.runUntil([] { return false; }, 200);
  EXPECT_EQ(counter.completes, 1);
  EXPECT_EQ(image->imageWidth(), 3);
  EXPECT_FALSE(fs::exists(s.appData() / "qiniu" / key));
}

TEST_F(ImageLoad, HostileCacheNamesStayInsideTheCache) {
  // Pairs of folder and name, and whether they may form a cache path. The name with a NUL is built
  // with an explicit length, since the string would otherwise end at "a". The name of 300
  // characters exceeds the 255 bytes that common file systems allow for one name.
  struct Case {
    std::u16string folder;
    std::u16string name;
    bool accepted;
  } cases[] = {
      {u"qiniu", u"abc", true},
      {u"qiniu", u"a.b_c", true},
      {u"java", u"12", true},
      {u"qiniu", u"..", false},
      {u"qiniu", u".", false},
      {u"qiniu", u"a..b", false},
      {u"qiniu", u"a/b", false},
      {u"qiniu", u"a\\b", false},
      {u"qiniu", std::u16string(u"a\0b", 3), false},
      {u"qiniu", u"", false},
      {u"qiniu", std::u16string(300, u'x'), false},
      {u"other", u"abc", false},
      {u"../java", u"abc", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureCache::cachePath(c.folder, c.name).has_value(), c.accepted)
        << Value(c.folder + u"/" + c.name).toUtf8();
  }
  // The prefix goes, and the double slash and the two backslashes become one underscore each. The
  // first question mark and the single slash are replaced as well, while the second question mark
  // stays.
  EXPECT_EQ(PictureCache::qiniuName(u"qiniu:a//b\\\\c?x/y?z"), u"a_b_c_x_y?z");
  EXPECT_FALSE(PictureCache::fileOf(u"qiniu/../../escape").has_value());
  EXPECT_FALSE(PictureCache::write(u"java/../escape", std::vector<uint8_t>{1}));

  // Hostile references load (or fail) without writing anything outside the two folders.
  fs::create_directories(s.appData() / "qiniu");
  for (const char16_t* v : {u"qiniu:../../escape", u"qiniu:..", u"qiniu:/etc/passwd",
                            u"qiniu:..\\..\\escape?imageView2/1/w/2/h/2", u"../../escape"}) {
    Counter counter;
    auto image = makeImage(counter);
    image->setValue(Value(v));
    // The result is not checked, because either outcome will do here; what counts is which files
    // exist afterwards.
    s.runUntil([&] { return counter.completes + counter.failures > 0; });
    s.runUntil([] { return false; }, 20);
  }
  for (const auto& f : filesUnder(s.appData())) {
    EXPECT_TRUE(f.starts_with("qiniu/") || f.starts_with("java/")) << f;
    EXPECT_EQ(fs::path(f).filename().string().find(".."), std::string::npos) << f;
  }
  // Joined to the qiniu folder unchanged, ../../escape would climb out of the data folder and land
  // beside it, which is the place looked at here.
  EXPECT_FALSE(fs::exists(s.appData().parent_path() / "escape"));
}

TEST_F(ImageLoad, ACacheFileThatIsNoPictureIsDownloadedAgain) {
  const std::string key = uploaded(pngOf(8, 8, 0xFF2040C0));
  fs::create_directories(s.appData() / "qiniu");
  // The temporary stream closes at the end of the statement, so the bad file is complete before
  // the image looks for it.
  std::ofstream(s.appData() / "qiniu" / key, std::ios::binary) << "not a picture";
  Counter counter;
  auto image = makeImage(counter);
  image->setValue(Value("qiniu:" + key));
  // The failure is counted without running the loop, as the file is read from the device within
  // setValue. The bad file is removed at the same time, which lets the next image go to the
  // server.
  EXPECT_EQ(counter.failures, 1);
  EXPECT_FALSE(fs::exists(s.appData() / "qiniu" / key));

  Counter again;
  auto second = makeImage(again);
  second->setValue(Value("qiniu:" + key));
  ASSERT_TRUE(s.runUntil([&] { return again.completes > 0; }));
  s.runUntil([] { return false; }, 20);
  EXPECT_EQ(second->imageWidth(), 8);
  // The cache holds the bytes as they were uploaded, not a new encoding of the decoded picture.
  EXPECT_EQ(PictureCache::read(Value("qiniu/" + key).asString()), pngOf(8, 8, 0xFF2040C0));
}

TEST_F(ImageLoad, AnUploadedPictureIsCachedUnderItsKey) {
  const std::vector<uint8_t> png = pngOf(6, 6, 0xFF123456);
  const std::string key = uploaded(png);
  Image::_addCache(Value("qiniu/" + key), png);
  Image::_addCache(Value("qiniu/" + key), {1, 2, 3});  // written once, never replaced
  // Run before reading, so that writes put off to the loop have happened, including a second one
  // that would have replaced the first.
  s.runUntil([] { return false; }, 20);
  EXPECT_EQ(PictureCache::read(Value("qiniu/" + key).asString()), png);
}

// --- Pictures given as bytes: shown at once, no network ---

TEST(Image, LayoutFitsThePictureByFillModeAndAlignment) {
  // With adapt the scale is min(200 / 50, 100 / 20) = 4, so the picture is 200 x 80 and centred at
  // y = (100 - 80) / 2 = 10. clip takes the larger factor, 5, and fills the box with a picture 250
  // wide. adapt_noZoom does not enlarge, which centres the original at (200 - 50) / 2 = 75 and
  // (100 - 20) / 2 = 40.
  struct Case {
    const char16_t* mode;
    const char16_t* h;
    const char16_t* v;
    double sx, sy, x, y;
  } cases[] = {
      // A 50 x 20 picture in a 200 x 100 box.
      {u"adapt", u"center", u"center", 4, 4, 0, 10},
      {u"adapt_noZoom", u"center", u"center", 1, 1, 75, 40},
      {u"scale", u"left", u"top", 4, 5, 0, 0},
      {u"noScale", u"right", u"bottom", 1, 1, 150, 80},
      {u"clip", u"left", u"top", 5, 5, 0, 0},
  };
  for (const auto& c : cases) {
    auto image = std::make_shared<Image>();
    image->sizeChange(200, 100);
    image->setFillMode(std::u16string(c.mode));
    image->setHorizontalAlign(std::u16string(c.h));
    image->setVerticalAlign(std::u16string(c.v));
    image->setValue(bytesValue(pngOf(50, 20, 0xFF000000)));
    ASSERT_TRUE(image->content());
    EXPECT_DOUBLE_EQ(image->content()->scaleX(), c.sx) << Value(c.mode).toUtf8();
    EXPECT_DOUBLE_EQ(image->content()->scaleY(), c.sy) << Value(c.mode).toUtf8();
    EXPECT_DOUBLE_EQ(image->content()->x(), c.x) << Value(c.mode).toUtf8();
    EXPECT_DOUBLE_EQ(image->content()->y(), c.y) << Value(c.mode).toUtf8();
    image->destory();
  }
}

TEST(Image, CircleCutAndRecolourChangeThePixelsOnce) {
  auto image = std::make_shared<Image>();
  // Radius 0 gives the largest circle that fits: for 100 x 60 the centre is (50, 30) and the
  // radius 30. Hence x = 79 is still inside and x = 81 outside, while the top point (50, 0) is
  // kept.
  image->setCircularCuttingRadius(0);
  image->setTargetColorValue(Value(0x00FF00));
  image->setValue(bytesValue(pngOf(100, 60, 0x80FF0000)));
  auto data = shownData(*image);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->getPixel32(50, 30), 0x8000FF00u);  // recoloured, alpha kept
  EXPECT_EQ(data->getPixel32(79, 30), 0x8000FF00u);  // inside radius 30
  EXPECT_EQ(data->getPixel32(81, 30) >> 24, 0u);     // outside
  EXPECT_EQ(data->getPixel32(0, 0) >> 24, 0u);
  EXPECT_EQ(data->getPixel32(50, 0), 0x8000FF00u);
  image->destory();

  // A colour must be a whole number that fits 32 bits. A negative number, a fraction, text and
  // 5e9, which is above 4294967295, leave the pixels as they were.
  for (const Value& ignored : {Value(-1), Value(1.5), Value(u"red"), Value(5e9)}) {
    auto plain = std::make_shared<Image>();
    plain->setTargetColorValue(ignored);
    plain->setValue(bytesValue(pngOf(2, 2, 0xFFFF0000)));
    EXPECT_EQ(shownData(*plain)->getPixel32(0, 0), 0xFFFF0000u) << ignored.toUtf8();
    plain->destory();
  }
}

TEST(Image, ValuesWithoutAPicture) {
  auto image = std::make_shared<Image>();
  image->setValue(bytesValue(pngOf(4, 4, 0xFF000000)));
  // Empty bytes clear the picture that was shown and do not bring up the built-in one.
  image->setValue(bytesValue({}));
  EXPECT_FALSE(image->content());
  EXPECT_EQ(image->imageWidth(), 0);

  image->setDefaultImage(bytesValue(pngOf(9, 9, 0xFF000000)));
  // A null value shows the default picture but is still read back as null.
  image->setValue(Value::null());
  EXPECT_EQ(image->imageWidth(), 9);
  EXPECT_TRUE(image->getValue().isNull());

  image->setDefaultImage(Value::null());
  // Without a default, a number that is not whole shows nothing, unlike the undecodable bytes
  // below, which bring up the built-in picture.
  image->setValue(Value(2.5));
  EXPECT_FALSE(image->content());

  image->setValue(bytesValue({1, 2, 3}));  // not a picture: the built-in one
  EXPECT_EQ(image->imageWidth(), Image::builtInDefault()->width());
  image->destory();
}

TEST(Image, CornersPickTheBackgroundAndPngComesBack) {
  auto data = std::make_shared<orvo::platform::display::BitmapData>(4, 4, true, 0xFF336699);
  EXPECT_EQ(Image::getBitmapDataBackGround(*data), 0xFF336699u);
  // The background is the colour the corners share; one differing corner is enough to give 0.
  data->setPixel32(3, 3, 0xFF000000);
  EXPECT_EQ(Image::getBitmapDataBackGround(*data), 0u);

  auto image = std::make_shared<Image>();
  Value got;
  image->loadPng([&](const Value& v) { got = v; });
  EXPECT_TRUE(got.isNull());
  image->setValue(bytesValue(pngOf(3, 2, 0xFF00FF00)));
  image->loadPng([&](const Value& v) { got = v; });
  ASSERT_TRUE(got.isBytes());
  auto again = std::make_shared<Image>();
  // The encoded picture must be usable as a value again, which its width of 3 confirms.
  again->setValue(got);
  EXPECT_EQ(again->imageWidth(), 3);
  image->destory();
  again->destory();
}

TEST(Image, CutImageKeepsTheRectangleOfThePictureInPlace) {
  auto image = std::make_shared<Image>();
  EXPECT_FALSE(image->cutImage({0, 0, 4, 4}));
  image->setValue(bytesValue(pngOf(6, 6, 0xFF0000FF)));
  // The result has the size of the rectangle, 3 x 4, but the picture is not moved to its origin.
  // Pixel (2, 1) is the rectangle's own first corner and keeps its colour.
  auto cut = image->cutImage({2, 1, 3, 4});
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->width(), 3);
  EXPECT_EQ(cut->height(), 4);
  EXPECT_EQ(cut->getPixel32(0, 0) >> 24, 0u);  // left of the rectangle: clipped away
  EXPECT_EQ(cut->getPixel32(2, 1), 0xFF0000FFu);
  // A negative width or an enormous height gives no bitmap, as does an image without a picture.
  EXPECT_FALSE(image->cutImage({0, 0, -3, 1e9}));
  image->destory();
}

TEST(Image, RegistersWithItsBaseAndProperties) {
  auto info = orvo::platform::value::ClassRegistry::global().find(Image::kClassPath);
  // Registration is expected to be in place already, as the test does nothing to bring it about.
  ASSERT_TRUE(info);
  EXPECT_EQ(info->basePath, u"orvo.framework.component.UIComponent");
  auto image = std::make_shared<Image>();
  EXPECT_TRUE(image->isDefault(u"fillMode"));
  image->setProperty(u"fillMode", Value(u"scale"));
  EXPECT_EQ(image->fillMode(), u"scale");
  EXPECT_FALSE(image->isDefault(u"fillMode"));
  image->setDefault(u"fillMode");
  EXPECT_EQ(image->fillMode(), u"adapt");
  EXPECT_FALSE(image->background());
  image->destory();
}

}  // namespace

namespace {

// A store that announces more bytes than it sends and then hangs up.
class TornServer {
 public:
  TornServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    // The address was bound with port 0, so the system picked a free port; it is read back here.
    // Listening starts before the thread does, so an early connection waits in the queue.
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // The timeout of 50 ms lets the loop look at stop_ even when nobody connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) continue;
        char buf[4096];
        (void)::recv(c, buf, sizeof buf, 0);
        // Announces 1000 bytes but carries 10, so the client sees the connection end in the middle
        // of the body. MSG_NOSIGNAL keeps a client that has already gone from raising SIGPIPE in
        // the test process.
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789";
        (void)::send(c, head.data(), head.size(), MSG_NOSIGNAL);
        ::close(c);
        ++served;
      }
    });
  }
  ~TornServer() {
    // The thread must have ended before the socket is closed, because it polls and accepts on that
    // descriptor.
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }
  // Counted on the server thread and read by the test, hence atomic.
  std::atomic<int> served{0};

 private:
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST_F(ImageLoad, ATornDownloadIsAskedForAFewTimesAndNeverCached) {
  TornServer torn;
  const std::vector<std::string> args = {
      "--download-root=http://127.0.0.1:" + std::to_string(torn.port()) + "/"};
  auto parsed = orvo::platform::system::Settings::parse(
      args, orvo::platform::system::Settings::processEnvironment());
  ASSERT_TRUE(parsed.ok());
  // The settings are shared by the process, so the earlier ones are kept and put back at the end;
  // later tests would otherwise ask this server for their downloads.
  auto previous = orvo::platform::system::Settings::install(parsed.settings);

  TraceCapture trace;
  Counter counter;
  auto image = makeImage(counter);
  image->setValue(Value(u"qiniu:torn"));
  ASSERT_TRUE(s.runUntil([&] { return counter.failures > 0; }));
  // Time for a surplus request to show up, so that the exact count below means something.
  s.runUntil([] { return false; }, 100);
  // One first attempt plus the retries. They count as a single load for the caller, who is told of
  // one failure after the last of them.
  EXPECT_EQ(torn.served.load(), 1 + Image::kMaxRetries);
  EXPECT_EQ(counter.failures, 1);
  EXPECT_TRUE(trace.contains(u"图片加载不完整："));
  EXPECT_EQ(image->imageWidth(), Image::builtInDefault()->width());
  EXPECT_FALSE(fs::exists(s.appData() / "qiniu" / "torn"));
  orvo::platform::system::Settings::install(previous);
}

}  // namespace
