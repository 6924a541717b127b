#pragma once

#include <string>
#include <string_view>

#include "platform/value/Instance.h"
#include "platform/value/Value.h"

namespace orvo::framework::tools {

// The MD5 digest (RFC 1321) of a text, written as 32 lower-case hexadecimal digits.
//
// The digested bytes are the low eight bits of each UTF-16 unit of the text, in order: an
// ASCII text digests as its ASCII bytes, and any other unit keeps only its low byte (U+4E2D
// contributes 0x2D). The server forms password digests from the same bytes, so this must not
// change to UTF-8.
class MD5 : public platform::value::Instance {
 public:
  static constexpr char16_t kClassPath[] = u"orvo.framework.tools.MD5";

  // A text (or any value but null and undefined, taken as its text) gives its digest text.
  // Null and undefined give null: the absence of a text has no digest, and answering the
  // digest of "" instead would pass for the digest of an empty password.
  static platform::value::Value getMD5(const platform::value::Value& s);
  // The same as getMD5.
  platform::value::Value _getMD5(const platform::value::Value& s) const;

  std::u16string classPath() const override { return kClassPath; }
};

}  // namespace orvo::framework::tools
