#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/CurlHandles.h"
#include "platform/net/HttpCallbacks.h"
#include "platform/net/HttpFailure.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace orvo::platform::net {

// One transfer: its easy handle set up from the request, and the answer collected as it
// arrives. curl holds pointers into it, so it never moves. Its callbacks are only stored
// here; HttpEngine runs them.
class CurlTransfer {
 public:
  // `easy` is a fresh or reset handle (CurlEasyPool); empty when none could be had.
  CurlTransfer(uint64_t id, HttpRequest request, HttpCallbacks callbacks, CurlEasy easy,
               CURLSH* cookies);
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  uint64_t id() const { return id_; }
  // Null once released.
  CURL* easy() const { return easy_.get(); }
  // Gives up the easy handle, which must be in no multi handle, for the next transfer; what
  // it held of this one (its options point into this transfer) is for the taker to reset.
  // The answer or failure is to be taken before: they read the handle.
  CurlEasy releaseEasy() { return std::move(easy_); }
  HttpCallbacks& callbacks() { return callbacks_; }
  // Set when the request was refused before anything was sent.
  const std::optional<HttpFailure>& refusal() const { return refusal_; }
  // Whether the easy handle is in the multi handle.
  bool added = false;

  int64_t loaded() const { return static_cast<int64_t>(body_->bytes.size()); }
  int64_t announced() const { return announced_; }
  // True when loaded or announced changed since the last call.
  bool takeProgressChange();

  // After a successful end: the answer (the body moves out).
  HttpResponse takeResponse();
  // After a failed end: what went wrong.
  HttpFailure failure(CURLcode code) const;
  // "POST http://host:port/path": what the debug trace may show of this transfer.
  std::string traceName() const;

 private:
  static size_t onBody(char* data, size_t size, size_t count, void* self);
  static size_t onHeader(char* data, size_t size, size_t count, void* self);
  // Empty when the request can be sent, else why not.
  std::string configure(HttpRequest& request, CURLSH* cookies);
  std::string configureBody(HttpRequest& request);

  uint64_t id_;
  HttpCallbacks callbacks_;
  bool post_;
  std::optional<HttpFailure> refusal_;
  int64_t maxBody_;
  bool tooLarge_ = false;

  // What curl reads while the transfer runs; declared before the easy handle, which is
  // cleaned up first.
  std::string url_;
  std::vector<uint8_t> postBody_;
  CurlSlist headerLines_;
  CurlMime mime_;
  CurlEasy easy_;
  char errorText_[CURL_ERROR_SIZE] = {};

  // The answer so far (of the last response, after redirects).
  std::vector<HttpHeader> headers_;
  std::shared_ptr<value::ByteArray> body_ = value::ByteArray::make();
  int64_t announced_ = -1;
  int64_t reportedLoaded_ = 0;
  int64_t reportedAnnounced_ = -1;
};

}  // namespace orvo::platform::net
