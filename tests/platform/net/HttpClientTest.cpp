#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "NetTest.h"
#include "platform/net/Url.h"
#include "platform/value/Utf.h"

using namespace orvo::platform::net;
using orvo::platform::value::toUtf8;

namespace {

std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

std::string textOf(const HttpResponse& r) { return {r.body->bytes.begin(), r.body->bytes.end()}; }

nlohmann::json jsonOf(const Outcome& o) {
  if (!o.response) return nullptr;
  return nlohmann::json::parse(textOf(*o.response));
}

std::vector<std::pair<std::string, std::string>> sorted(
    std::vector<std::pair<std::string, std::string>> fields) {
  std::sort(fields.begin(), fields.end());
  return fields;
}

std::string hex(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace

TEST_F(NetTest, RawPostBodyArrivesAndComesBackByteForByte) {
  std::vector<uint8_t> binary;
  for (int round = 0; round < 4; ++round)
    for (int b = 0; b < 256; ++b) binary.push_back(static_cast<uint8_t>(b));  // NULs too

  struct Case {
    std::vector<uint8_t> body;
    std::string type;
    std::string typeSeen;
  };
  const Case cases[] = {
      {binary, "application/x-amf", "application/x-amf"},
      {binary, "", "(none)"},  // no type of the transport's own either
      {{}, "", "(none)"},
  };
  for (const Case& c : cases) {
    Outcome o = fetch(HttpRequest::postBytes(server.url("/echo"), c.body, c.type));
    ASSERT_TRUE(o.response) << c.type;
    EXPECT_EQ(o.response->status, 200);
    EXPECT_EQ(o.response->body->bytes, c.body);
    EXPECT_EQ(o.response->announcedLength, int64_t(c.body.size()));
    EXPECT_EQ(o.response->header("x-request-type"), c.typeSeen);
  }
}

TEST_F(NetTest, FormPostEncodesReservedAndChineseCharacters) {
  const std::vector<FormField> fields = {
      {"name", "张三 李四"}, {"q", "a&b=c+d"}, {"loginuid", "null"}, {"空 格", "100%"}};
  Outcome o = fetch(HttpRequest::postForm(server.url("/form"), fields));
  nlohmann::json answer = jsonOf(o);
  ASSERT_TRUE(answer.is_object());
  EXPECT_EQ(answer["raw"],
            "name=%E5%BC%A0%E4%B8%89%20%E6%9D%8E%E5%9B%9B&q=a%26b%3Dc%2Bd&loginuid=null&"
            "%E7%A9%BA%20%E6%A0%BC=100%25");
  std::vector<std::pair<std::string, std::string>> expected, seen;
  for (const FormField& f : fields) expected.emplace_back(f.name, f.value);
  for (const auto& pair : answer["fields"]) seen.emplace_back(pair[0], pair[1]);
  EXPECT_EQ(sorted(seen), sorted(expected));
}

TEST_F(NetTest, MultipartPostCarriesFieldsAndFileParts) {
  const std::vector<uint8_t> picture = {0x89, 'P', 'N', 'G', '\r', '\n', 0, 0, '-', '-', 0xFF};
  Outcome o = fetch(HttpRequest::postMultipart(
      server.url("/multipart"), {{"token", "", "", bytesOf("up-token")},
                                 {"note", "", "", bytesOf("说明 & =")},
                                 {"file", "test", "", picture},
                                 {"icon", "icon.png", "image/png", bytesOf("png")}}));
  nlohmann::json answer = jsonOf(o);
  ASSERT_TRUE(answer.is_object());
  std::vector<std::string> seen;
  for (const auto& part : answer["parts"])
    seen.push_back(part["name"].get<std::string>() + "|" + part["filename"].get<std::string>() +
                   "|" + part["type"].get<std::string>() + "|" + part["hex"].get<std::string>());
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "file|test|application/octet-stream|" + hex(picture),
                      "icon|icon.png|image/png|" + hex(bytesOf("png")),
                      "note|||" + hex(bytesOf("说明 & =")),
                      "token|||" + hex(bytesOf("up-token")),
                  }));
}

