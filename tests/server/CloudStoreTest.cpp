/*
 * Drives the cloud upload and download service over HTTP against a server the harness runs, and in
 * one test asks its router directly. The fixture posts multipart forms and cuts the key out of the
 * JSON answer; the tests then fetch that key, with or without an imageView2 query, and decode the
 * picture that returns. Several also look into cloud/objects and cloud/thumbs under the data
 * folder, because a right status alone doesn't tell what was stored. Each test has a harness of
 * its own, so counts of stored objects start from nothing.
 */
#include "server/cloud/CloudStore.h"

#include <gtest/gtest.h>

#include "ServerHarness.h"
#include "platform/image/ImageCodec.h"
#include "server/cloud/CloudEndpoint.h"
#include "server/http/Request.h"
#include "server/http/Router.h"
#include "server/http/WorkPool.h"

using namespace orvo::server;
namespace image = orvo::platform::image;

namespace {

// The iterator range copies NUL bytes too, where a C-string constructor would stop at the first
// one.
std::string bytesOf(const image::Encoded& e) { return std::string(e.bytes.begin(), e.bytes.end()); }

image::Bitmap picture(int w, int h) {
  // The background's red part is 0x33 = 51 and the quarter's is 255, so the limits of 100 and 200
  // used below leave room for JPEG loss.
  image::Bitmap b(w, h, 0xFF3366CC);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w / 4; ++x) b.setPixel(x, y, 0xFFFF0000);  // a red left quarter
  return b;
}

class CloudStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { harness.start(); }

  // Leaving a part out differs from sending it empty, hence the two flags. The Result is empty
  // when no answer came, so callers test it before reading a status.
  httplib::Result upload(const std::string& token, const std::string& file, bool withToken = true,
                         bool withFile = true) {
    httplib::MultipartFormDataItems items;
    if (withToken) items.push_back({"token", token, "", ""});
    // The declared type is a neutral one, so an image type in a later answer can't be an echo of
    // the upload.
    if (withFile) items.push_back({"file", file, "test", "application/octet-stream"});
    return harness.cloud().Post("/", items);
  }

  // Uploads and answers the key from the JSON answer.
  std::string uploaded(const std::string& file) {
    auto res = upload(ServerHarness::kToken, file);
    EXPECT_TRUE(res && res->status == 200);
    // EXPECT doesn't end the function, so a missing answer has to leave here before it is
    // dereferenced.
    if (!res) return {};
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    const std::string prefix = "{\"key\":\"";
    EXPECT_EQ(res->body.substr(0, prefix.size()), prefix) << res->body;
    // The 2 drops the closing quote and brace: a body of 22 characters less the prefix of 8 less 2
    // leaves a key of 12.
    return res->body.substr(prefix.size(), res->body.size() - prefix.size() - 2);
  }

  ServerHarness harness;
};

TEST_F(CloudStoreTest, UploadsNeedTheTokenAndAFile) {
  const std::string png = bytesOf(image::ImageCodec::encodePng(picture(8, 8)));
  // Each row has one thing wrong: the 401 rows carry a good PNG, the 400 rows the right token. The
  // prefix row fails if only the sent length is compared.
  struct Case {
    const char* name;
    std::string token;
    bool withToken, withFile;
    std::string file;
    int status;
  } cases[] = {
      {"wrong token", "harness-upload-token-0123456788", true, true, png, 401},
      {"token prefix", "harness-upload", true, true, png, 401},
      {"empty token", "", true, true, png, 401},
      {"no token", "", false, true, png, 401},
      {"no file", ServerHarness::kToken, true, false, "", 400},
      {"empty file", ServerHarness::kToken, true, true, "", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = upload(c.token, c.file, c.withToken, c.withFile);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    EXPECT_EQ(res->body.find("\"key\""), std::string::npos);
  }
  // A form that isn't multipart gets 400, not 401, although its token is wrong as well.
  auto plain = harness.cloud().Post("/", "token=x", "application/x-www-form-urlencoded");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->status, 400);
  // Nothing was stored.
  EXPECT_TRUE(std::filesystem::is_empty(harness.dataFolder() / "cloud" / "objects"));
}

TEST_F(CloudStoreTest, AnUploadAnswersAFreshKeyUnderWhichTheBytesComeBack) {
  const std::string jpeg = bytesOf(image::ImageCodec::encodeJpeg(picture(40, 30), 90));
  const std::string first = uploaded(jpeg);
  const std::string second = uploaded(jpeg);
  // Equal bytes get different keys, so a key can't be derived from the content alone.
  EXPECT_NE(first, second);
  EXPECT_TRUE(cloud::CloudStore::validKey(first));
  auto res = harness.cloud().Get("/" + first);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, jpeg);
  EXPECT_EQ(res->get_header_value("Content-Type"), "image/jpeg");
}

