#include "server/files/DownloadEndpoint.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ServerHarness.h"
#include "server/db/Database.h"
#include "server/files/FileStore.h"
#include "server/files/SafePath.h"
#include "server/http/FormFields.h"

using namespace orvo::server;

namespace {

void writeFile(const std::filesystem::path& p, const std::string& content) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

class DownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.start();
    const auto& root = harness.server().files().folder();
    writeFile(root / "images/help/step 1.png", "PNG-STEP-ONE");
    writeFile(root / "文件/课表.txt", "timetable");
    writeFile(root / "a+b.txt", "plus");
    writeFile(harness.dataFolder() / "secret.txt", "outside the file folder");
    std::filesystem::create_symlink(harness.dataFolder() / "secret.txt", root / "link.txt");
    harness.server().database().transaction([&](db::Connection& c) {
      const std::string bytes = "\x89PNG uploaded";
      stored = harness.server().files().store(
          c, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), ".png",
          "image/png", std::nullopt);
    });
  }

  httplib::Result post(const std::string& form) {
    return harness.api().Post("/download?uid=0.5", form, "application/x-www-form-urlencoded");
  }
  httplib::Result get(const std::string& query) {
    return harness.api().Get("/download?uid=0.5&loginuid=null&" + query);
  }

  ServerHarness harness;
  int64_t stored = 0;
};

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
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, c.body);
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
  }
}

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
    EXPECT_TRUE(res->status == 400 || res->status == 404) << res->status;
    EXPECT_EQ(res->body.find("outside"), std::string::npos);
    EXPECT_EQ(res->body.find("root:"), std::string::npos);
  }
}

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
  std::filesystem::remove_all(harness.server().files().folder() / "uploads");
  auto res = post("auid=" + std::to_string(stored));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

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
  for (const char* bad : {"a=%", "a=%4", "a=%g0", "a=1&a=2"})
    EXPECT_FALSE(http::FormFields::parse(bad, true)) << bad;
}

}  // namespace

TEST_F(DownloadTest, AByteRangeIsAnsweredAsPartialContent) {
  const std::string query = "auid=" + std::to_string(stored);
  struct Case {
    std::string range;
    std::string body;
    std::string contentRange;
  } cases[] = {
      {"bytes=0-0", "\x89", "bytes 0-0/13"},
      {"bytes=5-12", "uploaded", "bytes 5-12/13"},
      {"bytes=9-", "aded", "bytes 9-12/13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    auto res = harness.api().Get("/download?uid=0.5&loginuid=null&" + query,
                                 httplib::Headers{{"Range", c.range}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 206);
    EXPECT_EQ(res->body, c.body);
    EXPECT_EQ(res->get_header_value("Content-Range"), c.contentRange);
  }
  // Without a range the whole file comes.
  auto whole = get(query);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(whole->body, "\x89PNG uploaded");
}
