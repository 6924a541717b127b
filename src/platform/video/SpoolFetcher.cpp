/*
 * Keeps one range request going at a time until the spool is complete or has failed. poll() picks
 * the gap to fill and ask() sends the request; answered() checks the reply, stores it and polls
 * again, while failed() either polls again or gives up through refuse(). The spool itself holds
 * the progress, so each poll works out afresh what is missing.
 */
#include "platform/video/SpoolFetcher.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/video/Spool.h"

namespace orvo::platform::video {

namespace {

constexpr int kRetries = 2;

std::optional<int64_t> number(std::string_view text) {
  int64_t n = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, n);
  // The whole text must be digits: from_chars stops at the first other character, and an empty
  // text is an error. It does accept a minus sign, hence the test for n < 0.
  if (error != std::errc() || at != end || n < 0) return std::nullopt;
  return n;
}

// "bytes FIRST-LAST/TOTAL" (TOTAL may be "*": unknown, answered as -1).
struct ContentRange {
  // `last` is inclusive, so a range holds last - first + 1 bytes.
  int64_t first = 0, last = 0, total = -1;
};

std::optional<ContentRange> parseContentRange(std::string_view v) {
  if (!v.starts_with("bytes ")) return std::nullopt;
  v.remove_prefix(6);
  const size_t dash = v.find('-'), slash = v.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || dash > slash)
    return std::nullopt;
  const auto first = number(v.substr(0, dash));
  const auto last = number(v.substr(dash + 1, slash - dash - 1));
  const std::string_view total = v.substr(slash + 1);
  if (!first || !last || *last < *first) return std::nullopt;
  ContentRange r{*first, *last, -1};
  if (total != "*") {
    const auto t = number(total);
    // The last byte's offset must lie below the total: 99 is the highest for a file of 100 bytes.
    if (!t || *t <= *last) return std::nullopt;
    r.total = *t;
  }
  return r;
}

std::u16string statusText(int status) {
  std::u16string s;
  for (char c : std::to_string(status)) s += static_cast<char16_t>(c);
  return u"the server answered " + s;
}

}  // namespace

SpoolFetcher::SpoolFetcher(std::string url, std::shared_ptr<Spool> spool, int64_t pieceBytes,
                           std::function<void()> changed)
    : url_(std::move(url)),
      spool_(std::move(spool)),
      pieceBytes_(std::max<int64_t>(1, pieceBytes)),
      changed_(std::move(changed)) {}

SpoolFetcher::~SpoolFetcher() { cancel(); }

void SpoolFetcher::cancel() {
  // Nothing sets this back, so a cancelled fetcher asks for nothing more.
  cancelled_ = true;
  transfer_.cancel();
}

void SpoolFetcher::poll() {
  if (cancelled_ || busy() || spool_->failed() || spool_->complete()) return;
  const int64_t size = spool_->knownSize();
  if (size < 0) {
    // The first byte tells the size; no range asked later reaches past the end (some
    // servers answer such a range with more bytes announced than they send).
    ask(0, 0);
    return;
  }
  auto [first, end] = spool_->gapAt(spool_->readerPosition());
  // Nothing is missing from the reader on, so look for gaps left behind it by a seek.
  if (first >= size) std::tie(first, end) = spool_->gapAt(0);
  if (first >= size) return;
  // HTTP ranges include their last byte, hence the -1. With pieces of 1048576 and a gap from
  // 2097152 to the end at 2500000, this asks for 2097152-2499999.
  ask(first, std::min(end, first + pieceBytes_) - 1);
}

void SpoolFetcher::ask(int64_t first, int64_t last) {
  net::HttpRequest request = net::HttpRequest::get(url_);
  request.headers.push_back(
      {"Range", "bytes=" + std::to_string(first) + "-" + std::to_string(last)});
  // Also bounds a server that ignores the range and sends the whole file.
  request.maxBodyBytes = pieceBytes_;
  net::HttpCallbacks callbacks;
  // The transfer is cancelled with this fetcher, so no callback outlives it.
  callbacks.complete = [this, first, last](const net::HttpResponse& r) {
    answered(r, first, last);
  };
  callbacks.failed = [this](const net::HttpFailure& f) { failed(f); };
  transfer_ = net::HttpClient::current().send(std::move(request), std::move(callbacks));
}

void SpoolFetcher::answered(const net::HttpResponse& response, int64_t first, int64_t last) {
  const auto& body = response.body->bytes;
  const int64_t n = static_cast<int64_t>(body.size());
  if (response.status == 206) {
    const auto range = parseContentRange(response.header("Content-Range").value_or(""));
    // A range shorter than asked is accepted; what it lacks stays a gap for a later poll. A
    // different start, or a body whose length disagrees with the header, is not.
    if (!range || range->first != first || range->last > last ||
        range->last - range->first + 1 != n)
      return refuse(u"the server's range answer does not match the request");
    // With a total of "*", a size learned earlier serves; without one the download fails.
    const int64_t total = range->total >= 0 ? range->total : spool_->knownSize();
    if (total < 0 || !spool_->setSize(total))
      return refuse(u"the server's range answer gives no usable file size");
    if (!spool_->write(first, body)) return refuse(u"the downloaded bytes cannot be kept");
  } else if (response.status == 200) {
    // The whole file at once: the server does not answer ranges.
    if (!spool_->setSize(n)) return refuse(u"the file's size changed while it was loading");
    if (!spool_->write(0, body)) return refuse(u"the downloaded bytes cannot be kept");
  } else if (response.status == 416 && first == 0) {
    return refuse(u"the file is empty");
  } else {
    return refuse(statusText(response.status));
  }
  // The limit counts failures in a row, not over the whole file.
  retries_ = 0;
  if (changed_) changed_();
  poll();  // the next piece at once
}

void SpoolFetcher::failed(const net::HttpFailure& failure) {
  using Reason = net::HttpFailure::Reason;
  const bool passing = failure.reason == Reason::TimedOut || failure.reason == Reason::Incomplete ||
                       failure.reason == Reason::Other;
  if (passing && retries_ < kRetries) {
    ++retries_;
    // Goes through poll(), so the new request follows the reader if it has moved meanwhile.
    poll();  // asks again
    return;
  }
  if (failure.reason == Reason::TooLarge)
    return refuse(u"the server does not answer byte ranges and the file is too large");
  refuse(failure.text.empty() ? u"the file cannot be downloaded" : failure.text);
}

void SpoolFetcher::refuse(std::u16string why) {
  // Once the spool has failed, poll() returns at once, which ends the download.
  spool_->fail(std::move(why));
  if (changed_) changed_();
}

}  // namespace orvo::platform::video
