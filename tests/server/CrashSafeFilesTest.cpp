/*
 * Checks that secrets and stored files survive a start or a write cut short, and that what the
 * server writes is private to its user. The tests put torn, stale or temporary files into the data
 * folder, start the server again and look at what is left. Files are planted while the server is
 * stopped, because the clean-up under test belongs to the start. Contents and modes are read
 * straight from the disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "ServerHarness.h"
#include "platform/image/ImageCodec.h"
#include "server/db/Database.h"
#include "server/files/FileStore.h"
#include "server/files/PrivateFiles.h"
#include "server/security/Secrets.h"

using namespace orvo::server;
namespace fs = std::filesystem;

namespace {

// A missing file also gives an empty string, so callers that care check the size.
std::string contentOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& p, const std::string& content) {
  // The unnamed stream closes at the end of the statement, so the content is written before the
  // next step reads it.
  std::ofstream(p, std::ios::binary) << content;
}

unsigned modeOf(const fs::path& p) {
  struct stat st {};
  // lstat looks at a link itself, not its target. A failure gives 0, which matches no expected
  // mode.
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(Secrets, AFileCutShortIsMadeAnewAndAWholeOneKept) {
  ServerHarness place;  // only for its temporary folder
  const fs::path folder = place.dataFolder();
  // The line end marks a secret as complete: "abc" without one is replaced, and so is a file whose
  // first line is empty.
  struct Case {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file
    bool kept;
  } cases[] = {
      {"absent", std::nullopt, false},     {"empty", "", false},
      {"torn: no line end", "abc", false}, {"an empty line", "\nrest", false},
      {"whole", "kept-secret\n", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / ("secret-" + std::to_string(n++));
    if (c.before) writeFile(file, *c.before);
    const std::string secret = security::Secrets::readOrCreate(file, "fresh-secret");
    EXPECT_EQ(secret, c.kept ? "kept-secret" : "fresh-secret");
    EXPECT_EQ(contentOf(file), c.kept ? *c.before : "fresh-secret\n");
    // writeFile leaves the mode to the umask, so a kept file must be brought to 0600 too.
    EXPECT_EQ(modeOf(file), 0600u);
    // Read again, it is the same.
    EXPECT_EQ(security::Secrets::readOrCreate(file, "other"), secret);
  }
  // secret-4 is the complete file of the last case, so the link is refused for being a link and
  // not for its content.
  fs::create_symlink(folder / "secret-4", folder / "link");
  EXPECT_THROW(security::Secrets::readOrCreate(folder / "link", "x"), std::runtime_error);
  // No temporary file is left beside them.
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_FALSE(files::PrivateFiles::isTemporaryName(entry.path().filename().string()))
        << entry.path();
}

TEST(TaveloServer, SecretsCutShortByAKillDuringTheFirstStartAreMadeAgain) {
  ServerHarness harness;
  // Without a configured token the server makes its own and keeps it in upload-token, the third
  // file cut below.
  harness.settings().uploadToken.clear();
  harness.start();
  harness.server().stop();
  // resize_file throws on a missing file, so this also shows that the first start wrote all three.
  for (const char* name : {"password-key", "login-salt", "upload-token"})
    fs::resize_file(harness.dataFolder() / name, 0);
  writeFile(harness.dataFolder() / "login-salt", "abc");  // torn
  harness.restart();
  for (const char* name : {"password-key", "login-salt", "upload-token"}) {
    const std::string content = contentOf(harness.dataFolder() / name);
    // More than 10 bytes rules out both the empty files and the torn "abc".
    EXPECT_GT(content.size(), 10u) << name;
    EXPECT_EQ(content.back(), '\n') << name;
  }
}

TEST(TaveloServer, AStartRemovesTemporaryFilesAndOldUploadsWithoutARow) {
  ServerHarness harness;
  harness.start();
  const fs::path data = harness.dataFolder();
  const fs::path uploads = harness.server().files().folder() / "uploads";
  int64_t id = 0;
  harness.server().database().transaction([&](db::Connection& c) {
    const std::string bytes = "kept";
    id = harness.server().files().store(
        c, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), ".png",
        "image/png", std::nullopt);
  });
  std::string storedName;
  harness.server().database().transaction([&](db::Connection& c) {
    auto q = c.prepare("SELECT stored_name FROM files WHERE id = ?");
    q.bind(1, id);
    q.step();
    storedName = q.text(0);
  });
  harness.server().stop();

  // Age decides only for uploads without a row: the old one goes, while the young one could belong
  // to an upload still under way.
  const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
  fs::create_directories(data / "cloud" / "thumbs" / "key1");
  // These are newly written and still have to go: a leading dot and ".tmp-" with six characters
  // mark them, whatever their age.
  const std::vector<fs::path> temporaries = {
      data / ".password-key.tmp-Ab12Cd", uploads / ".x.png.tmp-000000",
      data / "cloud" / "objects" / ".key.tmp-zzzzzz",
      data / "cloud" / "thumbs" / "key1" / ".10x10.tmp-aaaaaa"};
  for (const auto& t : temporaries) writeFile(t, "part");
  writeFile(uploads / "old-orphan.png", "o");
  fs::last_write_time(uploads / "old-orphan.png", twoHoursAgo);
  writeFile(uploads / "young-orphan.png", "y");
  // Made as old as the orphan, so only its row in the database can be what keeps it.
  fs::last_write_time(data / "files" / storedName, twoHoursAgo);
  // Contains ".tmp-" but has no leading dot and seven characters after it, so it must stay.
  writeFile(data / "files" / "not-an-upload.tmp-notours", "kept");

  harness.restart();
  for (const auto& t : temporaries) EXPECT_FALSE(fs::exists(t)) << t;
  EXPECT_FALSE(fs::exists(uploads / "old-orphan.png"));
  EXPECT_TRUE(fs::exists(uploads / "young-orphan.png"));
  EXPECT_TRUE(fs::exists(data / "files" / storedName));
  EXPECT_TRUE(fs::exists(data / "files" / "not-an-upload.tmp-notours"));
  const auto lines = harness.logLines();
  // The four temporary files and the old orphan make 5.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("removed 5 files left over") != std::string::npos;
  }));
}

TEST(TaveloServer, EveryFolderItMakesIsPrivateAndEveryFileItWrites) {
  ServerHarness harness;
  const fs::path root = harness.dataFolder();
  // Neither folder exists yet, so the server has to make both levels.
  harness.settings().dataFolder = root / "made/below";
  // The harness removes only the folder it runs over; this test's root goes too.
  struct RemoveRoot {
    ServerHarness& harness;
    fs::path root;
    ~RemoveRoot() {
      harness.server().stop();
      std::error_code ignored;
      fs::remove_all(root, ignored);
    }
  } removeRoot{harness, root};
  harness.settings().uploadToken.clear();
  harness.start();
  harness.server().database().transaction([&](db::Connection& c) {
    const std::string bytes = "file";
    harness.server().files().store(
        c, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), ".png",
        "image/png", std::nullopt);
  });
  const auto png = orvo::platform::image::ImageCodec::encodePng(
      orvo::platform::image::Bitmap(20, 20, 0xFF00FF00));
  // The file ends with a line end that isn't part of the token, so the form sends all but the last
  // character.
  const std::string token = contentOf(harness.dataFolder() / "upload-token");
  httplib::MultipartFormDataItems items{
      {"token", token.substr(0, token.size() - 1), "", ""},
      {"file", std::string(png.bytes.begin(), png.bytes.end()), "a.png", "image/png"}};
  auto up = harness.cloud().Post("/", items);
  ASSERT_TRUE(up && up->status == 200);
  // Cuts the 8 characters before the key and the 2 after it.
  const std::string key = up->body.substr(8, up->body.size() - 10);
  // Asked for its side effect: the walk below then finds a cached thumbnail and its folder as
  // well.
  ASSERT_TRUE(harness.cloud().Get("/" + key + "?imageView2/1/w/5/h/5"));

  // The walk covers only what lies inside the data folder, so the folder and its parent are
  // checked by themselves.
  EXPECT_EQ(modeOf(harness.dataFolder().parent_path()), 0700u);
  EXPECT_EQ(modeOf(harness.dataFolder()), 0700u);
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(harness.dataFolder())) {
    if (entry.is_directory()) {
      EXPECT_EQ(modeOf(entry.path()), 0700u) << entry.path();
    } else {
      EXPECT_EQ(modeOf(entry.path()), 0600u) << entry.path();
      ++files;
    }
  }
  EXPECT_GE(files, 7);  // secrets, database, the upload, the object, its thumbnail
}

}  // namespace
