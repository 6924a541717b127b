#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvo::platform::amf3 {

// The wire's UTF-8 <-> the model's UTF-16.

// Decodes n bytes of UTF-8 at p into out (replacing its content). Besides standard UTF-8 it
// accepts the forms Java-based AMF writers produce: NUL as C0 80, and a supplementary
// character as its two surrogates each written in 3 bytes. Anything else that is malformed
// (stray continuation bytes, other overlong forms, lone surrogates, truncated sequences)
// becomes U+FFFD, one per bad lead byte. Never makes more units than there are bytes.
void decodeWireText(const uint8_t* p, size_t n, std::u16string& out);

// Bytes of the standard UTF-8 form of s, a lone surrogate counted as U+FFFD.
size_t wireTextLength(std::u16string_view s);
// Writes that form into o, which has room for wireTextLength(s) bytes; answers the end.
uint8_t* encodeWireText(std::u16string_view s, uint8_t* o);

}  // namespace orvo::platform::amf3