TEST_F(NetTest, GetCarriesItsEncodedQuery) {
  Outcome o = fetch(
      HttpRequest::get(server.url("/query?a=") + Url::encodeComponent("中 文&=+") + "&uid=0.25"));
  nlohmann::json answer = jsonOf(o);
  ASSERT_TRUE(answer.is_object());
  EXPECT_EQ(answer["fields"], nlohmann::json::parse(R"([["a", "中 文&=+"], ["uid", "0.25"]])"));
}

TEST_F(NetTest, ErrorStatusesCompleteWithTheirStatusAndBody) {
  for (int code : {200, 404, 500}) {
    Outcome o = fetch(HttpRequest::get(server.url("/status?code=" + std::to_string(code))));
    ASSERT_TRUE(o.response) << code;
    EXPECT_FALSE(o.failure);
    EXPECT_EQ(o.response->status, code);
    EXPECT_EQ(o.response->text(),
              u"status " + orvo::platform::value::fromUtf8(std::to_string(code)));
  }
}

TEST_F(NetTest, AnswerTextIsDecodedFromUtf8) {
  Outcome o = fetch(HttpRequest::get(server.url("/text")));
  ASSERT_TRUE(o.response);
  EXPECT_EQ(o.response->text(), u"服务器消息");
  EXPECT_EQ(o.response->header("Content-Type"), "text/plain; charset=utf-8");
}

TEST_F(NetTest, RedirectsAreFollowedOnlyToHttpAddresses) {
  Outcome followed = fetch(
      HttpRequest::get(server.url("/redirect?to=") + Url::encodeComponent(server.url("/text"))));
  ASSERT_TRUE(followed.response);
  EXPECT_EQ(followed.response->status, 200);
  EXPECT_EQ(followed.response->text(), u"服务器消息");

  Outcome refused = fetch(
      HttpRequest::get(server.url("/redirect?to=") + Url::encodeComponent("file:///etc/passwd")));
  ASSERT_TRUE(refused.failure);
  EXPECT_EQ(refused.failure->reason, HttpFailure::Reason::InvalidRequest);
}

TEST_F(NetTest, SessionCookieGoesBackToTheSameHostOnly) {
  // A call before, so that the cookie is taken by a kept easy handle, not a fresh one.
  ASSERT_TRUE(fetch(HttpRequest::get(server.url("/text"))).response);
  ASSERT_TRUE(fetch(HttpRequest::get(server.url("/login"))).response);

  Outcome get = fetch(HttpRequest::get(server.url("/whoami")));
  Outcome post = fetch(HttpRequest::postBytes(server.url("/whoami"), bytesOf("x")));
  ASSERT_TRUE(get.response && post.response);
  EXPECT_EQ(get.response->text(), u"sid=S3SSION");
  EXPECT_EQ(post.response->text(), u"sid=S3SSION");

  // The same server under another host name is another site.
  Outcome other =
      fetch(HttpRequest::get("http://localhost:" + std::to_string(server.port()) + "/whoami"));
  ASSERT_TRUE(other.response);
  EXPECT_EQ(other.response->text(), u"");
}

