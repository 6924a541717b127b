#include "platform/locale/Converter.h"

#include <unicode/ucnv.h>

#include <climits>

#include "platform/debug/Trace.h"

namespace orvo::platform::locale {

Converter::Converter(const std::string& charset) {
  UErrorCode status = U_ZERO_ERROR;
  handle_ = ucnv_open(charset.c_str(), &status);
  if (U_SUCCESS(status)) {
    // Unmappable characters stop the conversion instead of becoming a substitute byte.
    ucnv_setFromUCallBack(handle_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFallback(handle_, false);
  }
  if (U_FAILURE(status)) {
    if (handle_) ucnv_close(handle_);
    handle_ = nullptr;
    debug::Trace::write("encoding: no converter for " + charset + ": " + u_errorName(status));
  }
}

Converter::~Converter() {
  if (handle_) ucnv_close(handle_);
}

std::optional<std::string> Converter::encode(std::u16string_view text) {
  if (!handle_) return std::nullopt;
  if (text.empty()) return std::string();
  const size_t maxBytes = static_cast<size_t>(ucnv_getMaxCharSize(handle_));
  // ICU's bound for the bytes of a text (room for a stateful set's shifts); capacities and
  // lengths are 32-bit.
  if (text.size() > INT32_MAX / maxBytes - 10) return std::nullopt;
  std::string out((text.size() + 10) * maxBytes, '\0');
  UErrorCode status = U_ZERO_ERROR;
  ucnv_reset(handle_);
  int32_t n = ucnv_fromUChars(handle_, out.data(), static_cast<int32_t>(out.size()), text.data(),
                              static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status) || n < 0) return std::nullopt;
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace orvo::platform::locale
