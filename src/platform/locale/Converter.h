#pragma once

#include <optional>
#include <string>
#include <string_view>

struct UConverter;

namespace orvo::platform::locale {

// Encodes texts into a legacy character set ("GB2312", "Big5", ...). Owns its ICU
// converter; encoding resets it, so one instance serves any number of texts, on one
// thread at a time.
class Converter {
 public:
  // The converter for the character set named `charset` (an ICU converter name or alias).
  explicit Converter(const std::string& charset);
  ~Converter();
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Whether ICU knows the character set; an unknown one encodes nothing.
  bool valid() const { return handle_ != nullptr; }

  // The bytes of `text` in the character set, or nothing when any character of it has no
  // exact mapping there (no substitution, no best-fit fallback; a lone surrogate has none).
  std::optional<std::string> encode(std::u16string_view text);

 private:
  UConverter* handle_ = nullptr;
};

}  // namespace orvo::platform::locale
