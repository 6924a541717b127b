#include "platform/net/HttpEngine.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/debug/Trace.h"
#include "platform/loop/CallbackGuard.h"
#include "platform/value/Utf.h"

namespace orvo::platform::net {

namespace {
constexpr std::u16string_view kCallbackContext = u"error in a network callback";
}  // namespace

HttpEngine::HttpEngine() {
  initCurlOnce();
  cookies_.reset(curl_share_init());
  multi_.reset(curl_multi_init());
  if (!cookies_ || !multi_) throw std::runtime_error("libcurl could not be initialised");
  curl_share_setopt(cookies_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

HttpEngine::~HttpEngine() {
  for (auto& [id, transfer] : transfers_) {
    if (transfer->added) curl_multi_remove_handle(multi_.get(), transfer->easy());
  }
  // The callbacks of the dropped transfers go with them, unrun.
  std::map<uint64_t, std::shared_ptr<CurlTransfer>> dropped;
  dropped.swap(transfers_);
}

uint64_t HttpEngine::start(HttpRequest request, HttpCallbacks callbacks) {
  const uint64_t id = ++nextId_;
  transfers_.emplace(id, std::make_shared<CurlTransfer>(id, std::move(request),
                                                        std::move(callbacks), cookies_.get()));
  queued_.push_back(id);
  return id;
}

bool HttpEngine::cancel(uint64_t id) {
  auto found = transfers_.find(id);
  if (found == transfers_.end()) return false;
  std::shared_ptr<CurlTransfer> transfer = std::move(found->second);
  transfers_.erase(found);
  if (transfer->added) curl_multi_remove_handle(multi_.get(), transfer->easy());
  transfer->added = false;
  return true;
}

void HttpEngine::poll() {
  if (polling_) return;  // a callback that ran the loop again
  polling_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{polling_};

  std::vector<uint64_t> refused;
  for (uint64_t id : std::exchange(queued_, {})) {
    auto found = transfers_.find(id);
    if (found == transfers_.end()) continue;  // cancelled before it started
    CurlTransfer& t = *found->second;
    if (t.refusal() || curl_multi_add_handle(multi_.get(), t.easy()) != CURLM_OK) {
      refused.push_back(id);
      continue;
    }
    t.added = true;
  }

  std::vector<std::pair<uint64_t, CURLcode>> done;
  if (transfers_.size() > refused.size()) {
    int running = 0;
    curl_multi_perform(multi_.get(), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CurlTransfer* t = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
      if (t) done.emplace_back(t->id(), message->data.result);
    }
  }

  // Progress of the transfers still running; callbacks may cancel any of them.
  std::vector<uint64_t> running;
  for (const auto& [id, t] : transfers_) {
    if (t->added) running.push_back(id);
  }
  for (uint64_t id : running) {
    bool ended = false;
    for (const auto& d : done) ended = ended || d.first == id;
    if (ended) continue;
    auto found = transfers_.find(id);
    if (found == transfers_.end()) continue;
    std::shared_ptr<CurlTransfer> t = found->second;
    reportProgress(*t);
  }

  for (uint64_t id : refused) finish(id, std::nullopt);
  for (const auto& [id, code] : done) finish(id, code);
}

void HttpEngine::reportProgress(CurlTransfer& transfer) {
  if (!transfer.takeProgressChange() || !transfer.callbacks().progress) return;
  const int64_t loaded = transfer.loaded();
  const int64_t total = transfer.announced();
  auto progress = transfer.callbacks().progress;
  loop::CallbackGuard::run(kCallbackContext, [&] { progress(loaded, total); });
}

void HttpEngine::finish(uint64_t id, std::optional<CURLcode> code) {
  auto found = transfers_.find(id);
  if (found == transfers_.end()) return;  // cancelled meanwhile
  std::shared_ptr<CurlTransfer> t = found->second;
  if (t->added) curl_multi_remove_handle(multi_.get(), t->easy());
  t->added = false;

  const bool answered = code && *code == CURLE_OK;
  if (answered) {
    // The last count before the answer; its callback may still cancel the transfer.
    reportProgress(*t);
    found = transfers_.find(id);
    if (found == transfers_.end()) return;
  }
  transfers_.erase(found);
  HttpCallbacks callbacks = std::move(t->callbacks());

  if (answered) {
    HttpResponse response = t->takeResponse();
    if (response.status >= 400)
      debug::Trace::write("http: " + t->traceName() + " " + std::to_string(response.status));
    if (callbacks.complete)
      loop::CallbackGuard::run(kCallbackContext, [&] { callbacks.complete(response); });
    return;
  }
  HttpFailure failure;
  if (code) {
    failure = t->failure(*code);
  } else if (t->refusal()) {
    failure = *t->refusal();
  } else {
    failure.text = u"the transfer could not be started";
  }
  debug::Trace::write("http: " + t->traceName() + " failed: " + value::toUtf8(failure.text));
  if (callbacks.failed)
    loop::CallbackGuard::run(kCallbackContext, [&] { callbacks.failed(failure); });
}

}  // namespace orvo::platform::net
