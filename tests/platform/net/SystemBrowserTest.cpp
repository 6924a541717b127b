/*
 * Checks which addresses SystemBrowser opens and how it hands them over. One test uses recording
 * mode, where accepted addresses are listed and no browser starts; the other puts a script named
 * xdg-open first in PATH and reads what it was given. The mode and the list are static state, so
 * the fixture resets both around its test.
 */
#include "platform/net/SystemBrowser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/debug/Trace.h"

using orvo::platform::debug::TraceCapture;
using orvo::platform::net::SystemBrowser;

namespace {

class Recording : public ::testing::Test {
 protected:
  Recording() {
    SystemBrowser::recordInsteadOfOpening(true);
    SystemBrowser::clearRecorded();
  }
  ~Recording() override {
    SystemBrowser::clearRecorded();
    // The other test needs recording off, since it has a program really started.
    SystemBrowser::recordInsteadOfOpening(false);
  }
};

}  // namespace

TEST_F(Recording, OnlyPlainHttpAddressesAreOpened) {
  const std::pair<std::string, bool> cases[] = {
      {"http://example.com", true},
      {"https://example.com/a?b=1#c", true},
      {"HTTPS://Example.com/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"http://", false},
      {"http:///path", false},
      {"https://a b", false},
      {"http://a\nb", false},
      {"mailto:a@b.c", false},
      {"", false},
  };
  TraceCapture trace;
  std::vector<std::string> accepted;
  for (const auto& [url, opens] : cases) {
    EXPECT_EQ(SystemBrowser::open(url), opens) << url;
    if (opens) accepted.push_back(url);
  }
  // Comparing the whole list also checks the order and that no refused address was recorded.
  EXPECT_EQ(SystemBrowser::recorded(), accepted);
  EXPECT_FALSE(trace.contains(u"passwd"));  // refused addresses are not traced either
}

TEST(SystemBrowser, HandsTheAddressToXdgOpenAsOneArgumentWithoutAShell) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tavelo-browser-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path script = dir / "xdg-open";
  {
    std::ofstream out(script);
    // The script writes its argument count, a bar and the first argument to a temporary file, then
    // renames it. The polling below therefore never sees a half-written result.
    out << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << (dir / "opened").string()
        << ".tmp\"\nmv \"" << (dir / "opened").string() << ".tmp\" \"" << (dir / "opened").string()
        << "\"\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);

  // A shell would expand the $(...) part and create the file "pwned". ${IFS} stands in for a
  // space, which an accepted address may not contain.
  const std::string url =
      "http://127.0.0.1/a?x=$(touch${IFS}" + (dir / "pwned").string() + ")&y=`id`;z='q'\"";
  const bool opened = SystemBrowser::open(url);
  // Restored before the assertion, which returns from the test when it fails.
  setenv("PATH", savedPath.c_str(), 1);
  ASSERT_TRUE(opened);

  const fs::path result = dir / "opened";
  // The script runs in another process, so its result is awaited for up to 200 times 10 ms, about
  // two seconds. If it never appears, the text read is empty and the comparison fails.
  for (int i = 0; i < 200 && !fs::exists(result); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(result);
  std::stringstream seen;
  seen << in.rdbuf();
  EXPECT_EQ(seen.str(), "1|" + url);
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  fs::remove_all(dir);
}
