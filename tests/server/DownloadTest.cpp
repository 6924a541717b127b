/*
 * Runs the download call against a live test server and checks which files it hands out, to whom
 * and in which form. The fixture lays files into the server's folder, stores one upload through
 * the file store and signs in user 7; its `post` and `get` then send the same kind of fields in
 * the body or in the query. Most tests walk a table of cases, so a new rule usually needs one more
 * row. The last two tests call the path and form parsers directly, without a server.
 */
#include "server/files/DownloadEndpoint.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "ServerHarness.h"
#include "server/db/Database.h"
#include "server/files/FileStore.h"
#include "server/files/SafePath.h"
#include "server/http/FormFields.h"
#include "server/security/Secrets.h"
#include "server/session/SessionStore.h"

using namespace orvo::server;

namespace {

// `ofstream` makes no folders, so the parents come first. The stream is a temporary that closes at
// the end of its statement, which puts the content on disk before a request can ask for it.
void writeFile(const std::filesystem::path& p, const std::string& content) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

// A cookie header that carries a new session of the user.
std::string cookieOf(ServerHarness& harness, int64_t userId) {
  // The token leaves the transaction through the captured variable; the header is built after the
  // transaction has ended.
  std::string token;
  harness.server().database().transaction(
      [&](db::Connection& c) { token = session::SessionStore::createSession(c, userId); });
  return std::string(session::SessionStore::kCookieName) + "=" + token;
}

// Stores the bytes as a PNG through the server's own file store, so the row and the file on disk
// both exist. With `std::nullopt` as owner the upload belongs to no user. The bytes are not
// checked here, which lets the tests use readable text as content.
int64_t storeAs(ServerHarness& harness, std::optional<int64_t> owner, const std::string& bytes) {
  int64_t id = 0;
  harness.server().database().transaction([&](db::Connection& c) {
    id = harness.server().files().store(
        c, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), ".png",
        "image/png", owner);
  });
  return id;
}

class DownloadTest : public ::testing::Test {
 protected:
  // The order matters: the server has to run before its database and folder can be used, and user
  // 7 has to exist before a session is made for it. `secret.txt` lies in the data folder beside
  // the file folder, and `link.txt` points to it from inside, so both a climbing path and a link
  // have a real target to reach.
  void SetUp() override {
    harness.start();
    harness.server().database().transaction([](db::Connection& c) {
      c.execute(
          "INSERT INTO users (id, mobile, name, created_at) VALUES (7, '13900000007', 'a', 0)");
    });
    cookie = cookieOf(harness, 7);
    const auto& root = harness.server().files().folder();
    writeFile(root / "images/help/step 1.png", "PNG-STEP-ONE");
    writeFile(root / "文件/课表.txt", "timetable");
    writeFile(root / "a+b.txt", "plus");
    writeFile(harness.dataFolder() / "secret.txt", "outside the file folder");
    std::filesystem::create_symlink(harness.dataFolder() / "secret.txt", root / "link.txt");
    stored = storeAs(harness, 7, "\x89PNG uploaded");
  }

  // The fields travel as the form body, while `uid` stays in the query of the address.
  httplib::Result post(const std::string& form) {
    return harness.api().Post("/download?uid=0.5", {{"Cookie", cookie}}, form,
                              "application/x-www-form-urlencoded");
  }
  // The fields are appended to the query as they stand, so a case has to bring its own percent
  // escapes.
  httplib::Result get(const std::string& query, httplib::Headers headers = {}) {
    headers.emplace("Cookie", cookie);
    return harness.api().Get("/download?uid=0.5&loginuid=null&" + query, headers);
  }

  ServerHarness harness;
  std::string cookie;
  int64_t stored = 0;
};

