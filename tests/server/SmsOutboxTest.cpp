/*
 * Sends codes through a started server's SMS outbox, then checks what lands in the outbox file,
 * with which permissions, and what the server logs about it. GoogleTest builds a new fixture for
 * each test, so every test gets its own harness, started in SetUp before the body runs. File
 * contents and mode bits are read back from disk rather than asked of the outbox.
 */
#include "server/sms/SmsOutbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "ServerHarness.h"

using namespace orvo::server;

namespace {

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

mode_t modeOf(const std::filesystem::path& p) {
  // Zeroed first, so a file that cannot be examined reports mode 0 and fails a comparison with
  // 0600.
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

class SmsOutboxTest : public ::testing::Test {
 protected:
  void SetUp() override { harness.start(); }
  ServerHarness harness;
};

TEST_F(SmsOutboxTest, CodesGoToAnOwnerOnlyFileAndTheLogNeverShowsThem) {
  const mode_t old = ::umask(0);  // even a permissive umask makes no wider file
  harness.server().sms().sendSms("13812345678", "482913");
  ::umask(old);
  const auto file = harness.server().sms().file();
  EXPECT_EQ(modeOf(file), 0600u);
  harness.server().sms().sendSms("+8613900001111", "A1B2");
  const std::string outbox = readAll(file);
  // The leading space and the newline pin the number and the code as the last two fields of one
  // line.
  EXPECT_NE(outbox.find(" 13812345678 482913\n"), std::string::npos);
  EXPECT_NE(outbox.find(" +8613900001111 A1B2\n"), std::string::npos);

  int notices = 0;
  for (const auto& line : harness.logLines()) {
    EXPECT_EQ(line.find("482913"), std::string::npos) << line;
    EXPECT_EQ(line.find("A1B2"), std::string::npos) << line;
    // These are the last eight digits of the number; the masked form 138****5678 does not contain
    // them.
    EXPECT_EQ(line.find("12345678"), std::string::npos) << line;
    if (line.find("sms: a verification code went to 138****5678") != std::string::npos) ++notices;
  }
  // The second number does not end in 5678, so its notice does not count here.
  EXPECT_EQ(notices, 1);
}

TEST_F(SmsOutboxTest, AnOutboxMadeWiderIsNarrowedBeforeTheNextCode) {
  const auto file = harness.server().sms().file();
  { std::ofstream(file) << ""; }
  ::chmod(file.c_str(), 0644);
  harness.server().sms().sendSms("13812345678", "1234");
  EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(SmsOutboxTest, NumbersAndCodesThatCouldForgeLinesAreRefused) {
  auto& sms = harness.server().sms();
  // The last number has 21 digits; the one with a newline would otherwise start a second outbox
  // line.
  for (const char* mobile : {"", "1234", "138 1234 5678", "13812345678\n13800000000", "abc12345",
                             "123456789012345678901"})
    EXPECT_THROW(sms.sendSms(mobile, "1234"), std::invalid_argument) << mobile;
  for (const char* code : {"", "12 34", "1234\n5678", "12345678901234567", "12;34"})
    EXPECT_THROW(sms.sendSms("13812345678", code), std::invalid_argument) << code;
  // Refusal comes before any write, so not even an empty outbox is left behind.
  EXPECT_FALSE(std::filesystem::exists(sms.file()));
}

TEST(SmsOutboxMask, KeepsOnlyTheEnds) {
  EXPECT_EQ(sms::SmsOutbox::masked("13812345678"), "138****5678");
  // Keeping three leading and four trailing characters would show a five-character number whole,
  // so it is starred throughout.
  EXPECT_EQ(sms::SmsOutbox::masked("12345"), "*****");
}

}  // namespace
