/*
 * Checks the requests and addresses built for file download, upload, mail and the document viewer,
 * then proves the download forms against a running server. Most tests only inspect the built
 * request, through its form fields or the end of its address. The last one sends requests over
 * HTTP and compares the returned bytes, so it covers the encoding here and the decoding on the
 * server together.
 */
#include "framework/tools/UrlRequestUtil.h"

#include <gtest/gtest.h>

#include <fstream>

#include "PictureServer.h"
#include "platform/net/Url.h"
#include "server/files/FileStore.h"

using orvo::framework::tools::UrlRequestUtil;
using orvo::platform::net::FormField;
using orvo::platform::net::HttpRequest;
using orvo::platform::net::Url;
using orvo::platform::value::Value;

namespace {

// Gives the first field of that name; the marker keeps a missing field apart from one that is
// present but empty.
std::string fieldOf(const HttpRequest& r, const std::string& name) {
  for (const auto& f : r.formFields)
    if (f.name == name) return f.value;
  return "<none>";
}

// Takes the text between "uid=" and the next ampersand, so "download?uid=0.5&loginuid=null" gives
// "0.5". The uid has to come first, because "loginuid=" contains the same text. Without a
// following ampersand the rest of the address is taken.
std::string uidOf(const std::string& url) {
  const auto start = url.find("uid=") + 4;
  return url.substr(start, url.find('&', start) - start);
}

// The type of the value decides the field, not its look: the numbers 12 and 12.0 are ids, while
// the string "12" and the fraction 12.5 are paths. In a form path a space becomes %20 and a
// percent sign %25, but slashes and characters such as & and + stay as they are.
TEST(UrlRequestUtil, FileIdsGoOutAsAuidAndEverythingElseAsAnEncodedPath) {
  struct Case {
    Value source;
    const char* field;
    const char* value;
  } cases[] = {
      {Value(12), "auid", "12"},
      {Value(12.0), "auid", "12"},
      {Value(u"12"), "path", "12"},
      {Value(12.5), "path", "12.5"},
      {Value(u"images/help/step 1.png"), "path", "images/help/step%201.png"},
      {Value(u"文件/课表.txt"), "path", "%E6%96%87%E4%BB%B6/%E8%AF%BE%E8%A1%A8.txt"},
      {Value(u"a@b-_.!~*'();/?:&=+$,#%\"<"), "path", "a@b-_.!~*'();/?:&=+$,#%25%22%3C"},
  };
  for (const auto& c : cases) {
    const HttpRequest r = UrlRequestUtil::getFileDownLoad(c.source);
    EXPECT_EQ(r.method, HttpRequest::Method::Post);
    EXPECT_EQ(r.bodyKind, HttpRequest::BodyKind::Form);
    EXPECT_EQ(fieldOf(r, c.field), c.value) << c.source.toUtf8();
    EXPECT_EQ(fieldOf(r, "loginuid"), "null");
    // One field is loginuid, so an id and a path are not sent together.
    EXPECT_EQ(r.formFields.size(), 2u);
  }
}

TEST(UrlRequestUtil, AddressesCarryAFreshUidUnlessCached) {
  // Two calls with the same argument must differ in their uid. Fresh values lie from 0 up to but
  // not including 1, so the fixed uid=1 of the cached form cannot equal one of them.
  const std::string a = Value(UrlRequestUtil::getFileDownLoadUrl(Value(12))).toUtf8();
  const std::string b = Value(UrlRequestUtil::getFileDownLoadUrl(Value(12))).toUtf8();
  EXPECT_NE(uidOf(a), uidOf(b));
  const double uid = std::stod(uidOf(a));
  EXPECT_GE(uid, 0);
  EXPECT_LT(uid, 1);
  EXPECT_TRUE(a.ends_with("&loginuid=null&auid=12")) << a;
  EXPECT_TRUE(a.starts_with("http://")) << a;

  const std::string cached = Value(UrlRequestUtil::getFileDownLoadUrl(Value(12), true)).toUtf8();
  EXPECT_NE(cached.find("download?uid=1&loginuid=null&auid=12"), std::string::npos) << cached;
  // In an address the path is encoded more strictly than in a form: +, & and # become %2B, %26 and
  // %23, since they would otherwise change how the query is read. The slash still stays.
  const std::string path =
      Value(UrlRequestUtil::getFileDownLoadUrl(Value(u"a b/c+d&e#f"))).toUtf8();
  EXPECT_TRUE(path.ends_with("&path=a%20b/c%2Bd%26e%23f")) << path;

  const std::string url = UrlRequestUtil::getFileDownLoad(Value(1)).url;
  EXPECT_NE(uidOf(url), uidOf(UrlRequestUtil::getFileDownLoad(Value(1)).url));
}

TEST(UrlRequestUtil, TheOtherBuildersNameTheirFields) {
  // A numeric folder goes out as folderAuid and a string as folderPath. With a null file name the
  // fileName field is left out, so folderPath follows fileType directly.
  const std::string up = UrlRequestUtil::getFileUpLoad(Value(7), Value(u"a b.png"), 2).url;
  EXPECT_NE(up.find("upload?uid="), std::string::npos);
  EXPECT_TRUE(up.ends_with("&loginuid=null&fileType=2&fileName=a%20b.png&folderAuid=7")) << up;
  const std::string upPath = UrlRequestUtil::getFileUpLoad(Value(u"作业&x"), Value::null(), 1).url;
  EXPECT_TRUE(upPath.ends_with("&fileType=1&folderPath=%E4%BD%9C%E4%B8%9A%26x")) << upPath;

  const HttpRequest mail = UrlRequestUtil::getQQExmail(u"m1");
  EXPECT_EQ(fieldOf(mail, "mailId"), "m1");
  EXPECT_EQ(fieldOf(mail, "loginuid"), "null");

  const HttpRequest dso = UrlRequestUtil::getFileDsoFramer(Value(5), true, false, true);
  EXPECT_NE(dso.url.find("dsoframer?uid="), std::string::npos);
  EXPECT_EQ(fieldOf(dso, "auid"), "5");
  EXPECT_EQ(fieldOf(dso, "save"), "button");
  EXPECT_EQ(fieldOf(dso, "print"), "hidden");
  EXPECT_EQ(fieldOf(dso, "remains"), "true");
  // The archive follows the pointer size of the build: 8 bytes selects the x64 one.
  EXPECT_EQ(fieldOf(dso, "dsoframer"), sizeof(void*) == 8 ? "dsoframer_x64.zip" : "dsoframer.zip");
}

TEST(UrlRequestUtil, TheServerHandsOutFilesByIdAndByPathInBothForms) {
  PictureServer s;
  const std::vector<uint8_t> bytes = pngOf(3, 2, 0xFF00FF00);
  const int64_t id = s.storeFile(bytes, ".png");
  // The names hold a space, a plus sign and non-ASCII letters, so a path that is encoded or
  // decoded wrongly does not find the file. A plus read as a space would ask for "a b c.txt".
  const auto folder = s.server().files().folder() / "图 片";
  std::filesystem::create_directories(folder);
  { std::ofstream(folder / "a b+c.txt", std::ios::binary) << "plus and space"; }
  auto& http = orvo::platform::net::HttpClient::forLoop(s.loop);
  struct Case {
    HttpRequest request;
    std::string expected;
  } cases[] = {
      {UrlRequestUtil::getFileDownLoad(Value(static_cast<double>(id))),
       std::string(bytes.begin(), bytes.end())},
      {UrlRequestUtil::getFileDownLoad(Value(u"图 片/a b+c.txt")), "plus and space"},
      {HttpRequest::get(
           Value(UrlRequestUtil::getFileDownLoadUrl(Value(u"图 片/a b+c.txt"))).toUtf8()),
       "plus and space"},
      {HttpRequest::get(
           Value(UrlRequestUtil::getFileDownLoadUrl(Value(static_cast<double>(id)))).toUtf8()),
       std::string(bytes.begin(), bytes.end())},
  };
  for (auto& c : cases) {
    std::optional<orvo::platform::net::HttpResponse> answer;
    bool failed = false;
    orvo::platform::net::HttpCallbacks cb;
    cb.complete = [&](const orvo::platform::net::HttpResponse& r) { answer = r; };
    cb.failed = [&](const orvo::platform::net::HttpFailure&) { failed = true; };
    const std::string url = c.request.url;
    http.send(c.request, cb);
    // A failed request also ends the wait, and the next check then reports it with its address.
    ASSERT_TRUE(s.runUntil([&] { return answer || failed; }));
    ASSERT_TRUE(answer) << url;
    EXPECT_EQ(answer->status, 200) << url;
    EXPECT_EQ(std::string(answer->body->bytes.begin(), answer->body->bytes.end()), c.expected)
        << url;
  }
}

}  // namespace
