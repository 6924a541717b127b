/*
 * Checks how the app's data folder is chosen and how folders are created. The choice is
 * process-wide state: without an override it comes from the installed settings, so the fixture
 * clears the override after each test. Folder creation runs against real directories under a fresh
 * temporary root, and the mode bits are read back from disk.
 */
#include "platform/storage/AppStorage.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Settings.h"

namespace orvo::platform::storage {
namespace {

namespace fs = std::filesystem;
using system::Settings;

class AppStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tavelo-appstorage-XXXXXX").string();
    // mkdtemp writes the final name over the X's in this same buffer, so root_ can be taken only
    // after the call.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root_ = pattern;
  }
  void TearDown() override {
    AppStorage::setDataFolder({});
    std::error_code ignored;
    // Gives the owner access again so that the removal can enter the root; the error_code keeps a
    // failed cleanup from throwing.
    fs::permissions(root_, fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }
  // lstat describes a link itself, not its target. The mask drops the file type bits, so a
  // folder's 040700 gives 0700.
  static mode_t modeOf(const fs::path& p) {
    struct stat info {};
    EXPECT_EQ(lstat(p.c_str(), &info), 0) << p;
    return info.st_mode & 07777;
  }
  fs::path root_;
};

// The base-directory rules themselves belong to the settings; the store follows the setting.
TEST_F(AppStorageTest, DefaultFolderIsTheDataFolderSetting) {
  const std::vector<std::string> args{"--data-dir=/data/xdg/tavelo"};
  auto parsed = Settings::parse(args, Settings::processEnvironment());
  ASSERT_TRUE(parsed.ok());
  Settings previous = Settings::install(std::move(parsed.settings));
  EXPECT_EQ(AppStorage::defaultDataFolder(), fs::path("/data/xdg/tavelo"));
  Settings::install(std::move(previous));
}

TEST_F(AppStorageTest, SetFolderOverridesTheDefaultUntilCleared) {
  const fs::path setting = AppStorage::defaultDataFolder();
  EXPECT_EQ(AppStorage::dataFolder(), setting);
  AppStorage::setDataFolder(root_ / "app");
  EXPECT_EQ(AppStorage::dataFolder(), root_ / "app");
  AppStorage::setDataFolder("relative/data");
  EXPECT_EQ(AppStorage::dataFolder(), fs::current_path() / "relative/data");
  AppStorage::setDataFolder({});
  EXPECT_EQ(AppStorage::dataFolder(), setting);
}

TEST_F(AppStorageTest, EnsureFolderMakesMissingFoldersOwnerOnly) {
  fs::path nested = root_ / "a" / "b" / "c";
  EXPECT_TRUE(AppStorage::ensureFolder(nested, false));
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_EQ(modeOf(root_ / "a"), 0700u);
  EXPECT_EQ(modeOf(nested), 0700u);
  EXPECT_TRUE(AppStorage::ensureFolder(nested, false));  // already there
}

TEST_F(AppStorageTest, OwnerOnlyFolderIsNarrowedAndMustBeARealFolder) {
  fs::path wide = root_ / "wide";
  ASSERT_EQ(mkdir(wide.c_str(), 0700), 0);
  // The umask filters the mode given to mkdir but not the one given to chmod, so the folder is
  // 0755 for certain before it is narrowed.
  ASSERT_EQ(chmod(wide.c_str(), 0755), 0);
  EXPECT_TRUE(AppStorage::ensureFolder(wide, true));
  EXPECT_EQ(modeOf(wide), 0700u);

  fs::path link = root_ / "link";
  fs::create_directory_symlink(wide, link);
  // The link leads to a real folder, yet the owner-only form refuses it while the plain form
  // accepts it.
  EXPECT_FALSE(AppStorage::ensureFolder(link, true));
  EXPECT_TRUE(AppStorage::ensureFolder(link, false));

  fs::path file = root_ / "file";
  {
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_TRUE(f);
    fclose(f);
  }
  EXPECT_FALSE(AppStorage::ensureFolder(file, false));
  EXPECT_FALSE(AppStorage::ensureFolder(file / "below", false));
  EXPECT_FALSE(AppStorage::ensureFolder({}, false));
}

}  // namespace
}  // namespace orvo::platform::storage
