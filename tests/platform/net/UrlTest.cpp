/*
 * Checks percent-encoding, form encoding and the shortened form of addresses used in traces,
 * mostly from tables of input and expected text.
 */
#include "platform/net/Url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orvo::platform::net::FormField;
using orvo::platform::net::Url;

TEST(Url, EncodeComponentKeepsOnlyUnreservedCharacters) {
  // Encoding works on UTF-8 bytes, so "中" becomes three escapes. The string with a zero byte needs
  // its explicit length, or it would end at "a".
  const std::pair<std::string, std::string> cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},         {"a b", "a%20b"},
      {"&=+?/#%", "%26%3D%2B%3F%2F%23%25"}, {"中", "%E4%B8%AD"},
      {std::string("a\0b", 3), "a%00b"},    {"", ""},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Url::encodeComponent(plain), encoded);
    EXPECT_EQ(Url::decodeComponent(encoded), plain);
  }
}

TEST(Url, DecodeComponentLeavesMalformedEscapesAlone) {
  // Hex digits count in either case: 4a and 4A are both 'J'. A plus stays a plus here; only form
  // decoding turns it into a space.
  const std::pair<std::string, std::string> cases[] = {
      {"100%", "100%"}, {"%zz", "%zz"}, {"%4", "%4"}, {"%4a%4A", "JJ"}, {"a+b", "a+b"}};
  for (const auto& [encoded, plain] : cases) EXPECT_EQ(Url::decodeComponent(encoded), plain);
}

TEST(Url, FormsRoundTripAndDecodePlusAsSpace) {
  const std::vector<FormField> fields = {{"auid", "12"}, {"path", "a b/中.png"}, {"e", ""}};
  EXPECT_EQ(Url::encodeForm(fields), "auid=12&path=a%20b%2F%E4%B8%AD.png&e=");
  EXPECT_EQ(Url::decodeForm(Url::encodeForm(fields)), fields);
  // The empty piece between the two ampersands is skipped, and a name without '=' gets an empty
  // value. Splitting comes before unescaping, so %3D ends up as a value and not as a separator.
  EXPECT_EQ(Url::decodeForm("a=1+2&&flag&b=%3D"),
            (std::vector<FormField>{{"a", "1 2"}, {"flag", ""}, {"b", "="}}));
  EXPECT_TRUE(Url::decodeForm("").empty());
}

TEST(Url, TraceFormDropsUserInformationQueryAndFragment) {
  // The last row's length of 19 takes in the zero byte. Control characters and spaces come out
  // escaped, which keeps a traced address on one line.
  const std::pair<std::string, std::string> cases[] = {
      {"http://127.0.0.1:8080/amf3?uid=0.5", "http://127.0.0.1:8080/amf3"},
      {"https://user:pw@host/a/b?token=x#f", "https://host/a/b"},
      {"http://host?q=1", "http://host"},
      {"http://host#frag", "http://host"},
      {"images/a.png?x", "images/a.png"},
      {std::string("http://host/a\0b\nc d", 19), "http://host/a%00b%0Ac%20d"},
  };
  for (const auto& [url, traced] : cases) EXPECT_EQ(Url::traceForm(url), traced) << url;
}
