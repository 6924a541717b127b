/*
 * Orders texts through an ICU collator opened once per instance, and falls back to plain UTF-16
 * unit order when opening failed. A null handle marks that state for the comparison and the
 * destructor.
 */
#include "platform/locale/Collator.h"

#include <unicode/ucol.h>

#include <climits>

#include "platform/debug/Trace.h"
#include "platform/locale/DeviceLocale.h"

namespace orvo::platform::locale {

Collator::Collator(const std::string& localeId, bool numeric) {
  UErrorCode status = U_ZERO_ERROR;
  handle_ = ucol_open(localeId.c_str(), &status);
  if (U_FAILURE(status)) {
    if (handle_) ucol_close(handle_);
    handle_ = nullptr;
    debug::Trace::write("collation: no collator for " + localeId + ": " + u_errorName(status));
    return;
  }
  if (numeric) {
    ucol_setAttribute(handle_, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    // A failure here keeps the collator, which then sorts by locale without numeric runs.
    if (U_FAILURE(status)) debug::Trace::write("collation: numeric ordering unavailable");
  }
}

Collator::~Collator() {
  if (handle_) ucol_close(handle_);
}

int Collator::compare(std::u16string_view a, std::u16string_view b) const {
  // ICU takes 32-bit lengths; texts beyond that compare by their units.
  if (!handle_ || a.size() > INT32_MAX || b.size() > INT32_MAX) {
    // Unit order ignores numeric runs: "item9" against "item10" gives 1 here, but -1 with the
    // numeric collator.
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  UCollationResult r = ucol_strcoll(handle_, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                    static_cast<int32_t>(b.size()));
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

const Collator& Collator::sorting() {
  // The locale is read once, so later changes to the environment have no effect.
  static const Collator shared(DeviceLocale::name(), true);
  return shared;
}

}  // namespace orvo::platform::locale