TEST_F(CloudStoreTest, ThumbnailsHaveTheAskedSizeTheSourceFormatAndAreCached) {
  for (bool png : {true, false}) {
    SCOPED_TRACE(png ? "PNG" : "JPEG");
    const auto encoded = png ? image::ImageCodec::encodePng(picture(400, 200))
                             : image::ImageCodec::encodeJpeg(picture(400, 200), 90);
    const std::string key = uploaded(bytesOf(encoded));
    // The first round has to make the thumbnail, the second may take the cached file. Both must
    // give the same type, though the cached name 100x50 has no extension to tell it.
    for (int round = 0; round < 2; ++round) {
      auto res = harness.cloud().Get("/" + key + "?imageView2/1/w/100/h/50");
      ASSERT_TRUE(res);
      ASSERT_EQ(res->status, 200);
      EXPECT_EQ(res->get_header_value("Content-Type"), png ? "image/png" : "image/jpeg");
      const auto d = image::ImageCodec::decode(
          std::span(reinterpret_cast<const uint8_t*>(res->body.data()), res->body.size()));
      ASSERT_TRUE(d.ok) << d.error;
      EXPECT_EQ(d.bitmap.width(), 100);
      EXPECT_EQ(d.bitmap.height(), 50);
      // Same aspect: nothing is cut, so the red quarter is still at the left.
      EXPECT_GT(image::redOf(d.bitmap.pixel(5, 25)), 200u);
      // The red columns 0 to 99 of 400 shrink by 4 to columns 0 to 24, so x = 5 is red and x = 90
      // is background.
      EXPECT_LT(image::redOf(d.bitmap.pixel(90, 25)), 100u);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(harness.dataFolder() / "cloud" / "thumbs" / key /
                                                 "100x50"));
    // A square thumbnail keeps the middle: the red quarter is cut away.
    auto square = harness.cloud().Get("/" + key + "?imageView2/1/w/20/h/20");
    ASSERT_TRUE(square && square->status == 200);
    const auto d = image::ImageCodec::decode(
        std::span(reinterpret_cast<const uint8_t*>(square->body.data()), square->body.size()));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.bitmap.width(), 20);
    // From 400x200 a square keeps columns 100 to 299, which begin just after the red ones, so even
    // x = 0 shows background.
    EXPECT_LT(image::redOf(d.bitmap.pixel(0, 10)), 100u);
  }
}

