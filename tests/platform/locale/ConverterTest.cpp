#include "platform/locale/Converter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using orvo::platform::locale::Converter;

namespace {

TEST(Converter, EncodesGb2312Exactly) {
  Converter gb("GB2312");
  ASSERT_TRUE(gb.valid());
  EXPECT_EQ(gb.encode(u"张三A"), std::optional<std::string>("\xD5\xC5\xC8\xFD"
                                                            "A"));
  EXPECT_EQ(gb.encode(u"啊"), std::optional<std::string>("\xB0\xA1"));
  EXPECT_EQ(gb.encode(u""), std::optional<std::string>(""));
  // The converter is reset between texts.
  EXPECT_EQ(gb.encode(u"座"), std::optional<std::string>("\xD7\xF9"));
}

TEST(Converter, CharactersOutsideTheSetEncodeToNothing) {
  Converter gb("GB2312");
  // 镕 is in GBK but not in GB2312; € and emoji are in neither; a lone surrogate is no
  // character. None may come back as a substitute or a best-fit byte.
  for (std::u16string text :
       {std::u16string(u"镕"), std::u16string(u"€"), std::u16string(u"\U0001F600"),
        std::u16string(1, char16_t(0xDC00)), std::u16string(u"a") + char16_t(0xD800)})
    EXPECT_EQ(gb.encode(text), std::nullopt);
  EXPECT_EQ(gb.encode(u"ok"), std::optional<std::string>("ok"));
}

TEST(Converter, AnUnknownCharsetEncodesNothing) {
  Converter none("no-such-charset");
  EXPECT_FALSE(none.valid());
  EXPECT_EQ(none.encode(u"a"), std::nullopt);
}

}  // namespace
