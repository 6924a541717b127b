/*
 * Checks how picture references are built and taken apart, how the multipart upload body looks
 * byte by byte, and how uploads end. The reference and body tests call static functions and
 * compare exact results. The upload tests share a fixture with a running server and a busy
 * display, start an upload, and run the loop until a callback or a trace line shows the outcome.
 * Failures are provoked by swapping the installed settings for one case at a time.
 */
#include "framework/tools/Qiniu.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "PictureServer.h"
#include "framework/ArrayList.h"
#include "framework/system/Busy.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"

using orvo::framework::ArrayList;
using orvo::framework::system::Busy;
using orvo::framework::tools::Qiniu;
using orvo::platform::debug::TraceCapture;
using orvo::platform::value::Value;

namespace {

// Making a thumbnail from a reference that already has a suffix replaces that suffix, so 200 by
// 200 becomes 60 by 80 instead of a second suffix being added. A question mark in a key without
// the qiniu: prefix belongs to the key: "k?x" with 1 and 2 becomes
// "qiniu:k?x?imageView2/1/w/1/h/2". Null stays null in both directions.
TEST(Qiniu, ReferenceFormsKeepTheBareKey) {
  struct Case {
    Value got;
    Value expected;
  } cases[] = {
      {Qiniu::createThumbUrl(Value(u"k1")), Value(u"qiniu:k1?imageView2/1/w/200/h/200")},
      {Qiniu::createThumbUrl(Value(u"qiniu:k1?imageView2/1/w/200/h/200"), 60, 80),
       Value(u"qiniu:k1?imageView2/1/w/60/h/80")},
      {Qiniu::createThumbUrl(Value(u"k?x"), 1, 2), Value(u"qiniu:k?x?imageView2/1/w/1/h/2")},
      {Qiniu::createThumbUrl(Value::null()), Value::null()},
      {Qiniu::createOriginalUrl(Value(u"k1")), Value(u"qiniu:k1")},
      {Qiniu::createOriginalUrl(Value(u"qiniu:k1?imageView2/1/w/2/h/2")), Value(u"qiniu:k1")},
      {Qiniu::createOriginalUrl(Value::null()), Value::null()},
      {Value(Qiniu::getKey(u"k1")), Value(u"k1")},
      {Value(Qiniu::getKey(u"qiniu:k1?imageView2/1/w/2/h/2")), Value(u"k1")},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.got.strictEquals(c.expected)) << c.got.toUtf8();
}

// The size suffix plays no part in the match, so both "qiniu:b" and plain "b" find the second
// entry. A null key, a null list and an empty list give -1.
TEST(Qiniu, IndexOfComparesKeys) {
  auto list = ArrayList::make();
  list->addItem(Value(u"qiniu:a?imageView2/1/w/200/h/200"));
  list->addItem(Value(u"qiniu:b?imageView2/1/w/200/h/200"));
  EXPECT_EQ(Qiniu::indexOf(list, Value(u"qiniu:b")), 1);
  EXPECT_EQ(Qiniu::indexOf(list, Value(u"b")), 1);
  EXPECT_EQ(Qiniu::indexOf(list, Value(u"c")), -1);
  EXPECT_EQ(Qiniu::indexOf(list, Value(u"")), -1);
  EXPECT_EQ(Qiniu::indexOf(list, Value::null()), -1);
  EXPECT_EQ(Qiniu::indexOf(nullptr, Value(u"a")), -1);
  EXPECT_EQ(Qiniu::indexOf(ArrayList::make(), Value(u"a")), -1);
}

// Repeated 200 times because one boundary could meet the letter range by chance.
TEST(Qiniu, BoundariesAreThirtyTwoLettersFromAToY) {
  for (int i = 0; i < 200; ++i) {
    const std::string b = Qiniu::makeBoundary();
    ASSERT_EQ(b.size(), 32u);
    for (char c : b) ASSERT_TRUE(c >= 'a' && c <= 'y') << b;
  }
}

TEST(Qiniu, TheBodyHasTheTokenPartThenTheFilePart) {
  const std::vector<uint8_t> bytes = {0, 1, 0xFF};
  const auto body = Qiniu::multipartBody("bnd", {{"token", "T"}}, "test", "", bytes);
  // The file bytes start with a zero, so the string is built with an explicit length of 3; without
  // it the text would end at that zero. The last boundary carries two extra dashes, which close
  // the body.
  const std::string expected =
      "--bnd\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\nT\r\n"
      "--bnd\r\nContent-Disposition: form-data; name=\"file\"; filename=\"test\"\r\n"
      "Content-Type: application/octet-stream\r\n\r\n" +
      std::string("\x00\x01\xFF", 3) + "\r\n--bnd--\r\n";
  EXPECT_EQ(std::string(body.begin(), body.end()), expected);
}

TEST(Qiniu, GetUrlRequestAsksTheDownloadRootForKeyAndSuffix) {
  // Needed for the settings it installs, which hold the download root.
  PictureServer s;
  const auto r = Qiniu::getUrlRequest(u"qiniu:k1?imageView2/1/w/200/h/200");
  EXPECT_EQ(Value(Qiniu::rootUrl() + u"k1?imageView2/1/w/200/h/200").toUtf8(), r.url);
  EXPECT_EQ(Qiniu::getUrlRequest(u"plain").url, Value(Qiniu::rootUrl() + u"plain").toUtf8());
}

// Uploads are not handed this Busy, yet the tests expect it to show while one runs and to hide
// once it ends. It is torn down in the destructor body, while the server member still exists.
class QiniuUpload : public ::testing::Test {
 protected:
  QiniuUpload() {
    busy = std::make_shared<Busy>();
    busy->sizeChange(720, 1280);
    busy->refresh();
  }
  ~QiniuUpload() override { busy->destory(); }

