#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvo::server::http {

// Percent-decoding as the server's endpoints need it: strict, so that a malformed escape is
// refused rather than passed on half-decoded.
class UrlCoding {
 public:
  // Decodes %XX escapes (and "+" as a space when `plusIsSpace`, the form rule). nullopt when
  // a "%" is not followed by two hex digits.
  static std::optional<std::string> percentDecode(std::string_view text, bool plusIsSpace);
  // The raw query of a request target: what follows its first "?", or "" when none.
  static std::string_view queryOf(std::string_view target);
  // The raw path of a request target: what precedes its first "?".
  static std::string_view pathOf(std::string_view target);
};

}  // namespace orvo::server::http
