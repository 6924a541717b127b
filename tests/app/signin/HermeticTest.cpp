// The test harness keeps every test program to folders and a server address of its own; the
// app signed in and restarted under it writes only into that program's data folder.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "SignInRoad.h"
#include "platform/storage/AppStorage.h"
#include "platform/system/Settings.h"
#include "platform/value/Utf.h"
#include "support/TestEnvironment.h"
#include "teacher/head/Head.h"

namespace fs = std::filesystem;
using orvo::platform::storage::AppStorage;
using orvo::platform::system::Settings;
using orvo::tests::TestEnvironment;

namespace {

bool inside(const fs::path& path, const fs::path& folder) {
  const fs::path p = fs::weakly_canonical(path), f = fs::weakly_canonical(folder);
  auto mismatch = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
  return mismatch.first == f.end();
}

// Every file (not folder) below `folder`, as paths relative to it.
std::set<std::string> filesBelow(const fs::path& folder) {
  std::set<std::string> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error))
    if (!it->is_directory()) files.insert(fs::relative(it->path(), folder).string());
  return files;
}

// Every entry of `folder` itself.
std::set<std::string> entriesOf(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(Hermetic, HomeDataFolderAndServerAreTheProgramsOwn) {
  const fs::path root = TestEnvironment::root();
  ASSERT_FALSE(root.empty());
  EXPECT_TRUE(fs::is_directory(root));
  for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                               "XDG_STATE_HOME", "TMPDIR", "TAVELO_DATA_DIR"}) {
    SCOPED_TRACE(variable);
    const char* value = std::getenv(variable);
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(inside(value, root)) << value;
  }
  // Even the settings' own defaults, which no variable of the app's changes, lie inside.
  const Settings defaults = Settings::defaults(Settings::processEnvironment());
  for (const std::string& folder :
       {defaults.dataFolder(), defaults.printFolder(), defaults.album()})
    EXPECT_TRUE(inside(folder, root)) << folder;
  const Settings settings = Settings::parse({}, Settings::processEnvironment()).settings;
  EXPECT_EQ(fs::path(settings.dataFolder()), TestEnvironment::dataFolder());
  EXPECT_TRUE(inside(settings.printFolder(), root));
  EXPECT_TRUE(inside(settings.album(), root));
  EXPECT_EQ(AppStorage::dataFolder(), TestEnvironment::dataFolder());

  // The app's server and cloud store are one address that refuses every connection.
  const std::string address = TestEnvironment::unusedAddress();
  EXPECT_EQ(settings.serverAddress(), orvo::platform::value::fromUtf8(address));
  EXPECT_EQ(settings.uploadHost(), orvo::platform::value::fromUtf8(address));
  const int port = std::stoi(address.substr(address.rfind(':') + 1));
  EXPECT_NE(port, 8686);
  EXPECT_NE(port, 8687);
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_NE(connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  EXPECT_EQ(errno, ECONNREFUSED);
  close(fd);
}

TEST(Hermetic, TheAppSignedInAndRestartedWritesOnlyIntoItsDataFolder) {
  const fs::path work = fs::current_path();
  const std::set<std::string> workBefore = entriesOf(work);
  const std::set<std::string> homeBefore = filesBelow(TestEnvironment::home());
  {
    SignInRoad road;
    // The app keeps its files where the settings put them by default.
    AppStorage::setDataFolder({});
    road.startApp();
    road.signIn(u"13800000002", u"tavelo123");
    ASSERT_TRUE(std::dynamic_pointer_cast<orvo::teacher::head::Head>(road.topPage()));
    road.stopApp();
    road.startApp();
    ASSERT_TRUE(std::dynamic_pointer_cast<orvo::teacher::head::Head>(road.topPage()))
        << "signed in silently from what the first run kept";
    road.stopApp();
  }
  EXPECT_FALSE(filesBelow(TestEnvironment::dataFolder()).empty()) << "the sign-in was kept";
  for (const std::string& file : filesBelow(TestEnvironment::root())) {
    const fs::path path = TestEnvironment::root() / file;
    EXPECT_TRUE(inside(path, TestEnvironment::dataFolder()) ||
                inside(path, TestEnvironment::root() / "tmp"))
        << file;
  }
  EXPECT_EQ(filesBelow(TestEnvironment::home()), homeBefore);
  EXPECT_EQ(entriesOf(work), workBefore) << "nothing in the working folder " << work;
}

}  // namespace