  PictureServer s;
  std::shared_ptr<Busy> busy;
};

TEST_F(QiniuUpload, AnEncodedPictureIsStoredUnderTheKeyTheStoreAnswers) {
  TraceCapture trace;
  const std::vector<uint8_t> png = pngOf(4, 4, 0xFF112233);
  std::optional<std::u16string> key;
  Qiniu::upload(png, u"", [&](const std::u16string& k) { key = k; });
  // Checked before the loop runs: the display has to appear within the upload call itself, not
  // with the answer.
  EXPECT_TRUE(busy->visible());
  ASSERT_TRUE(s.runUntil([&] { return key.has_value(); }));
  EXPECT_FALSE(key->empty());
  EXPECT_FALSE(busy->visible());
  // The upload token must not reach the trace output.
  EXPECT_FALSE(trace.contains(Value(PictureServer::kToken).toString()));

  // Reads the picture back under the answered key, which proves that the stored bytes equal those
  // sent.
  std::optional<orvo::platform::net::HttpResponse> got;
  orvo::platform::net::HttpCallbacks cb;
  cb.complete = [&](const orvo::platform::net::HttpResponse& r) { got = r; };
  orvo::platform::net::HttpClient::forLoop(s.loop).send(
      Qiniu::getUrlRequest(Qiniu::createOriginalUrl(Value(*key)).asString()), cb);
  ASSERT_TRUE(s.runUntil([&] { return got.has_value(); }));
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body->bytes, png);
}

// Each case must end with the alert, a hidden busy display and no completion. The cases cover
// refused tokens, a port nobody listens on, and answers with status 200 that hold no usable key.
TEST_F(QiniuUpload, AFailedUploadShowsTheAlertAndNeverCompletes) {
  struct Case {
    const char* name;
    std::string uploadHost;  // empty: the stand-in
    std::string token;
  } cases[] = {
      {"wrong token", "", "not-the-token"},
      {"no token", "", ""},
      {"nothing listens", "127.0.0.1:1", PictureServer::kToken},
      {"answer without a key", "", PictureServer::kToken},
      {"key null", "", PictureServer::kToken},
      {"not JSON", "", PictureServer::kToken},
  };
  // A store that answers 200 without a usable key.
  httplib::Server fake;
  // The handler reads this on the serving thread, so a case sets it before its upload starts.
  std::string answer;
  fake.Post("/", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(answer, "application/json");
  });
  // Binding here gives the port number before the thread starts; the loop below then waits until
  // the server is running.
  const int fakePort = fake.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { fake.listen_after_bind(); });
  while (!fake.is_running()) std::this_thread::yield();
  for (const auto& c : cases) {
    std::string host =
        c.uploadHost.empty() ? "127.0.0.1:" + std::to_string(s.server().cloudPort()) : c.uploadHost;
    const std::string name = c.name;
    // These three cases go to the fake store, with the bodies {}, {"key":null} and <html> in the
    // order of the table.
    if (name == "answer without a key" || name == "key null" || name == "not JSON") {
      host = "127.0.0.1:" + std::to_string(fakePort);
      answer = name == "key null" ? "{\"key\":null}" : name == "not JSON" ? "<html>" : "{}";
    }
    std::vector<std::string> args = {"--upload-host=" + host};
    if (!c.token.empty()) args.push_back("--upload-token=" + c.token);
    auto parsed = orvo::platform::system::Settings::parse(
        args, orvo::platform::system::Settings::processEnvironment());
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // Keeps the replaced settings so they can be put back when the case ends.
    auto previous = orvo::platform::system::Settings::install(parsed.settings);

    TraceCapture trace;
    bool completed = false;
    Qiniu::upload(pngOf(2, 2, 0xFF000000), u"", [&](const std::u16string&) { completed = true; });
    EXPECT_TRUE(s.runUntil([&] { return trace.contains(u"文件上传失败"); })) << c.name;
    // The condition never holds, so this just keeps the loop turning a little longer; a completion
    // that came after the alert would show up here.
    s.runUntil([] { return false; }, 50);
    EXPECT_FALSE(completed) << c.name;
    EXPECT_TRUE(trace.contains(u"onIOError:")) << c.name;
    EXPECT_FALSE(busy->visible()) << c.name;
    if (!c.token.empty()) {
      EXPECT_FALSE(trace.contains(Value(c.token).toString())) << c.name;
    }
    orvo::platform::system::Settings::install(previous);
  }
  s.loopOwner.reset();
  // Stopping the server lets listen_after_bind return, so the join can finish. The thread has to
  // be joined before it is destroyed, or std::thread ends the program.
  fake.stop();
  serving.join();
}

// The name holds a quote and a line break, which would close the filename and begin a second
// Content-Disposition line for a field named "key". The refusal comes within the putFile call, so
// the loop is not run before the checks.
TEST_F(QiniuUpload, AForgedFieldIsRefusedBeforeSending) {
  TraceCapture trace;
  auto uploader = std::make_shared<Qiniu>();
  bool completed = false;
  uploader->complete = [&](const std::u16string&) { completed = true; };
  std::u16string failure;
  uploader->ioError = [&](const std::u16string& t) { failure = t; };
  auto ref = orvo::platform::value::Record::make(
      {{u"data", Value(orvo::platform::value::ByteArray::make({1}))},
       {u"name", Value(u"a\"\r\nContent-Disposition: form-data; name=\"key\"")}});
  uploader->putFile(Value(ref), Value(PictureServer::kToken).toString());
  EXPECT_FALSE(failure.empty());
  EXPECT_TRUE(trace.contains(u"文件上传失败"));
  EXPECT_FALSE(completed);
}

}  // namespace
