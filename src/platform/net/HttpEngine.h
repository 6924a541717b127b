#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/loop/WakeSource.h"
#include "platform/net/CurlEasyPool.h"
#include "platform/net/CurlHandles.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/SocketWatcher.h"

namespace orvo::platform::loop {
class MainLoop;
}

namespace orvo::platform::net {

// The multi handle behind an HttpClient, driven through curl's socket interface: queued
// transfers, the running ones, the shared cookie store, and the delivery of results. A
// SocketWatcher waits on curl's sockets and deadline on a thread of its own and wakes the
// loop; every curl call happens on the loop's thread, in turn(), which never waits. curl's
// own callbacks only record, so that user callbacks never run inside curl and may start or
// cancel transfers freely.
//
// A turn runs when the watcher reports (the wake source's callback) and right after any
// callback that started a transfer (a deferred call of the loop), so an answer is read in
// the turn its socket becomes ready and a transfer started from a callback goes out before
// the loop waits again.
class HttpEngine : public std::enable_shared_from_this<HttpEngine> {
 public:
  // `wake` is the loop's wake source whose callback calls turn().
  HttpEngine(loop::MainLoop& loop, loop::WakeSource wake);
  ~HttpEngine();
  HttpEngine(const HttpEngine&) = delete;
  HttpEngine& operator=(const HttpEngine&) = delete;

  // Queues a transfer; answers its id.
  uint64_t start(HttpRequest request, HttpCallbacks callbacks);
  // False when the transfer had already ended or been cancelled.
  bool cancel(uint64_t id);
  bool isActive(uint64_t id) const { return transfers_.count(id) > 0; }
  size_t activeCount() const { return transfers_.size(); }

  // Adds the queued transfers, hands curl what the watcher reported, then reports progress
  // and results.
  void turn();

 private:
  static int onSocket(CURL* easy, curl_socket_t fd, int what, void* self, void* socketData);
  static int onTimer(CURLM* multi, long timeoutMs, void* self);

  void runTurn();
  // Hands the watcher what curl changed, after a turn or a removal outside one.
  void settle();
  // Runs curl for one socket (or for its deadline) and then as long as it asks to be run at
  // once; collects the transfers that ended.
  void act(curl_socket_t fd, int select);
  // Delivers the end of a transfer: the answer when `code` is CURLE_OK, else the failure
  // (its refusal when `code` is empty).
  void finish(uint64_t id, std::optional<CURLcode> code);
  void reportProgress(CurlTransfer& transfer);
  // Takes the transfer's handle out of the multi handle, when it is there, and back to the
  // pool.
  void recycle(CurlTransfer& transfer);

  loop::MainLoop& loop_;
  SocketWatcher watcher_;
  // Declared before the pool and the transfers, whose easy handles must be cleaned up first.
  CurlShare cookies_;
  CurlMulti multi_;
  // The easy handles of ended transfers, reset, for the next ones.
  CurlEasyPool easyPool_;
  std::map<uint64_t, std::shared_ptr<CurlTransfer>> transfers_;
  std::vector<uint64_t> queued_;
  // Transfers curl reported done in this turn, with their codes.
  std::vector<std::pair<uint64_t, CURLcode>> done_;
  uint64_t nextId_ = 0;
  // curl asked (with a time-out of 0) to be run again at once.
  bool runNow_ = false;
  // The watcher reported curl's deadline in this turn.
  bool deadlineReached_ = false;
  // The deadline curl set since the last settle (milliseconds from then; negative: none).
  std::optional<long> deadlineMs_;
  // A turn is queued as a deferred call of the loop.
  bool turnQueued_ = false;
  bool inTurn_ = false;
  // Something asked for a turn while one was running (a callback that ran the loop again).
  bool again_ = false;
};

}  // namespace orvo::platform::net
