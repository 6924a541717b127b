#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orvo::platform::regex {

// The outcome of one search.
enum class SearchResult {
  Match,
  NoMatch,
  // The search used up its time limit and was abandoned.
  TimedOut,
  // The engine gave up for another reason (its backtracking memory limit).
  Failed,
};

// A compiled ECMAScript regular expression (see PatternTranslator for the dialect), run on
// ICU's matcher. ICU backtracks on a heap stack of bounded size rather than recursing per
// character, and every search runs under a time limit, so neither a long text nor a hostile
// pattern-and-text pair can exhaust the thread's stack or hang the main loop. The whole text
// is always searched; nothing is cut off.
class RegExp {
 public:
  // The default time limit, in ICU's time units (each about 10,000 engine steps, a fraction of
  // a millisecond on a desktop processor): enough for a short validator over a text of several
  // megabytes, short enough that the loop never freezes noticeably.
  static constexpr int32_t kDefaultTimeLimit = 400;
  // Bytes the backtracking stack may grow to.
  static constexpr int32_t kStackLimit = 8 * 1024 * 1024;

  ~RegExp();
  RegExp(const RegExp&) = delete;
  RegExp& operator=(const RegExp&) = delete;

  // Compiles `source` with `flags` (as the RegExp constructor takes them). Null when the
  // pattern or the flags are not valid ECMAScript or the engine cannot take the pattern;
  // `error`, when given, then says why.
  static std::unique_ptr<RegExp> compile(std::u16string_view source, std::u16string_view flags = {},
                                         std::u16string* error = nullptr);

  // Looks for the first match anywhere in `text` (at its start with the `y` flag), the way
  // RegExp.prototype.test does from index 0. Const and free of state between calls.
  SearchResult search(std::u16string_view text) const;

  // Time limit of later searches, in ICU time units; 0 or less means none.
  void setTimeLimit(int32_t units) { timeLimit_ = units; }
  int32_t timeLimit() const { return timeLimit_; }

  const std::u16string& source() const { return source_; }

 private:
  struct Compiled;
  RegExp(std::u16string source, std::unique_ptr<Compiled> compiled, bool sticky);

  std::u16string source_;
  std::unique_ptr<Compiled> compiled_;
  bool sticky_;
  int32_t timeLimit_ = kDefaultTimeLimit;
};

}  // namespace orvo::platform::regex
