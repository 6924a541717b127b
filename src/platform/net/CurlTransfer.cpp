/*
 * Turns a request into options on a curl easy handle and collects what curl hands back until
 * HttpEngine takes the result. The constructor checks and configures everything; a problem found
 * there is kept as a refusal, and the engine then does not add the handle to its multi handle.
 * While the transfer runs, curl calls the two static callbacks, which find the transfer through
 * their last argument and fill the headers, the body and the announced length. takeProgressChange
 * reads that state during the transfer; takeResponse or failure reads it at the end, while the
 * easy handle is still held.
 */
#include "platform/net/CurlTransfer.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "platform/system/Settings.h"
#include "platform/value/Utf.h"

namespace orvo::platform::net {

namespace {

// A sixth redirect ends the transfer with an error, which reasonOf reports as Other.
constexpr long kMaxRedirects = 5;

// The set is given its length of 3 because a view made from the bare literal would stop before the
// NUL.
bool hasLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Header names compare without regard to ASCII case and independently of the locale; names of
// different length are unequal.
bool sameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

std::string_view trim(std::string_view s) {
  size_t begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  size_t end = s.find_last_not_of(" \t\r\n");
  return s.substr(begin, end - begin + 1);
}

// At most 18 digits are accepted, so the largest result, 999999999999999999, fits an int64_t and
// the loop cannot overflow. Empty text, a sign or an inner blank gives nullopt.
std::optional<int64_t> parseLength(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

HttpFailure::Reason reasonOf(CURLcode code, bool tooLarge) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return HttpFailure::Reason::InvalidRequest;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpFailure::Reason::Resolve;
    case CURLE_COULDNT_CONNECT:
      return HttpFailure::Reason::Connect;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpFailure::Reason::TimedOut;
    case CURLE_PARTIAL_FILE:
      return HttpFailure::Reason::Incomplete;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpFailure::Reason::TooLarge;
    // onBody stops an oversized answer by failing the write, so this code alone is ambiguous; the
    // flag onBody sets tells the two cases apart.
    case CURLE_WRITE_ERROR:
      return tooLarge ? HttpFailure::Reason::TooLarge : HttpFailure::Reason::Other;
    default:
      return HttpFailure::Reason::Other;
  }
}

}  // namespace

// The address and the callbacks are moved out first, so configure must read url_, not request.url.
// A negative body cap becomes 0, with which onBody refuses the first byte.
CurlTransfer::CurlTransfer(uint64_t id, HttpRequest request, HttpCallbacks callbacks, CurlEasy easy,
                           CURLSH* cookies)
    : id_(id),
      callbacks_(std::move(callbacks)),
      post_(request.method == HttpRequest::Method::Post),
      maxBody_(std::max<int64_t>(0, request.maxBodyBytes.value_or(HttpClient::kMaxBodyBytes))),
      // The address stays here for curl and the trace; a refused one is checked first.
      url_(std::move(request.url)),
      easy_(std::move(easy)) {
  // configure uses the handle without checking it, so a missing one is turned into a refusal here.
  std::string why = easy_ ? configure(request, cookies) : "out of memory";
  if (!why.empty())
    refusal_ = HttpFailure{HttpFailure::Reason::InvalidRequest, value::fromUtf8(why), 0, -1};
}

