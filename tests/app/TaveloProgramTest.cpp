// The tavelo program itself, run as a child process.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/ImageCodec.h"
#include "platform/storage/RecordStore.h"

namespace {

// The build makes the program (and with it its pictures) before this test program.
std::filesystem::path program() { return TAVELO_PROGRAM; }

struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr
};

// Runs the program with `args` (no shell quoting needed: the tests pass plain words) in the
// working folder `folder`, for a minute at most, in an environment of its own: no display, a
// data folder of the test, the test environment's server that nobody listens on.
Outcome run(const std::string& args, const std::filesystem::path& folder) {
  const std::string command = "cd " + folder.string() +
                              " && timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u "
                              "SDL_VIDEODRIVER TAVELO_DATA_DIR=" +
                              (folder / "data").string() + " " + program().string() + " " + args +
                              " 2>&1";
  Outcome r;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class TaveloProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavelo-program-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
};

TEST_F(TaveloProgram, HelpListsTheSettingsAndTheProgramsOptions) {
  const Outcome r = run("--help", folder);
  EXPECT_EQ(r.status, 0);
  for (const char* part : {"--server", "TAVELO_SERVER", "--upload-host", "--download-root",
                           "--upload-token", "--login-salt", "--data-dir", "--http-timeout",
                           "--dpi", "--verbose", "--headless", "--shot"})
    EXPECT_NE(r.output.find(part), std::string::npos) << part;
  // Secret defaults are never shown.
  EXPECT_EQ(r.output.find("tavelodevsalt"), std::string::npos);
}

TEST_F(TaveloProgram, WrongCommandLinesAreRefusedWithTheirReason) {
  struct Case {
    const char* args;
    const char* reason;
  } cases[] = {
      {"--no-such-flag", "--no-such-flag"},
      {"--shot x.png", "--shot needs --headless"},
      {"--headless --shot", "--shot needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = run(c.args, folder);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
  }
}

TEST_F(TaveloProgram, WithoutADisplayTheWindowIsRefusedAndTheHeadlessRunIsNamed) {
  const Outcome r = run("", folder);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("--headless --shot"), std::string::npos) << r.output;
}

TEST_F(TaveloProgram, TheHeadlessRunWritesAPictureOfTheScreenAfterStartUp) {
  // Run from a folder of its own, far from the program: the shot's relative path is the
  // caller's, the pictures are found beside the program.
  const Outcome r = run("--headless --verbose --shot shot.png", folder);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("图片加载失败"), std::string::npos) << r.output;
  std::ifstream in(folder / "shot.png", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  const auto decoded = orvo::platform::image::ImageCodec::decode(bytes);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.bitmap.width(), 720);
  EXPECT_EQ(decoded.bitmap.height(), 1280);
  // Nothing signed in on this machine: the sign-in page, its button "登陆" in the system
  // colour below the two fields, and its pictures: the logo and its caption in the logo's
  // blue, the pale blue top of the background.
  const auto rgb = [&](int x, int y) { return decoded.bitmap.pixel(x, y) & 0xFFFFFFu; };
  EXPECT_EQ(rgb(360, 1050), 0x17B3EDu);
  EXPECT_EQ(rgb(360, 260), 0x2BA8E0u) << "the logo";
  EXPECT_EQ(rgb(360, 460), 0x2BA8E0u) << "the logo's caption";
  EXPECT_EQ(rgb(10, 10), 0xDCF2FCu) << "the background";
}

TEST_F(TaveloProgram, TheDebugTraceReachesTheTerminalOnlyWhenAskedFor) {
  // A cached sign-in that is no stored record: the start-up notes it on the debug trace and
  // shows the sign-in page.
  const std::filesystem::path store = folder / "data" / "protected";
  std::filesystem::create_directories(store);
  std::ofstream(store / orvo::platform::storage::RecordStore::fileNameFor(
                            u"orvo.teacher.user.UserService/user"))
      << "not a record";
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "quiet");
    const Outcome r = run(verbose ? "--headless --verbose" : "--headless", folder);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("is not a stored record") != std::string::npos, verbose) << r.output;
  }
}

TEST_F(TaveloProgram, TheProgramsPicturesLieBesideIt) {
  const std::filesystem::path images = program().parent_path() / "images";
  for (const char* picture : {"logo.png", "background.png", "tip.png", "top/back.png",
                              "course/table.png", "register/head.png", "failure.png"}) {
    SCOPED_TRACE(picture);
    std::ifstream in(images / picture, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    EXPECT_TRUE(orvo::platform::image::ImageCodec::decode(bytes).ok);
  }
}

}  // namespace
