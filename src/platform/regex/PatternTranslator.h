#pragma once

#include <string>
#include <string_view>

namespace orvo::platform::regex {

// An ECMAScript pattern rewritten for ICU's regular-expression engine.
struct PatternTranslation {
  bool ok = false;
  // The pattern in ICU syntax; meaningful only when ok.
  std::u16string pattern;
  // The `i` flag: the ICU pattern is compiled case-insensitively.
  bool ignoreCase = false;
  // The `y` flag: a match must begin where the search begins.
  bool sticky = false;
  // Why the source was refused, for diagnostics; empty when ok.
  std::u16string error;
};

// Rewrites an ECMAScript regular expression (source and flags, as given to the RegExp
// constructor, web-compatibility grammar when the `u` flag is off) into ICU syntax with the
// same meaning:
//   - \d, \w and \s (and \D, \W, \S, \b, \B) keep their ASCII and ECMAScript-whitespace
//     meaning instead of ICU's Unicode classes;
//   - "." excludes exactly the ECMAScript line terminators (everything with `s`);
//   - "^" and "$" mean start and end of the text, or of a line with `m` (ICU's "$" would also
//     match before a final line break);
//   - literals are written as code-point escapes, so nothing ICU reads specially (set
//     operators, "#", "\Q", possessive or atomic forms) can slip through;
//   - named groups become numbered groups (ICU group names are more restricted);
//   - the web-compatibility forms (a lone "{" or "]", octal escapes, "\8", "\c" without a
//     letter) are read as ECMAScript reads them.
// Flags: g, d (no effect on one search), i, m, s, u, y; an unknown or repeated flag is an
// error, as are the syntax errors ECMAScript reports (nothing to repeat, an unterminated group
// or class, a range out of order, a bad escape in `u` mode).
//
// Known differences that remain: with `i`, case folding is ICU's Unicode folding (it also
// pairs U+017F with "s" and U+212A with "k", and inside a class "\w" folds the same way);
// a backreference to a group that has not taken part fails instead of matching empty;
// lookbehind must have a bounded length; a quantifier after a surrogate pair repeats the pair.
class PatternTranslator {
 public:
  static PatternTranslation translate(std::u16string_view source, std::u16string_view flags);
};

}  // namespace orvo::platform::regex