std::string CurlTransfer::configure(HttpRequest& request, CURLSH* cookies) {
  CURL* e = easy_.get();
  // curl takes the address as a C string and would silently request only the part before the NUL.
  if (url_.find('\0') != std::string::npos) return "the address holds a NUL character";
  for (const HttpHeader& h : request.headers) {
    // A line break would let one header smuggle in another line, and a colon in the name would
    // move the point where name and value part.
    if (h.name.empty() || h.name.find(':') != std::string::npos || hasLineBreakOrNul(h.name) ||
        hasLineBreakOrNul(h.value))
      return "a header name or value is malformed";
  }
  if (request.method == HttpRequest::Method::Get && request.bodyKind != HttpRequest::BodyKind::None)
    return "a GET request carries no body";

  curl_easy_setopt(e, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // HttpEngine::act reads this pointer back from a finished handle to learn which transfer ended.
  curl_easy_setopt(e, CURLOPT_PRIVATE, this);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText_);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
  // Refuses an announced length above the cap before any byte is taken; onBody catches
  // answers that announce none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBody_));
  // The share handle holds the cookies; "" switches the cookie engine on without a file.
  curl_easy_setopt(e, CURLOPT_SHARE, cookies);
  curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");

  double seconds = request.timeoutSeconds.value_or(system::Settings::current().httpTimeout());
  // Written as a negated comparison so that NaN also falls back to the setting, as zero, negative
  // and infinite values do.
  if (!(seconds > 0) || !std::isfinite(seconds))
    seconds = system::Settings::current().httpTimeout();
  seconds = std::min(seconds, 24 * 3600.0);  // keeps the milliseconds within a long
  // curl reads 0 as no time limit, so a tiny value such as 0.0002 s, which rounds to 0, is raised
  // to 1 ms.
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(seconds * 1000)));

  // Runs before the caller's headers are added, because it puts its own lines into the same list;
  // the finished list is handed to curl once, below.
  std::string why = configureBody(request);
  if (!why.empty()) return why;
  for (const HttpHeader& h : request.headers) {
    std::string line = h.name + ": " + h.value;
    if (!appendTo(headerLines_, line.c_str())) return "out of memory";
  }
  // curl keeps the pointer and does not copy the list, so headerLines_ must live as long as the
  // transfer. With no lines the pointer is null and curl sends just its own headers.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerLines_.get());
  return {};
}

std::string CurlTransfer::configureBody(HttpRequest& request) {
  CURL* e = easy_.get();
  if (request.method == HttpRequest::Method::Get) {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    return {};
  }
  // No "Expect: 100-continue" round trip before large bodies.
  if (!appendTo(headerLines_, "Expect:")) return "out of memory";
  std::string contentType;
  switch (request.bodyKind) {
    case HttpRequest::BodyKind::None:
      break;
    case HttpRequest::BodyKind::Raw:
      // Moved, not copied: curl will read the bytes from postBody_ while sending. The type that
      // comes with them is checked after the switch, before it becomes a header line.
      postBody_ = std::move(request.rawBody);
      contentType = request.rawContentType;
      break;
    case HttpRequest::BodyKind::Form: {
      std::string form = Url::encodeForm(request.formFields);
      postBody_.assign(form.begin(), form.end());
      contentType = "application/x-www-form-urlencoded";
      break;
    }
    case HttpRequest::BodyKind::Multipart: {
      mime_.reset(curl_mime_init(e));
      if (!mime_) return "out of memory";
      for (const MultipartPart& p : request.parts) {
        if (p.name.empty() || hasLineBreakOrNul(p.name) || hasLineBreakOrNul(p.fileName) ||
            hasLineBreakOrNul(p.contentType))
          return "a multipart name, file name or type is malformed";
        curl_mimepart* part = curl_mime_addpart(mime_.get());
        if (!part) return "out of memory";
        curl_mime_name(part, p.name.c_str());
        // curl copies the bytes into the part, so the request need not outlive this call; the
        // explicit size lets them contain NULs.
        curl_mime_data(part, reinterpret_cast<const char*>(p.bytes.data()), p.bytes.size());
        if (!p.fileName.empty()) {
          curl_mime_filename(part, p.fileName.c_str());
          curl_mime_type(
              part, p.contentType.empty() ? "application/octet-stream" : p.contentType.c_str());
        } else if (!p.contentType.empty()) {
          curl_mime_type(part, p.contentType.c_str());
        }
      }
      curl_easy_setopt(e, CURLOPT_MIMEPOST, mime_.get());
      // Leaves before the Content-Type line below: curl writes that header itself, as it must name
      // the boundary it chose.
      return {};
    }
  }
  if (hasLineBreakOrNul(contentType)) return "the content type is malformed";
  // An empty "Content-Type:" line keeps curl from adding a type of its own.
  std::string typeLine = "Content-Type: " + contentType;
  if (contentType.empty()) typeLine = "Content-Type:";
  if (!appendTo(headerLines_, typeLine.c_str())) return "out of memory";
  // The size first, so that curl does not measure a binary body as a C string.
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size()));
  // Never a null pointer, which would make curl read the body from elsewhere.
  static const char kNothing[] = "";
  // curl does not copy this body, so postBody_ must not change or be reallocated until the
  // transfer has ended.
  curl_easy_setopt(e, CURLOPT_POSTFIELDS,
                   postBody_.empty() ? kNothing : reinterpret_cast<const char*>(postBody_.data()));
  return {};
}

