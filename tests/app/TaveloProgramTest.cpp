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

namespace {

std::filesystem::path program() {
  // build/tests/app_tests -> build/src/tavelo
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "src" /
         "tavelo";
}

struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr
};

// Runs the program with `args` (no shell quoting needed: the tests pass plain words), for a
// minute at most, in an environment of its own: no display, a data folder of the test, a
// server nobody listens on.
Outcome run(const std::string& args, const std::filesystem::path& data) {
  const std::string command =
      "timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TAVELO_DATA_DIR=" +
      data.string() + " TAVELO_SERVER=127.0.0.1:9 " + program().string() + " " + args + " 2>&1";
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
    if (!std::filesystem::exists(program())) GTEST_SKIP() << "no tavelo next to the tests";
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
  for (const char* part :
       {"--server", "TAVELO_SERVER", "--upload-host", "--download-root", "--upload-token",
        "--login-salt", "--data-dir", "--http-timeout", "--headless", "--shot"})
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
  const std::filesystem::path shot = folder / "shot.png";
  const Outcome r = run("--headless --shot " + shot.string(), folder);
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(shot, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  const auto decoded = orvo::platform::image::ImageCodec::decode(bytes);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.bitmap.width(), 720);
  EXPECT_EQ(decoded.bitmap.height(), 1280);
  // Nothing signed in on this machine: the sign-in page, its button "登陆" in the system
  // colour below the two fields.
  EXPECT_EQ(decoded.bitmap.pixel(360, 1050) | 0xFF000000u, 0xFF17B3EDu);
}

}  // namespace
