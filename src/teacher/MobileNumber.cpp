/*
 * Checks the length before it reads any position, so a short or empty text is refused without
 * reading past its end.
 */
#include "teacher/MobileNumber.h"

namespace orvo::teacher {

bool MobileNumber::valid(std::u16string_view text) {
  if (text.size() != 11 || text[0] != u'1') return false;
  if (std::u16string_view(u"34578").find(text[1]) == std::u16string_view::npos) return false;
  for (char16_t c : text.substr(2))
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace orvo::teacher
