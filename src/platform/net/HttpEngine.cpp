#include "platform/net/HttpEngine.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/debug/Trace.h"
#include "platform/loop/CallbackGuard.h"
#include "platform/loop/MainLoop.h"
#include "platform/value/Utf.h"

namespace orvo::platform::net {

namespace {
constexpr std::u16string_view kCallbackContext = u"error in a network callback";
// How often one turn runs curl again when it keeps asking for a run at once; past this the
// watcher reports it, so that the loop's other work is not held up.
constexpr int kRunsAtOnce = 16;
}  // namespace

HttpEngine::HttpEngine(loop::MainLoop& loop, loop::WakeSource wake)
    : loop_(loop), watcher_(std::move(wake)) {
  initCurlOnce();
  cookies_.reset(curl_share_init());
  multi_.reset(curl_multi_init());
  if (!cookies_ || !multi_) throw std::runtime_error("libcurl could not be initialised");
  curl_share_setopt(cookies_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  CURLM* m = multi_.get();
  curl_multi_setopt(m, CURLMOPT_SOCKETFUNCTION, &HttpEngine::onSocket);
  curl_multi_setopt(m, CURLMOPT_SOCKETDATA, this);
  curl_multi_setopt(m, CURLMOPT_TIMERFUNCTION, &HttpEngine::onTimer);
  curl_multi_setopt(m, CURLMOPT_TIMERDATA, this);
}

HttpEngine::~HttpEngine() {
  for (auto& [id, transfer] : transfers_) {
    if (transfer->added) curl_multi_remove_handle(multi_.get(), transfer->easy());
  }
  // The multi handle's clean-up closes its sockets without telling anything of this half-gone
  // engine; closed sockets leave the watcher's epoll set by themselves.
  curl_multi_setopt(multi_.get(), CURLMOPT_SOCKETFUNCTION, nullptr);
  curl_multi_setopt(multi_.get(), CURLMOPT_TIMERFUNCTION, nullptr);
  // The callbacks of the dropped transfers go with them, unrun.
  std::map<uint64_t, std::shared_ptr<CurlTransfer>> dropped;
  dropped.swap(transfers_);
}

int HttpEngine::onSocket(CURL*, curl_socket_t fd, int what, void* self, void*) {
  static_cast<HttpEngine*>(self)->watcher_.watch(fd, what);
  return 0;
}

int HttpEngine::onTimer(CURLM*, long timeoutMs, void* self) {
  auto* engine = static_cast<HttpEngine*>(self);
  // A time-out of 0 asks for a run as soon as the current curl call has returned, which
  // act() does before the turn ends. Any other goes to the watcher when the turn ends, so
  // that the several a turn may bring cost one change of its timer.
  engine->runNow_ = timeoutMs == 0;
  if (timeoutMs != 0) engine->deadlineMs_ = timeoutMs;
  return 0;
}

uint64_t HttpEngine::start(HttpRequest request, HttpCallbacks callbacks) {
  const uint64_t id = ++nextId_;
  transfers_.emplace(id,
                     std::make_shared<CurlTransfer>(id, std::move(request), std::move(callbacks),
                                                    easyPool_.take(), cookies_.get()));
  queued_.push_back(id);
  if (!turnQueued_) {
    turnQueued_ = true;
    loop_.callLater([weak = weak_from_this()] {
      if (auto engine = weak.lock()) {
        engine->turnQueued_ = false;
        engine->turn();
      }
    });
  }
  return id;
}

bool HttpEngine::cancel(uint64_t id) {
  auto found = transfers_.find(id);
  if (found == transfers_.end()) return false;
  std::shared_ptr<CurlTransfer> transfer = std::move(found->second);
  transfers_.erase(found);
  const bool wasAdded = transfer->added;
  recycle(*transfer);
  // Outside a turn nothing else hands the watcher what curl changed.
  if (wasAdded && !inTurn_) settle();
  return true;
}

void HttpEngine::recycle(CurlTransfer& transfer) {
  if (transfer.added) curl_multi_remove_handle(multi_.get(), transfer.easy());
  transfer.added = false;
  easyPool_.give(transfer.releaseEasy());
}

void HttpEngine::turn() {
  if (inTurn_) {  // a callback that ran the loop again: the running turn goes round once more
    again_ = true;
    return;
  }
  inTurn_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{inTurn_};
  // A callback may drop the last handle on the client.
  std::shared_ptr<HttpEngine> keep = shared_from_this();
  do {
    again_ = false;
    runTurn();
  } while (again_);
  settle();
}

void HttpEngine::settle() {
  if (std::exchange(runNow_, false)) {
    // A run asked for after the last one (by a removal, say) comes at the next turn.
    watcher_.setDeadline(0);
  } else if (std::exchange(deadlineReached_, false)) {
    // curl tells a deadline only when it changes: one it found not quite due yet (timers
    // have their own rounding) is asked for again, lest it be lost.
    long ms = -1;
    curl_multi_timeout(multi_.get(), &ms);
    watcher_.setDeadline(ms);
  } else if (deadlineMs_) {
    watcher_.setDeadline(*deadlineMs_);
  }
  deadlineMs_.reset();
  watcher_.rearm();
}

void HttpEngine::act(curl_socket_t fd, int select) {
  int running = 0;
  runNow_ = false;
  curl_multi_socket_action(multi_.get(), fd, select, &running);
  for (int i = 0; runNow_ && i < kRunsAtOnce; ++i) {
    runNow_ = false;
    curl_multi_socket_action(multi_.get(), CURL_SOCKET_TIMEOUT, 0, &running);
  }
  // Should curl still ask for a run at once, settle() has the watcher report it for the
  // next turn.
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CurlTransfer* t = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
    if (t) done_.emplace_back(t->id(), message->data.result);
  }
}

void HttpEngine::runTurn() {
  // What the watcher saw first: the answers that are waiting.
  SocketWatcher::Reports reports = watcher_.take();
  for (const SocketWatcher::Ready& r : reports.sockets) act(r.fd, r.select);
  deadlineReached_ = deadlineReached_ || reports.deadline;
  if (reports.deadline || runNow_) act(CURL_SOCKET_TIMEOUT, 0);

  // Then the new transfers, which curl starts at once (it asks for a run with a time-out
  // of 0 when a handle is added): on a kept-alive connection the request is sent here.
  std::vector<uint64_t> refused;
  bool added = false;
  for (uint64_t id : std::exchange(queued_, {})) {
    auto found = transfers_.find(id);
    if (found == transfers_.end()) continue;  // cancelled before it started
    CurlTransfer& t = *found->second;
    if (t.refusal() || curl_multi_add_handle(multi_.get(), t.easy()) != CURLM_OK) {
      refused.push_back(id);
      continue;
    }
    t.added = added = true;
  }
  if (added) act(CURL_SOCKET_TIMEOUT, 0);

  std::vector<std::pair<uint64_t, CURLcode>> done = std::exchange(done_, {});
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
    // Back to the pool before the callback, which may well start the next call.
    recycle(*t);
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
  recycle(*t);
  debug::Trace::write("http: " + t->traceName() + " failed: " + value::toUtf8(failure.text));
  if (callbacks.failed)
    loop::CallbackGuard::run(kCallbackContext, [&] { callbacks.failed(failure); });
}

}  // namespace orvo::platform::net
