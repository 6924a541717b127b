/*
 * Checks how POSIX locale names become ids of language and territory, first with names passed in
 * directly and then through the LANG environment variable.
 */
#include "platform/locale/DeviceLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using orvo::platform::locale::DeviceLocale;

namespace {

TEST(DeviceLocale, PosixNamesGiveLanguageAndTerritory) {
  // The codeset after the dot and the modifier after the @ are dropped, also when both are
  // present. A language without territory stays as it is.
  struct Case {
    const char* posix;
    const char* id;
  } cases[] = {
      {"zh_CN.UTF-8", "zh_CN"}, {"en_US.UTF-8", "en_US"},          {"zh_TW", "zh_TW"},
      {"de_DE@euro", "de_DE"},  {"zh_CN.GB18030@stroke", "zh_CN"}, {"ja", "ja"},
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceLocale::fromPosix(c.posix), c.id) << c.posix;
}

TEST(DeviceLocale, NoNamedLocaleOrAnOddNameMeansZhCn) {
  for (const char* posix : {"", "C", "POSIX", "C.UTF-8", "POSIX.UTF-8", ".UTF-8", "../../etc/x",
                            "zh CN", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"})
    EXPECT_EQ(DeviceLocale::fromPosix(posix), "zh_CN") << posix;
}

TEST(DeviceLocale, FollowsLang) {
  const char* saved = std::getenv("LANG");
  // Copies the value, because the pointer from getenv may no longer hold after the setenv calls
  // below.
  std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;

  setenv("LANG", "en_GB.UTF-8", 1);
  EXPECT_EQ(DeviceLocale::name(), "en_GB");
  setenv("LANG", "C", 1);
  // name() must follow each change of LANG within the same process.
  EXPECT_EQ(DeviceLocale::name(), "zh_CN");
  unsetenv("LANG");
  EXPECT_EQ(DeviceLocale::name(), "zh_CN");

  // If LANG was not set before, the unsetenv above has already restored that state.
  if (previous) setenv("LANG", previous->c_str(), 1);
}

}  // namespace
