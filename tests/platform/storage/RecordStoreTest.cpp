/*
 * Drives the two record stores, local and protected, through real files under a temporary data
 * folder. A record's name is turned into one escaped file name, and its bytes go into a file of
 * that name in the store's own folder, wrapped so that damage can be told from good content. The
 * tests plant bad files or provoke failed writes, then look at the read result, the files left on
 * disk and the captured trace. Both stores follow the process-wide data folder, which the fixture
 * sets before each test and clears afterwards.
 */
#include "platform/storage/RecordStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/debug/Trace.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/FileSizeCap.h"

namespace orvo::platform::storage {
namespace {

namespace fs = std::filesystem;
using debug::TraceCapture;

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// A file that cannot be opened gives an empty vector, the same as a file with no content.
std::vector<uint8_t> fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes straight to the path without going through a store, which lets a test plant damaged
// content. Truncation matters: a shorter array must not keep the tail of the old file.
void putFileBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The mask keeps the permission bits and drops the file type, so a regular file's 0100600 gives
// 0600.
mode_t modeOf(const fs::path& p) {
  struct stat info {};
  EXPECT_EQ(lstat(p.c_str(), &info), 0) << p;
  return info.st_mode & 07777;
}

class RecordStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tavelo-records-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root_ = pattern;
    // This folder is only named here, not created, so the first write of a test has to make it.
    data_ = root_ / "data";
    AppStorage::setDataFolder(data_);
  }
  void TearDown() override {
    AppStorage::setDataFolder({});
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // Every file below the temporary root, relative to it.
  std::set<std::string> allFiles() const {
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      // Anything that is not a folder counts, including a temporary file left behind by a write,
      // so comparing the whole set also shows that nothing extra remains.
      if (!e.is_directory()) files.insert(fs::relative(e.path(), root_).string());
    }
    return files;
  }
  fs::path root_;
  fs::path data_;
};

TEST_F(RecordStoreTest, RecordsRoundTripInTheirOwnStores) {
  const auto& local = RecordStore::local();
  const auto& secure = RecordStore::protectedStore();
  EXPECT_FALSE(local.read(u"orvo.plim.dic/Dic"));
  ASSERT_TRUE(local.write(u"orvo.plim.dic/Dic", bytesOf("dictionary")));
  ASSERT_TRUE(secure.write(u"orvo.teacher.user.UserService/user", bytesOf("sign-in")));
  EXPECT_EQ(local.read(u"orvo.plim.dic/Dic"), bytesOf("dictionary"));
  EXPECT_EQ(secure.read(u"orvo.teacher.user.UserService/user"), bytesOf("sign-in"));
  // Each store sees only its own records.
  EXPECT_FALSE(local.read(u"orvo.teacher.user.UserService/user"));
  EXPECT_FALSE(secure.read(u"orvo.plim.dic/Dic"));
  EXPECT_EQ(allFiles(), (std::set<std::string>{
                            "data/records/orvo.plim.dic%2FDic.rec",
                            "data/protected/orvo.teacher.user.UserService%2Fuser.rec",
                        }));
  // An empty record is still a record: it overwrites the dictionary and reads back as an empty
  // vector, not as absent.
  ASSERT_TRUE(local.write(u"orvo.plim.dic/Dic", {}));
  EXPECT_EQ(local.read(u"orvo.plim.dic/Dic"), std::vector<uint8_t>());
}

TEST_F(RecordStoreTest, ProtectedStoreIsOwnerOnly) {
  const auto& secure = RecordStore::protectedStore();
  ASSERT_TRUE(secure.write(u"s/user", bytesOf("secret")));
  EXPECT_EQ(modeOf(secure.folder()), 0700u);
  EXPECT_EQ(modeOf(secure.folder() / RecordStore::fileNameFor(u"s/user")), 0600u);
  // A folder found widened is narrowed again at the next write.
  ASSERT_EQ(chmod(secure.folder().c_str(), 0755), 0);
  ASSERT_TRUE(secure.write(u"s/user", bytesOf("secret 2")));
  EXPECT_EQ(modeOf(secure.folder()), 0700u);
  EXPECT_EQ(modeOf(secure.folder() / RecordStore::fileNameFor(u"s/user")), 0600u);
}

