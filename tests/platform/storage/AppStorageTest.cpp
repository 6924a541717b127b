#include "platform/storage/AppStorage.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace orvo::platform::storage {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for the scope and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class AppStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tavelo-appstorage-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root_ = pattern;
  }
  void TearDown() override {
    AppStorage::setDataFolder({});
    std::error_code ignored;
    fs::permissions(root_, fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }
  static mode_t modeOf(const fs::path& p) {
    struct stat info {};
    EXPECT_EQ(lstat(p.c_str(), &info), 0) << p;
    return info.st_mode & 07777;
  }
  fs::path root_;
};

TEST_F(AppStorageTest, DefaultFolderFollowsTheBaseDirectoryRules) {
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;  // empty: the user database's home, then .local/share/tavelo
  };
  const Case cases[] = {
      {"/data/xdg", "/home/u", "/data/xdg/tavelo"},
      {"relative/xdg", "/home/u", "/home/u/.local/share/tavelo"},
      {"", "/home/u", "/home/u/.local/share/tavelo"},
      {std::nullopt, "/home/u", "/home/u/.local/share/tavelo"},
      {std::nullopt, std::nullopt, ""},
      {std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    fs::path got = AppStorage::defaultDataFolder();
    if (c.expected.empty()) {
      EXPECT_TRUE(got.is_absolute()) << got;
      EXPECT_EQ(got.filename(), "tavelo");
      EXPECT_EQ(got.parent_path().filename(), "share");
    } else {
      EXPECT_EQ(got, fs::path(c.expected)) << c.xdg.value_or("(unset)");
    }
  }
}

TEST_F(AppStorageTest, SetFolderOverridesTheDefaultUntilCleared) {
  ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
  EXPECT_EQ(AppStorage::dataFolder(), fs::path("/data/xdg/tavelo"));
  AppStorage::setDataFolder(root_ / "app");
  EXPECT_EQ(AppStorage::dataFolder(), root_ / "app");
  AppStorage::setDataFolder("relative/data");
  EXPECT_EQ(AppStorage::dataFolder(), fs::current_path() / "relative/data");
  AppStorage::setDataFolder({});
  EXPECT_EQ(AppStorage::dataFolder(), fs::path("/data/xdg/tavelo"));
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
  ASSERT_EQ(chmod(wide.c_str(), 0755), 0);
  EXPECT_TRUE(AppStorage::ensureFolder(wide, true));
  EXPECT_EQ(modeOf(wide), 0700u);

  fs::path link = root_ / "link";
  fs::create_directory_symlink(wide, link);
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
