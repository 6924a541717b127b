/*
 * Checks file writes that either replace the whole target or leave the old one as it was, and
 * reads that tell success, a missing file and a failure apart. Each test works in its own
 * temporary folder, created in SetUp and deleted in TearDown. Listing that folder after a write
 * shows whether a temporary file was left behind.
 */
#include "platform/file/AtomicFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/storage/FileSizeCap.h"

namespace orvo::platform::file {

using storage::FileSizeCap;
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so it needs a writable string. Afterwards
    // pattern holds the path of the new folder.
    std::string pattern = (fs::temp_directory_path() / "tavelo-atomic-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir_ = pattern;
  }
  void TearDown() override {
    // The overload that takes an error code does not throw for a failed removal, so cleanup cannot
    // hide the test's own result.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // Names in the folder, to see that no temporary file is left behind.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    // The directory iterator gives names in no fixed order, so they are sorted to compare with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

TEST_F(AtomicFileTest, WriteReplacesTheWholeFileOwnerOnly) {
  fs::path path = dir_ / "entry";
  // The longer text goes first on purpose: a write over the old bytes without truncation would
  // leave its tail after "second".
  ASSERT_TRUE(AtomicFile::write(path, bytesOf("first, longer content")));
  ASSERT_TRUE(AtomicFile::write(path, bytesOf("second")));
  auto got = AtomicFile::read(path, 1024);
  EXPECT_EQ(got.status, AtomicFile::Status::Ok);
  EXPECT_EQ(got.bytes, bytesOf("second"));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask drops the file type bits. 0600 is read and write for the owner and nothing for group
  // or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(entries(), std::vector<std::string>{"entry"});

  // Empty content is a valid file: reading it gives Ok with no bytes, not Missing.
  ASSERT_TRUE(AtomicFile::write(path, {}));
  got = AtomicFile::read(path, 1024);
  EXPECT_EQ(got.status, AtomicFile::Status::Ok);
  EXPECT_TRUE(got.bytes.empty());
}

TEST_F(AtomicFileTest, FailedWriteKeepsThePreviousFileAndLeavesNoTemporary) {
  fs::path path = dir_ / "entry";
  ASSERT_TRUE(AtomicFile::write(path, bytesOf("previous")));
  std::string error;
  {
    // The cap makes the 100000-byte write fail partway. The block ends its lifetime before the
    // checks and writes that follow.
    FileSizeCap cap(4096);
    EXPECT_FALSE(AtomicFile::write(path, std::vector<uint8_t>(100000, 'x'), &error));
  }
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(AtomicFile::read(path, 1024).bytes, bytesOf("previous"));
  EXPECT_EQ(entries(), std::vector<std::string>{"entry"});

  // A folder in the way of the rename.
  fs::path blocked = dir_ / "blocked";
  fs::create_directory(blocked);
  // A file cannot be renamed over a folder, so this failure comes at the last step, when the
  // temporary already exists and has to be removed.
  EXPECT_FALSE(AtomicFile::write(blocked, bytesOf("x")));
  EXPECT_TRUE(fs::is_directory(blocked));
  EXPECT_EQ(entries(), (std::vector<std::string>{"blocked", "entry"}));

  EXPECT_FALSE(AtomicFile::write(dir_ / "missing-folder" / "entry", bytesOf("x")));
}

TEST_F(AtomicFileTest, ReadTellsMissingFromUnreadable) {
  EXPECT_EQ(AtomicFile::read(dir_ / "none", 1024).status, AtomicFile::Status::Missing);
  // A folder exists but cannot be read as a file, so the answer is Failed and not Missing.
  EXPECT_EQ(AtomicFile::read(dir_, 1024).status, AtomicFile::Status::Failed);

  fs::path big = dir_ / "big";
  ASSERT_TRUE(AtomicFile::write(big, std::vector<uint8_t>(2000, 'x')));
  // The limit is inclusive: 2000 bytes are refused under 1999 and accepted under 2000. A refused
  // read returns no partial bytes.
  auto got = AtomicFile::read(big, 1999);
  EXPECT_EQ(got.status, AtomicFile::Status::Failed);
  EXPECT_TRUE(got.bytes.empty());
  EXPECT_EQ(AtomicFile::read(big, 2000).bytes.size(), 2000u);

  fs::path link = dir_ / "link";
  // The target would fit in 4096 bytes, so the failure comes from the path being a symbolic link.
  fs::create_symlink(big, link);
  EXPECT_EQ(AtomicFile::read(link, 4096).status, AtomicFile::Status::Failed);
}

}  // namespace
}  // namespace orvo::platform::file