TEST_F(NetTest, MalformedRequestsFailAtTheNextTurnWithoutReachingTheServer) {
  auto withHeader = [&](HttpHeader h) {
    HttpRequest r = HttpRequest::get(server.url("/text"));
    r.headers.push_back(std::move(h));
    return r;
  };
  HttpRequest getWithBody = HttpRequest::postBytes(server.url("/echo"), bytesOf("x"));
  getWithBody.method = HttpRequest::Method::Get;
  const HttpRequest cases[] = {
      HttpRequest::get("file:///etc/passwd"),
      HttpRequest::get("ftp://127.0.0.1:" + std::to_string(server.port()) + "/"),
      HttpRequest::get(server.url("/text") + std::string(1, '\0') + "x"),
      withHeader({"X-Note", "a\r\nInjected: 1"}),
      withHeader({"Bad:Name", "1"}),
      getWithBody,
      HttpRequest::postMultipart(server.url("/multipart"), {{"a\r\nb", "", "", {}}}),
      HttpRequest::postBytes(server.url("/echo"), {}, "text/plain\r\nX-Injected: 1"),
  };
  for (const HttpRequest& request : cases) {
    Outcome o;
    http.send(request, o.callbacks());
    EXPECT_FALSE(o.ended()) << "called back inside send: " << request.url;
    runUntil([&] { return o.ended(); });
    ASSERT_TRUE(o.failure) << request.url;
    EXPECT_EQ(o.failure->reason, HttpFailure::Reason::InvalidRequest) << request.url;
    EXPECT_FALSE(o.failure->text.empty());
  }
  EXPECT_EQ(server.requestCount(), 0);
}

// Transfers made one after the other run on one kept easy handle: whatever a request set, the
// next must reach the server exactly as a request on a fresh handle does.
TEST_F(NetTest, NothingOneRequestSetsReachesTheNext) {
  const HttpRequest probe = HttpRequest::get(server.url("/request"));
  const nlohmann::json fresh = jsonOf(fetch(probe));
  ASSERT_TRUE(fresh.is_object());
  ASSERT_EQ(fresh["method"], "GET");

  auto with = [](HttpRequest r, std::vector<HttpHeader> headers) {
    r.headers = std::move(headers);
    return r;
  };
  struct Case {
    const char* what;
    HttpRequest before;
  };
  const Case cases[] = {
      {"headers", with(HttpRequest::get(server.url("/request")), {{"X-Note", "one"},
                                                                  {"Cookie", "mine=1"},
                                                                  {"Range", "bytes=0-3"},
                                                                  {"Accept", "text/plain"}})},
      {"raw post", with(HttpRequest::postBytes(server.url("/request"), bytesOf("abc"), "text/x"),
                        {{"Content-Encoding", "identity"}})},
      {"form post", HttpRequest::postForm(server.url("/request"), {{"a", "1"}})},
      {"multipart post",
       HttpRequest::postMultipart(server.url("/multipart"), {{"f", "f.txt", "text/plain", {'x'}}})},
      // Refused half way through setting up the handle.
      {"refused multipart",
       HttpRequest::postMultipart(server.url("/multipart"),
                                  {{"ok", "", "", {'1'}}, {"a\r\nb", "", "", {}}})},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(fetch(c.before).ended()) << c.what;
    EXPECT_EQ(jsonOf(fetch(probe)), fresh) << c.what;
  }
}

TEST_F(NetTest, ATimeOutOrSizeCapOfOneRequestDoesNotLimitTheNext) {
  HttpRequest hurried = HttpRequest::get(server.url("/slow?ms=1500"));
  hurried.timeoutSeconds = 0.1;
  HttpRequest capped = HttpRequest::get(server.url("/bytes?n=100"));
  capped.maxBodyBytes = 10;
  struct Case {
    const char* what;
    HttpRequest limited;
    HttpFailure::Reason reason;
    HttpRequest next;
  };
  const Case cases[] = {
      {"time-out", hurried, HttpFailure::Reason::TimedOut,
       HttpRequest::get(server.url("/slow?ms=300"))},
      {"size cap", capped, HttpFailure::Reason::TooLarge,
       HttpRequest::get(server.url("/bytes?n=100"))},
  };
  for (const Case& c : cases) {
    Outcome limited = fetch(c.limited);
    ASSERT_TRUE(limited.failure) << c.what;
    EXPECT_EQ(limited.failure->reason, c.reason) << c.what;
    Outcome next = fetch(c.next);
    ASSERT_TRUE(next.response) << c.what << ": "
                               << (next.failure ? toUtf8(next.failure->text) : "");
    EXPECT_EQ(next.response->status, 200) << c.what;
  }
}