// A posted path is decoded twice and a queried one once. `step%25201.png` becomes `step%201.png`
// by the form decoding and `step 1.png` by the URI decoding; the get sends `step%201.png` straight
// away. The plus cases follow from this: `a%2Bb.txt` turns into `a+b.txt` in the form step, and
// the URI step must leave that plus alone, as it must in a query.
TEST_F(DownloadTest, FilesComeByIdOrByPathInBothForms) {
  ASSERT_GT(stored, 0);
  const std::string id = std::to_string(stored);
  struct Case {
    const char* name;
    bool usePost;
    std::string fields;
    std::string body;
    std::string type;
  } cases[] = {
      {"post by id", true, "auid=" + id + "&loginuid=null", "\x89PNG uploaded", "image/png"},
      {"get by id", false, "auid=" + id, "\x89PNG uploaded", "image/png"},
      // The form post carries the URI-encoded path under the form encoding.
      {"post by path", true, "path=images%2Fhelp%2Fstep%25201.png&loginuid=null", "PNG-STEP-ONE",
       "image/png"},
      {"get by path", false, "path=images/help/step%201.png", "PNG-STEP-ONE", "image/png"},
      {"post by Chinese path", true,
       "loginuid=null&path=%25E6%2596%2587%25E4%25BB%25B6%2F%25E8%25AF%25BE%25E8%25A1%25A8.txt",
       "timetable", "text/plain; charset=utf-8"},
      {"get by Chinese path", false, "path=%E6%96%87%E4%BB%B6/%E8%AF%BE%E8%A1%A8.txt", "timetable",
       "text/plain; charset=utf-8"},
      {"post keeps a URI plus", true, "path=a%2Bb.txt", "plus", "text/plain; charset=utf-8"},
      {"get keeps a URI plus", false, "path=a+b.txt", "plus", "text/plain; charset=utf-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = c.usePost ? post(c.fields) : get(c.fields);
    // A failed connection leaves no response to dereference, so it ends the test instead of just
    // marking the case.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, c.body);
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
  }
}

// The cases reach the same few targets through different encodings. `%252e%252e%252fsecret.txt` in
// a post becomes `%2e%2e%2fsecret.txt` and then `../secret.txt`, so the check has to look at the
// fully decoded path. `link.txt` is a harmless name by its text; it can be refused only by looking
// at where the file really lies.
TEST_F(DownloadTest, PathsLeavingTheFileFolderAreRefused) {
  struct Case {
    const char* name;
    bool usePost;
    std::string fields;
  } cases[] = {
      {"dot-dot", false, "path=../secret.txt"},
      {"dot-dot inside", false, "path=images/../../secret.txt"},
      {"encoded dots", false, "path=%2e%2e/secret.txt"},
      {"encoded dots and slash", false, "path=%2e%2e%2fsecret.txt"},
      {"doubly encoded dots in a post", true, "path=%252e%252e%252fsecret.txt"},
      {"form-encoded dots in a post", true, "path=..%2Fsecret.txt"},
      {"absolute", false, "path=/etc/passwd"},
      {"encoded absolute", false, "path=%2Fetc%2Fpasswd"},
      {"absolute in a post", true, "path=%252Fetc%252Fpasswd"},
      {"NUL", false, "path=step%00.png"},
      {"NUL in a post", true, "path=images%252Fhelp%252Fstep%25201.png%2500"},
      {"backslash", false, "path=..%5Csecret.txt"},
      {"symbolic link out", false, "path=link.txt"},
      {"the folder itself", false, "path=."},
      {"a folder", false, "path=images"},
      {"empty", false, "path="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = c.usePost ? post(c.fields) : get(c.fields);
    ASSERT_TRUE(res);
    // Either status will do, since some of these paths are malformed and others merely lead to no
    // file. The body checks look for a word of `secret.txt` and for the usual start of a password
    // file.
    EXPECT_TRUE(res->status == 400 || res->status == 404) << res->status;
    EXPECT_EQ(res->body.find("outside"), std::string::npos);
    EXPECT_EQ(res->body.find("root:"), std::string::npos);
  }
}

// 404 is for a well-formed request that finds nothing, 400 for one that cannot be understood. Id 0
// counts as well formed and -1 does not. In the last case `%252` becomes `%2` after the form
// decoding, an escape cut short for the second step.
TEST_F(DownloadTest, UnknownFilesAnswer404AndMalformedRequests400) {
  struct Case {
    const char* name;
    bool usePost;
    std::string fields;
    int status;
  } cases[] = {
      {"unknown id", true, "auid=999999", 404},
      {"id zero", false, "auid=0", 404},
      {"unknown path", false, "path=nothing.png", 404},
      {"id as a text", true, "auid=abc", 400},
      {"negative id", false, "auid=-1", 400},
      {"both id and path", true, "auid=1&path=x.png", 400},
      {"neither", true, "loginuid=null", 400},
      {"a field twice", false, "auid=1&auid=2", 400},
      {"a broken escape", false, "path=%zz.png", 400},
      {"a broken escape in a post", true, "path=%252", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = c.usePost ? post(c.fields) : get(c.fields);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
  }
}

TEST_F(DownloadTest, AStoredFileThatIsGoneFromDiskIsUnknown) {
  // The row in `files` stays, so the lookup by id still succeeds and the missing bytes are what
  // has to lead to 404.
  std::filesystem::remove_all(harness.server().files().folder() / "uploads");
  auto res = post("auid=" + std::to_string(stored));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

// User 7 shares institution 1 with user 8, while user 9 belongs to institution 2. User 10 has a
// membership in institution 1 too, but in another state than the others, which must not be enough
// to read a colleague's upload.
TEST_F(DownloadTest, OnlyFilesOfTheCallersOwnOrOfItsInstitutionsAreAnswered) {
  harness.server().database().transaction([](db::Connection& c) {
    c.execute(
        "INSERT INTO users (id, mobile, name, created_at) VALUES"
        " (8, '13900000008', 'colleague', 0), (9, '13900000009', 'stranger', 0),"
        " (10, '13900000010', 'applicant', 0);"
        "INSERT INTO institutions (id, name, created_at) VALUES (1, 'ours', 0), (2, 'theirs', 0);"
        "INSERT INTO memberships (user_id, institution_id, role, state) VALUES"
        " (7, 1, 'teacher', '正常'), (8, 1, 'manager', '正常'), (9, 2, 'manager', '正常'),"
        " (10, 1, 'teacher', '未审核');");
  });
  const int64_t colleagues = storeAs(harness, 8, "colleague's picture");
  const int64_t strangers = storeAs(harness, 9, "stranger's picture");
  const int64_t theirLogo = storeAs(harness, 9, "their logo");
  const int64_t nobodys = storeAs(harness, std::nullopt, "nobody's");
  // The logo and the refused picture have the same owner, so being named as a logo is the one
  // thing that opens it to user 7.
  harness.server().database().transaction([&](db::Connection& c) {
    c.prepare("UPDATE institutions SET logo = ? WHERE id = 2").bind(1, theirLogo).run();
  });
  const std::string applicant = cookieOf(harness, 10);
  struct Case {
    const char* name;
    int64_t id;
    std::string cookie;  // "" for none
    int status;
  } cases[] = {
      {"own upload", stored, cookie, 200},
      {"a colleague's upload", colleagues, cookie, 200},
      {"any institution's logo", theirLogo, cookie, 200},
      {"another institution's upload", strangers, cookie, 404},
      {"a file of nobody", nobodys, cookie, 404},
      {"a colleague's upload before the membership is active", colleagues, applicant, 404},
      {"own upload without a session", stored, "", 404},
      {"a logo without a session", theirLogo, "", 404},
      {"a forged session", stored,
       std::string(session::SessionStore::kCookieName) + "=" + std::string(43, 'A'), 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    httplib::Headers headers;
    // With an empty cookie the header is left out altogether, which differs from sending an empty
    // one.
    if (!c.cookie.empty()) headers.emplace("Cookie", c.cookie);
    auto res = harness.api().Get("/download?auid=" + std::to_string(c.id), headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    if (c.status != 200) {
      EXPECT_EQ(res->body, "");
    }
  }
  // Counting ids up from 1 yields only what the caller may read.
  std::vector<int64_t> answered;
  // `nobodys` was stored last, so the loop covers every upload made here and three ids beyond. The
  // two gaps in the expected list are the stranger's picture and the file without an owner.
  for (int64_t id = 1; id <= nobodys + 3; ++id) {
    auto res = harness.api().Get("/download?auid=" + std::to_string(id), {{"Cookie", cookie}});
    ASSERT_TRUE(res);
    if (res->status == 200) answered.push_back(id);
  }
  EXPECT_EQ(answered, (std::vector<int64_t>{stored, colleagues, theirLogo}));
  // An upload reached by its path passes the same check; one no row names is nobody's.
  std::string strangersName;
  // The stored name serves as the path of the upload below the file folder, a second way to the
  // same file that must not get round the ownership check.
  harness.server().database().transaction([&](db::Connection& c) {
    auto q = c.prepare("SELECT stored_name FROM files WHERE id = ?");
    q.bind(1, strangers);
    q.step();
    strangersName = q.text(0);
  });
  // This file is written past the file store, so it has no row and therefore no owner to compare
  // with.
  writeFile(harness.server().files().folder() / "uploads" / "orphan.png", "orphan");
  for (const std::string& path : {strangersName, std::string("uploads/orphan.png")}) {
    auto res = get("path=" + path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404) << path;
  }
}

// A proof is found by the SHA-256 digest of its token: the table holds the digest and the cookie
// carries the token itself. Proof 1 lasts for another 600 seconds; proof 2 ended at second 100 of
// 1970. Both logos have no owner, so `proof_id` is their only tie to a reader.
TEST_F(DownloadTest, ARegistrationsProofReadsOnlyWhatWasUploadedUnderIt) {
  const std::string token(43, 'P');
  const std::string expiredToken(43, 'Q');
  const int64_t logo = storeAs(harness, std::nullopt, "new store's logo");
  const int64_t late = storeAs(harness, std::nullopt, "late logo");
  harness.server().database().transaction([&](db::Connection& c) {
    c.prepare(
         "INSERT INTO code_proofs (id, token_digest, mobile, purpose, expires_at) VALUES"
         " (1, ?, '13900000020', 'register', ?), (2, ?, '13900000021', 'register', 100)")
        .bind(1, security::Secrets::sha256Hex(token))
        .bind(2, static_cast<int64_t>(std::time(nullptr)) + 600)
        .bind(3, security::Secrets::sha256Hex(expiredToken))
        .run();
    c.prepare("UPDATE files SET proof_id = 1 WHERE id = ?").bind(1, logo).run();
    c.prepare("UPDATE files SET proof_id = 2 WHERE id = ?").bind(1, late).run();
  });
  // `late` is asked for with its own expired token and with the valid token of the other proof, so
  // expiry and mismatch are tested apart.
  struct Case {
    const char* name;
    int64_t id;
    std::string proof;
    int status;
  } cases[] = {
      {"its own upload", logo, token, 200},
      {"a signed-in user's upload", stored, token, 404},
      {"an upload under an expired proof", late, expiredToken, 404},
      {"another proof's upload", late, token, 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No session cookie is sent here, so the proof alone has to decide.
    auto res = harness.api().Get("/download?auid=" + std::to_string(c.id),
                                 {{"Cookie", "tavelo_proof=" + c.proof}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
  }
}

// The file has ten bytes, at offsets 0 to 9. `bytes=-3` means the last three, offsets 7 to 9, and
// `8-100` is cut to 8-9. A start of 10 lies past the end and answers 416 with the size. A reversed
// range, several ranges and an unknown unit are ignored: the whole file comes with 200 and no
// `Content-Range`.
TEST_F(DownloadTest, ByteRangesAreAnsweredInPart) {
  const std::string content = "0123456789";
  writeFile(harness.server().files().folder() / "digits.txt", content);
  struct Case {
    const char* range;
    int status;
    std::string body;
    std::string contentRange;
  } cases[] = {
      {"bytes=2-5", 206, "2345", "bytes 2-5/10"}, {"bytes=7-", 206, "789", "bytes 7-9/10"},
      {"bytes=-3", 206, "789", "bytes 7-9/10"},   {"bytes=8-100", 206, "89", "bytes 8-9/10"},
      {"bytes=10-", 416, "", "bytes */10"},       {"bytes=5-2", 200, content, ""},
      {"bytes=0-1,4-5", 200, content, ""},        {"pages=1-2", 200, content, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    auto res = get("path=digits.txt", {{"Range", c.range}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    EXPECT_EQ(res->body, c.body);
    EXPECT_EQ(res->get_header_value("Content-Range"), c.contentRange);
  }
}

// Empty and `.` segments are dropped, so `./a//b/./c.png` becomes `a/b/c.png`, and `./` is refused
// because nothing remains. Two dots matter only as a whole segment: `a..b.png` passes, but
// `a/../b` is refused although it would stay inside. The NUL case gives its length, as the text
// would otherwise end at the NUL.
TEST(SafePath, ConfinesClientPathsToTheirFolder) {
  struct Case {
    std::string text;
    const char* expected;  // null: refused
  } cases[] = {
      {"a.png", "a.png"},
      {"images/help/1.png", "images/help/1.png"},
      {"./a//b/./c.png", "a/b/c.png"},
      {"a..b.png", "a..b.png"},
      {"..", nullptr},
      {"a/../b", nullptr},
      {"/etc/passwd", nullptr},
      {"a\\..\\b", nullptr},
      {std::string("a\0b", 3), nullptr},
      {"", nullptr},
      {"./", nullptr},
  };
  for (const auto& c : cases) {
    const auto p = files::SafePath::confine(c.text);
    if (c.expected)
      EXPECT_EQ(p.value_or("(refused)").generic_string(), c.expected) << c.text;
    else
      EXPECT_FALSE(p) << c.text;
  }
}

// The flag decides whether a plus means a space, as in a form body, or stays a plus, as in a
// query. `%2b` gives a plus even in a form, so a decoded plus must not be turned into a space
// afterwards. A name without `=` has an empty value, which `find` tells apart from an absent name
// by returning null for the latter.
TEST(FormFields, DecodesOnceAndRefusesAmbiguity) {
  const auto form = http::FormFields::parse("a=1+2&b=%41%2b&c&=x", true);
  ASSERT_TRUE(form);
  EXPECT_EQ(*form->find("a"), "1 2");
  EXPECT_EQ(*form->find("b"), "A+");
  EXPECT_EQ(*form->find("c"), "");
  EXPECT_EQ(form->find("d"), nullptr);
  const auto query = http::FormFields::parse("path=a+b%20c", false);
  ASSERT_TRUE(query);
  EXPECT_EQ(*query->find("path"), "a+b c");
  // Two escapes cut short, one with a digit that is not hexadecimal, and a repeated name: each
  // makes the whole parse fail, not just the field concerned.
  for (const char* bad : {"a=%", "a=%4", "a=%g0", "a=1&a=2"})
    EXPECT_FALSE(http::FormFields::parse(bad, true)) << bad;
}

}  // namespace
