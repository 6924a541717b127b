/*
 * Compiles a pattern once and runs each search on a new ICU matcher. compile() sends the source
 * through PatternTranslator, then gives the result to ICU, and returns null at the first stage
 * that fails. search() reads only the compiled pattern, the sticky flag and the time limit, and
 * maps ICU's status to a SearchResult.
 */
#include "platform/regex/RegExp.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <limits>

#include "platform/regex/PatternTranslator.h"
#include "platform/value/Utf.h"

namespace orvo::platform::regex {

struct RegExp::Compiled {
  std::unique_ptr<icu::RegexPattern> pattern;
};

RegExp::RegExp(std::u16string source, std::unique_ptr<Compiled> compiled, bool sticky)
    : source_(std::move(source)), compiled_(std::move(compiled)), sticky_(sticky) {}

// Defaulted here because unique_ptr can delete a Compiled only where that type is complete; the
// header just declares it.
RegExp::~RegExp() = default;

std::unique_ptr<RegExp> RegExp::compile(std::u16string_view source, std::u16string_view flags,
                                        std::u16string* error) {
  PatternTranslation translation = PatternTranslator::translate(source, flags);
  if (!translation.ok) {
    if (error) *error = translation.error;
    return nullptr;
  }
  if (translation.pattern.size() > size_t(std::numeric_limits<int32_t>::max())) {
    if (error) *error = u"pattern too long";
    return nullptr;
  }
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  icu::UnicodeString pattern(translation.pattern.data(), int32_t(translation.pattern.size()));
  // Only case folding becomes an ICU flag; stickiness is kept in the object and picks the matching
  // call in search().
  uint32_t icuFlags = translation.ignoreCase ? UREGEX_CASE_INSENSITIVE : 0;
  auto compiled = std::make_unique<Compiled>();
  compiled->pattern.reset(icu::RegexPattern::compile(pattern, icuFlags, where, status));
  if (U_FAILURE(status) || !compiled->pattern) {
    if (error) *error = value::fromUtf8(u_errorName(status));
    return nullptr;
  }
  return std::unique_ptr<RegExp>(
      new RegExp(std::u16string(source), std::move(compiled), translation.sticky));
}

SearchResult RegExp::search(std::u16string_view text) const {
  // ICU lengths are 32-bit; a longer text is refused rather than searched in part.
  if (text.size() > size_t(std::numeric_limits<int32_t>::max())) return SearchResult::Failed;
  // A read-only alias: the text is not copied.
  icu::UnicodeString input(false, text.data(), int32_t(text.size()));
  UErrorCode status = U_ZERO_ERROR;
  // The matcher keeps a reference to input, so input is declared first and destroyed last.
  std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(input, status));
  if (U_FAILURE(status) || !matcher) return SearchResult::Failed;
  matcher->setStackLimit(kStackLimit, status);
  if (timeLimit_ > 0) matcher->setTimeLimit(timeLimit_, status);
  // One check covers both setters, since ICU calls do nothing once status holds a failure.
  if (U_FAILURE(status)) return SearchResult::Failed;
  // lookingAt() must match at the start but need not reach the end: for "b" on "ab" it finds
  // nothing, while find() matches at index 1.
  bool found = sticky_ ? matcher->lookingAt(status) : matcher->find(0, status);
  // A time-out is also a failure code, so it has to be tested before the general check.
  if (status == U_REGEX_TIME_OUT) return SearchResult::TimedOut;
  if (U_FAILURE(status)) return SearchResult::Failed;
  return found ? SearchResult::Match : SearchResult::NoMatch;
}

}  // namespace orvo::platform::regex
