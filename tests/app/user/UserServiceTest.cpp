/*
 * Checks the user service without a server: sign-in replies are handed straight to loginComplete,
 * and the tests then read back the roles, the cached account and the merged dictionary. The
 * service keeps its state in statics, so the fixture clears it around each test and points the
 * app's storage at a temporary folder of its own. The ages, version, digest and agreement tests
 * call static functions directly and need no fixture.
 */
#include "teacher/user/UserService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "framework/ArrayList.h"
#include "framework/tools/Cache.h"
#include "framework/tools/DateUtil.h"
#include "platform/storage/AppStorage.h"
#include "platform/value/Record.h"
#include "teacher/user/PasswordUtil.h"

namespace fs = std::filesystem;
using orvo::framework::tools::Cache;
using orvo::framework::tools::DateUtil;
using orvo::platform::storage::AppStorage;
using orvo::platform::value::Record;
using orvo::platform::value::Value;
using orvo::teacher::user::PasswordUtil;
using orvo::teacher::user::UserService;

namespace {

Value table(std::initializer_list<Record::Entry> entries) { return Value(Record::make(entries)); }

// Parses a day such as "2020-01-10" with the same DateUtil the app uses, so the age cases can be
// written as plain text.
Value date(const char* text) {
  return DateUtil::unformatDate(Value(text).toString(), u"yyyy-MM-dd");
}

class UserServiceTest : public ::testing::Test {
 protected:
  // mkdtemp fills in the XXXXXX within the string itself, so root_ must be copied from it
  // afterwards. The storage folder is set before destory, so that anything it touches on disk lies
  // in the new folder. The two role flags are statics shared by the tests and are reset by hand.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tavelo-user-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root_ = pattern;
    AppStorage::setDataFolder(root_);
    UserService::destory();
    UserService::isManager = UserService::canManageOrg = false;
  }
  // The service is cleared while the folder still exists, and the folder is removed last. The
  // error_code overload keeps a failed removal from throwing out of TearDown.
  void TearDown() override {
    UserService::destory();
    AppStorage::setDataFolder({});
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Signs in with a reply carrying `dic`, as the road completes a sign-in.
  static void signIn(const Value& dic, const char* isManager = "0") {
    // The role defaults to "0", so a test that signs in again without naming one also clears both
    // manager flags.
    auto reply = Record::make({{u"id", Value(2)},
                               {u"username", Value("13800000002")},
                               {u"state", Value("正常")},
                               {u"is_manager", Value(isManager)},
                               {u"dic", dic}});
    UserService::loginComplete(Value("13800000002"), Value("0123456789abcdef0123456789abcdef"),
                               Value(reply), Value::null());
  }

  fs::path root_;
};

TEST_F(UserServiceTest, ACompletedSignInKeepsTheTypedDigestAndSetsTheRoles) {
  signIn(Value::null(), "1");
  EXPECT_TRUE(UserService::isManager);
  EXPECT_TRUE(UserService::canManageOrg);
  const auto cached = UserService::getCache();
  EXPECT_EQ(cached->get(u"username").toUtf8(), "13800000002");
  EXPECT_EQ(cached->get(u"password").toUtf8(), "0123456789abcdef0123456789abcdef");
  // Two entries means nothing else from the reply, such as its id or state, is kept with the
  // account.
  EXPECT_EQ(cached->size(), 2u);

  // A reply without a role keeps the flags; "0" clears both.
  UserService::loginComplete(Value("1"), Value("d"), Value(Record::make()), Value::null());
  EXPECT_TRUE(UserService::isManager);
  signIn(Value::null(), "0");
  EXPECT_FALSE(UserService::isManager);
  EXPECT_FALSE(UserService::canManageOrg);

  UserService::destory();
  EXPECT_TRUE(UserService::currentUser.isNull());
  EXPECT_TRUE(UserService::getCache()->empty());
  EXPECT_FALSE(UserService::isManager) << "sign-out leaves the flags as they were";
}

TEST_F(UserServiceTest, TheDictionaryMergesWholeTablesAndOutlivesSignOut) {
  // The dictionary's shape is a version beside data, and data maps a table name to a table of id
  // and label. Ids are text keys, yet a lookup with the number 3 and one with the text "3" reach
  // the same entry.
  signIn(table({{u"version", Value(3)},
                {u"data", table({{u"关系", table({{u"1", Value("爸爸")}, {u"3", Value("爷爷")}})},
                                 {u"培训模式", table({{u"2", Value("体验课")}})}})}}));
  EXPECT_EQ(UserService::getDicValue(Value("关系"), Value(3)), u"爷爷");
  EXPECT_EQ(UserService::getDicValue(Value("关系"), Value("3")), u"爷爷");
  EXPECT_EQ(UserService::getDicValue(Value("没有"), Value(3)), u"");
  EXPECT_EQ(UserService::getDicId(Value("关系"), Value("爸爸")), 1);
  // An id of 0 means no such label, just as an empty text means no such id or table.
  EXPECT_EQ(UserService::getDicId(Value("关系"), Value("")), 0);

  // A delta carrying one table replaces that table whole; the others stay.
  signIn(table({{u"version", Value(4)},
                {u"data", table({{u"关系", table({{u"1", Value("父亲")}})}})}}));
  // Id 3 was only in the earlier version of the table. It would still answer 爷爷 if the two were
  // merged entry by entry.
  EXPECT_EQ(UserService::getDicValue(Value("关系"), Value(3)), u"");
  EXPECT_EQ(UserService::getDicValue(Value("关系"), Value(1)), u"父亲");
  EXPECT_EQ(UserService::getDicValue(Value("培训模式"), Value(2)), u"体验课");

  UserService::destory();
  EXPECT_EQ(UserService::getDicValue(Value("培训模式"), Value(2)), u"") << "memory is cleared";
  // Read through Cache because the service's own copy is now empty. The version is 4, so the
  // second sign-in was the one stored.
  const auto stored = Cache::getCache(Value("orvo.plim.dic"), Value("Dic"));
  EXPECT_EQ(stored->get(u"version").toNumber(), 4) << "the stored dictionary stays";
}

TEST_F(UserServiceTest, DictionaryListsSortIdsAsNumbers) {
  signIn(table(
      {{u"version", Value(1)},
       {u"data",
        table({{u"t", table({{u"2", Value("b")}, {u"10", Value("c")}, {u"1", Value("a")}})}})}}));
  // As numbers the ids sort 1, 2, 10; as text they would sort 1, 10, 2, and the last entry would
  // not be 10. getDicList gives the ids as integers, getDicList2 as strings.
  const auto list = UserService::getDicList(Value("t"));
  ASSERT_EQ(list->length(), 3);
  EXPECT_EQ(list->getItemAt(0).get(u"value").toNumber(), 1);
  EXPECT_TRUE(list->getItemAt(0).get(u"value").isInt());
  EXPECT_EQ(list->getItemAt(2).get(u"value").toNumber(), 10);
  const auto list2 = UserService::getDicList2(Value("t"));
  EXPECT_TRUE(list2->getItemAt(2).get(u"value").isString());
  EXPECT_EQ(list2->getItemAt(2).get(u"label").toUtf8(), "c");
  // The labels are not sorted by id: b, c, a is the order in which 2, 10 and 1 were given.
  EXPECT_EQ(UserService::getDicLabelList(Value("t"))->join(u","), u"b,c,a");
  EXPECT_EQ(UserService::getDicList(Value("missing"))->length(), 0);
}

// When the day of the month has not been reached, one month is taken back as 30 days: 25 January
// to 10 March is 2 months less 15 days, so 1 month and 15 days. 31 January to 1 February comes to
// 0 months and 0 days, shown as 0岁. From one year on the days are dropped, and without hasDay only
// the largest unit stays. A birthday after now also gives 0岁.
TEST(UserServiceAges, AgeTextsFollowThirtyDayMonths) {
  const struct {
    const char* birthday;
    const char* now;
    bool hasDay;
    const char16_t* text;
  } cases[] = {
      {"2020-01-10", "2020-03-25", true, u"2个月+15天"},
      {"2020-01-10", "2020-03-25", false, u"2个月"},
      {"2020-01-25", "2020-03-10", true, u"1个月+15天"},
      {"2020-01-05", "2020-01-20", true, u"15天"},
      {"2020-01-05", "2020-01-20", false, u"0岁"},
      {"2020-01-20", "2020-01-05", true, u"0岁"},
      {"2020-05-10", "2023-05-10", true, u"3岁"},
      {"2020-01-10", "2023-05-20", true, u"3岁+4个月"},
      {"2020-01-10", "2023-05-20", false, u"3岁"},
      {"2020-01-31", "2020-02-01", true, u"0岁"},
      {"2020-05-10", "2021-05-10", true, u"1岁"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UserService::getAgeText(date(c.birthday), date(c.now), c.hasDay), c.text)
        << c.birthday << " " << c.now;
  EXPECT_EQ(UserService::getAgeText(Value::null(), date("2020-01-01")), u"");
  EXPECT_EQ(UserService::getAgeText2(Value("2020-01-10 08:00:00"), Value("2020-03-25 09:00:00")),
            u"2个月+15天");

  EXPECT_EQ(UserService::getAgeTextByMonth(0), u"0月");
  EXPECT_EQ(UserService::getAgeTextByMonth(8), u"8月");
  EXPECT_EQ(UserService::getAgeTextByMonth(12), u"1岁");
  EXPECT_EQ(UserService::getAgeTextByMonth(30), u"2岁6月");
  // Reads each text back into months. This covers whole years, where 12 is written 1岁 with no
  // month part, and mixed ones, where 30 is 2岁6月 and returns as 2 × 12 + 6.
  for (int n = 0; n < 200; ++n)
    EXPECT_EQ(UserService::getMonthAge2(Value(UserService::getAgeTextByMonth(n))), n);
  EXPECT_EQ(UserService::getMonthAge2(Value("3岁")), 36);
  EXPECT_EQ(UserService::getMonthAge2(Value("abc")), 0);
  EXPECT_EQ(UserService::getMonthAge2(Value("x岁y月")), 0);
}

// Compared as text, 1.0.10 would come before 1.0.9, since "1" sorts before "9". A version that
// runs out of parts first is the older one, as with 1.0 and 1.0.1, and equal versions are not
// older.
TEST(UserServiceVersions, VersionPartsCompareAsNumbers) {
  const struct {
    const char16_t* mine;
    const char16_t* theirs;
    bool older;
  } cases[] = {
      {u"1.0.4", u"1.0.5", true},  {u"1.0.9", u"1.0.10", true}, {u"1.0.10", u"1.0.9", false},
      {u"1.0.4", u"1.0.4", false}, {u"1.0", u"1.0.1", true},    {u"2.0", u"1.9.9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(UserService::isOlderVersion(c.mine, c.theirs), c.older);
}

TEST(UserServiceDigest, TheSignInDigestSaltsTheStoredDigest) {
  // The salt is static state, so it has to be in place before the first digest is made.
  PasswordUtil::overrideSalt(u"abc123salt999");
  // MD5("13800000002" + "abc123salt999" + "d47674ac2c7e54972b55dccb0338e717")
  const std::u16string digest =
      PasswordUtil::getPassword(Value("13800000002"), Value("d47674ac2c7e54972b55dccb0338e717"));
  EXPECT_EQ(digest.size(), 32u);
  // The account name goes into the digest exactly as written, so the same number with a country
  // prefix gives a different one.
  EXPECT_NE(digest, PasswordUtil::getPassword(Value("+8613800000002"),
                                              Value("d47674ac2c7e54972b55dccb0338e717")));
  PasswordUtil::overrideSalt(u"");
}

TEST(UserServiceProtocol, TheAgreementIsSeventyFiveLinesNamingTheOperator) {
  const std::u16string text = UserService::getProtocol();
  // 74 line breaks separate 75 lines, so the text must not end with a break of its own.
  EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 74);
  EXPECT_NE(text.find(u"Ravuno"), std::u16string::npos);
  EXPECT_NE(text.find(u"7.10"), std::u16string::npos);
}

}  // namespace
