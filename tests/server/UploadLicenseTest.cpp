/*
 * Tests the licence upload from the HTTP call to the stored file. The fixture starts a server with
 * that one method added and a signed-in user, upload() posts an encoded envelope and decodes the
 * answer, and row() and fileCount() then look at the database behind it. The tests tell apart
 * three outcomes: a new file's id, a plain 0 for bytes that don't fit their kind, and an error
 * text for a refused kind, label or missing session.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ServerHarness.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "platform/value/Array.h"
#include "server/db/Database.h"
#include "server/files/FileStore.h"
#include "server/plim/BaseInfo.h"
#include "server/session/SessionStore.h"

using namespace orvo::server;
using orvo::platform::value::ByteArray;
using orvo::platform::value::Value;

namespace {

// Encodes the same small one-colour bitmap either way, so the two results differ by format and not
// by picture.
std::vector<uint8_t> picture(bool png) {
  orvo::platform::image::Bitmap b(4, 3, 0xFF336699);
  return (png ? orvo::platform::image::ImageCodec::encodePng(b)
              : orvo::platform::image::ImageCodec::encodeJpeg(b))
      .bytes;
}

// Reads in binary mode so the bytes can be compared exactly. A file that can't be opened gives an
// empty vector, which fails a comparison with a real picture.
std::vector<uint8_t> readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class UploadLicenseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.methods().add(plim::BaseInfo::uploadLicenseDeclaration());
    harness.start();
    db().transaction([this](db::Connection& c) {
      // The user row goes in before its session, in the same transaction. Id 7 is the owner that
      // the storing test expects.
      c.execute("INSERT INTO users (id, mobile, name, created_at) VALUES (7, '139', 'a', 0)");
      cookie = std::string(session::SessionStore::kCookieName) + "=" +
               session::SessionStore::createSession(c, 7);
    });
  }

  db::Database& db() { return harness.server().database(); }

  // The arguments go in the order kind, bytes, folder. With signedIn false no Cookie header is
  // sent at all. A failed post marks the test as failed and still returns a default reply, so the
  // caller can go on.
  calls::Reply upload(Value kind, Value bytes, Value folder, bool signedIn = true) {
    auto e = calls::envelope(u"orvo.plim.BaseInfo", u"uploadLicense", {kind, bytes, folder});
    httplib::Headers headers;
    if (signedIn) headers.emplace("Cookie", cookie);
    auto res = harness.postCall(calls::encode(Value(e)), headers);
    EXPECT_TRUE(res);
    return res ? calls::decode(res->body) : calls::Reply{};
  }

  // The stored file of an id with its owner and label; nullopt when there is none.
  struct Row {
    files::StoredFile file;
    int64_t owner = 0;
    std::string label;
  };
  std::optional<Row> row(int64_t id) {
    std::optional<Row> out;
    db().transaction([&](db::Connection& c) {
      auto f = harness.server().files().byId(c, id);
      // This return leaves only the lambda, so row() then answers nullopt.
      if (!f) return;
      auto q = c.prepare("SELECT owner_user_id, label FROM files WHERE id = ?");
      q.bind(1, id);
      q.step();
      out = Row{*f, q.int64(0), q.text(1)};
    });
    return out;
  }

  int64_t fileCount() {
    int64_t n = 0;
    db().transaction([&](db::Connection& c) {
      auto q = c.prepare("SELECT count(*) FROM files");
      q.step();
      n = q.int64(0);
    });
    return n;
  }

  ServerHarness harness;
  std::string cookie;
};

TEST_F(UploadLicenseTest, StoresThePictureAsANewFileOfTheUserUnderItsLabel) {
  const auto png = picture(true);
  const auto first = upload(Value(u".png"), Value(ByteArray::make(png)), Value(u"图标/机构logo"));
  ASSERT_TRUE(first.error.isNull()) << first.errorText();
  // A null folder is accepted too and is stored as an empty label, checked at the end of this
  // test.
  const auto second = upload(Value(u".jpeg"), Value(ByteArray::make(picture(false))), Value());
  ASSERT_TRUE(second.error.isNull()) << second.errorText();

  const int64_t id = static_cast<int64_t>(first.data.toNumber());
  // An id must be above 0, because 0 is the answer for bytes that were turned down.
  EXPECT_GT(id, 0);
  EXPECT_NE(static_cast<int64_t>(second.data.toNumber()), id);
  const auto stored = row(id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(readFile(stored->file.path), png);
  EXPECT_EQ(stored->file.contentType, "image/png");
  EXPECT_EQ(stored->file.path.extension(), ".png");
  EXPECT_EQ(stored->owner, 7);
  EXPECT_EQ(stored->label, "图标/机构logo");
  EXPECT_EQ(row(static_cast<int64_t>(second.data.toNumber()))->label, "");
}

TEST_F(UploadLicenseTest, AFolderThatLooksLikeAPathIsOnlyALabel) {
  const auto reply =
      upload(Value(u".png"), Value(ByteArray::make(picture(true))), Value(u"../../outside"));
  ASSERT_TRUE(reply.error.isNull()) << reply.errorText();
  const auto stored = row(static_cast<int64_t>(reply.data.toNumber()));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->label, "../../outside");
  // The path is taken relative to the store's folder, so a file outside it would begin with "..":
  // /a/out seen from /a/files is ../out.
  const auto inside =
      std::filesystem::relative(stored->file.path, harness.server().files().folder());
  EXPECT_FALSE(inside.empty());
  EXPECT_NE(*inside.begin(), "..");
  EXPECT_FALSE(std::filesystem::exists(harness.dataFolder().parent_path() / "outside"));
}

// The picture and kind are the ones accepted elsewhere, so only the missing cookie can explain the
// refusal.
TEST_F(UploadLicenseTest, WithoutASessionNothingIsStored) {
  const auto reply = upload(Value(u".png"), Value(ByteArray::make(picture(true))), Value(), false);
  EXPECT_EQ(reply.errorText(), "请先登录");
  EXPECT_EQ(fileCount(), 0);
}

// These answers carry no error, only the number 0. The cases are empty bytes, plain text, a JPEG
// sent as .png, a PNG sent as .jpeg, and a block one byte over kMaxBytes.
TEST_F(UploadLicenseTest, BytesThatAreNotAPictureOfTheKindAnswerZero) {
  const struct {
    const char16_t* kind;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {u".png", {}},
      {u".png", {'h', 'e', 'l', 'l', 'o'}},
      {u".png", picture(false)},
      {u".jpeg", picture(true)},
      {u".jpeg", std::vector<uint8_t>(plim::BaseInfo::kMaxBytes + 1, 0xFF)},
  };
  for (const auto& c : cases) {
    const auto reply = upload(Value(c.kind), Value(ByteArray::make(c.bytes)), Value(u"x"));
    EXPECT_TRUE(reply.error.isNull()) << reply.errorText();
    EXPECT_EQ(reply.data.toNumber(), 0);
  }
  EXPECT_EQ(fileCount(), 0);
}

// Each case sends a valid PNG, so the error comes from the kind or the label. The kind needs its
// dot, as "png" is refused where ".png" passes, and a label may not hold a line break or run to
// kMaxLabel + 1 characters.
TEST_F(UploadLicenseTest, KindsAndLabelsItCannotTakeAnswerAnErrorAndStoreNothing) {
  const struct {
    Value kind;
    Value folder;
    const char* error;
  } cases[] = {
      {Value(u".exe"), Value(), "文件类型错误"},
      {Value(u"png"), Value(), "文件类型错误"},
      {Value(u".png"), Value(u"a\nb"), "文件夹名称错误"},
      {Value(u".png"), Value(std::u16string(plim::BaseInfo::kMaxLabel + 1, u'x')),
       "文件夹名称错误"},
  };
  for (const auto& c : cases) {
    const auto reply = upload(c.kind, Value(ByteArray::make(picture(true))), c.folder);
    EXPECT_EQ(reply.errorText(), c.error);
  }
  // One count after the loop covers all the cases, since a file stored by any of them would still
  // show here.
  EXPECT_EQ(fileCount(), 0);
}

}  // namespace