TEST_F(RecordStoreTest, FileNamesAreOneToOneAndStayInTheFolder) {
  // The percent sign is itself escaped, which keeps "a%2Fb" (a%252Fb) apart from "a/b" (a%2Fb). A
  // dot is escaped only at the start, so "../../x" becomes "%2E.%2F..%2Fx" and cannot climb out of
  // the folder. Units beyond ASCII take the longer %uXXXX form. An empty result means that the
  // name cannot be stored, as for the empty name and the one of 300 characters.
  const std::pair<std::u16string, std::string> names[] = {
      {u"orvo.teacher.user.UserService/user", "orvo.teacher.user.UserService%2Fuser.rec"},
      {u"a%2Fb", "a%252Fb.rec"},
      {u"..", "%2E..rec"},
      {u".", "%2E.rec"},
      {u".hidden", "%2Ehidden.rec"},
      {u"../../x", "%2E.%2F..%2Fx.rec"},
      {u"/etc/passwd", "%2Fetc%2Fpasswd.rec"},
      {std::u16string(u"a\0b", 3), "a%00b.rec"},
      {u"字典/Dic", "%u5B57%u5178%2FDic.rec"},
      {u"a b\\c", "a%20b%5Cc.rec"},
      {u"", ""},
      {std::u16string(300, u'x'), ""},
  };
  for (const auto& [name, file] : names) EXPECT_EQ(RecordStore::fileNameFor(name), file);

  const auto& local = RecordStore::local();
  std::set<std::vector<uint8_t>> stored;
  for (const auto& [name, file] : names) {
    // Each UTF-16 unit is cut to its low byte, so 5B57 5178 is stored as 57 78. That is enough, as
    // the contents only have to differ from one another.
    std::vector<uint8_t> content(name.begin(), name.end());
    EXPECT_EQ(local.write(name, content), !file.empty());
    if (!file.empty()) stored.insert(content);
  }
  // Every record is a file directly in the store's folder, each its own.
  std::set<std::string> files = allFiles();
  // Ten of the twelve names can be stored. Two names sharing a file would leave fewer files than
  // distinct contents.
  EXPECT_EQ(files.size(), stored.size());
  for (const auto& f : files) EXPECT_EQ(fs::path(f).parent_path(), "data/records") << f;
  // Reading back starts only after all the writes, so a record overwritten by a later name would
  // show.
  for (const auto& [name, file] : names) {
    if (file.empty()) continue;
    EXPECT_EQ(local.read(name), std::vector<uint8_t>(name.begin(), name.end()));
  }
}

TEST_F(RecordStoreTest, DamagedFilesReadAsAbsentWithATraceLine) {
  const auto& secure = RecordStore::protectedStore();
  const std::u16string name = u"orvo.teacher.user.UserService/user";
  ASSERT_TRUE(secure.write(name, bytesOf("13800000000 secretdigest")));
  fs::path file = secure.folder() / RecordStore::fileNameFor(name);
  const std::vector<uint8_t> good = fileBytes(file);

  auto truncated = good;
  truncated.resize(good.size() - 3);
  auto flipped = good;
  // Changes one bit of the last byte and leaves the length as it was, so a length check alone
  // would not notice it.
  flipped.back() ^= 0x01;
  auto badMagic = good;
  badMagic[0] = 'X';
  auto extended = good;
  extended.push_back(0);
  const std::vector<uint8_t> damaged[] = {truncated,          flipped, badMagic, extended,
                                          bytesOf("garbage"), {}};
  for (const auto& bytes : damaged) {
    putFileBytes(file, bytes);
    // Starts a new capture for each damaged file, so a line traced for an earlier one cannot
    // satisfy the check. The trace must name the record but not reveal its content.
    TraceCapture trace;
    EXPECT_FALSE(secure.read(name)) << bytes.size();
    EXPECT_TRUE(trace.contains(name));
    EXPECT_FALSE(trace.contains(u"secret"));
  }
  // A folder where the file should be.
  fs::remove(file);
  fs::create_directory(file);
  TraceCapture trace;
  EXPECT_FALSE(secure.read(name));
  EXPECT_TRUE(trace.contains(name));
}

TEST_F(RecordStoreTest, FailedWriteKeepsThePreviousRecord) {
  const auto& local = RecordStore::local();
  ASSERT_TRUE(local.write(u"c/n", bytesOf("previous")));
  {
    TraceCapture trace;
    // The new record of 100000 bytes is far above the 4096 allowed, so the write starts and then
    // fails. The inner scope lifts the cap before the old record is read.
    FileSizeCap cap(4096);
    EXPECT_FALSE(local.write(u"c/n", std::vector<uint8_t>(100000, 'x')));
    EXPECT_TRUE(trace.contains(u"c/n"));
  }
  EXPECT_EQ(local.read(u"c/n"), bytesOf("previous"));
  EXPECT_EQ(allFiles(), std::set<std::string>{"data/records/c%2Fn.rec"});
}

TEST_F(RecordStoreTest, UnusableDataFolderStoresNothing) {
  putFileBytes(root_ / "file", bytesOf("x"));
  // A regular file stands where a parent folder is needed, so no folder can be created below it,
  // whatever rights the process has.
  AppStorage::setDataFolder(root_ / "file" / "data");
  TraceCapture trace;
  EXPECT_FALSE(RecordStore::local().write(u"c/n", bytesOf("x")));
  EXPECT_FALSE(RecordStore::protectedStore().write(u"c/n", bytesOf("x")));
  EXPECT_FALSE(RecordStore::local().read(u"c/n"));
  EXPECT_TRUE(trace.contains(u"c/n"));
}

}  // namespace
}  // namespace orvo::platform::storage