TEST_F(CloudStoreTest, BadThumbnailRequestsAndKeysAreRefused) {
  const std::string key = uploaded(bytesOf(image::ImageCodec::encodePng(picture(10, 10))));
  // Text is accepted at upload; it is refused with 415 only when a thumbnail of it is asked for.
  const std::string text = uploaded("just some text");
  // Width and height run from 1 to 2000: 0 and 2001 fail, while 2000x1 passes even from a 10x10
  // source. 99999999999 exceeds 32 bits and must not wrap into the range. Both sides and mode 1
  // are required. The path rows try to leave the objects folder, plainly and percent-encoded, or
  // to dress up a valid key, and get 404.
  struct Case {
    std::string target;
    int status;
  } cases[] = {
      {"/" + key + "?imageView2/1/w/0/h/50", 400},
      {"/" + key + "?imageView2/1/w/50/h/0", 400},
      {"/" + key + "?imageView2/1/w/2001/h/50", 400},
      {"/" + key + "?imageView2/1/w/50/h/2001", 400},
      {"/" + key + "?imageView2/1/w/99999999999/h/50", 400},
      {"/" + key + "?imageView2/1/w/-5/h/50", 400},
      {"/" + key + "?imageView2/1/w/50", 400},
      {"/" + key + "?imageView2/2/w/50/h/50", 400},
      {"/" + key + "?other", 400},
      {"/" + key + "?imageView2/1/w/2000/h/1", 200},
      {"/" + key + "?imageView2/1/w/1/h/1", 200},
      {"/" + text + "?imageView2/1/w/10/h/10", 415},
      {"/unknownKey123", 404},
      {"/unknownKey123?imageView2/1/w/10/h/10", 404},
      {"/", 404},
      {"/../upload-token", 404},
      {"/%2e%2e/upload-token", 404},
      {"/..%2Fupload-token", 404},
      {"/objects/" + key, 404},
      {"/" + key + "/", 404},
      {"/" + key + "%00", 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    auto res = harness.cloud().Get(c.target);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    // Checked for every row, so a path that did reach the token file would show up whatever its
    // status.
    EXPECT_EQ(res->body.find(ServerHarness::kToken), std::string::npos);
  }
}

TEST_F(CloudStoreTest, PicturesOfMoreThanFortyMegapixelsAreRefusedAtUpload) {
  // Headers alone tell the size: a PNG's IHDR chunk, a JPEG's start-of-frame segment.
  const auto png = [](uint32_t w, uint32_t h) {
    // The length is given because the literal holds NUL bytes: 8 of signature, 4 of chunk length
    // (13) and 4 of chunk type make 16.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG sizes are 32 bits, high byte first: 8000 is written as 00 00 1F 40.
    for (uint32_t v : {w, h})
      for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>(v >> shift));
    // Zeros fill up the header and no pixel data follows, so acceptance can't depend on decoding
    // the picture.
    return b + std::string(20, '\0');
  };
  const auto jpeg = [](uint32_t w, uint32_t h) {
    // SOI, an APP0 segment of 16 bytes, then SOF0 with precision, height and width.
    std::string b("\xff\xd8\xff\xe0\x00\x10JFIF", 10);
    // The segment length 0x10 counts its own 2 bytes: 2 + 4 for JFIF + these 10 = 16. A wrong sum
    // would make a reader miss the next marker.
    b += std::string(10, '\0');
    b += std::string("\xff\xc0\x00\x11\x08", 5);
    // JPEG puts height before width, unlike PNG, in 16 bits each: 5000 is written as 13 88.
    for (uint32_t v : {h, w}) {
      b.push_back(static_cast<char>(v >> 8));
      b.push_back(static_cast<char>(v));
    }
    return b + std::string(20, '\0');
  };
  // The limit itself is allowed: 8000 x 5000 is exactly 40,000,000, while 8000 x 5001 is
  // 40,008,000 and gets 413.
  struct Case {
    const char* name;
    std::string bytes;
    int status;
  } cases[] = {
      {"PNG of 40 MP", png(8000, 5000), 200},       {"PNG above 40 MP", png(8000, 5001), 413},
      {"PNG of 8191 x 8191", png(8191, 8191), 413}, {"JPEG of 40 MP", jpeg(5000, 8000), 200},
      {"JPEG above 40 MP", jpeg(8192, 8192), 413},  {"not a picture", "just text", 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = upload(ServerHarness::kToken, c.bytes);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
  }
  int stored = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(harness.dataFolder() / "cloud" / "objects"))
    ++stored;
  // The two pictures of exactly 40 MP and the text; a refused picture leaves no object behind.
  EXPECT_EQ(stored, 3);
}

TEST(CloudEndpoint, ThumbnailsRunOnAPoolOfTheirOwn) {
  ServerHarness place;  // only for its temporary folder
  cloud::CloudStore store(place.dataFolder() / "cloud", "token");
  http::WorkPool work(1);
  http::WorkPool thumbnails(1);
  http::Router router;
  cloud::CloudEndpoint::install(router, store, work, thumbnails);
  // A query of whatever content picks the thumbnail pool, so "?anything" goes there too; without
  // one a GET stays on the general pool. Pools are compared by address.
  struct Case {
    const char* method;
    const char* target;
    http::WorkPool* pool;  // null: no route
  } cases[] = {
      {"GET", "/key?imageView2/1/w/10/h/10", &thumbnails},
      {"GET", "/key?anything", &thumbnails},
      {"GET", "/key", &work},
      {"POST", "/", &work},
      {"POST", "/key", nullptr},
  };
  for (const auto& c : cases) {
    http::Request req;
    req.method = c.method;
    req.target = c.target;
    const auto route = router.find(req);
    EXPECT_EQ(route ? route->pool : nullptr, c.pool) << c.method << " " << c.target;
  }
}

TEST_F(CloudStoreTest, TheTokenIsNeverLogged) {
  // One accepted and one refused upload, so both ways through the handler are logged.
  upload(ServerHarness::kToken, "x");
  upload("wrong", "x");
  // Waits for the lines of both uploads; without that the search below could pass on a log that
  // doesn't hold them yet.
  const auto lines = harness.waitForLog([](const std::vector<std::string>& lines) {
    return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
             return l.find("POST / ") != std::string::npos;
           }) >= 2;
  });
  ASSERT_GE(lines.size(), 2u);
  // Looks for the token's beginning only, so a shortened token in the log is found as well.
  for (const auto& line : lines)
    EXPECT_EQ(line.find("harness-upload-token"), std::string::npos) << line;
}

}  // namespace
