#pragma once

#include <filesystem>
#include <string>

namespace orvo::tests {

// The hermetic surroundings every test program runs in, set up by the test main before any
// test and removed when the program exits:
// - one fresh folder ROOT under the system's temporary folder, owned by this program alone;
// - HOME = ROOT/home, the XDG data, config, cache and state homes below it, TMPDIR = ROOT/tmp
//   and the app's data folder setting TAVELO_DATA_DIR = ROOT/data, so that nothing a test
//   does reads or writes the user's own folders;
// - the settings variables of the app and the server taken from the caller's environment are
//   dropped (the knobs of the tests themselves, TAVELO_TEST, TAVELO_KEEP_*, TAVELO_REQUIRE_*,
//   TAVELO_SHOT_DIR and TAVELO_SNAPSHOT_DIR, stay); the app's server and cloud store point at
//   unusedAddress(), and a tavelo-server started on its defaults takes free ports and keeps
//   its data under ROOT/server. No test reaches a server on the default ports 8686 and 8687.
class TestEnvironment {
 public:
  TestEnvironment() = delete;

  // Makes ROOT and points the environment at it. `program` names the folder; runs once.
  static void setUp(const std::string& program);
  // Removes ROOT; only the process that made it does so (not a forked child).
  static void tearDown();

  static const std::filesystem::path& root();
  static std::filesystem::path home() { return root() / "home"; }
  static std::filesystem::path dataFolder() { return root() / "data"; }
  // "127.0.0.1:PORT" of a port this program holds bound without listening: every connection
  // to it is refused at once, and no other program can take it meanwhile.
  static const std::string& unusedAddress();
};

}  // namespace orvo::tests
