#include "platform/text/detail/Utf16ByteMap.h"

#include <gtest/gtest.h>

#include <vector>

using orvo::platform::text::detail::Utf16ByteMap;

namespace {

struct MapCase {
  const char* name;
  std::u16string text;
  char32_t mask;
  std::string utf8;
  std::vector<int32_t> byteOfUnit;  // for units 0..length
};

TEST(Utf16ByteMap, MapsEveryUnitToTheByteOffsetOfItsCharacter) {
  const MapCase cases[] = {
      {"empty", u"", 0, "", {0}},
      {"ascii", u"ab", 0, "ab", {0, 1, 2}},
      // 中 and 文 take three bytes each.
      {"cjk", u"a中文", 0, "a\xE4\xB8\xAD\xE6\x96\x87", {0, 1, 4, 7}},
      // 😀 is a surrogate pair: both units map to the character's first byte.
      {"surrogate pair",
       u"a\U0001F600b",
       0,
       "a\xF0\x9F\x98\x80"
       "b",
       {0, 1, 1, 5, 6}},
      {"pair then cjk", u"\U00020000中", 0, "\xF0\xA0\x80\x80\xE4\xB8\xAD", {0, 0, 4, 7}},
      // Lone surrogates and NUL reach Pango as U+FFFD, one unit each.
      {"lone high",
       std::u16string(u"a") + char16_t(0xD800) + u"b",
       0,
       "a\xEF\xBF\xBD"
       "b",
       {0, 1, 4, 5}},
      {"lone low", std::u16string(1, char16_t(0xDC00)), 0, "\xEF\xBF\xBD", {0, 3}},
      {"nul", std::u16string(1, u'\0') + u"x", 0, "\xEF\xBF\xBDx", {0, 3, 4}},
      // A mask replaces every character, a pair included, by one mask character.
      {"masked", u"a中\U0001F600", U'*', "***", {0, 1, 2, 2, 3}},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Utf16ByteMap map(c.text, c.mask);
    EXPECT_EQ(map.utf8(), c.utf8);
    ASSERT_EQ(map.unitCount(), static_cast<int32_t>(c.text.size()));
    for (size_t u = 0; u < c.byteOfUnit.size(); ++u) {
      EXPECT_EQ(map.byteOf(static_cast<int32_t>(u)), c.byteOfUnit[u]) << "unit " << u;
    }
  }
}

TEST(Utf16ByteMap, MapsBytesBackToTheFirstUnitOfTheirCharacter) {
  Utf16ByteMap map(u"a\U0001F600中b");  // bytes: a=0, 😀=1..4, 中=5..7, b=8, end=9
  const struct {
    int32_t byte;
    int32_t unit;
  } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {2, 1}, {4, 1}, {5, 3}, {7, 3}, {8, 4}, {9, 5}, {99, 5}};
  for (const auto& c : cases) EXPECT_EQ(map.unitOf(c.byte), c.unit) << "byte " << c.byte;
}

TEST(Utf16ByteMap, RoundTripsEveryCharacterBoundaryAndClampsOutsideTheText) {
  const std::u16string text = u"Hi，世界\U0001F44D\U0001F3FD!\n第二行";
  Utf16ByteMap map(text);
  for (int32_t u = 0; u <= map.unitCount(); ++u) {
    const bool insidePair = u > 0 && u < map.unitCount() && text[u] >= 0xDC00 && text[u] <= 0xDFFF;
    EXPECT_EQ(map.unitOf(map.byteOf(u)), insidePair ? u - 1 : u) << "unit " << u;
  }
  EXPECT_EQ(map.byteOf(-1), 0);
  EXPECT_EQ(map.byteOf(1000), static_cast<int32_t>(map.utf8().size()));
}

}  // namespace
