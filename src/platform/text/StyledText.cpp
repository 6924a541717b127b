/*
 * Keeps the text and its formats in step. Editing first splits runs at the edges of the affected
 * range, so that each run lies wholly inside or outside it, then changes or replaces runs, and
 * finally merges equal neighbours. Evening out copies the paragraph properties of each paragraph's
 * first character over the rest, and follows a replacement by itself; after append() the caller
 * has to ask for it.
 */
#include "platform/text/StyledText.h"

#include <algorithm>

#include "platform/text/detail/Utf16.h"

namespace orvo::platform::text {

namespace {

TextFormat completed(const TextFormat& format) {
  TextFormat full = TextFormat::defaults();
  full.apply(format);
  return full;
}

int32_t clampIndex(int32_t i, int32_t length) { return std::clamp(i, 0, length); }

}  // namespace

StyledText::StyledText(std::u16string_view text, const TextFormat& format) : text_(text) {
  // An empty text has no runs, so no format is remembered for it.
  if (!text_.empty()) runs_.push_back({0, length(), completed(format)});
}

TextFormat StyledText::formatAt(int32_t index) const {
  if (runs_.empty()) return TextFormat::defaults();
  index = std::clamp(index, 0, length() - 1);
  // Finds the first run that ends after the index: with runs [0, 3) and [3, 5), index 3 belongs to
  // the second.
  auto it = std::upper_bound(runs_.begin(), runs_.end(), index,
                             [](int32_t i, const Run& r) { return i < r.end; });
  return it->format;
}

TextFormat StyledText::commonFormat(int32_t begin, int32_t end) const {
  // Starts from the first character's format and drops what any overlapping run disagrees on.
  TextFormat common = formatAt(begin);
  for (const Run& r : runs_) {
    if (r.end <= begin || r.begin >= end) continue;
    common.intersect(r.format);
  }
  return common;
}

std::pair<int32_t, int32_t> StyledText::paragraphAt(int32_t index) const {
  const int32_t n = length();
  index = clampIndex(index, n);
  int32_t start = 0;
  while (true) {
    int32_t end = paragraphEnd(start);
    // An index equal to the length answers the last paragraph, even when that ends in a break: "a"
    // plus LF at index 2 gives {0, 2}.
    if (index < end || end >= n) return {start, end};
    start = end;
  }
}

int32_t StyledText::paragraphEnd(int32_t start) const {
  const int32_t n = length();
  int32_t i = start;
  while (i < n && !detail::isLineBreak(text_[static_cast<size_t>(i)])) ++i;
  if (i >= n) return n;
  // CR LF is one break, so the paragraph ends after both units.
  if (text_[static_cast<size_t>(i)] == u'\r' && i + 1 < n &&
      text_[static_cast<size_t>(i + 1)] == u'\n') {
    return i + 2;
  }
  return i + 1;
}

// Makes pos a run boundary; the text's two ends already are. It leaves neighbours of equal format
// behind, which coalesce() joins again.
void StyledText::splitAt(int32_t pos) {
  if (pos <= 0 || pos >= length()) return;
  auto it = std::upper_bound(runs_.begin(), runs_.end(), pos,
                             [](int32_t i, const Run& r) { return i < r.end; });
  if (it == runs_.end() || it->begin == pos) return;
  // The tail is copied before the run is shortened, as it needs the old end.
  Run tail{pos, it->end, it->format};
  it->end = pos;
  runs_.insert(it + 1, tail);
}

void StyledText::coalesce() {
  std::vector<Run> out;
  out.reserve(runs_.size());
  for (Run& r : runs_) {
    if (r.end <= r.begin) continue;
    if (!out.empty() && out.back().format == r.format) {
      out.back().end = r.end;
    } else {
      out.push_back(std::move(r));
    }
  }
  runs_ = std::move(out);
}

void StyledText::applyFormat(const TextFormat& format, int32_t begin, int32_t end) {
  const int32_t n = length();
  begin = clampIndex(begin, n);
  end = clampIndex(end, n);
  if (begin >= end) return;
  // Character properties go on the exact range, so the paragraph properties are taken out here and
  // applied separately below.
  TextFormat character = format;
  character.align.reset();
  character.leading.reset();
  character.leftMargin.reset();
  character.rightMargin.reset();
  character.indent.reset();
  auto applyRange = [this](const TextFormat& f, int32_t b, int32_t e) {
    splitAt(b);
    splitAt(e);
    for (Run& r : runs_) {
      if (r.begin >= b && r.end <= e) r.format.apply(f);
    }
  };
  applyRange(character, begin, end);
  if (TextFormat::hasParagraphProperties(format)) {
    // Uses the last character inside the range, not its end: a range that stops just after a line
    // break leaves the next paragraph alone.
    applyRange(format.paragraphPart(), paragraphAt(begin).first, paragraphAt(end - 1).second);
  }
  coalesce();
}

void StyledText::replace(int32_t begin, int32_t end, std::u16string_view text,
                         const TextFormat& format) {
  const int32_t n = length();
  begin = clampIndex(begin, n);
  // An end before the beginning turns the call into an insertion at begin.
  end = std::max(begin, clampIndex(end, n));
  TextFormat inserted = completed(format);
  // The paragraph the new characters land in: the one they continue, else the one after.
  if (begin > 0 && !detail::isLineBreak(text_[static_cast<size_t>(begin - 1)])) {
    inserted.apply(formatAt(begin - 1).paragraphPart());
  } else if (end < n) {
    inserted.apply(formatAt(end).paragraphPart());
  }
  // The text must still be the old one here, because splitAt() checks positions against its
  // length.
  splitAt(begin);
  splitAt(end);
  const int32_t removed = end - begin;
  const int32_t added = static_cast<int32_t>(text.size());
  std::vector<Run> out;
  out.reserve(runs_.size() + 1);
  for (Run& r : runs_) {
    if (r.end <= begin) {
      out.push_back(std::move(r));
    } else if (r.begin >= end) {
      // Runs after the range move by the difference: replacing 2 units with 5 shifts them by 3.
      r.begin += added - removed;
      r.end += added - removed;
      out.push_back(std::move(r));
    }
  }
  if (added > 0) {
    auto at =
        std::find_if(out.begin(), out.end(), [begin](const Run& r) { return r.begin >= begin; });
    out.insert(at, Run{begin, begin + added, inserted});
  }
  runs_ = std::move(out);
  text_.replace(static_cast<size_t>(begin), static_cast<size_t>(removed), text);
  // Removing a break joins two paragraphs and inserting one may split a paragraph, so the
  // properties are spread again.
  evenOutParagraphs();
}

void StyledText::append(std::u16string_view text, const TextFormat& format) {
  if (text.empty()) return;
  const int32_t n = length();
  text_.append(text);
  TextFormat full = completed(format);
  // Extending the last run keeps equal neighbours from piling up while a text is built.
  if (!runs_.empty() && runs_.back().format == full) {
    runs_.back().end = length();
  } else {
    runs_.push_back({n, length(), std::move(full)});
  }
}

void StyledText::evenOutParagraphs() {
  const int32_t n = length();
  std::vector<Run> out;
  out.reserve(runs_.size());
  size_t r = 0;
  for (int32_t b = 0; b < n;) {
    const int32_t e = paragraphEnd(b);
    while (runs_[r].end <= b) ++r;
    // Relies on the runs covering the whole text: r then stops at the run holding the paragraph's
    // first character, and it never has to move back.
    const TextFormat para = runs_[r].format.paragraphPart();
    for (size_t k = r; k < runs_.size() && runs_[k].begin < e; ++k) {
      // A run that crosses a paragraph's end is cut there, since its two parts may get different
      // paragraph properties; coalesce() rejoins parts that stay equal.
      Run piece{std::max(b, runs_[k].begin), std::min(e, runs_[k].end), runs_[k].format};
      piece.format.apply(para);
      out.push_back(std::move(piece));
    }
    b = e;
  }
  runs_ = std::move(out);
  coalesce();
}

}  // namespace orvo::platform::text