// The room left is compared, not the sum: with a cap of 100 and 90 bytes held, 10 more are taken
// and 11 are refused. A refused block is dropped whole.
size_t CurlTransfer::onBody(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<CurlTransfer*>(self);
  const size_t n = size * count;
  std::vector<uint8_t>& bytes = t->body_->bytes;
  if (static_cast<int64_t>(n) > t->maxBody_ - static_cast<int64_t>(bytes.size())) {
    t->tooLarge_ = true;
    return 0;  // anything but n ends the transfer with CURLE_WRITE_ERROR
  }
  bytes.insert(bytes.end(), data, data + n);
  return n;
}

// curl passes one complete header line per call, line end included, and expects n back; any other
// value would end the transfer.
size_t CurlTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<CurlTransfer*>(self);
  const size_t n = size * count;
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    // A new answer (after a redirect or an interim answer): only the last one counts.
    t->headers_.clear();
    t->body_->bytes.clear();
    t->announced_ = -1;
    return n;
  }
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return n;  // the blank line that ends the headers
  std::string_view name = trim(line.substr(0, colon));
  std::string_view value = trim(line.substr(colon + 1));
  // A length that cannot be parsed counts as not announced; if the header is repeated, the last
  // one decides.
  if (sameName(name, "Content-Length")) t->announced_ = parseLength(value).value_or(-1);
  t->headers_.push_back({std::string(name), std::string(value)});
  return n;
}

std::string CurlTransfer::traceName() const {
  return (post_ ? "POST " : "GET ") + Url::traceForm(url_);
}

// The reported values start at 0 and -1, so nothing is reported before something arrives; headers
// announcing 500 bytes then give (0, 500). A true answer marks the change as reported, so a second
// call at once returns false.
bool CurlTransfer::takeProgressChange() {
  if (loaded() == reportedLoaded_ && announced_ == reportedAnnounced_) return false;
  reportedLoaded_ = loaded();
  reportedAnnounced_ = announced_;
  return true;
}

// An HTTP error status such as 404 also arrives here, since curl is not told to treat it as a
// failure.
HttpResponse CurlTransfer::takeResponse() {
  HttpResponse r;
  long status = 0;
  curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  r.headers = std::move(headers_);
  // A fresh array takes the body's place because loaded() dereferences body_ without a check.
  r.body = std::exchange(body_, value::ByteArray::make());
  r.announcedLength = announced_;
  return r;
}

HttpFailure CurlTransfer::failure(CURLcode code) const {
  HttpFailure f;
  f.reason = reasonOf(code, tooLarge_);
  if (f.reason == HttpFailure::Reason::TooLarge) {
    f.text = value::fromUtf8("the answer is larger than " + std::to_string(maxBody_) + " bytes");
  } else {
    // curl's message for this very transfer is preferred; the general text for the code serves
    // when curl left the buffer empty.
    f.text = value::fromUtf8(errorText_[0] ? errorText_ : curl_easy_strerror(code));
  }
  f.loaded = loaded();
  f.total = announced_;
  return f;
}

}  // namespace orvo::platform::net
